#pragma once
/// \file
/// What a Ctrl+drag over a list or the tiles changes, as in Qt's lists:
/// from an item its press selected it adds the items it sweeps, from one
/// its press took out it takes them out, and it gives back each item it
/// changed once it leaves it. The headless views select a range but take
/// out one item at a time, so taking out, and giving back, is one
/// control-click (a toggle) an item; adding is the caller's range.

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>

class ZULGuiDragSweep {
public:
  /// A press began a drag; `adds` when it left its item selected, `takes`
  /// when it took it out (neither: the drag does not sweep with Ctrl).
  void Start(bool adds, bool takes) {
    _Adds = adds;
    _Takes = takes && !adds;
    _Changed.clear();
  }
  /// The drag went from `before` to `to`, its range starting at `anchor`
  /// (items numbered in the order of the flow). Gives back with `toggle`
  /// the items it changed and left, notes the items it reached that it
  /// changes (when it takes out, taking them out), and answers whether the
  /// caller adds the range from `anchor` to `to` now: always but for a
  /// sweep that takes out or only shrank.
  bool MoveTo(int anchor, int before, int to, const std::function<bool(int)> &isSelected,
              const std::function<void(int)> &toggle) {
    if (!_Adds && !_Takes)
      return true;
    const int lo = std::min(anchor, to), hi = std::max(anchor, to);
    while (!_Changed.empty() && _Changed.back() > hi) {
      toggle(_Changed.back());
      _Changed.pop_back();
    }
    while (!_Changed.empty() && _Changed.front() < lo) {
      toggle(_Changed.front());
      _Changed.pop_front();
    }
    // The items swept so far lie between the anchor and `before`; the notes
    // stay in order, the lowest first.
    const int oldLo = std::min(anchor, before), oldHi = std::max(anchor, before);
    auto changes = [&](int item) {
      if (isSelected(item) != _Takes)
        return false;
      if (_Takes)
        toggle(item);
      return true;
    };
    for (int item = std::max(lo, oldHi + 1); item <= hi; ++item)
      if (changes(item))
        _Changed.push_back(item);
    for (int item = std::min(hi, oldLo - 1); item >= lo; --item)
      if (changes(item))
        _Changed.push_front(item);
    // The range grew, or went to the other side of the anchor.
    return _Adds && (std::abs(to - anchor) > std::abs(before - anchor) ||
                     (to - anchor) * (before - anchor) < 0);
  }

private:
  bool _Adds = false, _Takes = false;
  std::deque<int> _Changed;
};
