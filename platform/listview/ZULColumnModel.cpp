/*
 * Keeps the columns in the order they were added and finds them by a linear scan: among duplicate
 * identifiers the first answers, and an unknown one changes nothing.
 */
#include "ZULColumnModel.h"

ZUL_IMPLEMENT_CLASS(ZULColumnModel, ZULBaseUnknown, "ZULNull", "ListView")

void ZULColumnModel::AddColumn(const ZULString &id, const ZULUnicodeString &title, int width) {
  _Columns.push_back(Column{id, title, width});
}

int ZULColumnModel::FindColumn(const ZULString &id) const {
  for (size_t i = 0; i < _Columns.size(); ++i)
    if (_Columns[i].Id == id)
      return static_cast<int>(i);
  return -1;
}

void ZULColumnModel::SetColumnWidth(const ZULString &id, int width) {
  int at = FindColumn(id);
  if (at >= 0)
    _Columns[static_cast<size_t>(at)].Width = width;
}
