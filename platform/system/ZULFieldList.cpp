/*
 * Splits text into views without copying, joins views or ints into a new string, and reads one
 * field as an int; the functions share no state.
 */
#include "ZULFieldList.h"

#include <cstdint>

std::vector<std::string_view> ZULSplitFields(std::string_view text, char separator,
                                             size_t maxFields) {
  std::vector<std::string_view> fields;
  if (text.empty())
    return fields;
  size_t start = 0;
  while (fields.size() < maxFields) {
    const size_t end = text.find(separator, start);
    // For "a&", start is 2 after the first field, equal to the size: find gives npos and substr(2)
    // yields the empty last field.
    if (end == std::string_view::npos) {
      fields.push_back(text.substr(start));
      break;
    }
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

std::string ZULJoinFields(std::span<const std::string_view> fields, char separator) {
  std::string joined;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0)
      joined += separator;
    joined += fields[k];
  }
  return joined;
}

std::string ZULJoinFields(std::span<const int> values, char separator) {
  std::string joined;
  for (size_t k = 0; k < values.size(); ++k) {
    if (k > 0)
      joined += separator;
    joined += std::to_string(values[k]);
  }
  return joined;
}

bool ZULScanIntField(std::string_view field, int &value) {
  size_t k = 0;
  while (k < field.size() && (field[k] == ' ' || (field[k] >= '\t' && field[k] <= '\r')))
    ++k;
  bool negative = false;
  if (k < field.size() && (field[k] == '+' || field[k] == '-'))
    negative = field[k++] == '-';
  // Accumulated as a negative number: its range holds INT_MIN as well.
  int64_t result = 0;
  const size_t firstDigit = k;
  for (; k < field.size() && field[k] >= '0' && field[k] <= '9'; ++k) {
    result = result * 10 - (field[k] - '0');
    // Stopping here keeps result far from the int64_t limits, however many digits follow.
    if (result < static_cast<int64_t>(std::numeric_limits<int>::min()) - 1)
      return false;
  }
  if (k == firstDigit)
    return false;
  if (!negative)
    result = -result;
  // The loop's bound alone is not enough: "2147483648" passes it as -2147483648 and exceeds the
  // int maximum only once negated, while "-2147483648" is accepted.
  if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
    return false;
  value = static_cast<int>(result);
  return true;
}
