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
#include <cassert>
#include <cerrno>
#include <cstdint>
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

/// The display width appendCell(out, label, icon, MaxCellWidth, true)
/// answers, a cell of the table, without writing it: `scratch` is used for
/// a text that needs escapes or decoding.
size_t cellWidth(std::string_view label, std::string_view icon, std::string &scratch) {
  size_t shown = label.empty() ? 0 : ZULHostCellTextWidth(label, MaxCellWidth, scratch);
  if (icon.empty())
    return shown;
  if (!label.empty())
    ++shown;
  return shown + ZULHostCellTextWidth(icon, ZULHostQuoteWidth + 3, scratch) + 2;
}

/// The cells of a table's column, measured, then written as appendCell
/// writes them with the column's separator and padding. A column shows a
/// few icon names and, mostly, a few texts that the scope shares, in any
/// order row after row (versions, maturities, lock texts): each cell made
/// of texts that stay where they are while the table is printed is known
/// again by their addresses in a small table of slots, measured once and
/// written once, and then copied, so that a million cells do not check
/// the same texts again. A label made up for one row is never kept so.
class ColumnCells {
public:
  /// How the column's cells are written once the table is measured: after
  /// " | " (`separated`), and padded with spaces to `width` unless `last`.
  void SetLayout(bool separated, size_t width, bool last) {
    _Separated = separated;
    _Width = width;
    _Padded = !last;
  }
  /// `kept`: the label stays in place (the icon always does).
  size_t Width(std::string_view label, bool kept, std::string_view icon, std::string &scratch) {
    if (!kept)
      return cellWidth(label, icon, scratch);
    Slot &slot = _SlotOf(label, icon);
    if (!slot.Holds(label, icon)) {
      slot.Take(label, icon);
      slot.Width = cellWidth(label, icon, scratch);
    }
    return slot.Width;
  }
  void Append(std::string &out, std::string_view label, bool kept, std::string_view icon) {
    if (!kept) {
      _Write(out, label, icon);
      return;
    }
    Slot &slot = _SlotOf(label, icon);
    if (slot.Holds(label, icon) && slot.Written) {
      out += slot.Bytes;
      return;
    }
    const size_t start = out.size();
    slot.Take(label, icon);
    slot.Width = _Write(out, label, icon);
    slot.Bytes.assign(out, start);
    slot.Written = true;
  }

private:
  struct Slot {
    const char *Label = nullptr, *Icon = nullptr;
    size_t LabelSize = 0, IconSize = 0;
    bool Used = false, Written = false;
    size_t Width = 0;
    /// The cell as written: separator, text and padding.
    std::string Bytes;

    bool Holds(std::string_view label, std::string_view icon) const {
      return Used && label.data() == Label && label.size() == LabelSize && icon.data() == Icon &&
             icon.size() == IconSize;
    }
    void Take(std::string_view label, std::string_view icon) {
      Label = label.data();
      LabelSize = label.size();
      Icon = icon.data();
      IconSize = icon.size();
      Used = true;
      Written = false;
    }
  };
  static constexpr unsigned SlotBits = 5;

  Slot &_SlotOf(std::string_view label, std::string_view icon) {
    const std::uint64_t mixed =
        reinterpret_cast<std::uintptr_t>(label.data()) * 0x9E3779B97F4A7C15ull ^
        reinterpret_cast<std::uintptr_t>(icon.data()) * 0xC2B2AE3D27D4EB4Full;
    return _Slots[static_cast<size_t>(mixed >> (64 - SlotBits))];
  }
  /// Writes the cell with its separator and padding; answers its width.
  size_t _Write(std::string &out, std::string_view label, std::string_view icon) const {
    if (_Separated)
      out += " | ";
    const size_t shown = appendCell(out, label, icon, MaxCellWidth, true);
    if (_Padded && shown < _Width)
      out.append(_Width - shown, ' ');
    return shown;
  }

  bool _Separated = true, _Padded = true;
  size_t _Width = 0;
  Slot _Slots[size_t(1) << SlotBits];
};

/// The lines of a long table, gathered into blocks that are handed to the
/// stream whole: a million rows are then a few hundred writes, not a
/// million, and the stream copies nothing line by line. A block stays
/// small enough for the cache to keep it beside what the rows read.
class BlockWriter {
public:
  static constexpr size_t BlockBytes = size_t(1) << 16;

  explicit BlockWriter(std::ostream &out) : _Out(out) {
    _Block.reserve(BlockBytes + BlockBytes / 4);
  }
  BlockWriter(const BlockWriter &) = delete;
  BlockWriter &operator=(const BlockWriter &) = delete;

  /// What the line being made is appended to.
  std::string &Text() { return _Block; }
  void EndLine() {
    _Block += '\n';
    if (_Block.size() >= BlockBytes)
      Flush();
  }
  void Flush() {
    if (!_Block.empty())
      _Out.write(_Block.data(), static_cast<std::streamsize>(_Block.size()));
    _Block.clear();
  }

private:
  std::ostream &_Out;
  std::string _Block;
};

std::string cell(const std::string &label, const std::string &icon, size_t width = MaxCellWidth) {
  std::string out;
  appendCell(out, label, icon, width);
  return out;
}

/// Prints a table of `rowCount` rows and answers its width. The rows are
/// read twice, once for the widths of the columns and once to print them,
/// so that no more than a block of lines is held at a time:
/// `measureRow(k, widths)` widens each widths[c] to the k-th row measured
/// (a width is the same whatever order the rows are measured in: the order
/// they lie in memory, say), then `printRow(row, widths, text)` appends the
/// row's cells to `text`, " | " between them and each but the last padded
/// to its column's width.
template <class MeasureRow, class PrintRow>
size_t printTable(std::ostream &out, const std::vector<std::string> &titles, int rowCount,
                  MeasureRow measureRow, PrintRow printRow) {
  const size_t columns = titles.size();
  std::vector<size_t> widths;
  for (const std::string &t : titles)
    widths.push_back(ZULHostDisplayWidth(t));
  for (int k = 0; k < rowCount; ++k)
    measureRow(k, widths);
  std::string text;
  auto pad = [&](size_t c, size_t width) {
    if (c + 1 < columns)
      text.append(widths[c] - width, ' ');
  };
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
  BlockWriter lines(out);
  for (int r = 0; r < rowCount; ++r) {
    printRow(r, widths, lines.Text());
    lines.EndLine();
  }
  lines.Flush();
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
  Close();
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
  // keeps its room; the icon likewise.
  ZULUnicodeString label, icon;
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
  // The object of the model's own row at `offset`: the frame lists the
  // scope's objects, so each node's object is one of the scope's.
  const auto objectOfNode = [model](size_t offset) {
    return static_cast<ZULHostScopeObject *>(
        model->GetObjectOfRow(ZULPLMDisplayRow::AtOffset(offset)));
  };
  // Brings in the row's item and reads the row, once for all its cells.
  const auto readRow = [&](int row, bool measure) {
    if (row == itemRow)
      return;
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
    if (rows && !(measure && fillOrder)) {
      constexpr int Ahead = 8;
      // The object a row shows is read from its node, which the step before
      // brought in, rather than from the scope's list, one more place a row
      // would wait for.
      auto objectOf = [&](int r) -> const ZULHostScopeObject * {
        return r < rowCount ? objectOfNode(static_cast<size_t>(r)) : nullptr;
      };
      if (row + 4 * Ahead < rowCount)
        model->PrefetchRow(ZULPLMDisplayRow::AtOffset(static_cast<size_t>(row + 4 * Ahead)));
      if (row + 3 * Ahead < rowCount)
        model->PrefetchRowTexts(ZULPLMDisplayRow::AtOffset(static_cast<size_t>(row + 3 * Ahead)));
      if (const ZULHostScopeObject *o = objectOf(row + 3 * Ahead))
        o->PrefetchObject();
      if (const ZULHostScopeObject *o = objectOf(row + 2 * Ahead))
        o->PrefetchTexts();
      if (const ZULHostScopeObject *o = objectOf(row + Ahead))
        o->PrefetchName();
    }
    rowRead = reader && reader->Usable() &&
              reader->ReadRow(item->get(), labels.data(), icons.data(), keptLabels.get());
  };
  const size_t cellColumns = ids.size();
  // A row the reader cannot read is read cell by cell, as the view shows it.
  const auto readCell = [&](size_t c, std::string_view &cellLabel, std::string_view &cellIcon) {
    const ZULString &id = ids[c];
    view->ReadItemLabel(*item, id, label);
    icon = view->GetItemIcon(*item, id);
    cellLabel = label.Str();
    cellIcon = icon.Str();
  };
  const auto measureRow = [&](int k, std::vector<size_t> &widths) {
    readRow(measuredRow(k), true);
    // The gutter is two columns wide on every row.
    widths[0] = std::max(widths[0], size_t(2));
    for (size_t c = 0; c < cellColumns; ++c) {
      size_t shown;
      if (rowRead) {
        shown = columnCells[c].Width(labels[c], keptLabels[c], icons[c], scratch);
      } else {
        std::string_view cellLabel, cellIcon;
        readCell(c, cellLabel, cellIcon);
        shown = cellWidth(cellLabel, cellIcon, scratch);
      }
      widths[c + 1] = std::max(widths[c + 1], shown);
    }
  };
  bool laidOut = false;
  const auto printRow = [&](int row, const std::vector<size_t> &widths, std::string &text) {
    if (!laidOut) {
      for (size_t c = 0; c < cellColumns; ++c)
        columnCells[c].SetLayout(true, widths[c + 1], c + 1 == cellColumns);
      laidOut = true;
    }
    readRow(row, false);
    const int index =
        model ? model->GetObjectIndexOfRow(ZULPLMDisplayRow::AtOffset(static_cast<size_t>(row)))
              : 0;
    ZULHostScopeObject *object =
        rows && index > 0 ? objectOfNode(static_cast<size_t>(row)) : _Scope.Object(index);
    assert(object == _Scope.Object(index) && "a node shows the scope's object of its index");
    text += view->IsItemSelected(*item) ? '*' : ' ';
    text += !object || !object->HasAggregatedChildren() ? ' '
            : _Command->IsZoomedInto(index)             ? '-'
                                                        : '+';
    if (cellColumns > 0)
      text.append(widths[0] - 2, ' ');
    for (size_t c = 0; c < cellColumns; ++c) {
      if (rowRead) {
        columnCells[c].Append(text, labels[c], keptLabels[c], icons[c]);
        continue;
      }
      std::string_view cellLabel, cellIcon;
      readCell(c, cellLabel, cellIcon);
      columnCells[c].Append(text, cellLabel, false, cellIcon);
    }
  };
  const size_t width = printTable(out, titles, rowCount, measureRow, printRow);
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

void ZULHostSavePanel::Close() {
  if (!_Closed)
    _Command->OnOK(nullptr, nullptr, nullptr);
  _Closed = true;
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
