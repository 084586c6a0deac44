#pragma once
/// \file
/// Message catalogs: user-visible texts by catalog name and key.
///
/// A catalog named N is the file "N.nls" found along the resource search
/// path (ZULResourcePath.h). Each line of the file is either blank, a
/// comment starting with "//", or `Key = "text";` where the text may hold
/// the escapes \" \\ and \n, and "/P1" ... "/P9" mark where parameters go.
/// Catalogs are read once per process, on first use. A malformed line is
/// reported ("<file>:<line>: ...") and skipped, the rest of the catalog is
/// kept; of two lines with the same key the later one counts. A file that
/// cannot be read, is not a regular file or is larger than MaxFileSize is
/// reported ("<file>: ...") and answers every default text. Reports go to
/// standard error, or to the reporter that the program set.
///
/// Thread-safe: the process-wide cache of catalogs and resource files may be
/// read from any thread; nothing else here keeps state.

#include "ZULUnicodeString.h"

#include <cstddef>
#include <string>

class ZULMsgCatalog {
public:
  /// The largest catalog or resource file read (16 MiB); a larger one is
  /// refused unread, "<file>: the file is larger than 16 MiB, the limit of a
  /// message catalog; not read".
  static constexpr std::size_t MaxFileSize = std::size_t(16) << 20;

  /// The text of `key` in catalog `catalog`, its parameters replaced by
  /// `params` (`count` of them; "/Pk" with no k-th parameter stays as it is).
  /// A null or unknown catalog, a null or missing key: `defaultText`.
  static ZULUnicodeString BuildMessage(const char *catalog, const char *key,
                                       const ZULUnicodeString *params, int count,
                                       const ZULUnicodeString &defaultText);
  /// The text of `key` in the resource file "<resource>.rsc" (the titles and
  /// help texts of a dialog class, by "<widget name>.Title", "<widget
  /// name>.Help" and "Title" for the dialog itself). Same format, search path
  /// and caching as the catalogs; no parameters. Otherwise `defaultText`.
  static ZULUnicodeString ResourceText(const char *resource, const char *key,
                                       const ZULUnicodeString &defaultText);
  /// Forgets every catalog read so far (tests that change the search path).
  static void Reset();

  /// Receives each report, one line without its line end, after the
  /// catalog's lock is given back. A program sets one to report in its own
  /// voice; null (the default) prints the line on standard error. The
  /// reporter stays in force across Reset.
  using Reporter = void (*)(const std::string &message);
  static void SetReporter(Reporter reporter);
};
