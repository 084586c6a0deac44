#pragma once
/// \file
/// Texts that come from files (save scopes, scripts, catalogs) made safe to
/// print: whatever a file holds, a text printed through these helpers stays
/// on its own line and cannot drive the terminal.

#include <cstddef>
#include <string>
#include <string_view>

/// Longest quotation of input in a message, in characters, before "...".
inline constexpr std::size_t ZULHostQuoteWidth = 64;

/// `text` with every character that a terminal would act on written as an
/// escape: "\n", "\r" and "\t", "\xNN" for the other control characters
/// (NUL is "\x00", ESC "\x1b", DEL "\x7f"), "\uNNNN" for the C1 controls,
/// the line and paragraph separators and the bidirectional controls, and
/// "\xNN" for each byte that is not part of well-formed UTF-8. Every other
/// character, backslash included, stays as it is, so printing the result
/// again changes nothing.
///
/// With `maxWidth` > 0 the result is at most `maxWidth` characters (an
/// escape counts as the characters it is written with): a longer text is
/// cut after whole characters and ends in "...". Only as much of `text` is
/// read as the result needs.
std::string ZULHostVisibleText(std::string_view text, std::size_t maxWidth = 0);
/// Appends ZULHostVisibleText(text, maxWidth) to `out`; allocates only when
/// `out` has to grow. Returns the width appended, in characters.
std::size_t ZULHostAppendVisibleText(std::string &out, std::string_view text,
                                     std::size_t maxWidth = 0);

/// Input quoted in a message: `"`, at most ZULHostQuoteWidth characters of
/// ZULHostVisibleText(text) and "..." when there is more, `"`.
std::string ZULHostQuoted(std::string_view text);
