#pragma once
/// \file
/// The columns of a list view: identifier, title and width, in display order.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown.h"
#include "ZULString.h"
#include "ZULUnicodeString.h"

#include <vector>

class ZULColumnModel : public ZULBaseUnknown {
  ZUL_DECLARE_CLASS
public:
  struct Column {
    ZULString Id;
    ZULUnicodeString Title;
    int Width;
  };
  ZULColumnModel() = default;

  void AddColumn(const ZULString &id, const ZULUnicodeString &title, int width);
  int GetColumnCount() const { return static_cast<int>(_Columns.size()); }
  /// Column at 0-based `position`; precondition: in range.
  const Column &GetColumn(int position) const { return _Columns[static_cast<size_t>(position)]; }
  /// 0-based position of the column `id`, or -1.
  int FindColumn(const ZULString &id) const;
  /// Changes a column's width, as a user dragging its border would.
  void SetColumnWidth(const ZULString &id, int width);

private:
  std::vector<Column> _Columns;
};
