// Lists of fields between separators, as preferences store widths and
// column identifiers, and the "%d" reading of one field.

#include "ZULFieldList.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Brackets make empty fields visible: no field at all gives "", while one empty field gives "[]".
std::string Bracketed(const std::vector<std::string_view> &fields) {
  std::string out;
  for (std::string_view f : fields)
    out += "[" + std::string(f) + "]";
  return out;
}

} // namespace

TEST(FieldList, shouldSplitFromTheLeftAtEverySeparatorUpToTheLimit) {
  struct {
    const char *Desc;
    const char *Text;
    // The largest number of fields returned, not of separators: with 2, "1&2&3&4" gives 1 and 2,
    // and the text after them is lost rather than kept in the last field.
    size_t Max;
    const char *Expected;
  } Cases[] = {
      {"empty text: no field", "", 11, ""},
      {"one field", "12", 11, "[12]"},
      {"empty fields between, before and after", "&a&&b&", 11, "[][a][][b][]"},
      {"a lone separator: two empty fields", "&", 11, "[][]"},
      {"the limit drops the rest", "1&2&3&4", 2, "[1][2]"},
      {"the limit on the last field keeps it whole", "1&2", 2, "[1][2]"},
      {"no limit", "a&b&c", SIZE_MAX, "[a][b][c]"},
      {"a limit of 0", "a&b", 0, ""},
  };
  for (const auto &c : Cases)
    EXPECT_EQ(Bracketed(ZULSplitFields(c.Text, '&', c.Max)), c.Expected) << c.Desc;
}

TEST(FieldList, shouldJoinWithoutASeparatorAtEitherEndAndSplitBackAgain) {
  const std::vector<std::string_view> ids = {"Name", "", "Lock"};
  EXPECT_EQ(ZULJoinFields(ids, '&'), "Name&&Lock");
  // The fields are views into the joined text, a temporary that lives until the end of this
  // expression; Bracketed copies them before it goes.
  EXPECT_EQ(Bracketed(ZULSplitFields(ZULJoinFields(ids, '&'), '&')), "[Name][][Lock]");
  EXPECT_EQ(ZULJoinFields(std::vector<std::string_view>{}, '&'), "");
  // Numbers are joined by the same call as texts, with the sign kept and the largest int written
  // in full.
  const int widths[] = {4, -3, 0, 2147483647};
  EXPECT_EQ(ZULJoinFields(widths, '&'), "4&-3&0&2147483647");
}

TEST(FieldList, shouldReadAFieldAsPercentDReadsIt) {
  struct {
    const char *Desc;
    // A view with a length, so that a case can hold a NUL. The last one has four characters, 1, 2,
    // NUL and 3, and its literal is split so that the 3 is not taken into the escape.
    std::string_view Field;
    bool Read;
    int Value;
  } Cases[] = {
      {"digits", "204", true, 204},
      {"leading blanks of every kind", " \t\n\v\f\r7", true, 7},
      {"a sign", "-4", true, -4},
      {"a plus sign", "+5", true, 5},
      {"trailing text ignored", "9px", true, 9},
      {"zero", "0", true, 0},
      {"the largest int", "2147483647", true, 2147483647},
      {"the smallest int", "-2147483648", true, -2147483647 - 1},
      {"one more than the largest", "2147483648", false, 0},
      {"far too large", "99999999999999999999999", false, 0},
      {"empty", "", false, 0},
      {"blanks only", "   ", false, 0},
      {"a sign alone", "-", false, 0},
      {"a blank after the sign", "- 4", false, 0},
      {"letters first", "abc", false, 0},
      {"a NUL byte ends the digits",
       std::string_view("12\0"
                        "3",
                        4),
       true, 12},
  };
  for (const auto &c : Cases) {
    // No case expects -999, so finding it afterwards proves that a failed read wrote nothing, not
    // even 0.
    int value = -999;
    EXPECT_EQ(ZULScanIntField(c.Field, value), c.Read) << c.Desc;
    EXPECT_EQ(value, c.Read ? c.Value : -999) << c.Desc << ": untouched when nothing is read";
  }
}
