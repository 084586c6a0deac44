// The list dump: the list or the tiles, row by row, as an HTML table in a
// file of its own, for diagnostics. Runs only when "PED_TRACE" is set. The
// file, its name and the writing of each cell belong to the dump writer;
// here is what goes into the table, in its order.

#include "ZULPLMListFrm.h"

#include "ZULColumnModel.h"
#include "ZULIHUXBaseUI.h"
#include "ZULIHUXTreeViewFrame.h"
#include "ZULPLMListFrameDumpWriter.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULSystemServices.h"

#include <string>
#include <vector>

namespace {

const char *const TooltipTitles[] = {"Modification tooltip", "Tooltip"};

/// A variable whose value is a text to hide: unset and empty alike hide nothing.
ZULUnicodeString envText(const char *name) {
  const char *value = ZULGetEnvValue(name);
  return ZULUnicodeString(value ? value : "");
}

/// "Severity", "Lock", "Name", "Version" and "Maturity" get a text cell and
/// an icon cell, "Modification" only an icon cell.
bool hasIconCell(const ZULString &id) {
  return id == ZULPLMColumnSeverity || id == ZULPLMColumnLock || id == ZULPLMColumnName ||
         id == ZULPLMColumnVersion || id == ZULPLMColumnMaturity || id == ZULPLMColumnModification;
}

} // namespace

void ZULPLMListFrm::DumpList3(ZULCommand *, ZULNotification *, void *) {
  _DumpList(_View, _ViewModel, nullptr, 1);
}

void ZULPLMListFrm::DumpListb() { _DumpList(nullptr, nullptr, _TreeViewFrame, 1); }

void ZULPLMListFrm::DumpColors(int, FILE *) {}

void ZULPLMListFrm::_DumpList(ZULPLMListFrameView *view, ZULPLMListFrameViewModel *model,
                              ZULIHUXTreeViewFrame *tiles, int format) {
  if (!tiles && (!view || !model))
    return;
  ZULColumnModel *columns = tiles ? nullptr : view->GetColumnModel();
  if (!tiles && !columns)
    return;
  if (!ZULGetEnv("PED_TRACE"))
    return;
  const bool withTooltips = ZULGetEnv("PED_TRACE_1") != nullptr;
  const ZULUnicodeString user = envText("KWB_RTX_USER");
  const ZULUnicodeString userUpper = user.ToUpper();
  const ZULUnicodeString startId = envText("KWB_INIT_UUID");

  ZULPLMListFrameDumpWriter dump;
  if (!dump.Begin())
    return;

  std::vector<ZULString> ids;
  std::vector<ZULUnicodeString> titles;
  if (tiles) {
    ZULListValZULString tileIds, unused;
    ZULListValZULUnicodeString tileTitles;
    tiles->GetColumns(tileIds, tileTitles, unused);
    ids = tileIds.Items();
    for (int k = 1; k <= tileIds.Size(); ++k)
      titles.push_back(tileTitles[k]);
  } else {
    for (int p = 0; p < columns->GetColumnCount(); ++p) {
      ids.push_back(columns->GetColumn(p).Id);
      titles.push_back(columns->GetColumn(p).Title);
    }
  }
  if (withTooltips) {
    ids.push_back(ZULPLMColumnModificationTooltip);
    titles.emplace_back(TooltipTitles[0]);
    ids.push_back(ZULPLMColumnTooltip);
    titles.emplace_back(TooltipTitles[1]);
  }

  dump.Markup("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n");
  dump.Markup("<HTML><HEAD><TITLE>Exported elements</TITLE>\n");
  dump.Markup("<META http-equiv=Content-Type content=\"text/html; charset=windows-1252\">\n");
  dump.Markup("<META content=\"MSHTML 6.00.2800.1479\" name=GENERATOR></HEAD>\n");
  dump.Markup("<BODY>\n<P>\n<TABLE cellPadding=5 border=1>\n<TBODY>\n<TR bgColor=#e0e0e0>\n");

  for (size_t k = 0; k < ids.size(); ++k) {
    const std::string &title = titles[k].Str();
    if (ids[k] == ZULPLMColumnModification) {
      dump.HeaderCell(title + "(icon)");
      continue;
    }
    dump.HeaderCell(title);
    if (hasIconCell(ids[k]))
      dump.HeaderCell(title + "(icon)");
  }
  dump.Markup("<TR>\n");

  ZULListValZULBaseUnknown_var items;
  if (tiles)
    tiles->GetItems(items);
  else
    model->GetItems(ZULBaseUnknown_var(), 0, model->GetItemCount(ZULBaseUnknown_var()), items);
  for (int i = 1; i <= items.Size(); ++i) {
    const ZULBaseUnknown_var item = items[i];
    ZULIHUXBaseUI_var tile;
    if (tiles)
      tile = ZULIHUXBaseUI_var(item);
    for (const ZULString &id : ids) {
      if (id != ZULPLMColumnModification) {
        ZULUnicodeString text;
        if (!tiles)
          text = model->GetLabel(item, id);
        else if (tile)
          tile->GetLabel(id, text);
        text.ReplaceSubString(user, "Quib");
        text.ReplaceSubString(userUpper, "Quib");
        text.ReplaceSubString(startId, "$KWB_RTX_UUID");
        dump.RowCell(text.Str());
      }
      if (hasIconCell(id)) {
        ZULUnicodeString icon;
        if (!tiles)
          icon = model->GetIcon(item, id);
        else if (tile)
          tile->GetIcon(id, icon);
        dump.RowCell(icon.Str());
      }
    }
    dump.Markup("<TR>\n");
  }

  if (ZULGetEnv("PED_TRACE_2") && dump.File())
    DumpColors(format, dump.File());
  dump.Markup("</TR></TBODY></TABLE></P></BODY></HTML>\n");
  dump.Finish();
}
