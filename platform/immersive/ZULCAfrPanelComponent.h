#pragma once
/// \file
/// The headless immersive panel component: a named node holding named
/// children (one reference each, given back when it is destroyed), a
/// visibility, a count of refreshes and, for a form item, a text and its
/// position. Tests build a panel tree from it and read back what was done.
///
/// It is a ZULICAfrComponent itself. A form item also answers
/// ZULICAfrFormItemBehaviors, through a small object made per query that
/// holds one reference on the component (so the two interfaces never share
/// a reference count). Either interface can be refused, to stand for a
/// component that does not supply it.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULICAfrComponent.h"
#include "ZULMathPoint2Df.h"
#include "ZULUnicodeString.h"

#include <map>
#include <string>
#include <vector>

class ZULCAfrPanelComponent : public ZULICAfrComponent {
  ZUL_DECLARE_CLASS
public:
  explicit ZULCAfrPanelComponent(const ZULString &name = ZULString(), bool formItem = false);
  ~ZULCAfrPanelComponent() override;
  ZULCAfrPanelComponent(const ZULCAfrPanelComponent &) = delete;
  ZULCAfrPanelComponent &operator=(const ZULCAfrPanelComponent &) = delete;

  /// Answers ZULICAfrComponent and, for a form item,
  /// ZULICAfrFormItemBehaviors, unless refused; anything else as any
  /// component does.
  long QueryInterface(const ZULIID &iid, void **out) override;
  long QueryInterface(const char *interfaceName, void **out) override;

  long GetSubComponent(ZULICAfrComponent *&out, const ZULString &name) override;
  /// Also counts the calls, so that "left unchanged" can be told from "set
  /// to what it was".
  void SetVisibility(const bool &visible) override;
  bool GetVisibility() const override { return _Visible; }
  void Refresh() override { ++_RefreshCount; }
  ZULBaseUnknown *GetImplementation() const override { return _Implementation; }
  /// Holds one reference on `implementation` (null clears), giving back the
  /// one it held.
  void SetImplementation(ZULBaseUnknown *implementation);

  /// Creates a child named `name`, held by this component, and returns it
  /// (no reference for the caller).
  ZULCAfrPanelComponent *AddChild(const ZULString &name, bool formItem = false);
  const ZULString &GetName() const { return _Name; }
  int GetChildCount() const { return static_cast<int>(_Children.size()); }
  /// The child at 1-based `i`, or null (no reference for the caller).
  ZULCAfrPanelComponent *GetChild(int i) const;
  /// The first component named `name` below this one, depth first in child
  /// order, or null (no reference for the caller).
  ZULCAfrPanelComponent *FindPart(const ZULString &name) const;

  bool IsFormItem() const { return _FormItem; }
  void SetRefusesComponent(bool refuses) { _RefusesComponent = refuses; }
  void SetRefusesFormItem(bool refuses) { _RefusesFormItem = refuses; }

  int GetSetVisibilityCount() const { return _SetVisibilityCount; }
  int GetRefreshCount() const { return _RefreshCount; }

  /// The form item's text, as its ZULICAfrFormItemBehaviors sets and reads it.
  void SetText(const ZULUnicodeString &text, const ZULMathPoint2Df &position);
  const ZULUnicodeString &GetText() const { return _Text; }
  const ZULMathPoint2Df &GetTextPosition() const { return _TextPosition; }
  int GetSetTextCount() const { return _SetTextCount; }

private:
  ZULString _Name;
  bool _FormItem;
  ZULBaseUnknown *_Implementation = nullptr;
  std::vector<ZULCAfrPanelComponent *> _Children;
  /// Position of the first child of each name.
  std::map<std::string, size_t> _ChildByName;
  bool _Visible = true;
  bool _RefusesComponent = false;
  bool _RefusesFormItem = false;
  int _SetVisibilityCount = 0;
  int _RefreshCount = 0;
  ZULUnicodeString _Text;
  ZULMathPoint2Df _TextPosition;
  int _SetTextCount = 0;
};
