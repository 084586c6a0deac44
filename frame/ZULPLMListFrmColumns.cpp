// Columns of the list: which ones, their titles, their stored widths, and
// the column by which tiles are sorted.

#include "ZULPLMListFrm.h"

#include "ZULFieldList.h"
#include "ZULIHUXTreeViewFrame.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSavePreferences.h"
#include "ZULSysPreferenceRepository.h"
#include "ZULSystemServices.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Defaults by column index, in the toolkit's width unit.
constexpr int DefaultWidths[ZULPLMColumnCount] = {4, 3, 4, 12, 5, 5, 5, 3, 6, 5, 9};

/// Identifiers joined by "&", as the tile columns are stored.
std::string joinIds(const ZULListValZULString &ids) {
  std::vector<std::string_view> fields;
  fields.reserve(ids.Items().size());
  for (const ZULString &id : ids.Items())
    fields.emplace_back(id.Str());
  return ZULJoinFields(fields, '&');
}

} // namespace

void ZULPLMListFrm::_DefineColumnTitles(ZULRawCollint &visible, ZULRawCollint &extra,
                                        ZULUnicodeString *titles) {
  ZULString repository, key;
  GetPreferenceKey(1, repository, key);
  DefineColumns(repository.CastToCharPtr(), key.CastToCharPtr(), visible, extra, titles);
}

void ZULPLMListFrm::_DefineColumnWidths(int *widths) {
  ZULString repositoryName, key;
  GetPreferenceKey(2, repositoryName, key);

  ZULString stored;
  if (ZULSysPreferenceRepository *repository =
          ZULSysPreferenceRepository::GetPreferenceRepository(repositoryName.CastToCharPtr()))
    repository->ReadPreference(key.CastToCharPtr(), &stored);

  const bool scaled = !(key == ZULPLMUnscaledWidthKey);
  for (int x = 0; x < ZULPLMColumnCount; ++x) {
    int width = DefaultWidths[x];
    if (x == 0 && ZULGetEnv("KWB_RTX_OUT"))
      width = 3;
    widths[x] = scaled ? width * 17 : width;
  }

  // A field that holds no positive number keeps its column's default.
  const std::vector<std::string_view> fields = ZULSplitFields(stored.Str(), '&', ZULPLMColumnCount);
  for (size_t k = 0; k < fields.size(); ++k) {
    int width = 0;
    if (ZULScanIntField(fields[k], width) && width > 0)
      widths[k] = width;
  }
}

void ZULPLMListFrm::SaveColumnWidths() {
  ZULString repositoryName, key;
  GetPreferenceKey(2, repositoryName, key);
  ZULSysPreferenceRepository *repository =
      ZULSysPreferenceRepository::GetPreferenceRepository(repositoryName.CastToCharPtr());
  if (!repository)
    return;

  if (!key.empty()) {
    bool shown[ZULPLMColumnCount] = {};
    for (int p = 1; p <= _VisibleColumns.Size(); ++p) {
      int x = _VisibleColumns[p];
      if (x >= 0 && x < ZULPLMColumnCount)
        shown[x] = true;
    }
    for (int x = 0; x < ZULPLMColumnCount; ++x) {
      // A view that has no such column answers 0; keeping the known width
      // then avoids storing a 0 that would lose the user's width.
      if (shown[x] && _View) {
        int current = _View->GetColumnWidth(ZULPLMColumnId(x));
        if (current > 0)
          _ColumnWidths[x] = current;
      }
    }
    const std::string value = ZULJoinFields(std::span<const int>(_ColumnWidths), '&');
    ZULString text(value);
    repository->WritePreference(key.CastToCharPtr(), &text);
  }

  if (_TreeViewFrame) {
    ZULListValZULString ids, extraIds;
    ZULListValZULUnicodeString titles;
    _TreeViewFrame->GetColumns(ids, titles, extraIds);
    ZULPLMMngtSavePreferences::SetStringValue(6, joinIds(ids).c_str());
    ZULPLMMngtSavePreferences::SetStringValue(7, joinIds(extraIds).c_str());
  }

  repository->SaveRepository(nullptr);
}

void ZULPLMListFrm::SetReversedColumn(int order, const ZULString &column) {
  _ReversedColumn = column;
  _ReversedOrder = order;
}

ZULString ZULPLMListFrm::_GetReversedColumn(int &order) {
  order = _ReversedOrder;
  return _ReversedColumn;
}
