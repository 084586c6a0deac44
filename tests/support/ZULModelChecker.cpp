#include "ZULModelChecker.h"

#include "ZULIListViewModel.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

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

// Each row-by-row check stops at its first bad row: one broken invariant in
// a big model would otherwise be reported once per row.

void CheckCells(ZULPLMListFrameViewModel &model, ZULIListViewModel *tie,
                const ZULListValZULBaseUnknown_var &items, const char *context) {
  for (int row = 1; row <= items.Size(); ++row) {
    const ZULBaseUnknown_var item = items[row];
    bool rowOk = true;
    for (const ZULString *column : CheckedColumns) {
      const ZULUnicodeString label = model.GetLabel(item, *column);
      const ZULUnicodeString icon = model.GetIcon(item, *column);
      const int style = model.GetStyle(item, *column);
      const int expectedStyle = *column == ZULPLMColumnSeverity ? 512 : 256;
      EXPECT_EQ(style, expectedStyle)
          << context << ": style of row " << row << ", column " << column->c_str();
      rowOk = rowOk && style == expectedStyle;
      if (!tie)
        continue;
      const ZULUnicodeString tieLabel = tie->GetLabel(item, *column);
      const ZULUnicodeString tieIcon = tie->GetIcon(item, *column);
      const int tieStyle = tie->GetStyle(item, *column);
      EXPECT_EQ(tieLabel.Str(), label.Str())
          << context << ": interface label of row " << row << ", column " << column->c_str();
      EXPECT_EQ(tieIcon.Str(), icon.Str())
          << context << ": interface icon of row " << row << ", column " << column->c_str();
      EXPECT_EQ(tieStyle, style) << context << ": interface style of row " << row << ", column "
                                 << column->c_str();
      rowOk = rowOk && tieLabel == label && tieIcon == icon && tieStyle == style;
    }
    if (!rowOk)
      break;
  }
}

bool ListsChild(const std::unordered_set<const void *> &children,
                const ZULPLMListFrameViewNode &child) {
  return children.count(child.GetListFrameObject()) || children.count(child.GetComponent());
}

// A child row belongs under the nearest top-level row above it, and that
// row's object must name the child (as an object or by its component, which
// is how a sort recognises it).
void CheckChildrenUnderParents(ZULPLMListFrameViewModel &model,
                               const ZULListValZULBaseUnknown_var &items, const char *context) {
  ZULBaseUnknown_var parent; // keeps the parent's node alive while it is read
  ZULPLMListFrameViewNode *parentNode = nullptr;
  std::unordered_set<const void *> children;
  bool childrenKnown = false;
  for (int row = 1; row <= items.Size(); ++row) {
    ZULBaseUnknown_var held = ZULBaseUnknown_var::Adopt(model.GetNode(items[row]));
    auto *node = static_cast<ZULPLMListFrameViewNode *>(held.get());
    if (!node)
      continue;
    if (node->IsNamePrefixEmpty()) {
      parent = held;
      parentNode = node;
      childrenKnown = false;
      continue;
    }
    if (!parentNode) {
      ADD_FAILURE() << context << ": child row " << row << " has no top-level row above it";
      break;
    }
    // Built once per parent, and only for parents that have child rows.
    if (!childrenKnown) {
      children = {};
      ZULIPLMListFrameObject *parentObject = parentNode->GetListFrameObject();
      const ZULListPtrZULIPLMListFrameObject *list =
          parentObject ? parentObject->GetChildren() : nullptr;
      if (list)
        for (ZULIPLMListFrameObject *child : list->Items())
          if (child) {
            children.insert(child);
            children.insert(child->GetComponent());
          }
      childrenKnown = true;
    }
    const bool listed = ListsChild(children, *node);
    EXPECT_TRUE(listed) << context << ": child row " << row
                        << " lies under a top-level row whose object does not list it";
    if (!listed)
      break;
  }
}

void CheckRowsFoundAgain(ZULPLMListFrameViewModel &model, const ZULListValZULBaseUnknown_var &items,
                         const char *context) {
  for (int row = 1; row <= items.Size(); ++row) {
    const ZULBaseUnknown_var item = items[row];
    ZULBaseUnknown_var held = ZULBaseUnknown_var::Adopt(model.GetNode(item));
    auto *node = static_cast<ZULPLMListFrameViewNode *>(held.get());
    if (!node || !node->GetListFrameObject())
      continue;
    const ZULBaseUnknown_var found = model.RetrieveSaveNodeHandler(node->GetListFrameObject());
    EXPECT_EQ(found.get(), item.get())
        << context << ": row " << row << " is not found again from its object";
    if (found.get() != item.get())
      break;
  }
}

} // namespace

void ZULCheckModel(ZULPLMListFrameViewModel &model, const char *context) {
  if (!context)
    context = "";
  const ZULBaseUnknown_var top;
  const int count = model.GetItemCount(top);
  ASSERT_GE(count, 0) << context << ": item count";
  ZULListValZULBaseUnknown_var items;
  model.GetItems(top, 0, count, items);
  ASSERT_EQ(items.Size(), count) << context << ": items returned for [0, item count)";

  ZULIListViewModel_var tie(static_cast<ZULBaseUnknown *>(&model));
  EXPECT_TRUE(tie) << context << ": the model supplies no ZULIListViewModel";
  if (tie) {
    EXPECT_EQ(tie->GetItemCount(top), count) << context << ": interface item count";
    ZULListValZULBaseUnknown_var tieItems;
    tie->GetItems(top, 0, count, tieItems);
    EXPECT_EQ(tieItems.Size(), count) << context << ": interface items";
    if (tieItems.Size() == count)
      for (int row = 1; row <= count; ++row) {
        EXPECT_EQ(tieItems[row].get(), items[row].get())
            << context << ": interface item of row " << row;
        if (tieItems[row].get() != items[row].get())
          break;
      }
  }

  CheckCells(model, tie.get(), items, context);
  CheckChildrenUnderParents(model, items, context);
  CheckRowsFoundAgain(model, items, context);
}
