#pragma once
/// \file
/// Process environment and paths.
///
/// Thread-safe: these functions keep no shared state (the last created file
/// is kept per thread); the texts they hand out belong to the caller.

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
