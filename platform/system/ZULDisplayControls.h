#pragma once
/// \file
/// The characters that act on how a line is shown instead of showing
/// themselves: one rule for every place that shows a text from a file (the
/// terminal table, the window, the list dump), so that a name reads the
/// same everywhere. Pure functions, safe on any thread.

#include <cstdint>

/// True for a character that moves the cursor, switches a terminal's mode,
/// breaks the line or reorders what is shown around it: the C0 controls,
/// DEL, the C1 controls (U+0080-U+009F), the line and paragraph separators
/// (U+2028, U+2029) and the bidirectional controls: the marks (U+200E,
/// U+200F, U+061C), the embeddings and overrides (U+202A-U+202E) and the
/// isolates (U+2066-U+2069). Those who show texts write such a character
/// as a visible escape.
inline bool ZULIsDisplayControl(std::uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E ||
         c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
