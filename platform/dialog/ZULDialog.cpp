#include "ZULDialog.h"

#include <algorithm>

ZUL_IMPLEMENT_CLASS(ZULDialog, ZULCommand, "ZULNull", "Dialog")

ZULDialog::ZULDialog(ZULDialog *parent, const ZULString &name, int style)
    : ZULCommand(parent, name), _Style(style) {}

ZULDialog::~ZULDialog() = default;

const char *ZULDialog::GetResourceFilename(int) const { return "ZULDialog"; }

void ZULDialog::SetGridConstraints(int row, int column, int rowSpan, int columnSpan,
                                   int attachment) {
  _Grid = ZULGridConstraints{row, column, rowSpan, columnSpan, attachment, true};
}

void ZULDialog::SetGridRowResizable(int row, int on) {
  _ResizableRows.erase(std::remove(_ResizableRows.begin(), _ResizableRows.end(), row),
                       _ResizableRows.end());
  if (on)
    _ResizableRows.push_back(row);
}

void ZULDialog::SetGridColumnResizable(int column, int on) {
  _ResizableColumns.erase(
      std::remove(_ResizableColumns.begin(), _ResizableColumns.end(), column),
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

ZULDialog *ZULDialog::GetParentDialog() const { return dynamic_cast<ZULDialog *>(GetFather()); }
