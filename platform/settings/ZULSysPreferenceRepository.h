#pragma once
/// \file
/// Named preference repositories, each a file "<name>.prefs" in the settings
/// directory: "$ZUL_SETTINGS_DIR" when set and not empty, else
/// "$XDG_CONFIG_HOME/zulplmlistframe" when that is an absolute path, else
/// "$HOME/.config/zulplmlistframe" (the account's home when HOME is unset).
///
/// A repository holds text values and integer arrays by key. It is read when
/// first asked for, changed in memory by WritePreference, and written back by
/// SaveRepository, atomically (a new file renamed over the old one): a crash
/// or a full disk never leaves half a file. A file that cannot be read back
/// is reported and never overwritten. Only regular files are read and
/// replaced: a named pipe, a device or a directory in the file's place is
/// reported at once and left alone. A file reached through symbolic links is
/// replaced where the links lead, and they stay, when it is a repository
/// file (its first line the header below); a link that leads to nothing or
/// to any other file is never written through: the save fails, "<path>: a
/// symbolic link to a file that does not exist, left as it is" (or "...
/// that is not a preference file..."). In a world-writable sticky directory
/// a link of another user's (not the directory owner's) is not followed, as
/// the kernel's protected links refuse it: "<path>: cannot replace:
/// Permission denied". The file keeps its
/// permissions, and its owner and group where this process may give them
/// (the superuser saving another user's file; a group of the user's own).
/// A file that its owner made read-only (no write permission
/// for the owner), or that this process may not write, is never replaced:
/// a save that would change it fails, reported once per repository as
/// "<path>: read-only, left as it is", and a save that would change none of
/// its values (or write what it holds already) succeeds without writing. A
/// directory that takes no new file (no write permission, a read-only file
/// system) refuses every repository in it alike: it is reported once per
/// process, as "<directory>: cannot create a file in it: <why>", until a
/// save there gets through. Temporary files that an
/// interrupted save left behind are removed by a later save of the same
/// file.
///
/// File format (UTF-8 text, lines ended by "\n"; a "\r" before the "\n",
/// as editors of other systems write, is read as part of the line end):
///   ZULPreferences 1
///   <key>=<value>
///   ...
/// The first line names the format and its version. Then one line per key,
/// in key order; key and value are escaped ("\\" backslash, "\n" line feed,
/// "\r" carriage return, "\=" equals sign) and split at the first
/// unescaped "=". An integer array is stored as its decimal integers
/// separated by single blanks, so "1 -2 3"; any text made only of such
/// integers reads back as integers. A bad header, a line without "=", an
/// empty or repeated key or an unknown escape makes the whole file corrupt:
/// it is reported as "<path>:<line>: <what is wrong>". Every refusal of a
/// file is reported on one line that starts with its path; a file read
/// without fault reports nothing. Reports go to standard error, or to the
/// reporter that the program set.
///
/// Repositories live until the process ends (or Reset); a corrupt file is
/// reported once and answers null until Reset, so that a panel refreshing
/// often does not repeat the report. Reading and writing a repository is
/// for one thread at a time; getting one by name is thread-safe.

#include "ZULString.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

class ZULSysPreferenceRepository {
public:
  /// The largest repository file read (16 MiB); a larger one is refused as
  /// a corrupt one is, "<path>: the file is larger than 16 MiB, the limit
  /// of a preference file", without being read.
  static constexpr std::size_t MaxFileSize = std::size_t(16) << 20;

  /// The repository `name`, read from its file when the file exists and
  /// empty otherwise. Null for an empty or unsafe name (anything but letters,
  /// digits, "_", "-" and ".", or a leading "."), and null for a corrupt or
  /// unreadable file, after reporting it (LastError and standard error). The
  /// repository belongs to the process; do not delete it.
  static ZULSysPreferenceRepository *GetPreferenceRepository(const char *name);

  /// Reads the text under `key` into `*value`. S_OK when found; E_FAIL and
  /// `*value` untouched when absent or when an argument is null.
  long ReadPreference(const char *key, ZULString *value) const;
  /// Reads up to `count` integers under `key` into `values`. S_OK when the
  /// key holds at least one integer; E_FAIL and `values` untouched otherwise.
  long ReadPreference(const char *key, int *values, int count) const;
  /// Stores a text; S_OK, or E_FAIL for a null or empty key or value pointer.
  long WritePreference(const char *key, const ZULString *value);
  /// Stores `count` integers; E_FAIL for a null or empty key, a null array
  /// or a count below 1.
  long WritePreference(const char *key, const int *values, int count);
  /// Writes the repository to its file (`fileName` null: its own file; a
  /// name without "/" is a file of the settings directory, any other a path
  /// as given). Missing directories are created. S_OK, or E_FAIL after
  /// reporting why; on failure the previous file is left as it was.
  long SaveRepository(const char *fileName = nullptr);

  /// A number that changes whenever what a repository answers may have
  /// changed: a value written with a new text, or Reset. A reader may keep
  /// what it derived from the repositories for as long as the number stays
  /// the same. Reading it is thread-safe.
  static unsigned long Revision();

  /// True when a value was changed since the file was read or last saved
  /// to its own file: what the repository holds is then not (all) stored.
  bool HasUnsavedChanges() const { return _Unsaved; }

  const std::string &GetName() const { return _Name; }
  /// Path of the repository's file.
  std::string GetFilePath() const;

  /// The settings directory in force.
  static std::string SettingsDirectory();
  /// Last problem reported (empty when none since the start or the last
  /// Reset), for tests and hosts.
  static std::string LastError();
  /// Forgets every repository read so far (tests that change directory).
  static void Reset();

  /// Receives each report, one line without its line end. A program sets
  /// one to report in its own voice; null (the default) prints the line on
  /// standard error. The reporter stays in force across Reset.
  using Reporter = void (*)(const std::string &message);
  static void SetReporter(Reporter reporter);

private:
  explicit ZULSysPreferenceRepository(std::string name) : _Name(std::move(name)) {}
  void store(const char *key, std::string value);

  std::string _Name;
  std::map<std::string, std::string> _Values;
  bool _Unsaved = false;
  // The read-only files whose refusal was reported already.
  std::set<std::string> _ReadOnlyReported;
  // The last failed save's report, not repeated while saves fail alike.
  std::string _LastFailure;
};
