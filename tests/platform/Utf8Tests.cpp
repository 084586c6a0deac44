/*
 * Checks the UTF-8 decoder against a table of single sequences, then the collating comparison that
 * reads texts by the same rule. A row is decoded from its first byte, and the flag, length and
 * code point of the answer are compared with the row.
 */
#include "ZULUnicodeString.h"
#include "ZULUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const struct {
  const char *Desc;
  std::string Bytes;
  bool WellFormed;
  // Bytes consumed. A malformed sequence still consumes at least one: C0 80 answers 1, so the 80
  // is read next by itself, while F0 9F 98 41 answers 3 and leaves the 41 to be read as a letter.
  std::uint32_t Length;
  // U+FFFD in the malformed rows.
  std::uint32_t CodePoint;
} DecodeCases[] = {
    {"ascii", "A", true, 1, 0x41},
    {"two bytes", "\xC3\xA9", true, 2, 0xE9},
    {"three bytes", "\xE2\x82\xAC", true, 3, 0x20AC},
    {"four bytes, the last scalar", "\xF4\x8F\xBF\xBF", true, 4, 0x10FFFF},
    {"lone continuation byte", "\x80", false, 1, 0xFFFD},
    {"overlong two-byte lead C0", "\xC0\x80", false, 1, 0xFFFD},
    {"overlong two-byte lead C1", "\xC1\xBF", false, 1, 0xFFFD},
    {"overlong three-byte form", "\xE0\x80\x80", false, 1, 0xFFFD},
    {"overlong four-byte form", "\xF0\x8F\xBF\xBF", false, 1, 0xFFFD},
    {"high surrogate", "\xED\xA0\x80", false, 1, 0xFFFD},
    {"low surrogate", "\xED\xBF\xBF", false, 1, 0xFFFD},
    {"past U+10FFFF", "\xF4\x90\x80\x80", false, 1, 0xFFFD},
    {"lead F5", "\xF5\x80\x80\x80", false, 1, 0xFFFD},
    {"truncated three-byte: maximal subpart", "\xE2\x82", false, 2, 0xFFFD},
    {"broken four-byte: maximal subpart", "\xF0\x9F\x98\x41", false, 3, 0xFFFD},
};

TEST(Utf8, shouldReadOnlyShortestFormsOfScalarValues) {
  for (const auto &c : DecodeCases) {
    const ZULUtf8Sequence read =
        ZULDecodeUtf8(reinterpret_cast<const unsigned char *>(c.Bytes.data()), c.Bytes.size());
    EXPECT_EQ(read.WellFormed, c.WellFormed) << c.Desc;
    EXPECT_EQ(read.Length, c.Length) << c.Desc;
    EXPECT_EQ(read.CodePoint, c.CodePoint) << c.Desc;
  }
}

// The collating comparison reads texts with the same rule: an overlong
// "A" is two stray bytes (U+DC80 + byte), which sort after every letter,
// not the letter itself.
TEST(Utf8, shouldCollateAnOverlongFormAsStrayBytesNotAsItsLetter) {
  const ZULUnicodeString overlongA("\xC1\x81"); // C1 81 would be 'A' read laxly
  EXPECT_GT(overlongA.SortCompare(ZULUnicodeString("B")), 0);
}

} // namespace
