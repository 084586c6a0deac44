/*
 * Holds a widget's state and answers questions about it. The sensitivity and visibility setters
 * store a changed value, then publish it from the widget up to the root. A title that was not set
 * explicitly is resolved along the same chain of fathers, until a resource file supplies a text.
 * Icons, grid place and resizable rows and columns are only stored for readers and publish
 * nothing.
 */
#include "ZULDialog.h"

#include "ZULMsgCatalog.h"

#include <algorithm>

ZUL_IMPLEMENT_CLASS(ZULDialog, ZULCommand, "ZULNull", "Dialog")

ZULDialog::ZULDialog(ZULDialog *parent, const ZULString &name, int style)
    : ZULCommand(parent, name), _Style(style) {}

ZULDialog::~ZULDialog() = default;

void ZULDialog::SetSensitivity(int state) {
  if (state == _Sensitivity)
    return;
  // Stored before publishing, because subscribers read the new state from the widget itself.
  _Sensitivity = state;
  _PublishStateChange(ZULDialogStateChange::Aspect::Sensitivity);
}

void ZULDialog::SetVisibility(int state) {
  if (state == _Visibility)
    return;
  _Visibility = state;
  _PublishStateChange(ZULDialogStateChange::Aspect::Visibility);
}

void ZULDialog::_PublishStateChange(ZULDialogStateChange::Aspect aspect) {
  ZULDialogStateChange change(this, aspect);
  // Published up the whole tree, so that a front end subscribes once at the
  // root of what it shows rather than on every widget it draws.
  for (ZULCommand *at = this; at; at = at->GetFather())
    at->DispatchCallbacks(ZULDialogStateChangedEvent, &change);
}

const char *ZULDialog::GetResourceFilename(int) const { return "ZULDialog"; }

void ZULDialog::SetGridConstraints(int row, int column, int rowSpan, int columnSpan,
                                   int attachment) {
  // Replaces the whole record, so nothing of an earlier call survives; the final true marks the
  // constraints as set.
  _Grid = ZULGridConstraints{row, column, rowSpan, columnSpan, attachment, true};
}

void ZULDialog::SetGridRowResizable(int row, int on) {
  // Removing the row first keeps at most one entry for it, so one call with zero undoes any number
  // of earlier calls.
  _ResizableRows.erase(std::remove(_ResizableRows.begin(), _ResizableRows.end(), row),
                       _ResizableRows.end());
  if (on)
    _ResizableRows.push_back(row);
}

void ZULDialog::SetGridColumnResizable(int column, int on) {
  _ResizableColumns.erase(std::remove(_ResizableColumns.begin(), _ResizableColumns.end(), column),
                          _ResizableColumns.end());
  if (on)
    _ResizableColumns.push_back(column);
}

bool ZULDialog::IsGridRowResizable(int row) const {
  return std::find(_ResizableRows.begin(), _ResizableRows.end(), row) != _ResizableRows.end();
}

bool ZULDialog::IsGridColumnResizable(int column) const {
  return std::find(_ResizableColumns.begin(), _ResizableColumns.end(), column) !=
         _ResizableColumns.end();
}

// Null also when the father is a command but not a dialog.
ZULDialog *ZULDialog::GetParentDialog() const { return dynamic_cast<ZULDialog *>(GetFather()); }

ZULUnicodeString ZULDialog::GetShownTitle() const {
  if (_TitleSet)
    return _Title;
  // A dialog class titles itself in its own resource file; a widget without
  // a file of its own is titled by the dialog that holds it.
  const ZULUnicodeString own =
      ZULMsgCatalog::ResourceText(GetResourceFilename(0), "Title", ZULUnicodeString());
  // An empty text counts as missing, so a "Title" entry without text falls through to the search
  // below.
  if (!own.empty())
    return own;
  // For a label named Size directly in a ZULDlgDialog, "Size.Title" is looked up first in
  // ZULDialog, the resource name the label inherits, then in ZULDlgDialog.
  const std::string key = GetName().Str() + ".Title";
  for (const ZULCommand *at = this; at; at = at->GetFather()) {
    const auto *dialog = dynamic_cast<const ZULDialog *>(at);
    if (!dialog)
      continue;
    const ZULUnicodeString text = ZULMsgCatalog::ResourceText(dialog->GetResourceFilename(0),
                                                              key.c_str(), ZULUnicodeString());
    if (!text.empty())
      return text;
  }
  return ZULUnicodeString();
}

void ZULDialog::SetIconName(const ZULString &normal, const ZULString &pressed,
                            const ZULString &focused, const ZULString &greyed, int options) {
  _Icons[0] = normal;
  _Icons[1] = pressed;
  _Icons[2] = focused;
  _Icons[3] = greyed;
  _IconOptions = options;
}

ZULString ZULDialog::GetIconName(int look) const {
  return look >= 0 && look < 4 ? _Icons[look] : ZULString();
}
