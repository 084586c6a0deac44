#pragma once
/// \file
/// The nodes of the selected rows, gathered by a refill while it makes
/// them, for the selection that is given back to the list right after:
/// internal to the frame.
///
/// A refill of a million selected rows makes each node while the node is
/// in the cache; giving the selection back afterwards would find every
/// node again in memory no cache holds, once to check it and once to take
/// its reference. The refill does both while it holds the node, in fill
/// order, and the selection takes the references over.
///
/// What may be relied on: the nodes are those of rows whose object the
/// record designated before the refill, each checked as the list would
/// check it, each with one reference held; they hold only for the model
/// they were taken from, at its clear count, and only for a record that
/// designates exactly these rows in this order, which its user checks.

#include "ZULComponentLists.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class ZULPLMListFrameNodeStash {
public:
  /// Starts a refill of a list of `objects` objects whose record designated
  /// the object indexes `selected` (one per entry, as the record's remap
  /// takes them): nodes are gathered only when those run strictly upwards,
  /// every entry an object, since the refill makes the rows in that order.
  void Begin(const std::vector<int> &selected, int objects, const void *model,
             unsigned long clears) {
    Drop();
    _Marks.assign(static_cast<size_t>(objects > 0 ? objects : 0) / 64 + 1, 0);
    _Gathering = !selected.empty();
    int last = 0;
    for (int index : selected) {
      if (index <= last || index > objects) {
        _Gathering = false;
        break;
      }
      last = index;
      _Marks[static_cast<size_t>(index) / 64] |= std::uint64_t{1} << (index % 64);
    }
    if (!_Gathering)
      std::fill(_Marks.begin(), _Marks.end(), 0);
    _Model = model;
    _Clears = clears;
  }

  /// Where the nodes are gathered, which the caller may give room.
  ZULListValZULBaseUnknown_var &Room() { return _Nodes; }
  /// Whether the refill gathers nodes at all.
  bool Gathering() const { return _Gathering; }
  /// Whether object `index`'s row is wanted.
  bool Wanted(int index) const {
    return _Gathering && index >= 1 && static_cast<size_t>(index) / 64 < _Marks.size() &&
           (_Marks[static_cast<size_t>(index) / 64] >> (index % 64) & 1) != 0;
  }
  /// The node of a wanted row, checked: a reference is taken on it.
  void Add(ZULBaseUnknown *node) { _Nodes.Items().emplace_back(node); }
  /// A wanted row whose node could not be checked: nothing gathered holds.
  void Miss() {
    _Gathering = false;
    Drop();
  }

  /// The gathered nodes, for `model` at `clears`; null when they do not
  /// hold for it (or none were gathered). The caller may take them over.
  ZULListValZULBaseUnknown_var *For(const void *model, unsigned long clears) {
    return _Gathering && model == _Model && clears == _Clears ? &_Nodes : nullptr;
  }

  /// Gives back every reference held.
  void Drop() { ZULReleaseAll(_Nodes.Items()); }

private:
  /// One bit per object index: its row's node is wanted.
  std::vector<std::uint64_t> _Marks;
  ZULListValZULBaseUnknown_var _Nodes;
  bool _Gathering = false;
  const void *_Model = nullptr;
  unsigned long _Clears = 0;
};
