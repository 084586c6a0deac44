#pragma once
/// \file
/// The save request: what the reference host hands to its save when the
/// user confirms the panel. One JSON document,
///
///   {"save": [{"id": ..., "name": ..., "action": ...}, ...],
///    "excluded": [{"id": ..., "name": ...}, ...]}
///
/// in save-scope order. An object in the scope (exclusion status 0) with
/// something to save is under "save"; every excluded object (status 1 or 2)
/// is under "excluded", whatever it would have saved; an unchanged object in
/// the scope is in neither list.

#include <functional>
#include <iosfwd>
#include <string>

class ZULHostSaveScope;
class ZULHostScopeObject;

/// What saving `object` does, when several hold the first of: "deleted",
/// "saved as new branch", "saved as new", "new version", "new", "modified".
/// A deletion leaves nothing else to save; an intent the user gave decides
/// what the save creates, so it comes before the object's own change; a
/// new object is also a changed one. Null when there is nothing to save.
const char *ZULHostSaveAction(ZULHostScopeObject &object);

/// Writes the save request of `scope` on `out`, one object a line. Names
/// and ids are JSON strings: control characters escaped, and each byte that
/// is not well-formed UTF-8 written as U+FFFD, so that any JSON reader
/// accepts the document.
void ZULHostWriteSaveRequest(ZULHostSaveScope &scope, std::ostream &out);

/// Writes the save request of `scope` to the file `file`. A device or a
/// pipe is written as it is (a pipe without a reader is waited for 30
/// seconds at most). A link leads to what it names, a file still to be
/// made included, and stays; a link in a world-writable sticky directory
/// that belongs neither to this user nor to the directory's owner is not
/// followed (EACCES), as the kernel refuses to open through it. A regular
/// file (or what a link names) is
/// written beside itself as "<name>.tmp.<pid>.<random>", locked while it is
/// written, flushed to the disk and only then renamed to its name, so an
/// earlier request stays whole until a whole new one replaces it; the
/// temporaries of writers that are gone are removed first. Where the
/// directory takes no new file but the file may be written, the file is
/// written in place with its room reserved first, so a full disk still
/// leaves the earlier request as it was. False, with `error` one line
/// "FILE: the save request cannot be written: REASON" (FILE made visible),
/// when the request is not in the file whole.
bool ZULHostWriteSaveRequestFile(ZULHostSaveScope &scope, const std::string &file,
                                 std::string &error);

/// Writes what `write` makes to the file `file` as the save request is
/// written (above): whole or not at all, an earlier file kept until a whole
/// new one replaces it, a device or a pipe written as it is. -1 when the
/// file holds it whole; else the system's error (0 when none is known).
int ZULHostWriteFileWhole(const std::string &file,
                          const std::function<void(std::ostream &)> &write);
