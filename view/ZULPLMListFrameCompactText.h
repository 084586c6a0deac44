#pragma once
/// \file
/// A text held in one machine word, for data kept once per row of lists of
/// millions of rows.
///
/// What a caller may rely on:
///  - sizeof is 8 bytes, and it holds any byte sequence (NUL bytes and
///    invalid UTF-8 included) exactly as given;
///  - an empty text is a zero word and owns no memory;
///  - a text of up to 7 bytes is kept inside the word, with no allocation;
///  - a longer text owns one block of the row store: a 32-bit length followed by the
///    bytes, without terminator. A text longer than 4 GiB - 1 bytes is cut
///    to that length (an assertion in checked builds);
///  - a text of more than 7 bytes that its owner keeps may instead be
///    viewed where it lies (Borrow): no block, no copy, the owner's bytes
///    read at every View;
///  - copies are deep (a copy of a viewed text owns its bytes), moves leave
///    the source empty.
///
/// How the word is read: zero is empty; an odd low byte (the numerically
/// lowest one) marks an inline text, its length in the upper bits of that
/// byte and the bytes themselves in the other seven, which lie together in
/// memory whatever the byte order; a value whose low two bits are 10 is the
/// address of the owner's std::string with that bit set; any other value is
/// the address of the block. Blocks are at least 8-byte aligned and strings
/// at least 4, so neither address has either of the two low bits set.

#include "ZULPLMListFrameRowStore.h"
#include "ZULPrefetch.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>

class ZULPLMListFrameCompactText {
public:
  static constexpr size_t InlineCapacity = 7;

  ZULPLMListFrameCompactText() = default;
  explicit ZULPLMListFrameCompactText(std::string_view text) { _Store(text); }
  ZULPLMListFrameCompactText(const ZULPLMListFrameCompactText &other) { _Store(other.View()); }
  ZULPLMListFrameCompactText(ZULPLMListFrameCompactText &&other) noexcept : _Word(other._Word) {
    other._Word = 0;
  }
  ZULPLMListFrameCompactText &operator=(const ZULPLMListFrameCompactText &other) {
    if (this != &other)
      Assign(other.View());
    return *this;
  }
  ZULPLMListFrameCompactText &operator=(ZULPLMListFrameCompactText &&other) noexcept {
    if (this != &other) {
      _Free();
      _Word = other._Word;
      other._Word = 0;
    }
    return *this;
  }
  ~ZULPLMListFrameCompactText() { _Free(); }

  /// Replaces the text. `text` may point into this text's own bytes.
  void Assign(std::string_view text) {
    // A new row's texts are all empty: nothing to free, nothing to alias.
    if (_Word == 0) {
      _Store(text);
      return;
    }
    ZULPLMListFrameCompactText fresh(text);
    *this = std::move(fresh);
  }

  /// Views `text` where it lies instead of copying it, when it is longer
  /// than InlineCapacity (a shorter one is kept inline, as Assign keeps it).
  /// The caller answers for `text`: it outlives this text, or its next
  /// assignment, and its bytes do not change meanwhile. A list of a million
  /// rows showing a few dozen lock texts and spaces then holds no copy.
  void Borrow(const std::string &text) {
    if (text.size() <= InlineCapacity) {
      Assign(text);
      return;
    }
    static_assert(alignof(std::string) >= 4, "a string's address leaves the tag bits clear");
    _Free();
    _Word = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&text)) | BorrowedTag;
  }

  /// The bytes; valid until the text is next assigned or destroyed (for a
  /// borrowed text, while its owner keeps it).
  std::string_view View() const {
    if (_Word == 0)
      return {};
    if (_Word & 1)
      return std::string_view(_InlineBytes(), static_cast<size_t>((_Word & 0xff) >> 1));
    if ((_Word & TagBits) == BorrowedTag)
      return *_Borrowed();
    const auto *block = reinterpret_cast<const char *>(static_cast<uintptr_t>(_Word));
    uint32_t length;
    std::memcpy(&length, block, sizeof length);
    return std::string_view(block + sizeof length, length);
  }
  bool empty() const { return _Word == 0; }
  size_t size() const { return View().size(); }
  /// Whether the text owns a heap block.
  bool IsOnHeap() const { return _Word != 0 && (_Word & TagBits) == 0; }
  /// Whether the text views its owner's bytes (Borrow).
  bool IsBorrowed() const { return (_Word & TagBits) == BorrowedTag; }
  /// Asks the memory for the heap block of a long text, or for the string a
  /// borrowed one views; nothing otherwise.
  void Prefetch() const {
    if (IsOnHeap())
      ZULPrefetch(reinterpret_cast<const void *>(static_cast<uintptr_t>(_Word)));
    else if (IsBorrowed())
      ZULPrefetch(_Borrowed());
  }

private:
  static_assert(sizeof(uintptr_t) <= sizeof(uint64_t), "an address fits the word");
  // The seven text bytes of an inline word follow the tag byte in memory on
  // a little-endian machine and precede it on a big-endian one.
  static constexpr size_t InlineOffset = std::endian::native == std::endian::little ? 1 : 0;

  static constexpr uint64_t TagBits = 3;
  static constexpr uint64_t BorrowedTag = 2;

  const char *_InlineBytes() const { return reinterpret_cast<const char *>(&_Word) + InlineOffset; }
  const std::string *_Borrowed() const {
    return reinterpret_cast<const std::string *>(static_cast<uintptr_t>(_Word & ~TagBits));
  }

  // Expects an empty word.
  void _Store(std::string_view text) {
    if (text.empty())
      return;
    if (text.size() <= InlineCapacity) {
      uint64_t word = (static_cast<uint64_t>(text.size()) << 1) | 1;
      std::memcpy(reinterpret_cast<char *>(&word) + InlineOffset, text.data(), text.size());
      _Word = word;
      return;
    }
    assert(text.size() <= std::numeric_limits<uint32_t>::max() && "a row's text fits in 4 GiB");
    const auto length =
        static_cast<uint32_t>(std::min<size_t>(text.size(), std::numeric_limits<uint32_t>::max()));
    // The row store aligns to at least 8, so the address leaves the tag bits
    // clear; a refill takes its texts' blocks from those its old rows gave
    // back.
    auto *block = static_cast<char *>(ZULPLMListFrameRowStore::Take(sizeof length + length));
    assert((reinterpret_cast<uintptr_t>(block) & TagBits) == 0 && "a block's address is untagged");
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, text.data(), length);
    _Word = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block));
  }

  void _Free() {
    if (IsOnHeap()) {
      void *block = reinterpret_cast<void *>(static_cast<uintptr_t>(_Word));
      uint32_t length = 0;
      std::memcpy(&length, block, sizeof length);
      ZULPLMListFrameRowStore::Give(block, sizeof length + length);
    }
    _Word = 0;
  }

  uint64_t _Word = 0;
};
static_assert(sizeof(ZULPLMListFrameCompactText) == 8, "a compact text is one word");
