#pragma once
/// \file
/// The id of a save-scope object in one machine word. A scope numbers its
/// objects with short ids ("A12", "I999999"): one of up to seven bytes is
/// kept inside the word, a longer one in a string of its own. A million
/// objects then spend eight bytes each on their ids rather than a string's
/// thirty-two. Any bytes are kept exactly, NUL included.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ZULHostObjectId {
public:
  static constexpr std::size_t InlineCapacity = 7;

  ZULHostObjectId() = default;
  explicit ZULHostObjectId(std::string_view id) { _Store(id); }
  ZULHostObjectId(const ZULHostObjectId &) = delete;
  ZULHostObjectId &operator=(const ZULHostObjectId &) = delete;
  ~ZULHostObjectId() { _Free(); }

  /// Replaces the id; `id` may view this id's own bytes.
  void Assign(std::string_view id) {
    ZULHostObjectId fresh(id);
    _Free();
    _Word = fresh._Word;
    fresh._Word = EmptyWord;
  }
  /// The bytes; valid until the id is next assigned or destroyed.
  std::string_view View() const {
    if (_Word & 1)
      return std::string_view(_InlineBytes(), static_cast<std::size_t>((_Word & 0xff) >> 1));
    return *_Long();
  }

private:
  // The low bit set marks an inline id, its length in the rest of the
  // lowest byte; clear, the word is the address of a std::string, which is
  // at least 2-byte aligned and so never odd.
  static constexpr std::uint64_t EmptyWord = 1;
  // The seven bytes of an inline id follow the tag byte in memory on a
  // little-endian machine and precede it on a big-endian one.
  static constexpr std::size_t InlineOffset = std::endian::native == std::endian::little ? 1 : 0;

  const char *_InlineBytes() const {
    return reinterpret_cast<const char *>(&_Word) + InlineOffset;
  }
  const std::string *_Long() const {
    return reinterpret_cast<const std::string *>(static_cast<std::uintptr_t>(_Word));
  }
  void _Store(std::string_view id) {
    if (id.size() <= InlineCapacity) {
      std::uint64_t word = (static_cast<std::uint64_t>(id.size()) << 1) | 1;
      if (!id.empty())
        std::memcpy(reinterpret_cast<char *>(&word) + InlineOffset, id.data(), id.size());
      _Word = word;
      return;
    }
    static_assert(alignof(std::string) >= 2, "a string's address is even");
    _Word = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(new std::string(id)));
  }
  void _Free() {
    if (!(_Word & 1))
      delete _Long();
    _Word = EmptyWord;
  }

  std::uint64_t _Word = EmptyWord;
};
static_assert(sizeof(ZULHostObjectId) == 8, "an id is one word");
