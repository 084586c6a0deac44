#pragma once
/// \file
/// The writer of one list dump: its file's name, its cells as HTML text, and
/// a file that is there whole or not at all.

#include "ZULNewFile.h"

#include <cstdio>
#include <string>
#include <string_view>

/// One dump file. Begin takes the process's next dump number and finds the
/// first name from it on that may be written: free, or a regular file of the
/// current user with one link (replaced); anything else there is passed over
/// for the next number, up to MaxPassedOver names in a row. The table is
/// written to a temporary beside that name and Finish gives it the name
/// only when every write and the close succeeded. When Begin or Finish
/// fails, nothing is under a dump name and ZULGetLastNewFileFailure says
/// why; on success ZULGetLastNewFilePath is the file's path.
class ZULPLMListFrameDumpWriter {
public:
  /// Taken names passed over in a row before the dump gives up.
  static constexpr int MaxPassedOver = 10000;

  /// The directory ("KWB_RTX_OUT", else the temporary directory) and the
  /// name ("RTXNAME" then "_WED_N.htm"); an empty variable counts as unset.
  /// False when no file could be begun.
  bool Begin();

  /// Markup of the table, written as it is.
  void Markup(const char *text);
  /// One header cell ("<TH>"), `text` written as HTML text.
  void HeaderCell(std::string_view text);
  /// One row cell ("<TD ...>&nbsp;"), `text` written as HTML text.
  void RowCell(std::string_view text);

  /// The open file, for a derived frame's own part; null when there is none.
  /// What is written there counts toward the file's success.
  std::FILE *File() const { return _File.File(); }

  /// Closes the file and gives it its name. False when a write or the close
  /// failed, or every name was taken meanwhile: the file is then gone.
  bool Finish();

  /// `text` (UTF-8) as HTML text true to any declared encoding: the markup
  /// characters and both quotes as entities, every character outside ASCII
  /// and every control character but tab and line feed as a decimal
  /// character reference, bytes that are not UTF-8 (and NUL) as U+FFFD.
  /// The display controls outside ASCII (ZULIsDisplayControl: C1, line
  /// separators, bidirectional controls) are written as the text "\uNNNN"
  /// instead, as the terminal and the window show them.
  static std::string HtmlText(std::string_view text);

private:
  bool _TakeName(bool first);
  void _Write(const char *format, std::string_view text);

  ZULNewFile _File;
  std::string _Prefix;
  std::string _Name;
  std::string _FirstPassed;
  int _PassedOver = 0;
  int _FirstNumber = 0;
  bool _Writing = false;
};
