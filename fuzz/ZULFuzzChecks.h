#pragma once
/// \file
/// What every fuzz target checks of a reader's answer, and the little
/// plumbing they share. A violated check prints one "zul-fuzz" line on
/// standard error and aborts, so that libFuzzer keeps the input.
///
/// The checks: a refusal has a message, the message starts with the name the
/// input was given under followed by ":", and it is one line without raw
/// control characters (bytes below 0x20 and 0x7f), display controls beyond
/// ASCII (C1, line separators, bidirectional controls) or bytes that are not
/// UTF-8; a success leaves no message.

#include "ZULDisplayControls.h"
#include "ZULUtf8.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <stdio.h>
#include <unistd.h>

namespace zulfuzz {

/// The message shown with control characters and non-ASCII bytes as \xNN,
/// so that the report itself stays one readable line.
inline std::string visible(std::string_view text) {
  static const char Hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += Hex[c >> 4];
      out += Hex[c & 0xf];
    }
  }
  return out;
}

[[noreturn]] inline void fail(const char *target, const std::string &what,
                              std::string_view message) {
  // Straight to the descriptor: a capture of the stream may be in force.
  dprintf(STDERR_FILENO, "zul-fuzz %s: check failed: %s; message: \"%s\"\n", target, what.c_str(),
          visible(message).c_str());
  std::abort();
}

/// Aborts unless `message` is a well-formed refusal of the input named
/// `source`.
inline void checkRefusal(const char *target, const std::string &source, std::string_view message) {
  if (message.empty())
    fail(target, "a refusal without a message", message);
  if (message.substr(0, source.size() + 1) != source + ":")
    fail(target, "the message does not start with \"" + source + ":\"", message);
  for (unsigned char c : message) {
    if (c == '\n')
      fail(target, "the message is more than one line", message);
    if (c < 0x20 || c == 0x7f)
      fail(target, "the message holds a raw control character", message);
  }
  // Nor what a terminal acts on beyond ASCII (a C1 control, a line
  // separator, a bidirectional override that reorders the line), nor a
  // byte that is not UTF-8, which a terminal may take as part of one.
  const auto *bytes = reinterpret_cast<const unsigned char *>(message.data());
  for (size_t i = 0; i < message.size();) {
    const ZULUtf8Sequence read = ZULDecodeUtf8(bytes + i, message.size() - i);
    if (!read.WellFormed)
      fail(target, "the message holds a byte that is not UTF-8", message);
    if (ZULIsDisplayControl(read.CodePoint))
      fail(target, "the message holds a raw display control", message);
    i += read.Length;
  }
}

/// Aborts unless `output` (what a reader printed, each report ended by a
/// line feed) is a sequence of well-formed refusals.
inline void checkReports(const char *target, const std::string &source, std::string_view output) {
  if (!output.empty() && output.back() != '\n')
    fail(target, "the last report is not ended by a line feed", output);
  while (!output.empty()) {
    size_t end = output.find('\n');
    checkRefusal(target, source, output.substr(0, end));
    output.remove_prefix(end + 1);
  }
}

/// Aborts when a success left a message.
inline void checkSilent(const char *target, std::string_view message) {
  if (!message.empty())
    fail(target, "a success left a message", message);
}

/// Collects what is printed through the C stream `stderr` while it lives.
/// The sanitizers and libFuzzer itself write to the descriptor or to the
/// stream they saved at start, so their reports still reach the terminal.
class StderrCapture {
public:
  StderrCapture() {
    std::fflush(stderr);
    _Saved = stderr;
    _Stream = open_memstream(&_Buffer, &_Size);
    if (_Stream)
      stderr = _Stream;
  }
  ~StderrCapture() { Take(); }
  StderrCapture(const StderrCapture &) = delete;
  StderrCapture &operator=(const StderrCapture &) = delete;

  /// What was printed; the stream is given back.
  std::string Take() {
    if (!_Stream)
      return _Text;
    std::fflush(_Stream);
    stderr = _Saved;
    std::fclose(_Stream);
    _Stream = nullptr;
    _Text.assign(_Buffer ? _Buffer : "", _Size);
    std::free(_Buffer);
    _Buffer = nullptr;
    return _Text;
  }

private:
  FILE *_Saved = nullptr;
  FILE *_Stream = nullptr;
  char *_Buffer = nullptr;
  size_t _Size = 0;
  std::string _Text;
};

/// A directory of this process for the files a target writes, under $TMPDIR
/// (or /tmp), removed at exit. Made once: inputs never churn directories.
std::string processDirectory();

} // namespace zulfuzz
