// Columns of the list: which ones, their titles, their stored widths, and
// the column by which tiles are sorted.

#include "ZULPLMListFrm.h"

#include "ZULIHUXTreeViewFrame.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSavePreferences.h"
#include "ZULSysPreferenceRepository.h"
#include "ZULSystemServices.h"

#include <cerrno>
#include <cstdlib>
#include <climits>
#include <string>

namespace {

// Defaults by column index, in the toolkit's width unit.
constexpr int DefaultWidths[ZULPLMColumnCount] = {4, 3, 4, 12, 5, 5, 5, 3, 6, 5, 9};

// The key under which the defaults are taken unscaled.
constexpr const char *UnscaledWidthKey = "WidthColumn";

/// A width field read as "%d" would: optional blanks, a sign, digits, and
/// anything after them ignored. Fields that hold no number or a number that
/// does not fit an int give false, so the column keeps its default.
bool parseWidth(const std::string &field, int &width) {
  const char *begin = field.c_str();
  char *end = nullptr;
  errno = 0;
  long value = std::strtol(begin, &end, 10);
  if (end == begin || errno == ERANGE || value > INT_MAX || value < INT_MIN)
    return false;
  width = static_cast<int>(value);
  return true;
}

std::string joinIds(const ZULListValZULString &ids) {
  std::string joined;
  for (int i = 1; i <= ids.Size(); ++i) {
    if (i > 1)
      joined += '&';
    joined += ids[i].Str();
  }
  return joined;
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

  const bool scaled = !(key == UnscaledWidthKey);
  for (int x = 0; x < ZULPLMColumnCount; ++x) {
    int width = DefaultWidths[x];
    if (x == 0 && ZULGetEnv("KWB_RTX_OUT"))
      width = 3;
    widths[x] = scaled ? width * 17 : width;
  }

  const std::string &text = stored.Str();
  size_t start = 0;
  for (int k = 0; k < ZULPLMColumnCount && !text.empty(); ++k) {
    size_t amp = text.find('&', start);
    std::string field = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    int width = 0;
    if (parseWidth(field, width) && width > 0)
      widths[k] = width;
    if (amp == std::string::npos)
      break;
    start = amp + 1;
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
    std::string value;
    for (int x = 0; x < ZULPLMColumnCount; ++x) {
      if (x > 0)
        value += '&';
      // A view that has no such column answers 0; keeping the known width
      // then avoids storing a 0 that would lose the user's width.
      if (shown[x] && _View) {
        int current = _View->GetColumnWidth(ZULPLMColumnId(x));
        if (current > 0)
          _ColumnWidths[x] = current;
      }
      value += std::to_string(_ColumnWidths[x]);
    }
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
