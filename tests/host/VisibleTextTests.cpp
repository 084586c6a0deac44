// Texts of files made safe to print: what is escaped, what stays, and how a
// long text is cut.

#include "ZULHostVisibleText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each text goes through twice. The first pass must give the expected escapes and cut; the second
// must change nothing, which holds because the escapes are themselves printable ASCII and a
// backslash is kept as it is rather than doubled.
TEST(VisibleTextTests, shouldEscapeWhatATerminalActsOnAndKeepEveryPrintableCharacter) {
  struct {
    const char *Desc;
    std::string Text;
    // Counted in columns, the three dots included; 0 sets no limit. "abcdefghijk" takes 11 columns
    // against 10, so 7 letters stay and the dots fill columns 8 to 10. In "abcdef\x1bxyz" the
    // escape needs 4 columns where one is left beside the dots, so it goes as a whole and the
    // result is 9 wide.
    size_t MaxWidth;
    std::string Expected;
  } Cases[] = {
      {"plain text", "Bike.1 (A)", 0, "Bike.1 (A)"},
      {"printable UTF-8 and backslash", "Vélo 自転車 \xF0\x9F\x9A\xB2 C:\\new", 0,
       "Vélo 自転車 \xF0\x9F\x9A\xB2 C:\\new"},
      {"named controls", "a\nb\rc\td", 0, "a\\nb\\rc\\td"},
      {"other C0 controls and DEL", std::string("\0\x1b[2J\x7f", 6), 0, "\\x00\\x1b[2J\\x7f"},
      {"C1 control",
       "\xC2\x9B"
       "31m",
       0, "\\u009b31m"},
      {"line separator and bidi override",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xAE"
       "c",
       0, "a\\u2028b\\u202ec"},
      {"bidi marks and isolates, the Arabic letter mark among them",
       "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C\xE2\x81\xA6\xE2\x81\xA9", 0,
       "\\u200e\\u200f\\u061c\\u2066\\u2069"},
      {"stray continuation byte", "a\x80z", 0, "a\\x80z"},
      {"overlong encoding", "\xC0\xAF", 0, "\\xc0\\xaf"},
      {"surrogate", "\xED\xA0\x80", 0, "\\xed\\xa0\\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, "\\xf4\\x90\\x80\\x80"},
      {"truncated sequence at the end", "ok\xE2\x82", 0, "ok\\xe2\\x82"},
      {"fits exactly", "abcdefghij", 10, "abcdefghij"},
      {"one too many", "abcdefghijk", 10, "abcdefg..."},
      {"an escape is never split",
       "abcdef\x1b"
       "xyz",
       10, "abcdef..."},
      {"characters, not bytes, are counted", "ééééééééééé", 10, "ééééééé..."},
  };
  for (const auto &c : Cases) {
    const std::string visible = ZULHostVisibleText(c.Text, c.MaxWidth);
    EXPECT_EQ(visible, c.Expected) << c.Desc;
    // No width is passed here, so a text already cut is not cut a second time.
    EXPECT_EQ(ZULHostVisibleText(visible), visible) << c.Desc << ": printing again changes nothing";
  }
}

// The width is not the number of bytes or of characters: a combining mark takes no column, an
// ideograph two, and an escape as many as its ASCII spelling, so "a\x1b" gives 1 + 4 = 5.
TEST(VisibleTextTests, shouldCountTheColumnsATerminalGivesAText) {
  struct {
    const char *Desc;
    std::string Text;
    size_t Width;
  } Cases[] = {
      {"ASCII", "Bike.1", 6},
      {"accented letters, precomposed", "Vélo", 4},
      {"accented letters, decomposed", "Ve\xCC\x81lo", 4},
      {"several marks on one letter", "a\xCC\x81\xCC\xA3", 1},
      {"CJK ideographs", "自転車", 6},
      {"Hangul syllables", "자전거", 6},
      {"fullwidth Latin", "\xEF\xBC\xA1\xEF\xBC\xA2", 4}, // U+FF21 U+FF22
      {"halfwidth katakana", "\xEF\xBD\xB1", 1},          // U+FF71
      {"emoji", "\xF0\x9F\x9A\xB2", 2},                   // U+1F6B2
      {"zero-width joiner and space",
       "a\xE2\x80\x8D\xE2\x80\x8B"
       "b",
       2},
      {"an escape counts as written", "a\x1b", 5},
  };
  for (const auto &c : Cases) {
    std::string out;
    // The width returned by the append and the width measured afterwards on its output must agree,
    // since either may be used to align a column.
    EXPECT_EQ(ZULHostAppendVisibleText(out, c.Text), c.Width) << c.Desc;
    EXPECT_EQ(ZULHostDisplayWidth(out), c.Width) << c.Desc;
  }
  // A cut counts columns: five ideographs are ten columns.
  EXPECT_EQ(ZULHostVisibleText("自転車自転車", 10), "自転車...");
  // Five ideographs fill the 10 columns exactly and stay whole. Six need 12, so 7 columns are left
  // beside the dots; three ideographs take 6 of them, a fourth would need 8, and the result is 9
  // wide.
  EXPECT_EQ(ZULHostVisibleText("自転車自転", 10), "自転車自転");
  // and never parts a letter from its marks.
  EXPECT_EQ(ZULHostVisibleText("abcdef\xCC\x81"
                               "ghij",
                               9),
            "abcdef\xCC\x81...");
}

// The count of bytes shown is an offset into the source text, not into the printed one, so the
// rest can be taken from the source and counted. Eleven two-byte letters cut to 10 columns show 7
// letters, that is 14 bytes, and leave out 4.
TEST(VisibleTextTests, shouldTellHowMuchOfACutTextItShows) {
  struct {
    const char *Desc;
    std::string Text;
    size_t MaxWidth;
    size_t Shown;   ///< bytes of the text shown
    size_t LeftOut; ///< characters after them
  } Cases[] = {
      {"not cut", "abc", 10, 3, 0},
      {"ASCII cut", "abcdefghijk", 10, 7, 4},
      {"two-byte letters", "ééééééééééé", 10, 14, 4},
      {"an escape left out whole", "abcdef\x1bxyz", 10, 6, 4},
      {"bytes that are not UTF-8, one character each", "abcdefg\xFF\xFE\xC3", 10, 7, 3},
  };
  for (const auto &c : Cases) {
    std::string out;
    size_t shown = 0;
    ZULHostAppendVisibleText(out, c.Text, c.MaxWidth, &shown);
    EXPECT_EQ(shown, c.Shown) << c.Desc;
    // The offset must fall between two characters, or the remainder would start with a stray byte
    // that counts as one more. A control character left out counts once here, however wide its
    // escape.
    EXPECT_EQ(ZULHostCharacterCount(std::string_view(c.Text).substr(shown)), c.LeftOut) << c.Desc;
  }
}

// The limit of 64 applies to the text inside the quotes, and the dots come on top of it: a million
// letters give 64 and then the dots, where a width given to ZULHostVisibleText would include them.
TEST(VisibleTextTests, shouldQuoteInputCutToAReadableLength) {
  EXPECT_EQ(ZULHostQuoted("Nut\n7"), "\"Nut\\n7\"");
  EXPECT_EQ(ZULHostQuoted(std::string(64, 'x')), '"' + std::string(64, 'x') + '"');
  EXPECT_EQ(ZULHostQuoted(std::string(1000000, 'x')), '"' + std::string(64, 'x') + "...\"");
}

TEST(VisibleTextTests, shouldShowInAQuotationTheCharactersThatShowNothing) {
  // A message that quoted them raw would refuse "show" for no visible reason.
  struct {
    const char *Desc;
    const char *Text;
    const char *Quoted;
  } Cases[] = {
      {"a byte-order mark", "\xEF\xBB\xBFshow", "\"\\ufeffshow\""},
      {"a zero-width space", "Bike\xE2\x80\x8B", "\"Bike\\u200b\""},
      {"a word joiner", "Bi\xE2\x81\xA0ke", "\"Bi\\u2060ke\""},
      {"a soft hyphen", "Bi\xC2\xADke", "\"Bi\\u00adke\""},
      {"a joiner inside an emoji", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB",
       "\"\xF0\x9F\x91\xA9\\u200d\xF0\x9F\x92\xBB\""},
  };
  for (const auto &c : Cases) {
    EXPECT_EQ(ZULHostQuoted(c.Text), c.Quoted) << c.Desc;
    // A text of its own, a name in the table, shows them as they are.
    EXPECT_EQ(ZULHostVisibleText(c.Text), c.Text) << c.Desc;
  }
}

} // namespace

TEST(VisibleTextTests, shouldMeasureATextAsWideAsItIsPrintedAroundTheCut) {
  // Printable ASCII takes a path of its own; the texts just under, at and
  // over the width, and those whose first byte past the width is not ASCII,
  // must come out as the character-by-character path makes them.
  const struct {
    const char *Desc;
    std::string Text;
    size_t MaxWidth;
    // Null where the printed form is not spelled out; such a case checks only that the functions
    // agree with each other.
    const char *Printed;
  } Cases[] = {
      {"empty", "", 10, ""},
      {"one short of the width", "abcdefghi", 10, "abcdefghi"},
      {"exactly the width", "abcdefghij", 10, "abcdefghij"},
      {"one over the width", "abcdefghijk", 10, "abcdefg..."},
      {"no width", std::string(300, 'x'), 0, nullptr},
      {"a mark after the last column stays with its letter", "abcdefghij\xCC\x81", 10,
       "abcdefghij\xCC\x81"},
      {"a control character past the cut", "abcdefghijk\x01", 10, "abcdefg..."},
      {"an escape before the cut", "ab\tcd", 10, "ab\\tcd"},
      {"a wide character at the end", "abcdefghi\xE4\xB8\x80", 10, "abcdefg..."},
      {"a width less than the dots", "abcdef", 2, nullptr},
  };
  for (const auto &c : Cases) {
    // Text already in the string must survive the append and must not count towards the width
    // returned.
    std::string out = "prefix";
    const size_t width = ZULHostAppendVisibleText(out, c.Text, c.MaxWidth);
    const std::string printed = out.substr(6);
    if (c.Printed) {
      EXPECT_EQ(printed, c.Printed) << c.Desc;
    }
    // The width returned, the width measured on the output, the text made by ZULHostVisibleText
    // and the width from ZULHostVisibleWidth must all agree, so a shortcut taken in one of them
    // cannot drift from the others.
    EXPECT_EQ(width, ZULHostDisplayWidth(printed)) << c.Desc;
    EXPECT_EQ(printed, ZULHostVisibleText(c.Text, c.MaxWidth)) << c.Desc;
    std::string scratch;
    EXPECT_EQ(ZULHostVisibleWidth(c.Text, c.MaxWidth, scratch), width) << c.Desc;
  }
}
