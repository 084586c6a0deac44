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
/// Widest cell of the text table, in columns, "..." included: a name in a
/// message or in the selection line is cut to the same width.
inline constexpr std::size_t ZULHostCellWidth = 40;

/// `text` with every character that a terminal would act on written as an
/// escape: "\n", "\r" and "\t", "\xNN" for the other control characters
/// (NUL is "\x00", ESC "\x1b", DEL "\x7f"), "\uNNNN" for the C1 controls,
/// the line and paragraph separators and the bidirectional controls, and
/// "\xNN" for each byte that is not part of well-formed UTF-8. Every other
/// character, backslash included, stays as it is, so printing the result
/// again changes nothing.
///
/// Widths are display widths, the columns a terminal gives the text: East
/// Asian wide and fullwidth characters take two, combining marks and
/// zero-width characters none, an escape the characters it is written
/// with, every other character one. With `maxWidth` > 0 the result is at
/// most `maxWidth` columns wide: a wider text is cut after whole characters
/// (a combining mark stays with its base) and ends in "...". Only as much
/// of `text` is read as the result needs.
std::string ZULHostVisibleText(std::string_view text, std::size_t maxWidth = 0);
/// Appends ZULHostVisibleText(text, maxWidth) to `out`; allocates only when
/// `out` has to grow. Returns the display width appended. With `shown`,
/// tells how many bytes of `text` the result shows (all of them unless it
/// was cut).
std::size_t ZULHostAppendVisibleText(std::string &out, std::string_view text,
                                     std::size_t maxWidth = 0, std::size_t *shown = nullptr);

/// A text of a cell of the text table: ZULHostAppendVisibleText, with
/// `boundary` written "\xNN" as well ("|" is "\x7c"), since the table's
/// cells are parted by " | " and a text holding one would show as further
/// cells of its row. A list of names parted by ", " passes ",".
std::size_t ZULHostAppendCellText(std::string &out, std::string_view text,
                                  std::size_t maxWidth = 0, char boundary = '|');
/// The display width that ZULHostAppendCellText(out, text, maxWidth) would
/// answer, as ZULHostVisibleWidth tells ZULHostAppendVisibleText's.
std::size_t ZULHostCellTextWidth(std::string_view text, std::size_t maxWidth, std::string &scratch);

/// The display width that ZULHostAppendVisibleText(out, text, maxWidth)
/// would answer, without the text: `scratch` is used, only for a text that
/// needs escapes or decoding.
std::size_t ZULHostVisibleWidth(std::string_view text, std::size_t maxWidth,
                                std::string &scratch);

/// The characters of `text` as ZULHostVisibleText reads them: each
/// well-formed UTF-8 sequence is one, and so is each byte that is not part
/// of one.
std::size_t ZULHostCharacterCount(std::string_view text);

/// Input quoted in a message: `"`, at most ZULHostQuoteWidth characters of
/// ZULHostVisibleText(text) and "..." when there is more, `"`. The
/// characters that show nothing (zero-width spaces and joiners, U+FEFF,
/// the soft hyphen) are written "\uNNNN" as well, so that the quotation
/// shows what differs from the input the reader expected.
std::string ZULHostQuoted(std::string_view text);

/// The display width of a text that is already visible (as
/// ZULHostVisibleText made it); a byte that is not UTF-8 counts as one.
std::size_t ZULHostDisplayWidth(std::string_view text);
