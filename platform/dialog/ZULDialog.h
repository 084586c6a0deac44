#pragma once
/// \file
/// A widget of the headless dialog toolkit: a command in the dialog tree with
/// a name, a style, a title, an icon, sensitivity, visibility and a place in
/// its parent's grid. Tests and renderers read all of it and send events.

#include "ZULCommand.h"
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
  void SetTitle(const ZULUnicodeString &title) { _Title = title; }
  const ZULUnicodeString &GetTitle() const { return _Title; }
  void SetIconName(const ZULString &icon) { _Icon = icon; }
  const ZULString &GetIconName() const { return _Icon; }
  /// ZULDlgSensitivityOn or ZULDlgSensitivityOff.
  void SetSensitivity(int state) { _Sensitivity = state; }
  int GetSensitivity() const { return _Sensitivity; }
  /// ZULDlgShow or ZULDlgHide.
  void SetVisibility(int state) { _Visibility = state; }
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
  int _Style;
  ZULUnicodeString _Title;
  ZULString _Icon;
  int _Sensitivity = ZULDlgSensitivityOn;
  int _Visibility = ZULDlgShow;
  ZULGridConstraints _Grid;
  std::vector<int> _ResizableRows, _ResizableColumns;
};
