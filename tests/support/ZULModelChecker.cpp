/*
 * Watches a list view model and re-examines it on attachment, at each subscribed notification and
 * on destruction, reporting through non-fatal gtest expectations. Take does the work: it reads the
 * top-level items, compares the interface's answers with the model's own, checks that row lookups
 * agree, and returns a snapshot of sorted item pointers. The two sort handlers share state: the
 * first stores a snapshot and raises _Sorting, the second compares a new snapshot with it, so
 * their notifications must come in pairs.
 */
#include "ZULModelChecker.h"

#include "ZULIListViewModel.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Columns compared for every row; severity is expected to have style 512, the others 256.
const ZULString *const CheckedColumns[] = {&ZULPLMColumnSeverity,
                                           &ZULPLMColumnModification,
                                           &ZULPLMColumnLock,
                                           &ZULPLMColumnName,
                                           &ZULPLMColumnVersion,
                                           &ZULPLMColumnMinorVersion,
                                           &ZULPLMColumnMaturity,
                                           &ZULPLMColumnGel,
                                           &ZULPLMColumnType,
                                           &ZULPLMColumnCollabSpace,
                                           &ZULPLMColumnComment,
                                           &ZULPLMColumnTooltip,
                                           &ZULPLMColumnModificationTooltip};

// Can give null, which CheckRowIndex reports as a failure and ChildRowsUnderAParent skips.
ZULPLMListFrameViewNode *NodeOf(const ZULBaseUnknown_var &item) {
  return ZULPLMListFrameViewNode::FromItem(item.get());
}

// Each row-by-row check below stops at its first bad row: one broken
// invariant in a big model would otherwise be reported once per row.

void CheckCells(ZULPLMListFrameViewModel &model, ZULIListViewModel &tie,
                const ZULListValZULBaseUnknown_var &items, const std::string &where) {
  for (int row = 1; row <= items.Size(); ++row) {
    const ZULBaseUnknown_var item = items[row];
    // Collected over all columns, so the first bad row reports each of its bad columns before the
    // check stops.
    bool rowOk = true;
    for (const ZULString *column : CheckedColumns) {
      const int style = model.GetStyle(item, *column);
      const int expectedStyle = *column == ZULPLMColumnSeverity ? 512 : 256;
      // Compares the interface with the model only. Whether the style itself is right is a
      // separate expectation, so a failure tells which of the two went wrong.
      const bool same = tie.GetLabel(item, *column) == model.GetLabel(item, *column) &&
                        tie.GetIcon(item, *column) == model.GetIcon(item, *column) &&
                        tie.GetStyle(item, *column) == style;
      EXPECT_EQ(style, expectedStyle) << where << ": style of row " << row << ", " << column->Str();
      EXPECT_TRUE(same) << where << ": the interface answers row " << row << ", " << column->Str()
                        << " otherwise than the model";
      rowOk = rowOk && same && style == expectedStyle;
    }
    if (!rowOk)
      return;
  }
}

// Every way the row index finds a row leads back to the row itself.
void CheckRowIndex(ZULPLMListFrameViewModel &model, const ZULListValZULBaseUnknown_var &items,
                   const std::string &where) {
  for (int row = 1; row <= items.Size(); ++row) {
    const ZULBaseUnknown_var item = items[row];
    ZULPLMListFrameViewNode *node = NodeOf(item);
    if (!node) {
      ADD_FAILURE() << where << ": row " << row << " is not a row node";
      return;
    }
    const ZULPLMDisplayRow shown(row);
    const int index = model.GetObjectIndexOfRow(shown);
    // Several rows may share an object index, so this may be an earlier row. If rows 3 and 5 both
    // have index 2, answering row 3 is right for both, while answering row 5 fails at row 3.
    const ZULPLMDisplayRow firstOfIndex = model.GetRowOfObjectIndex(index);
    ZULIPLMListFrameObject *object = node->GetListFrameObject();
    const ZULBaseUnknown_var found =
        object ? model.RetrieveSaveNodeHandler(object) : ZULBaseUnknown_var();
    // Gathers the conditions of the expectations below, because those report a failure without
    // saying whether to stop. A row without an object skips the lookup by object, and an index of
    // zero or less skips the lookup by index.
    const bool ok = model.GetRowOfItem(item) == shown && model.GetObjectOfRow(shown) == object &&
                    model.GetRowOfComponent(node->GetComponent()) == shown &&
                    (!object || found.get() == item.get()) &&
                    (index <= 0 || (firstOfIndex && firstOfIndex <= shown &&
                                    model.GetObjectIndexOfRow(firstOfIndex) == index));
    EXPECT_EQ(model.GetRowOfItem(item).Value(), row) << where << ": row of the item of row " << row;
    EXPECT_EQ(model.GetRowOfComponent(node->GetComponent()).Value(), row)
        << where << ": row of the component of row " << row;
    if (object) {
      EXPECT_EQ(found.get(), item.get()) << where << ": row " << row << " from its object";
    }
    EXPECT_EQ(model.GetObjectOfRow(shown), object) << where << ": object of row " << row;
    if (index > 0) {
      EXPECT_TRUE(firstOfIndex && firstOfIndex <= shown &&
                  model.GetObjectIndexOfRow(firstOfIndex) == index)
          << where << ": first row of object index " << index << " (row " << row << ") is "
          << firstOfIndex.Value();
    }
    if (!ok)
      return;
  }
}

// The child rows that stand directly under a top-level row whose object
// lists them (as an object or by component).
std::vector<const void *> ChildRowsUnderAParent(const ZULListValZULBaseUnknown_var &items) {
  std::vector<const void *> under;
  std::unordered_set<const void *> listed;
  bool parentKnown = false;
  for (int row = 1; row <= items.Size(); ++row) {
    ZULPLMListFrameViewNode *node = NodeOf(items[row]);
    if (!node)
      continue;
    // An empty name prefix marks a top-level row. It starts a new group, so children listed by the
    // previous top-level row no longer count.
    if (node->IsNamePrefixEmpty()) {
      listed.clear();
      parentKnown = true;
      ZULIPLMListFrameObject *parent = node->GetListFrameObject();
      if (const ZULListPtrZULIPLMListFrameObject *children =
              parent ? parent->GetChildren() : nullptr)
        for (ZULIPLMListFrameObject *child : children->Items())
          if (child) {
            listed.insert(child);
            listed.insert(child->GetComponent());
          }
      continue;
    }
    // With rows P, P1, P2, Q, where P lists P1 and P2, both children are collected. A child row
    // standing below Q instead is left out, as are child rows before the first top-level row.
    if (parentKnown &&
        (listed.count(node->GetListFrameObject()) || listed.count(node->GetComponent())))
      under.push_back(items[row].get());
  }
  // std::includes in OnSorted needs both of its ranges sorted.
  std::sort(under.begin(), under.end());
  return under;
}

} // namespace

ZULModelTester::ZULModelTester(ZULPLMListFrameViewModel &model, std::string name)
    : _Model(model), _Name(std::move(name)) {
  // Keeps the model alive until the destructor has made its last check and removed the callbacks.
  _Model.AddRef();
  AddCallback(&_Model, ZULPLMListFrameViewModel::RowsChangedEvent,
              static_cast<ZULSubscriberMethod>(&ZULModelTester::OnRowsChanged), nullptr);
  AddCallback(&_Model, ZULPLMListFrameViewModel::RowsAboutToBeSortedEvent,
              static_cast<ZULSubscriberMethod>(&ZULModelTester::OnAboutToBeSorted), nullptr);
  AddCallback(&_Model, ZULPLMListFrameViewModel::RowsSortedEvent,
              static_cast<ZULSubscriberMethod>(&ZULModelTester::OnSorted), nullptr);
  AddCallback(&_Model, ZULViewModelUpdateEvent,
              static_cast<ZULSubscriberMethod>(&ZULModelTester::OnUpdate), nullptr);
  Check("attached");
}

ZULModelTester::~ZULModelTester() {
  EXPECT_FALSE(_Sorting) << _Name << ": a sort began and never ended";
  // Runs while the reference is still held; the callbacks go next and the reference last.
  Check("detached");
  RemoveCallbacksOn(&_Model, nullptr);
  _Model.Release();
}

void ZULModelTester::OnRowsChanged(ZULCallbackInfo, void *, ZULNotification *, void *,
                                   ZULCallback) {
  Check("rows changed");
}

void ZULModelTester::OnAboutToBeSorted(ZULCallbackInfo, void *, ZULNotification *, void *,
                                       ZULCallback) {
  EXPECT_FALSE(_Sorting) << _Name << ": a sort began inside another";
  // The baseline that OnSorted compares with. It is taken before any row moves, provided the model
  // notifies ahead of sorting.
  _BeforeSort = Take("about to sort");
  _Sorting = true;
}

void ZULModelTester::OnSorted(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback) {
  const std::string where = _Name + " after sort #" + std::to_string(_Changes + 1);
  EXPECT_TRUE(_Sorting) << where << ": a sort ended that never began";
  _Sorting = false;
  const Snapshot after = Take("sorted");
  EXPECT_EQ(after.Rows.size(), _BeforeSort.Rows.size()) << where << ": rows before and after";
  // Both lists are sorted by pointer, so equality means the same items whatever their display
  // order.
  EXPECT_TRUE(after.Rows == _BeforeSort.Rows)
      << where << ": the rows shown are not the rows the sort was given";
  // Inclusion, not equality: a sort may bring a child under its parent but may not take one away.
  // With P1 placed before, P1 and P2 afterwards passes, while P2 alone fails.
  const bool kept = std::includes(after.UnderAParent.begin(), after.UnderAParent.end(),
                                  _BeforeSort.UnderAParent.begin(), _BeforeSort.UnderAParent.end());
  EXPECT_TRUE(kept) << where << ": a child row left the parent it stood under";
}

void ZULModelTester::OnUpdate(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback) {
  Check("views updated");
}

void ZULModelTester::Check(const std::string &when) { Take(when); }

ZULModelTester::Snapshot ZULModelTester::Take(const std::string &when) {
  ++_Checks;
  ++_Changes;
  const std::string where = _Name + " (" + when + ")";
  Snapshot snapshot;
  // A null item stands for the root, so the calls below address the top-level rows.
  const ZULBaseUnknown_var top;
  const int count = _Model.GetItemCount(top);
  ZULListValZULBaseUnknown_var items;
  _Model.GetItems(top, 0, count, items);
  EXPECT_EQ(items.Size(), count) << where << ": items returned for [0, item count)";
  // The checks below index items up to count, so a wrong size ends here with an empty snapshot.
  if (items.Size() != count)
    return snapshot;
  // GetItems takes zero-based positions while the returned list is read from 1. With three rows,
  // positions 0 to 2 are valid, so -1 and 3 must each give a null item.
  ZULListValZULBaseUnknown_var outside;
  _Model.GetItems(top, -1, 1, outside);
  EXPECT_FALSE(outside[1]) << where << ": item before the first row";
  _Model.GetItems(top, count, 1, outside);
  EXPECT_FALSE(outside[1]) << where << ": item after the last row";

  // The placeholder is the only row that a null item stands for.
  const bool placeholder = _Model.GetIcon(ZULBaseUnknown_var(), ZULPLMColumnSeverity) ==
                           ZULUnicodeString("I_RMVWarning");
  if (placeholder) {
    EXPECT_FALSE(_LeftPlaceholder) << where << ": the placeholder came back";
    EXPECT_EQ(count, 1) << where << ": the placeholder is not alone";
    // The expectation above does not stop the function, so an empty list must still be kept from
    // being indexed.
    if (count >= 1) {
      EXPECT_FALSE(items[1]) << where << ": the placeholder row has an item";
    }
    // The placeholder has no item or row node, so the row checks are skipped and the snapshot
    // stays empty.
    return snapshot;
  }
  // Set once and not cleared: after one state without the placeholder, even an empty one, its
  // return is a failure.
  _LeftPlaceholder = true;

  ZULIListViewModel_var tie(static_cast<ZULBaseUnknown *>(&_Model));
  EXPECT_TRUE(tie) << where << ": the model supplies no ZULIListViewModel";
  // The failed expectation does not return, so the null interface is guarded here; the row index
  // is still checked.
  if (tie) {
    EXPECT_EQ(tie->GetItemCount(top), count) << where << ": interface item count";
    ZULListValZULBaseUnknown_var tieItems;
    tie->GetItems(top, 0, count, tieItems);
    EXPECT_TRUE(tieItems.Items() == items.Items()) << where << ": interface items";
    CheckCells(_Model, *tie.get(), items, where);
  }
  CheckRowIndex(_Model, items, where);

  for (const ZULBaseUnknown_var &item : items.Items())
    snapshot.Rows.push_back(item.get());
  // Sorting makes snapshots comparable regardless of row order and puts duplicates side by side,
  // where adjacent_find can see them.
  std::sort(snapshot.Rows.begin(), snapshot.Rows.end());
  EXPECT_TRUE(std::adjacent_find(snapshot.Rows.begin(), snapshot.Rows.end()) == snapshot.Rows.end())
      << where << ": a row is shown twice";
  snapshot.UnderAParent = ChildRowsUnderAParent(items);
  return snapshot;
}
