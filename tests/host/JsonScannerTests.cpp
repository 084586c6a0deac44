// The quick JSON scanner of the scope loader: on every text it accepts it
// sends exactly the events of nlohmann::json's SAX parser, whatever the
// blocks the text comes in; on the texts it is not sure of it gives up
// rather than guess.

#include "ZULHostJsonScanner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

/// Every event of a parse in one line, so that one comparison checks all.
struct Recorder : nlohmann::json_sax<nlohmann::json> {
  // Events are parted by blanks and marked by kind, so that equal texts of different kinds stay
  // apart: 7 is "u7", -12 is "i-12", the string "a" is "s'a'" and the key "a" is "k'a'".
  std::string Events;
  bool null() override { return add("null"); }
  bool boolean(bool v) override { return add(v ? "true" : "false"); }
  bool number_integer(number_integer_t v) override { return add("i" + std::to_string(v)); }
  bool number_unsigned(number_unsigned_t v) override { return add("u" + std::to_string(v)); }
  bool number_float(number_float_t v, const string_t &) override {
    return add("f" + std::to_string(v));
  }
  bool string(string_t &v) override { return add("s'" + v + "'"); }
  bool binary(binary_t &) override { return add("bin"); }
  bool start_object(std::size_t) override { return add("{"); }
  bool key(string_t &v) override { return add("k'" + v + "'"); }
  bool end_object() override { return add("}"); }
  bool start_array(std::size_t) override { return add("["); }
  bool end_array() override { return add("]"); }
  // Records nothing and only ends the parse; the test then sees the failure in the false that
  // sax_parse returns.
  bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override {
    return false;
  }
  /// Stops the parse at the `stopAt`-th event (0: never).
  int StopAt = 0, Count = 0;
  // Appends before it counts, so the refused event is itself the last one in Events. Count is
  // already 1 at the first comparison, which is why a StopAt of 0 never matches.
  bool add(const std::string &e) {
    Events += e + " ";
    return ++Count != StopAt;
  }
};

/// The text in blocks of `size` bytes.
struct Blocks {
  // A reference, so the text must outlive the Blocks object and the parse that reads from it.
  const std::string &Text;
  std::size_t Size, At = 0;
  // Hands out the half-open range [begin, end) and moves on: five bytes with a Size of 2 come as
  // 2, 2 and 1, then false. Size must be above 0, or At would never advance and the call would
  // return true for ever.
  bool Next(const char *&begin, const char *&end) {
    if (At >= Text.size())
      return false;
    begin = Text.data() + At;
    const std::size_t n = std::min(Size, Text.size() - At);
    end = begin + n;
    At += n;
    return true;
  }
};

using Scanner = ZULHostJsonScanner<Recorder, Blocks>;

// One scan with a fresh recorder: the events are returned, the outcome goes to `result`, and
// `stopAt` makes the handler refuse that event.
std::string Scan(const std::string &text, std::size_t block, Scanner::Result &result,
                 int stopAt = 0) {
  Recorder r;
  r.StopAt = stopAt;
  Blocks blocks{text, block};
  result = Scanner(r, blocks).Run();
  return r.Events;
}

TEST(JsonScannerTests, shouldSendTheFullParsersEventsInAnyBlocks) {
  struct {
    const char *Desc;
    // The long integers have 18 digits, the longest the scanner is asked to accept; 19 digits are
    // among the texts it gives up on.
    std::string Json;
  } Cases[] = {
      {"a scope entry",
       R"({"objects": [{"id": "A", "type": 0, "modified": true, "new": false, "children": ["B"]}]})"},
      {"every escape", R"(["\" \\ \/ \b \f \n \r \t \u0041 \u00e9 \u20ac \u0000"])"},
      {"a surrogate pair", R"(["\ud83d\ude00 x"])"},
      {"UTF-8 of two, three and four bytes", "[\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"]"},
      {"integers", "[0, -0, 7, -12, 123456789012345678, -123456789012345678]"},
      {"empty containers", R"({"a": {}, "b": [], "c": [[], {}]})"},
      {"null", R"({"a": null})"},
      {"white space everywhere", " \t\r\n{ \"a\" :\n[ 1 ,\t2 ] , \"b\":\"\" }\r\n "},
      {"a bare value", "42"},
      {"a deep nesting", std::string(3000, '[') + std::string(3000, ']')},
  };
  for (const auto &c : Cases) {
    Recorder full;
    // The expected events come from the full parser itself, so no case needs a list written by
    // hand.
    ASSERT_TRUE(nlohmann::json::sax_parse(c.Json, &full)) << c.Desc;
    // Blocks of 1 to 3 bytes cut escapes, surrogate pairs and UTF-8 sequences in the middle, where
    // the scanner must carry its state over. Even 1000 does not hold the deep nesting, whose 6000
    // brackets take six blocks.
    for (std::size_t block : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(1000)}) {
      Scanner::Result result;
      const std::string events = Scan(c.Json, block, result);
      EXPECT_EQ(result, Scanner::Result::Done) << c.Desc << ", blocks of " << block;
      EXPECT_EQ(events, full.Events) << c.Desc << ", blocks of " << block;
    }
  }
}

TEST(JsonScannerTests, shouldGiveUpOnWhatItCannotVouchFor) {
  struct {
    const char *Desc;
    // Some of these are valid JSON, such as 1.5, 1e3 and the 19-digit number; others are
    // malformed. The result is the same for both, as the scanner does not say which it met. The
    // text with a NUL needs its length spelled out, or the string would end before that byte.
    std::string Json;
  } Cases[] = {
      {"a byte-order mark", "\xef\xbb\xbf{}"},
      {"a fraction", "[1.5]"},
      {"an exponent", "[1e3]"},
      {"nineteen digits", "[1234567890123456789]"},
      {"a leading zero", "[01]"},
      {"a lone minus", "[-]"},
      {"a lone low surrogate", R"(["\udc00"])"},
      {"a high surrogate alone", R"(["\ud83d x"])"},
      {"an overlong form", "[\"\xc0\xaf\"]"},
      {"an encoded surrogate", "[\"\xed\xa0\x80\"]"},
      {"beyond U+10FFFF", "[\"\xf4\x90\x80\x80\"]"},
      {"a cut sequence", "[\"\xe2\x82\"]"},
      {"a raw control character", "[\"a\tb\"]"},
      {"a NUL byte", std::string("[1]\0", 4)},
      {"an unknown escape", R"(["\x"])"},
      {"a bad literal", "[tru]"},
      {"a missing colon", R"({"a" 1})"},
      {"a trailing comma", "[1,]"},
      {"text after the value", "{} x"},
      {"a cut text", R"({"a": [1, 2)"},
      {"an empty text", ""},
      {"a wrong closer", "[1}"},
  };
  for (const auto &c : Cases)
    for (std::size_t block : {std::size_t(1), std::size_t(1000)}) {
      Scanner::Result result;
      // The returned events are ignored: some may have been sent before the doubtful byte was
      // reached.
      Scan(c.Json, block, result);
      EXPECT_EQ(result, Scanner::Result::GivenUp) << c.Desc << ", blocks of " << block;
    }
}

TEST(JsonScannerTests, shouldStopWhenTheHandlerSaysSo) {
  // Given a handler that refuses the third event
  Scanner::Result result;
  // The events are the object, its key and the array; the third is refused, so the 1 inside the
  // array must not follow.
  const std::string events = Scan(R"({"a": [1, 2]})", 1000, result, 3);
  // Then nothing more is sent
  EXPECT_EQ(result, Scanner::Result::Stopped);
  EXPECT_EQ(events, "{ k'a' [ ");
}

} // namespace
