#pragma once
/// \file
/// Process environment and paths.

#include "ZULString.h"

#include <cstdio>

/// The value of an environment variable, or null when it is not set. For
/// the switches that are tested for presence only: any value, the empty one
/// included, counts as set.
const char *ZULGetEnv(const char *name);
/// The value of an environment variable whose value is used (a directory, a
/// list, a name), or null when it is not set or empty: "VAR=" on a command
/// line means the default, never the current directory or an empty list.
const char *ZULGetEnvValue(const char *name);

/// The directory for temporary files: $TMPDIR when set and not empty, else
/// "/tmp". Never ends with a slash (but for "/").
ZULString ZULGetTempDirectory();

/// Joins a directory and a file name with one "/" between them. An empty
/// directory gives the name alone.
ZULString ZULMakePath(const ZULString &directory, const ZULString &name);

/// What ZULOpenNewFile did.
enum class ZULNewFileResult {
  Created, ///< the file is new and open for writing
  Taken,   ///< something (a file, a link, a directory) is there already
  Failed,  ///< any other failure: no directory, no permission, a name too long
};

/// Creates the file at `path` and opens it for writing, as fopen's "w"
/// would, but never over whatever is already there and never through a
/// symbolic link at the file's own place: an existing name, a dangling link
/// included, answers Taken and is left as it is. Links among the directories
/// of the path are followed. The path is opened one directory at a time, so
/// a path longer than the system's path limit works as long as each of its
/// components fits; a component the file system cannot hold answers Failed.
/// A path that ends with "/" or is empty answers Failed. `file` is the open
/// file on Created and null otherwise; the caller closes it.
ZULNewFileResult ZULOpenNewFile(const ZULString &path, std::FILE *&file);

/// The path of the last file the calling thread created with
/// ZULOpenNewFile; empty before the first. Each thread has its own, so that
/// what one thread created is never mistaken for another's.
ZULString ZULGetLastNewFilePath();
