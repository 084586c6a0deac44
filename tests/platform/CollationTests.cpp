// The platform's collating comparison, as the list's sort and the users of
// every file manager read it: digits by their value, letters without case.

#include "ZULUnicodeString.h"

#include <gtest/gtest.h>

namespace {

// Value decides before writing: in "Rim.01b" and "Rim.1c" the numbers are equal, so b before c
// settles it and the extra zero is not considered. Only when all else is equal does the first
// number written differently count, and case comes last.
TEST(Collation, shouldOrderEachPairOfLabelsTheWayAUserReadsThem) {
  const struct {
    const char *Desc;
    // The order is strict: the first text must sort before the second, never equal to it.
    const char *Before, *After;
  } Cases[] = {
      {"numbers by value", "Rim.2", "Rim.10"},
      {"a status column", "2", "19"},
      {"one digit before two", "9", "10"},
      {"zero before one", "00", "1"},
      {"numbers beyond any integer type", "n18446744073709551615", "n18446744073709551616"},
      {"a longer number whatever its digits", "n99999999999999999999", "n100000000000000000000"},
      {"every number of a name", "a1b2", "a1b10"},
      {"a text before its continuation", "a", "a1"},
      {"a number before its continuation", "a1", "a1a"},
      {"numbers where their digits are: after '/'", "a/", "a1"},
      {"numbers where their digits are: before ':'", "a99", "a:"},
      {"numbers before letters", "Part 7", "Part A"},
      {"case decides nothing before the numbers", "rim.2", "Rim.10"},
      {"equal numbers: the shorter writing first", "Rim.1", "Rim.01"},
      {"equal numbers: zeros only", "x0", "x00"},
      {"equal numbers: what follows comes first", "Rim.01b", "Rim.1c"},
      {"equal numbers: the first writing that differs", "a1b01", "a01b1"},
      {"equal texts but for case: capitals first", "Bolt", "bolt"},
      {"case after the writing of numbers", "Rim1", "rim01"},
      {"fullwidth digits are no number", "a10", "a\xEF\xBC\x92"}, // U+FF12
      {"accented letters as before", "\xC3\xA9t\xC3\xA9 2", "\xC3\x89T\xC3\x89 10"},
  };
  for (const auto &c : Cases) {
    const ZULUnicodeString before(c.Before), after(c.After);
    // Both directions are checked, because a sort needs the two answers to be opposite.
    EXPECT_LT(before.SortCompare(after), 0) << c.Desc;
    EXPECT_GT(after.SortCompare(before), 0) << c.Desc;
    // Compared with a second object of the same text, so equality must come from the content.
    EXPECT_EQ(before.SortCompare(ZULUnicodeString(c.Before)), 0) << c.Desc;
  }
}

} // namespace
