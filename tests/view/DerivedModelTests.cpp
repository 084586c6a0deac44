// What a host's class derived from the model or the row node keeps of their
// shortcuts: a class that only adds to them reads as fast as the base, and
// one that overrides what a shortcut stands for is asked itself.

#include "ZULFakeScopeObject.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULTIE.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Changes nothing the shortcuts stand for.
class StyledModel : public ZULPLMListFrameViewModel {
public:
  using ZULPLMListFrameViewModel::ZULPLMListFrameViewModel;
  int GetStyle(const ZULBaseUnknown_var &, const ZULString &) override { return 7; }
};

// Shows every name with the letters reversed, so that its names sort in
// another order than the nodes' own.
class ReversedNamesModel : public ZULPLMListFrameViewModel {
public:
  using ZULPLMListFrameViewModel::ZULPLMListFrameViewModel;
  ZULUnicodeString GetLabel(const ZULBaseUnknown_var &item, const ZULString &column) override {
    std::string text = ZULPLMListFrameViewModel::GetLabel(item, column).Str();
    if (column == ZULPLMColumnName)
      text.assign(text.rbegin(), text.rend());
    return ZULUnicodeString(text);
  }
  unsigned GetShortcuts() const override {
    return ZULPLMListFrameViewModel::GetShortcuts() & ~ShortcutLabels;
  }
};

// Lists its rows itself, and counts how often it was asked.
class CountingRowsModel : public ZULPLMListFrameViewModel {
public:
  using ZULPLMListFrameViewModel::ZULPLMListFrameViewModel;
  void GetItems(const ZULBaseUnknown_var &root, int first, int count,
                ZULListValZULBaseUnknown_var &items) override {
    ++Asked;
    ZULPLMListFrameViewModel::GetItems(root, first, count, items);
  }
  unsigned GetShortcuts() const override {
    return ZULPLMListFrameViewModel::GetShortcuts() & ~ShortcutRows;
  }
  int Asked = 0;
};

// Shows its own icon in every cell.
class OwnIconsModel : public ZULPLMListFrameViewModel {
public:
  using ZULPLMListFrameViewModel::ZULPLMListFrameViewModel;
  ZULUnicodeString GetIcon(const ZULBaseUnknown_var &, const ZULString &) override {
    return ZULUnicodeString("I_Own");
  }
  unsigned GetShortcuts() const override {
    return ZULPLMListFrameViewModel::GetShortcuts() & ~ShortcutIcons;
  }
};

std::string NamesInDisplayOrder(ZULPLMListFrameViewModel &model) {
  std::string out;
  const int count = model.GetItemCount(ZULBaseUnknown_var());
  ZULListValZULBaseUnknown_var rows;
  model.GetItems(ZULBaseUnknown_var(), 0, count, rows);
  for (const ZULBaseUnknown_var &row : rows.Items()) {
    ZULUnicodeString name;
    model.WriteLabel(row, ZULPLMColumnName, name);
    out += (out.empty() ? "" : "|") + name.Str();
  }
  return out;
}

TEST(DerivedModel, shouldKeepEachShortcutUntilItOverridesWhatTheShortcutStandsFor) {
  ZULFakeScope scope;
  const char *const names[] = {"ab", "ca", "bc"};
  for (const char *name : names)
    scope.Add(name);
  auto *styled = new StyledModel("", &scope.Table);
  auto *reversed = new ReversedNamesModel("", &scope.Table);
  auto *counting = new CountingRowsModel("", &scope.Table);
  const struct {
    const char *Desc;
    ZULPLMListFrameViewModel *Model;
    bool RowsInPlace;
    const char *Sorted; // by Name ascending, as WriteLabel shows the names
  } Cases[] = {
      {"a class that only adds a style", styled, true, "ab|bc|ca"},
      {"a class with labels of its own", reversed, true, "ac|ba|cb"},
      {"a class that lists its rows itself", counting, false, "ab|bc|ca"},
  };
  for (const auto &c : Cases) {
    for (ZULFakeScopeObject *object : scope.Objects)
      c.Model->AddObjectToSave(object, ZULUnicodeString(), ZULString(), ZULString(),
                               ZULUnicodeString(), ZULString(), ZULString(), ZULString(),
                               ZULUnicodeString(), ZULUnicodeString(), 0);
    EXPECT_EQ(c.Model->RowsInPlace() != nullptr, c.RowsInPlace) << c.Desc;
    c.Model->Sort(ZULPLMColumnName, 0);
    EXPECT_EQ(NamesInDisplayOrder(*c.Model), c.Sorted) << c.Desc;
  }
  EXPECT_GT(counting->Asked, 1) << "the sort lists the rows through the override too";
  styled->Release();
  reversed->Release();
  counting->Release();
}

TEST(DerivedModel, shouldLeaveTheCellsToTheViewWhenItAnswersLabelsOrIconsItself) {
  ZULFakeScope scope;
  scope.Add("ab");
  auto *styled = new StyledModel("", &scope.Table);
  auto *reversed = new ReversedNamesModel("", &scope.Table);
  auto *icons = new OwnIconsModel("", &scope.Table);
  const struct {
    const char *Desc;
    ZULPLMListFrameViewModel *Model;
    bool Usable;
  } Cases[] = {
      {"a class that only adds a style", styled, true},
      {"a class with labels of its own", reversed, false},
      {"a class with icons of its own", icons, false},
  };
  const std::vector<ZULString> columns = {ZULPLMColumnName};
  for (const auto &c : Cases) {
    EXPECT_FALSE(ZULPLMListFrameViewModel::CellReader(*c.Model, columns).Usable())
        << c.Desc << ": the placeholder row";
    for (ZULFakeScopeObject *object : scope.Objects)
      c.Model->AddObjectToSave(object, ZULUnicodeString(), ZULString(), ZULString(),
                               ZULUnicodeString(), ZULString(), ZULString(), ZULString(),
                               ZULUnicodeString(), ZULUnicodeString(), 0);
    EXPECT_EQ(ZULPLMListFrameViewModel::CellReader(*c.Model, columns).Usable(), c.Usable)
        << c.Desc;
  }
  styled->Release();
  reversed->Release();
  icons->Release();
}

// A node of a host's own class, without a meta class of its own.
class HostNode : public ZULPLMListFrameViewNode {
public:
  using ZULPLMListFrameViewNode::ZULPLMListFrameViewNode;
};

TEST(DerivedNode, shouldBeTakenForANodeButNotItsInterfaceObject) {
  ZULBaseUnknown_var node = ZULBaseUnknown_var::Adopt(new HostNode(nullptr));
  ZULBaseUnknown_var plain = ZULBaseUnknown_var::Adopt(new ZULBaseUnknown);
  // An interface object in front of the node answers with the node's meta
  // class: it is still not the node.
  struct Front : ZULTIE<ZULBaseUnknown> {
    using ZULTIE::ZULTIE;
  };
  ZULBaseUnknown_var front = ZULBaseUnknown_var::Adopt(new Front(node.get()));

  EXPECT_EQ(ZULPLMListFrameViewNode::AsNode(node.get()), node.get());
  EXPECT_EQ(ZULPLMListFrameViewNode::FromItem(node.get()), node.get());
  EXPECT_EQ(ZULPLMListFrameViewNode::AsNode(front.get()), nullptr);
  EXPECT_EQ(ZULPLMListFrameViewNode::AsNode(plain.get()), nullptr);
  EXPECT_EQ(ZULPLMListFrameViewNode::AsNode(nullptr), nullptr);
}

} // namespace
