#include "ZULHostSavePanel.h"

#include "ZULCAfrPanelComponent.h"
#include "ZULDlgContextualMenu.h"
#include "ZULDlgFrame.h"
#include "ZULDlgPushButton.h"
#include "ZULDlgPushItem.h"
#include "ZULDlgSeparatorItem.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULHostSaveRequest.h"
#include "ZULHostSaveScope.h"
#include "ZULHostVisibleText.h"
#include "ZULListView.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameSelectionRecord.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Cells wider than this are cut, so that one long comment does not push
// the whole table off the screen.
constexpr size_t MaxCellWidth = ZULHostCellWidth;
// A tile has a line of its own for each text: it can show more of it.
constexpr size_t MaxTileTextWidth = 72;
// The tile view lays its tiles out left to right, this many to a row of
// its grid, in the order of the view.
constexpr int TilesPerGridRow = 4;

/// Appends the text of a cell, its label and [icon], to `out` and returns
/// its display width. Every text of a cell comes from a file (the scope,
/// the catalogs): it is printed with its control characters escaped, so
/// that it stays in its cell. The label is cut to `width`; the icon is what
/// tells a row's status, so its tag follows whole (an icon name a file
/// made longer than a quotation is cut like one). Appends in place, so
/// that a table of a million rows does not allocate per cell.
size_t appendCell(std::string &out, std::string_view label, std::string_view icon,
                  size_t width = MaxCellWidth, bool inTable = false) {
  // In the table a "|" of a text would part it into cells of its own.
  auto append = [inTable](std::string &to, std::string_view text, size_t most) {
    return inTable ? ZULHostAppendCellText(to, text, most)
                   : ZULHostAppendVisibleText(to, text, most);
  };
  if (icon.empty())
    return append(out, label, width);
  size_t shown = 0;
  if (!label.empty()) {
    shown = append(out, label, width) + 1;
    out += ' ';
  }
  out += '[';
  shown += append(out, icon, ZULHostQuoteWidth + 3) + 2;
  out += ']';
  return shown;
}

/// The cells of a table's column, written as appendCell writes them, or
/// only measured: a table's columns are measured before its first row is
/// printed. A column shows a few icon names and, mostly, a few texts that
/// the scope shares row after row: the last text shown as a label and as
/// an icon is kept in its visible form, known again by its address, so
/// that a million cells do not check the same text again. Only texts that
/// stay where they are while the table is printed are known so.
class ColumnCells {
public:
  /// `kept`: the label stays in place (the icon always does).
  size_t Append(std::string &out, std::string_view label, bool kept, std::string_view icon) {
    size_t shown = 0;
    if (!label.empty())
      shown = kept ? _Label.Append(out, label, MaxCellWidth)
                   : ZULHostAppendCellText(out, label, MaxCellWidth);
    if (icon.empty())
      return shown;
    if (!label.empty()) {
      out += ' ';
      ++shown;
    }
    out += '[';
    shown += _Icon.Append(out, icon, ZULHostQuoteWidth + 3) + 2;
    out += ']';
    return shown;
  }
  size_t Width(std::string_view label, bool kept, std::string_view icon, std::string &scratch) {
    size_t shown = 0;
    if (!label.empty())
      shown = kept ? _Label.Width(label, MaxCellWidth, scratch)
                   : ZULHostCellTextWidth(label, MaxCellWidth, scratch);
    if (icon.empty())
      return shown;
    return shown + (label.empty() ? 0 : 1) + _Icon.Width(icon, ZULHostQuoteWidth + 3, scratch) + 2;
  }

private:
  /// The last text met, its width, and its visible form once it was
  /// written (measuring writes nothing).
  struct Last {
    std::string_view Text;
    size_t Shown = 0;
    std::string Visible;
    bool Written = false;

    bool Is(std::string_view text) const {
      return text.data() == Text.data() && text.size() == Text.size();
    }
    size_t Width(std::string_view text, size_t maxWidth, std::string &scratch) {
      if (!Is(text)) {
        Text = text;
        Shown = ZULHostCellTextWidth(text, maxWidth, scratch);
        Written = false;
      }
      return Shown;
    }
    size_t Append(std::string &out, std::string_view text, size_t maxWidth) {
      if (Is(text) && Written) {
        out += Visible;
        return Shown;
      }
      const size_t start = out.size();
      Text = text;
      Shown = ZULHostAppendCellText(out, text, maxWidth);
      Visible.assign(out, start);
      Written = true;
      return Shown;
    }
  };
  Last _Label, _Icon;
};

std::string cell(const std::string &label, const std::string &icon, size_t width = MaxCellWidth) {
  std::string out;
  appendCell(out, label, icon, width);
  return out;
}

/// Prints a table of `rowCount` rows whose cells `cellOf(row, column, out,
/// measure)` appends, returning their width (with `measure`, only the
/// width: `out` may then be left as it is), and answers the table's width.
/// The rows are read twice, once for the widths of the columns and once to
/// print them, so that no more than one line is held at a time. A width is
/// the same whatever order the rows are measured in: `measuredRow(k)` is the
/// k-th row measured (the rows in the order they lie in memory, say).
template <class CellOf, class MeasuredRow>
size_t printTable(std::ostream &out, const std::vector<std::string> &titles, int rowCount,
                  CellOf cellOf, MeasuredRow measuredRow) {
  const size_t columns = titles.size();
  std::vector<size_t> widths;
  for (const std::string &t : titles)
    widths.push_back(ZULHostDisplayWidth(t));
  std::string text;
  for (int k = 0; k < rowCount; ++k) {
    const int r = measuredRow(k);
    for (size_t c = 0; c < columns; ++c) {
      text.clear();
      widths[c] = std::max(widths[c], cellOf(r, c, text, true));
    }
  }
  // Each cell but the last is padded to its column's width.
  auto pad = [&](size_t c, size_t width) {
    if (c + 1 < columns)
      text.append(widths[c] - width, ' ');
  };
  text.clear();
  for (size_t c = 0; c < columns; ++c) {
    if (c > 0)
      text += " | ";
    text += titles[c];
    pad(c, ZULHostDisplayWidth(titles[c]));
  }
  out << text << '\n';
  text.clear();
  for (size_t c = 0; c < columns; ++c) {
    if (c > 0)
      text += " | ";
    text.append(widths[c], '-');
  }
  out << text << '\n';
  for (int r = 0; r < rowCount; ++r) {
    text.clear();
    for (size_t c = 0; c < columns; ++c) {
      if (c > 0)
        text += " | ";
      pad(c, cellOf(r, c, text, false));
    }
    text += '\n';
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  size_t width = columns > 0 ? 3 * (columns - 1) : 0;
  for (size_t w : widths)
    width += w;
  return width;
}

/// The tiles as the tile view shows them: a block per tile, headed by its
/// position and its place in the grid, with one line for each column in
/// which the tile has a label or an icon, the extra columns last.
void printTiles(std::ostream &out, const ZULHUXTreeViewFrame &tiles) {
  ZULListValZULString ids, extraIds;
  ZULListValZULUnicodeString titles;
  tiles.GetColumns(ids, titles, extraIds);
  std::vector<std::pair<ZULString, std::string>> columns;
  for (int c = 1; c <= ids.Size(); ++c)
    columns.emplace_back(ids[c], c <= titles.Size() ? titles[c].Str() : ids[c].Str());
  for (int c = 1; c <= extraIds.Size(); ++c) {
    bool shown = false;
    for (const auto &column : columns)
      shown |= column.first == extraIds[c];
    if (!shown)
      columns.emplace_back(extraIds[c], extraIds[c].Str());
  }
  const int count = tiles.GetItemCount();
  for (int i = 1; i <= count; ++i) {
    out << "tile " << i << " at grid row " << (i - 1) / TilesPerGridRow + 1 << ", column "
        << (i - 1) % TilesPerGridRow + 1 << (tiles.IsItemSelected(i) ? ", selected" : "") << '\n';
    for (const auto &[id, title] : columns) {
      const std::string label = tiles.GetTileLabel(i, id).Str();
      const std::string icon = tiles.GetTileIcon(i, id).Str();
      if (!label.empty() || !icon.empty())
        out << "  " << ZULHostVisibleText(title) << ": " << cell(label, icon, MaxTileTextWidth)
            << '\n';
    }
  }
  out << count << (count == 1 ? " tile" : " tiles") << ", " << TilesPerGridRow
      << " to a grid row (tile mode " << tiles.GetTileMode() << ")\n";
}

/// The immersive save panel: the parts that the frame looks up by name.
ZULCAfrPanelComponent *buildImmersivePanel() {
  auto *root = new ZULCAfrPanelComponent("SavePanel");
  ZULCAfrPanelComponent *form = root->AddChild("FormSavePanel");
  root->AddChild("SaveToolBar");
  form->AddChild("FormSavePanel_1")->AddChild("SaveItem1", true);
  form->AddChild("FormSavePanel_2")->AddChild("MyHUXImmersiveView_SavePanel");
  return root;
}

ZULCAfrPanelComponent *findPart(ZULCAfrPanelComponent *root, const char *name) {
  return root ? root->FindPart(name) : nullptr;
}

/// "TITLE [icon]" and ", greyed" for an insensitive widget: what the user
/// sees of a button or a menu item.
std::string looks(const ZULDialog &widget) {
  std::string text =
      cell(widget.GetShownTitle().Str(), widget.GetIconName().Str(), MaxTileTextWidth);
  if (widget.GetSensitivity() == ZULDlgSensitivityOff)
    text += ", greyed";
  return text;
}

/// The buttons of a toolbar, in grid column order.
std::vector<ZULDlgPushButton *> buttonsOf(const ZULDlgFrame *toolbar) {
  std::vector<ZULDlgPushButton *> buttons;
  if (toolbar)
    for (ZULCommand *child : toolbar->GetChildren())
      if (auto *button = dynamic_cast<ZULDlgPushButton *>(child))
        buttons.push_back(button);
  // Each button has a column of its own.
  std::sort(buttons.begin(), buttons.end(), [](ZULDlgPushButton *a, ZULDlgPushButton *b) {
    return a->GetGridConstraints().Column < b->GetGridConstraints().Column;
  });
  return buttons;
}

} // namespace

ZULHostSavePanel::ZULHostSavePanel(ZULHostSaveScope &scope, bool tiles) : _Scope(scope) {
  _Dialog = new ZULDlgFrame(nullptr, ZULString("SavePanel"));
  _Command = new ZULHostSaveCommand(_Dialog, scope, Level);
  if (tiles) {
    _Tiles = new ZULHUXTreeViewFrame;
    _Command->UseTileView(_Tiles);
    _Command->AddCallback(_Tiles, ZULHUXTreeViewFrameSelectionChangedEvent,
                          static_cast<ZULSubscriberMethod>(&ZULHostSaveCommand::OnTilesSelected),
                          nullptr);
    _Immersive = buildImmersivePanel();
    _Command->SetImmersiveComponent(_Immersive);
  } else {
    _Command->BuildListView(800, 600);
  }
  _Command->BuildToolbar();
  _Command->Initialize();
  _Command->FillFrame();
  // The immersive panel around the tiles takes its toolbar, help area and
  // save label from a refresh.
  if (tiles)
    _Command->RefreshVisu(0, 0);
}

ZULHostSavePanel::~ZULHostSavePanel() {
  if (!_Closed)
    _Command->OnOK(nullptr, nullptr, nullptr);
  // The dialog owns the command, which gives back the immersive panel.
  _Dialog->Release();
  ZULRelease(_Immersive);
  ZULRelease(_Tiles);
}

void ZULHostSavePanel::Show(std::ostream &out) const {
  const auto started = std::chrono::steady_clock::now();
  _Show(out);
  _Printing += std::chrono::steady_clock::now() - started;
}

void ZULHostSavePanel::_Show(std::ostream &out) const {
  if (_Tiles) {
    printTiles(out, *_Tiles);
    _ShowSelectionAndZoom(out);
    return;
  }
  ShowToolbar(out);
  const ZULRawCollint &visible = _Command->GetVisibleColumns();
  std::vector<std::string> titles;
  std::vector<ZULString> ids;
  for (int p = 1; p <= visible.Size(); ++p) {
    const ZULString id = ZULPLMColumnId(visible[p]);
    if (!_PrintedColumns.empty() &&
        std::find(_PrintedColumns.begin(), _PrintedColumns.end(), id) == _PrintedColumns.end())
      continue;
    ids.push_back(id);
    titles.emplace_back();
    ZULHostAppendCellText(titles.back(), _Command->GetColumnTitle(p - 1).Str(), MaxCellWidth);
  }
  // The columns asked for come in the order asked for.
  if (!_PrintedColumns.empty()) {
    std::vector<ZULString> orderedIds;
    std::vector<std::string> orderedTitles;
    for (const ZULString &wanted : _PrintedColumns)
      for (size_t k = 0; k < ids.size(); ++k)
        if (ids[k] == wanted) {
          orderedIds.push_back(ids[k]);
          orderedTitles.push_back(titles[k]);
        }
    ids.swap(orderedIds);
    titles.swap(orderedTitles);
  }
  ZULListView *view = _Command->GetView();
  const int rowCount = view ? view->GetRowCount() : 0;
  // Every label read through the view is written into this one text, which
  // keeps its room.
  ZULUnicodeString label;
  // The cells of a row come in turn: its item is asked for, and the row
  // read, once for all of them. The model's own rows are viewed in place,
  // without a reference taken per row.
  int itemRow = -1;
  ZULBaseUnknown_var viewItem;
  const ZULBaseUnknown_var *item = &viewItem;
  std::vector<std::string_view> labels(ids.size()), icons(ids.size());
  std::vector<ColumnCells> columnCells(ids.size());
  // Not a vector<bool>: the reader writes the flags through a pointer.
  std::unique_ptr<bool[]> keptLabels(new bool[ids.size() + 1]());
  bool rowRead = false;
  // A gutter before the cells: "*" for a selected row, "+" for a row that
  // can be zoomed into, "-" for one that is.
  titles.insert(titles.begin(), "");
  ZULPLMListFrameViewModel *model = _Command->GetModel();
  // The model reads its own rows' cells in place, each column looked up
  // once for the whole table; any other row is read as the view reads it.
  std::optional<ZULPLMListFrameViewModel::CellReader> reader;
  if (model)
    reader.emplace(*model, ids);
  const ZULListValZULBaseUnknown_var *rows = model ? model->RowsInPlace() : nullptr;
  if (rows && rows->Size() != rowCount)
    rows = nullptr;
  // The columns are measured with the nodes and objects read in the order
  // they were made: after a sort, reading them in display order twice
  // would wait on the memory for every row twice.
  const std::vector<int> *fillOrder = rows ? model->DisplayRowsInFillOrder() : nullptr;
  const auto measuredRow = [fillOrder](int k) { return fillOrder ? (*fillOrder)[k] - 1 : k; };
  std::string scratch;
  const auto cellOf = [&](int row, size_t column, std::string &text, bool measure) {
    // The gutter is two columns wide on every row.
    if (measure && column == 0)
      return size_t(2);
    if (row != itemRow) {
      if (rows) {
        item = &rows->Items()[static_cast<size_t>(row)];
      } else {
        viewItem = view->GetRowItem(row);
        item = &viewItem;
      }
      itemRow = row;
      // After a sort the rows are read in an order that the memory cannot
      // guess: each row's node and object, then their texts, are asked for
      // some rows ahead, each step reading only what the step before brought
      // in, so that they arrive while the rows before are printed. Rows
      // measured in the order they were made need none of it.
      if (model && !(measure && fillOrder)) {
        constexpr int Ahead = 8;
        auto objectOf = [&](int r) -> ZULHostScopeObject * {
          return r < rowCount ? _Scope.Object(model->GetObjectIndexOfRow(
                                    ZULPLMDisplayRow::AtOffset(static_cast<size_t>(r))))
                              : nullptr;
        };
        if (row + 4 * Ahead < rowCount) {
          const auto ahead = ZULPLMDisplayRow::AtOffset(static_cast<size_t>(row + 4 * Ahead));
          model->PrefetchRow(ahead);
          _Scope.PrefetchEntry(model->GetObjectIndexOfRow(ahead));
        }
        if (row + 3 * Ahead < rowCount)
          model->PrefetchRowTexts(ZULPLMDisplayRow::AtOffset(static_cast<size_t>(row + 3 * Ahead)));
        if (ZULHostScopeObject *o = objectOf(row + 3 * Ahead))
          o->PrefetchObject();
        if (ZULHostScopeObject *o = objectOf(row + 2 * Ahead))
          o->PrefetchTexts();
        if (ZULHostScopeObject *o = objectOf(row + Ahead))
          o->PrefetchName();
      }
      rowRead = reader && reader->Usable() &&
                reader->ReadRow(item->get(), labels.data(), icons.data(), keptLabels.get());
    }
    if (column == 0) {
      const int index =
          model ? model->GetObjectIndexOfRow(ZULPLMDisplayRow::AtOffset(static_cast<size_t>(row)))
                : 0;
      ZULHostScopeObject *object = _Scope.Object(index);
      text += view->IsItemSelected(*item) ? '*' : ' ';
      text += !object || !object->HasAggregatedChildren() ? ' '
              : _Command->IsZoomedInto(index)             ? '-'
                                                          : '+';
      return size_t(2);
    }
    if (rowRead) {
      ColumnCells &cells = columnCells[column - 1];
      const std::string_view cellLabel = labels[column - 1], cellIcon = icons[column - 1];
      const bool kept = keptLabels[column - 1];
      return measure ? cells.Width(cellLabel, kept, cellIcon, scratch)
                     : cells.Append(text, cellLabel, kept, cellIcon);
    }
    const ZULString &id = ids[column - 1];
    view->ReadItemLabel(*item, id, label);
    return appendCell(text, label.Str(), view->GetItemIcon(*item, id).Str(), MaxCellWidth, true);
  };
  const size_t width = printTable(out, titles, rowCount, cellOf, measuredRow);
  if (_TerminalWidth > 0 && width > size_t(_TerminalWidth))
    out << "(the table is " << width << " columns wide, the terminal " << _TerminalWidth
        << ": --columns ID,ID,... prints fewer; save-panel --help lists the ids)\n";
  out << rowCount << (rowCount == 1 ? " row" : " rows") << '\n';
  _ShowSelectionAndZoom(out);
}

ZULCAfrPanelComponent *ZULHostSavePanel::FindImmersivePart(const char *name) const {
  return findPart(_Immersive, name);
}

std::vector<ZULDlgPushButton *> ZULHostSavePanel::ToolbarButtons() const {
  return buttonsOf(_Command->GetToolbar());
}

void ZULHostSavePanel::ShowImmersivePanel(std::ostream &out) const {
  if (!_Immersive) {
    out << "no immersive panel (start with --tiles)\n";
    return;
  }
  auto shown = [](ZULCAfrPanelComponent *p) {
    return p && p->GetVisibility() ? "shown" : "hidden";
  };
  ZULCAfrPanelComponent *item = FindImmersivePart("SaveItem1");
  ZULCAfrPanelComponent *view = FindImmersivePart("MyHUXImmersiveView_SavePanel");
  const std::string key = item ? item->GetText().Str() : "";
  out << "toolbar: " << shown(FindImmersivePart("SaveToolBar")) << '\n';
  out << "help area: " << shown(FindImmersivePart("FormSavePanel_1")) << '\n';
  out << "save item: " << ZULHostVisibleText(key);
  if (!key.empty())
    out << " (\""
        << ZULHostVisibleText(ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, key.c_str(),
                                                          nullptr, 0, ZULUnicodeString(key))
                                  .Str())
        << "\")";
  out << '\n';
  out << "immersive view refreshed: " << (view ? view->GetRefreshCount() : 0) << '\n';
}

std::string ZULHostSavePanel::Sort(const std::string &column, int order) {
  const ZULString id(column);
  int index = ZULPLMColumnIndex(id);
  if (index < 0)
    return UnknownColumn(column);
  if (_Tiles) {
    _Command->SetReversedColumn(order, id);
    Refresh();
    return {};
  }
  ZULListView *view = _Command->GetView();
  if (!view || view->GetColumnModel()->FindColumn(id) < 0)
    return "column \"" + column + "\" is not shown";
  // A click on a new header sorts ascending; a click on the same header
  // flips the order.
  view->ClickColumnHeader(id);
  if (view->GetSortedOrder() != order)
    view->ClickColumnHeader(id);
  return {};
}

std::string ZULHostSavePanel::Hover(int row, const std::string &column, std::string &error) {
  const ZULString id(column);
  if (ZULPLMColumnIndex(id) < 0) {
    error = UnknownColumn(column);
    return {};
  }
  if (_Tiles) {
    if (row < 1 || row > _Tiles->GetItemCount()) {
      error = "no tile " + std::to_string(row);
      return {};
    }
    return _Tiles->GetTileTooltip(row).Str();
  }
  ZULListView *view = _Command->GetView();
  if (row < 1 || row > view->GetRowCount()) {
    error = "no row " + std::to_string(row);
    return {};
  }
  if (!view->MoveMouseOverCell(row - 1, id)) {
    error = "column \"" + column + "\" is not shown";
    return {};
  }
  return view->GetTooltipText().Str();
}

void ZULHostSavePanel::Refresh() { _Command->Refresh(); }

std::string ZULHostSavePanel::_NameOfIndex(int index) const {
  ZULHostScopeObject *object = _Scope.Object(index);
  if (!object)
    return "?";
  const ZULUnicodeString *name = object->GetName();
  // The names are listed parted by ", ": one holding a comma would read as
  // two entries of the list.
  std::string shown;
  ZULHostAppendCellText(shown, name ? std::string_view(name->Str()) : object->Id(), MaxCellWidth,
                        ',');
  return shown;
}

void ZULHostSavePanel::_ShowSelectionAndZoom(std::ostream &out) const {
  const ZULRawCollint &record = _Command->GetSelectedRows();
  const ZULPLMListFrameSelectionRecord entries(_Command->GetRowObjects(), _Scope.Size());
  out << "selected:";
  if (record.Size() == 0)
    out << " nothing";
  // The gutter marks every selected row; the line names the first few, so
  // that a select-all of a big scope stays one readable line.
  constexpr int Named = 8;
  for (int k = 1; k <= record.Size(); ++k) {
    if (k > Named && record.Size() > Named + 1) {
      out << ", and " << record.Size() - Named << " more";
      break;
    }
    const int e = record[k];
    out << (k > 1 ? "," : "") << ' ' << _NameOfIndex(entries.ObjectOf(e));
    if (entries.HasRow(e))
      out << " (row " << e << ')';
    else
      out << " (no row)";
  }
  out << '\n';
  out << "zoomed into:";
  int zoomed = 0;
  for (int i = 1; i <= _Scope.Size(); ++i)
    if (_Command->IsZoomedInto(i) && ++zoomed <= Named)
      out << (zoomed > 1 ? ", " : " ") << _NameOfIndex(i);
  if (zoomed > Named)
    out << ", and " << zoomed - Named << " more";
  out << (zoomed ? "" : " nothing") << '\n';
}

std::string ZULHostSavePanel::Select(const std::vector<int> &rows) {
  const int count = _Tiles ? _Tiles->GetItemCount() : _Command->GetView()->GetRowCount();
  for (int row : rows)
    if (row < 1 || row > count)
      return (_Tiles ? "no tile " : "no row ") + std::to_string(row);
  bool first = true;
  for (int row : rows) {
    if (_Tiles)
      _Tiles->SelectItem(row, !first);
    else
      _Command->GetView()->SelectRow(row - 1, !first);
    first = false;
    _Anchor = row - 1;
  }
  return {};
}

std::string ZULHostSavePanel::SelectIds(const std::vector<std::string> &ids) {
  ZULListPtrZULBaseUnknown components;
  for (const std::string &id : ids) {
    ZULHostScopeObject *object = _Scope.Find(id);
    if (!object)
      return "no object " + ZULHostQuoted(id) + " in the save scope";
    components.Append(object->GetComponent());
  }
  _Command->MakeRowSelected(components);
  return {};
}

// On the tiles the frame selects all (or all of one status) in the tile view
// only and leaves its record alone; the user asked for it as for any other
// selection, so the panel hears the tiles' new selection as a user gesture.
// Without this, Exclude would act on the previous selection while every tile
// looked selected.
void ZULHostSavePanel::SelectAll() {
  _Command->SelectAllb();
  if (_Tiles)
    _Command->OnTileSelectionChanged();
}

std::string ZULHostSavePanel::SelectStatus(int status) {
  if (!_Tiles)
    return "select-status needs the tiles (start with --tiles)";
  _Command->SelectAllAccordingStatus(status);
  _Command->OnTileSelectionChanged();
  return {};
}

void ZULHostSavePanel::ShowToolbar(std::ostream &out) const {
  const std::vector<ZULDlgPushButton *> buttons = ToolbarButtons();
  if (buttons.empty())
    return;
  out << "toolbar\n";
  for (ZULDlgPushButton *button : buttons)
    out << "  " << button->GetName().Str() << ": " << looks(*button) << '\n';
}

std::string ZULHostSavePanel::_CheckCell(int row, const std::string &column) const {
  if (_Tiles)
    return "rows are clicked in the list (start without --tiles)";
  if (ZULPLMColumnIndex(ZULString(column)) < 0)
    return UnknownColumn(column);
  ZULListView *view = _Command->GetView();
  if (row < 1 || row > view->GetRowCount())
    return "no row " + std::to_string(row);
  if (!view->MoveMouseOverCell(row - 1, ZULString(column)))
    return "column \"" + column + "\" is not shown";
  return {};
}

std::string ZULHostSavePanel::Activate(int row, const std::string &column) {
  std::string error = _CheckCell(row, column);
  if (!error.empty())
    return error;
  // A double click selects the row with its first click.
  ZULListView *view = _Command->GetView();
  view->SelectRow(row - 1);
  _Anchor = row - 1;
  view->ActivateRow(row - 1);
  return {};
}

std::string ZULHostSavePanel::RightClick(int row, const std::string &column, std::ostream &out) {
  std::string error = _CheckCell(row, column);
  if (!error.empty())
    return error;
  ZULListView *view = _Command->GetView();
  view->RightClickRow(row - 1);
  const std::string remembered = _Command->GetRightClickedColumn().Str();
  out << "contextual menu rebuilt for column " << (remembered.empty() ? "(none)" : remembered)
      << '\n';
  out << "menu of row " << row << ", " << column << '\n';
  for (ZULDialog *item : view->GetMenu()->GetItems()) {
    if (dynamic_cast<ZULDlgSeparatorItem *>(item))
      out << "  ---\n";
    else
      out << "  " << item->GetName().Str() << ": " << looks(*item) << '\n';
  }
  return {};
}

void ZULHostSavePanel::Zoom(int mode) { _Command->ZoomSelectedObjects(mode); }

std::string ZULHostSavePanel::Press(const std::string &name, std::ostream &out) {
  for (ZULDlgPushButton *button : ToolbarButtons()) {
    // The whole word: a NUL in it must not end the comparison early.
    if (button->GetName().Str() != name)
      continue;
    if (button->Press() == 0) {
      out << name << " is greyed: nothing done\n";
      return {};
    }
    out << "pressed " << name << '\n';
    ShowAfterCommand(out);
    return {};
  }
  return "no toolbar button " + ZULHostQuoted(name);
}

std::string ZULHostSavePanel::Pick(const std::string &name, std::ostream &out) {
  ZULDlgContextualMenu *menu = _Command->GetMenu();
  auto *item = menu ? dynamic_cast<ZULDlgPushItem *>(menu->FindItem(ZULString(name))) : nullptr;
  if (!item)
    return "no menu item " + ZULHostQuoted(name) + " (open the menu with menu ROW COLUMN)";
  if (item->Choose() == 0) {
    out << name << " is greyed: nothing done\n";
    return {};
  }
  out << "picked " << name << '\n';
  ShowAfterCommand(out);
  return {};
}

bool ZULHostSavePanel::WriteSaveRequest(const std::string &file, std::string &error) {
  error.clear();
  if (file.empty()) {
    ZULHostWriteSaveRequest(_Scope, std::cout);
    std::cout.flush();
    if (!std::cout)
      error = "<stdout>: the save request cannot be written";
    return error.empty();
  }
  return ZULHostWriteSaveRequestFile(_Scope, file, error);
}

bool ZULHostSavePanel::Save(const std::string &file, std::string &error) {
  if (!_Closed)
    _Command->OnOK(nullptr, nullptr, nullptr);
  _Closed = true;
  return WriteSaveRequest(file, error);
}

void ZULHostSavePanel::Cancel() {
  if (!_Closed)
    _Command->OnCancel(nullptr, nullptr, nullptr);
  _Closed = true;
}

std::string ZULHostSavePanel::UnknownColumn(const std::string &column) {
  std::string text = "unknown column " + ZULHostQuoted(column) + ": the columns are ";
  for (int x = 0; x < ZULPLMColumnCount; ++x) {
    const ZULString id = ZULPLMColumnId(x);
    const std::string title = ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, id.Str().c_str(),
                                                          nullptr, 0, ZULUnicodeString(id.Str()))
                                  .Str();
    text += (x ? ", " : "") + id.Str() + " (" + ZULHostVisibleText(title, MaxCellWidth) + ')';
  }
  return text;
}

std::string ZULHostSavePanel::SetPrintedColumns(const std::vector<std::string> &ids) {
  std::vector<ZULString> columns;
  for (const std::string &id : ids) {
    if (ZULPLMColumnIndex(ZULString(id)) < 0)
      return UnknownColumn(id);
    if (_Tiles)
      return "the tiles print every column (the columns are chosen for the list)";
    ZULListView *view = _Command->GetView();
    if (!view || view->GetColumnModel()->FindColumn(ZULString(id)) < 0)
      return "column \"" + id + "\" is not shown";
    if (std::find(columns.begin(), columns.end(), ZULString(id)) != columns.end())
      return "column \"" + id + "\" is named twice";
    columns.emplace_back(id);
  }
  _PrintedColumns = std::move(columns);
  return {};
}

std::string ZULHostSavePanel::ClickRow(int row, Click click) {
  const int count = _Tiles ? _Tiles->GetItemCount() : _Command->GetView()->GetRowCount();
  if (row < 1 || row > count)
    return (_Tiles ? "no tile " : "no row ") + std::to_string(row);
  const int at = row - 1;
  auto select = [&](int r, bool extend) {
    if (_Tiles)
      _Tiles->SelectItem(r + 1, extend);
    else
      _Command->GetView()->SelectRow(r, extend);
  };
  if (click != Click::Shift) {
    select(at, click == Click::Control);
    _Anchor = at;
    return {};
  }
  // The rows of a refill may be fewer: an anchor past them is the last.
  const int anchor = _Anchor < 0 ? 0 : std::min(_Anchor, count - 1);
  if (_Tiles)
    _Tiles->SelectItemRange(anchor + 1, at + 1);
  else
    _Command->GetView()->SelectRowRange(anchor, at);
  return {};
}
