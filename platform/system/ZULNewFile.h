#pragma once
/// \file
/// A file written whole or not at all: under a temporary name in its
/// directory, given its final name only once everything reached the disk.

#include "ZULString.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

/// What a name in the directory holds, for a writer that may replace only
/// the files it made itself.
enum class ZULNameState {
  Free,  ///< nothing there
  Ours,  ///< a regular file of the current user with one link: may be replaced
  Taken, ///< anything else (a link, a FIFO, a directory, a device, another
         ///< user's file, a file with several links): left as it is
};

/// Where and why the last file of the calling thread could not be made.
struct ZULNewFileFailure {
  ZULString Path;     ///< the file, or the directory when no file was reached
  std::string Reason; ///< one line, e.g. "cannot write: No space left on device"
};

/// One file in one directory. Open the directory, choose a name that
/// StateOf does not answer Taken, Create, write to File, then Commit. Until
/// Commit succeeds nothing is under the final name; a failure at any step
/// removes the temporary and records why (Failure, and for the thread
/// ZULGetLastNewFileFailure). The temporary is "<name>.tmp.<pid>.<random>",
/// locked while its writer lives, so that a later writer can tell an
/// abandoned one (RemoveAbandonedTemporaries).
class ZULNewFile {
public:
  ZULNewFile() = default;
  /// Removes a temporary that was not committed.
  ~ZULNewFile();
  ZULNewFile(const ZULNewFile &) = delete;
  ZULNewFile &operator=(const ZULNewFile &) = delete;

  /// Opens `directory` one component at a time (following links among them),
  /// so a path longer than the system's limit works while each component
  /// fits. Clears the thread's last path and failure. False when it cannot.
  bool OpenDirectory(const ZULString &directory);

  /// Removes the temporaries in the directory whose final name `isFinalName`
  /// accepts, that nobody holds locked, and whose writer no longer runs or
  /// that have not been written to for a minute. Only the current user's
  /// are looked at. Silent: a leftover that cannot go waits for a later
  /// writer.
  void RemoveAbandonedTemporaries(const std::function<bool(std::string_view)> &isFinalName);

  /// The pid of the writer recorded in a temporary's name, or -1 when the
  /// name is none of the temporaries looked for.
  using TemporaryWriterOf = std::function<long(std::string_view name)>;
  /// The same clean-up in `directory` ("" the current one), for a writer
  /// that names its temporaries itself: `writerOf` tells them. With
  /// `anyOwner`, those of other users go too (a directory that holds one
  /// user's files, which anyone writing there may tidy). Leaves the
  /// thread's last path and failure alone.
  static void RemoveAbandonedTemporariesIn(const std::string &directory,
                                           const TemporaryWriterOf &writerOf, bool anyOwner);
  /// The writer's pid in "<final name>.tmp.<pid>.<random>", the name of
  /// Create's temporaries, for a final name that `isFinalName` accepts;
  /// else -1.
  static long TemporaryWriter(std::string_view name,
                              const std::function<bool(std::string_view)> &isFinalName);
  /// Sixteen random hex digits, the last part of a temporary's name, so
  /// that a pid reused after a crash never meets its dead writer's file.
  static std::string RandomSuffix();

  /// What `name` holds now; never follows a link.
  ZULNameState StateOf(const std::string &name) const;

  /// Creates the temporary for the final name `name`; null when it cannot.
  std::FILE *Create(const std::string &name);

  /// The stream of the temporary; null before Create and after a failure.
  std::FILE *File() const { return _File; }

  /// Records that a write failed with `error` (an errno value): Commit then
  /// fails with it. Only the first is kept.
  void WriteFailed(int error);

  /// What Commit did.
  enum class Result {
    Done,   ///< the file is under `name`
    Taken,  ///< `name` is Taken now; the temporary waits for another name
    Failed, ///< the file is gone; Failure says why
  };
  /// Flushes the file to the disk and closes it (the first time), then gives
  /// it the name `name`: a Free name only if it is still free, an Ours name
  /// by replacing that file. On Done the thread's last path is the file's.
  Result Commit(const std::string &name);

  /// Records a failure the caller found (no name to take, say), as one of
  /// the file's own: the temporary goes.
  void Fail(const ZULNewFileFailure &failure);

  /// The path of `name` in the directory.
  ZULString PathOf(const std::string &name) const;
  /// The directory as given to OpenDirectory.
  ZULString Directory() const { return ZULString(_Directory); }
  const ZULNewFileFailure &Failure() const { return _Failure; }

private:
  bool _Fail(const ZULString &path, const std::string &what, int error);
  void _Discard();
  bool _Close();

  std::string _Directory;
  int _DirFd = -1;
  std::FILE *_File = nullptr;
  int _LockFd = -1;
  bool _Closed = false;
  int _WriteError = 0;
  std::string _Temporary;
  std::string _Name;
  ZULNewFileFailure _Failure;
};

/// The path of the last file the calling thread committed with ZULNewFile;
/// empty before the first and from the moment another one is begun, so
/// that a failed file is never mistaken for the previous one. Each thread
/// has its own.
ZULString ZULGetLastNewFilePath();

/// Why the last file the calling thread began could not be made; empty
/// fields when it was made or none was begun.
ZULNewFileFailure ZULGetLastNewFileFailure();
