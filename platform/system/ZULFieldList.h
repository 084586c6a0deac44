#pragma once
/// \file
/// Texts that hold a list of fields between separators, as preferences keep
/// column widths ("4&3&4&12") and column identifiers ("Name&Lock").
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The fields of `text` between `separator`s, from the left, at most
/// `maxFields` of them (further fields are ignored). An empty text has no
/// field; otherwise every separator ends one: "a&&b" has the three fields
/// "a", "" and "b", and "a&" the two fields "a" and "". The views point into
/// `text`.
std::vector<std::string_view> ZULSplitFields(std::string_view text, char separator,
                                             size_t maxFields = std::numeric_limits<size_t>::max());

/// `fields` joined by `separator`, with none at either end. No field and a
/// single empty field both give an empty text.
std::string ZULJoinFields(std::span<const std::string_view> fields, char separator);
/// `values` in decimal, joined by `separator`.
std::string ZULJoinFields(std::span<const int> values, char separator);

/// A field read as "%d" reads it: blanks (space, tab, line feed, vertical
/// tab, form feed, carriage return), an optional sign, at least one digit;
/// whatever follows the digits is ignored. False, with `value` untouched,
/// when the field holds no number or one that does not fit an int.
bool ZULScanIntField(std::string_view field, int &value);
