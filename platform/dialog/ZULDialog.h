#pragma once
/// \file
/// A widget of the headless dialog toolkit: a command in the dialog tree with
/// a name, a style, a title, an icon, sensitivity, visibility and a place in
/// its parent's grid. Tests and renderers read all of it and send events.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULCommand.h"
#include "ZULDialogStateChange.h"
#include "ZULDialogValues.h"
#include "ZULUnicodeString.h"

struct ZULGridConstraints {
  int Row = 0, Column = 0, RowSpan = 1, ColumnSpan = 1, Attachment = 0;
  bool Set = false;
};

class ZULDialog : public ZULCommand {
  ZUL_DECLARE_CLASS
public:
  ZULDialog(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDialog() override;

  /// Resource file of the class at `level` of its inheritance (0: the class
  /// itself, 1: its base, ...).
  virtual const char *GetResourceFilename(int level = 0) const;

  int GetStyle() const { return _Style; }
  void SetTitle(const ZULUnicodeString &title) {
    _Title = title;
    _TitleSet = true;
  }
  /// The title set with SetTitle (empty when none was set).
  const ZULUnicodeString &GetTitle() const { return _Title; }
  /// The title the user sees: the one set with SetTitle, even an empty one;
  /// else "Title" of this widget's own resource file (GetResourceFilename(0));
  /// else "<name>.Title" from the resource file of the nearest enclosing
  /// dialog whose file has it (this widget's own first); else empty.
  ZULUnicodeString GetShownTitle() const;
  /// The icons of the widget's four looks: normal, pressed, focused and
  /// greyed. Empty names leave a look to the normal icon; `options` is kept
  /// for the toolkit's drawing.
  void SetIconName(const ZULString &normal, const ZULString &pressed = ZULString(),
                   const ZULString &focused = ZULString(), const ZULString &greyed = ZULString(),
                   int options = 0);
  /// The normal icon.
  const ZULString &GetIconName() const { return _Icons[0]; }
  /// The icon of look `look` (0 normal to 3 greyed); empty out of range.
  ZULString GetIconName(int look) const;
  int GetIconOptions() const { return _IconOptions; }
  /// ZULDlgSensitivityOn or ZULDlgSensitivityOff. A change of value is
  /// published as ZULDialogStateChangedEvent by this widget and then by each
  /// enclosing one; setting the value it has publishes nothing.
  void SetSensitivity(int state);
  int GetSensitivity() const { return _Sensitivity; }
  /// ZULDlgShow or ZULDlgHide; a change is published as for sensitivity.
  void SetVisibility(int state);
  int GetVisibility() const { return _Visibility; }
  void SetGridConstraints(int row, int column, int rowSpan, int columnSpan, int attachment);
  const ZULGridConstraints &GetGridConstraints() const { return _Grid; }
  void SetGridRowResizable(int row, int on = 1);
  void SetGridColumnResizable(int column, int on = 1);
  bool IsGridRowResizable(int row) const;
  bool IsGridColumnResizable(int column) const;

  /// The parent widget, or null.
  ZULDialog *GetParentDialog() const;

private:
  void _PublishStateChange(ZULDialogStateChange::Aspect aspect);
  int _Style;
  ZULUnicodeString _Title;
  bool _TitleSet = false;
  ZULString _Icons[4];
  int _IconOptions = 0;
  int _Sensitivity = ZULDlgSensitivityOn;
  int _Visibility = ZULDlgShow;
  ZULGridConstraints _Grid;
  std::vector<int> _ResizableRows, _ResizableColumns;
};
