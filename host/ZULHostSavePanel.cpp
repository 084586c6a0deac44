#include "ZULHostSavePanel.h"

#include "ZULCAfrPanelComponent.h"
#include "ZULDlgContextualMenu.h"
#include "ZULDlgFrame.h"
#include "ZULDlgPushButton.h"
#include "ZULDlgPushItem.h"
#include "ZULDlgSeparatorItem.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULHostSaveScope.h"
#include "ZULHostVisibleText.h"
#include "ZULListView.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// Cells longer than this are cut, so that one long comment does not push
// the whole table off the screen.
constexpr size_t MaxCellWidth = 40;
// A tile has a line of its own for each text: it can show more of it.
constexpr size_t MaxTileTextWidth = 72;
// The tile view lays its tiles out left to right, this many to a row of
// its grid, in the order of the view.
constexpr int TilesPerGridRow = 4;

size_t displayWidth(const std::string &utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80)
      ++n;
  return n;
}

/// Appends the text of a cell, its label and [icon], to `out` and returns
/// its width. Every text of a cell comes from a file (the scope, the
/// catalogs): it is printed with its control characters escaped, so that it
/// stays in its cell. `scratch` holds the cell before it is escaped, so that
/// a table of a million rows does not allocate per cell.
size_t appendCell(std::string &out, std::string &scratch, const std::string &label,
                  const std::string &icon, size_t width = MaxCellWidth) {
  if (icon.empty())
    return ZULHostAppendVisibleText(out, label, width);
  scratch.clear();
  if (!label.empty())
    scratch.append(label).append(" ");
  scratch.append("[").append(icon).append("]");
  return ZULHostAppendVisibleText(out, scratch, width);
}

std::string cell(const std::string &label, const std::string &icon, size_t width = MaxCellWidth) {
  std::string out, scratch;
  appendCell(out, scratch, label, icon, width);
  return out;
}

/// Prints a table of `rowCount` rows whose cells `cellOf(row, column, out)`
/// appends, returning their width. The rows are read twice, once for the
/// widths of the columns and once to print them, so that no more than one
/// line is held at a time.
template <class CellOf>
void printTable(std::ostream &out, const std::vector<std::string> &titles, int rowCount,
                CellOf cellOf) {
  const size_t columns = titles.size();
  std::vector<size_t> widths;
  for (const std::string &t : titles)
    widths.push_back(displayWidth(t));
  std::string text;
  for (int r = 0; r < rowCount; ++r)
    for (size_t c = 0; c < columns; ++c) {
      text.clear();
      widths[c] = std::max(widths[c], cellOf(r, c, text));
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
    pad(c, displayWidth(titles[c]));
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
      pad(c, cellOf(r, c, text));
    }
    text += '\n';
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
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
  if (!root)
    return nullptr;
  for (int i = 1; i <= root->GetChildCount(); ++i) {
    ZULCAfrPanelComponent *child = root->GetChild(i);
    if (child->GetName() == name)
      return child;
    if (ZULCAfrPanelComponent *deeper = findPart(child, name))
      return deeper;
  }
  return nullptr;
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
  _Command->OnOK(nullptr, nullptr, nullptr);
  // The dialog owns the command, which gives back the immersive panel.
  _Dialog->Release();
  ZULRelease(_Immersive);
  ZULRelease(_Tiles);
}

void ZULHostSavePanel::Show(std::ostream &out) const {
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
    ids.push_back(ZULPLMColumnId(visible[p]));
    titles.push_back(ZULHostVisibleText(_Command->GetColumnTitle(p - 1).Str()));
  }
  ZULListView *view = _Command->GetView();
  const int rowCount = view ? view->GetRowCount() : 0;
  std::string scratch;
  // Every label is written into this one text, which keeps its room.
  ZULUnicodeString label;
  // The cells of a row come in turn: its item is asked for once.
  int itemRow = -1;
  ZULBaseUnknown_var item;
  // A gutter before the cells: "*" for a selected row, "+" for a row that
  // can be zoomed into, "-" for one that is.
  titles.insert(titles.begin(), "");
  ZULPLMListFrameViewModel *model = _Command->GetModel();
  printTable(out, titles, rowCount, [&](int row, size_t column, std::string &text) {
    if (row != itemRow) {
      item = view->GetRowItem(row);
      itemRow = row;
      // After a sort the rows are read in an order that the memory cannot
      // guess: each row's node and object, then their texts, are asked for
      // some rows ahead, each step reading only what the step before brought
      // in, so that they arrive while the rows before are printed.
      if (model) {
        constexpr int Ahead = 8;
        auto objectOf = [&](int r) -> ZULHostScopeObject * {
          return r < rowCount ? _Scope.Object(model->GetObjectIndexOfRow(r + 1)) : nullptr;
        };
        if (row + 4 * Ahead < rowCount) {
          model->PrefetchRow(row + 1 + 4 * Ahead);
          _Scope.PrefetchEntry(model->GetObjectIndexOfRow(row + 1 + 4 * Ahead));
        }
        if (row + 3 * Ahead < rowCount)
          model->PrefetchRowTexts(row + 1 + 3 * Ahead);
        if (ZULHostScopeObject *o = objectOf(row + 3 * Ahead))
          o->PrefetchObject();
        if (ZULHostScopeObject *o = objectOf(row + 2 * Ahead))
          o->PrefetchTexts();
        if (ZULHostScopeObject *o = objectOf(row + Ahead))
          o->PrefetchName();
      }
    }
    if (column == 0) {
      const int index = model ? model->GetObjectIndexOfRow(row + 1) : 0;
      ZULHostScopeObject *object = _Scope.Object(index);
      text += view->IsItemSelected(item) ? '*' : ' ';
      text += !object || !object->HasAggregatedChildren() ? ' '
              : _Command->IsZoomedInto(index)             ? '-'
                                                          : '+';
      return size_t(2);
    }
    const ZULString &id = ids[column - 1];
    view->ReadItemLabel(item, id, label);
    return appendCell(text, scratch, label.Str(), view->GetItemIcon(item, id).Str());
  });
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
    return "unknown column " + ZULHostQuoted(column);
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
    error = "unknown column " + ZULHostQuoted(column);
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
  return ZULHostVisibleText(name ? name->Str() : object->Id());
}

void ZULHostSavePanel::_ShowSelectionAndZoom(std::ostream &out) const {
  const ZULRawCollint &record = _Command->GetSelectedRows();
  const ZULRawCollint &rows = _Command->GetRowObjects();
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
    out << (k > 1 ? "," : "") << ' ';
    if (e > 0)
      out << _NameOfIndex(rows[e]) << " (row " << e << ')';
    else
      out << _NameOfIndex(-e) << " (no row)";
  }
  out << '\n';
  out << "zoomed into:";
  bool any = false;
  for (int i = 1; i <= _Scope.Size(); ++i)
    if (_Command->IsZoomedInto(i)) {
      out << (any ? ", " : " ") << _NameOfIndex(i);
      any = true;
    }
  out << (any ? "" : " nothing") << '\n';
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

void ZULHostSavePanel::SelectAll() { _Command->SelectAllb(); }

std::string ZULHostSavePanel::SelectStatus(int status) {
  if (!_Tiles)
    return "select-status needs the tiles (start with --tiles)";
  _Command->SelectAllAccordingStatus(status);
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
    return "unknown column " + ZULHostQuoted(column);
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
    if (button->GetName() != name.c_str())
      continue;
    if (button->Press() == 0) {
      out << name << " is greyed: nothing done\n";
      return {};
    }
    out << "pressed " << name << '\n';
    Show(out);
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
  Show(out);
  return {};
}
