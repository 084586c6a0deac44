#pragma once
/// \file
/// The reference host's save scope: the objects about to be saved, in
/// save-scope order, with the identifier table that the list frame uses and
/// the loader of the JSON scope files (format in the README).

#include "ZULHostScopeObject.h"
#include "ZULHostTextIndex.h"
#include "ZULHostTextStore.h"
#include "ZULPLMIDHashTable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

/// Owns its objects: each keeps the one reference it was created with until
/// the scope is destroyed. A frame given Objects() and Table() takes its own
/// references and must not outlive the scope.
class ZULHostSaveScope {
public:
  ZULHostSaveScope() = default;
  ~ZULHostSaveScope();
  ZULHostSaveScope(const ZULHostSaveScope &) = delete;
  ZULHostSaveScope &operator=(const ZULHostSaveScope &) = delete;

  /// The largest scope file or text read, in bytes (1 GiB: a scope of a
  /// million objects takes about 200 MB). Larger ones are refused.
  static constexpr std::size_t MaxFileSize = std::size_t(1) << 30;

  /// How long LoadFile waits for the first byte of a file that is not a
  /// regular file (a pipe, a terminal), in milliseconds: 30 seconds. Past it
  /// the file is refused, "PATH: cannot read the file: nothing came in 30
  /// seconds (it is a pipe)". Tests shorten it.
  static inline int FirstByteWait = 30000;

  /// Reads a scope file. On success `error` is emptied; on any fault the
  /// result is null and `error` holds one line that starts with `path` and
  /// names the fault and its place. Texts of the file and the path are
  /// quoted with their control characters escaped (an empty path reads
  /// `""`). A file larger than MaxFileSize is refused unread, or as soon as
  /// the reading passes the limit. A file that cannot be opened or read is
  /// refused with the system's reason. Never throws.
  ///
  /// A regular file is read first by a quick scanner that takes well-formed
  /// JSON only; a file that goes wrong while it is parsed is then read once
  /// more from its start by the full JSON parser, whose reading the message
  /// names. Other files (pipes, devices) are read once, by the full parser.
  static std::unique_ptr<ZULHostSaveScope> LoadFile(const std::string &path, std::string &error);
  /// Told the bytes of the file read and the objects read so far; answers
  /// false to cancel the load.
  using Progress = std::function<bool(std::size_t bytes, int objects)>;
  /// The same, telling `progress` once per block of the file read (64 KiB),
  /// before the block is parsed; a block read again is not told again. When
  /// it answers false the load ends: the result is null and `error` reads
  /// "PATH: loading cancelled".
  static std::unique_ptr<ZULHostSaveScope> LoadFile(const std::string &path, std::string &error,
                                                    const Progress &progress);
  /// Reads a scope from a JSON text; `sourceName` starts every message.
  static std::unique_ptr<ZULHostSaveScope>
  LoadText(const std::string &json, const std::string &sourceName, std::string &error);

  /// Appends a new object with no links and default answers, entered in the
  /// table at the next index. Null (and nothing added) when the id is empty
  /// or already used.
  ZULHostScopeObject *Add(const std::string &id, int type);
  /// Enters an object the caller created, at the next index; the scope takes
  /// over its creation reference. False, and nothing taken, when the object
  /// is null or its id is empty or already used.
  bool Adopt(ZULHostScopeObject *object);
  /// Asks the memory for what Adopt(object) will look up; changes nothing.
  /// A loader entering many objects calls it some objects ahead.
  void PrefetchAdopt(const ZULHostScopeObject *object) const;
  /// Makes room for `count` objects in all, so that entering them one by one
  /// never regrows the index.
  void Reserve(int count);

  /// The objects in save-scope order, 1-based, never a null entry.
  const ZULListPtrZULIPLMListFrameObject &Objects() const { return _Objects; }
  /// Component -> 1-based index in Objects().
  ZULPLMIDHashTable &Table() { return _Table; }
  int Size() const { return _Objects.Size(); }
  /// The object at 1-based `index`, or null outside 1..Size().
  ZULHostScopeObject *Object(int index) const;
  /// Asks the memory for where Object(index) reads the object's address;
  /// nothing outside 1..Size().
  void PrefetchEntry(int index) const {
    if (index >= 1 && index <= _Objects.Size())
      ZULPrefetch(&_Objects.Items()[static_cast<size_t>(index) - 1]);
  }
  /// The object of `id`, or null.
  ZULHostScopeObject *Find(std::string_view id) const;
  /// The 1-based index of `id`, or 0.
  int IndexOf(std::string_view id) const;
  /// Asks the memory for where IndexOf(id) starts to look; changes nothing.
  void PrefetchIndexOf(std::string_view id) const { _Index.Prefetch(ZULHostTextIndex::Hash(id)); }
  /// Keeps `text` as long as the scope, for objects to share
  /// (ZULHostScopeObject::ShareText with Texts()). The result is never
  /// ZULHostTextStore::None.
  ZULHostTextStore::Handle KeepText(std::string text) { return _Texts.Keep(std::move(text)); }
  /// The texts the scope keeps.
  const ZULHostTextStore &Texts() const { return _Texts; }

private:
  // Before the objects: they may point into it until they are gone.
  ZULHostTextStore _Texts;
  ZULListPtrZULIPLMListFrameObject _Objects;
  ZULPLMIDHashTable _Table;
  /// Id -> 1-based index; the ids are the objects' own.
  ZULHostTextIndex _Index;
};
