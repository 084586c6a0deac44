// Fuzzes the save panel as a whole: each input builds a save scope of its
// own (children, parents, aggregation, substitutes, exclusion states, names
// that look like markup or are not UTF-8) and then makes gestures on the
// reference host's panel: clicks and ranges, outside selections, select all, zoom,
// exclusion and restoration, the filter dialog, sorts, refills after the
// scope changed, toolbar buttons and menu items. After every gesture:
//  - the model tester's invariants hold (the list's rows, their cells and
//    the row index);
//  - the selection record designates objects of the scope only;
//  - the list dump is the table the panel shows: only the table's own
//    markup, one row per shown row, each Name cell decoding to the name of
//    the object its row shows;
// and, from a scope where nothing is excluded, excluding the selection and
// restoring it leaves nothing excluded.
//
// Input: a first byte of switches, then the objects, then the gestures,
// each read from the bytes as they come; an input that runs out ends early.

#include "ZULDisplayControls.h"
#include "ZULFuzzChecks.h"
#include "ZULHostSaveCommand.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveRequest.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScopeObject.h"
#include "ZULModelChecker.h"
#include "ZULNewFile.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULPLMMngtSavePreferences.h"
#include "ZULPLMUIListObject.h"
#include "ZULSysPreferenceRepository.h"
#include "ZULUtf8.h"

#include "ZULDlgCheckButton.h"
#include "ZULDlgContextualMenu.h"
#include "ZULDlgDialog.h"
#include "ZULDlgPushButton.h"
#include "ZULDlgPushItem.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULListView.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

const char *const Target = "panel";
// Enough objects for every kind of link and a few levels of structure; more
// only slow each input down.
constexpr int MaxObjects = 24;
constexpr int MaxGestures = 32;

std::string WorkDirectory;
// With ZUL_FUZZ_TRACE set, each gesture is told on standard error with what
// followed: to see what an input that failed did.
bool Trace = false;

/// Hands out the input's bytes; past the end every byte reads as 0 and
/// Done() is true.
class Bytes {
public:
  Bytes(const uint8_t *data, size_t size) : _Data(data), _Size(size) {}
  uint8_t Next() { return _Pos < _Size ? _Data[_Pos++] : 0; }
  /// A number in [0, n), n > 0.
  int Below(int n) { return Next() % n; }
  bool Done() const { return _Pos >= _Size; }

private:
  const uint8_t *_Data;
  size_t _Size;
  size_t _Pos = 0;
};

/// Takes what the panel prints and throws it away.
class Discard : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

// Names that a dump must not take for markup, nor lose a byte of: markup,
// references, quotes, text outside ASCII, bytes that are not UTF-8, control
// characters, and the empty name.
const char *const Names[] = {
    "Bike",
    "<b>bold</b>",
    "<img src=\"probe.png\" width=400>",
    "a & b",
    "&amp; stays &amp;",
    "&#60;td&#62;",
    "it's \"quoted\"",
    "Sattel \xc3\xa9t\xc3\xa9 \xe2\x82\xac",
    "\xf0\x9f\x9a\xb2 bike",
    "bad \xff byte",
    "cut \xe2\x82",
    "\xed\xa0\x80 surrogate",
    "tab\there",
    "line\nfeed",
    "\x1b[31mred\x1b[0m \abell \x7f",
    "</TD></TR></TABLE>",
    "",
    "nel\xc2\x85 rlo\xe2\x80\xae lri\xe2\x81\xa7 alm\xd8\x9c",
};
constexpr int NameCount = sizeof Names / sizeof Names[0];

/// The save scope the input describes. Links run forwards for children and
/// substitutes and backwards for parents, so no input makes a cycle.
std::unique_ptr<ZULHostSaveScope> buildScope(Bytes &in, bool clean) {
  auto scope = std::make_unique<ZULHostSaveScope>();
  const int count = 1 + in.Below(MaxObjects);
  for (int i = 1; i <= count; ++i) {
    ZULHostScopeObject *object = scope->Add("o" + std::to_string(i), in.Below(6));
    const uint8_t states = in.Next();
    const uint8_t more = in.Next();
    const int name = in.Below(NameCount + 1);
    // One name in NameCount + 1 is left unset: an object without a name.
    if (name < NameCount)
      object->SetName(ZULUnicodeString(Names[name]));
    object->SetModified(states & 0x1);
    object->SetNew(states & 0x2);
    object->SetDeleted(states & 0x4);
    object->SetAggregatedChildren(states & 0x8);
    object->SetExcludable(!(states & 0x10));
    object->SetExclusionBlocked(states & 0x20);
    object->SetRestrictedChild(states & 0x40);
    object->SetFlagged(states & 0x80);
    object->SetExclusionEligible(!(more & 0x1));
    object->SetNewVersion(more & 0x2);
    object->SetSavedAsNew(more & 0x4);
    if (!clean)
      object->SetExclusionStatus((more >> 3) % 3);
  }
  for (int i = 1; i <= count; ++i) {
    ZULHostScopeObject *object = scope->Object(i);
    const uint8_t links = in.Next();
    if (i > 1 && (links & 0x1))
      object->SetParentObject(scope->Object(1 + in.Below(i - 1)));
    if (i < count) {
      const int children = (links >> 1) & 0x3;
      std::vector<bool> taken(static_cast<size_t>(count + 1), false);
      for (int c = 0; c < children; ++c) {
        const int j = i + 1 + in.Below(count - i);
        if (!taken[static_cast<size_t>(j)]) {
          taken[static_cast<size_t>(j)] = true;
          object->AddChild(scope->Object(j));
        }
      }
      if (links & 0x8)
        object->AddSubstitute(scope->Object(i + 1 + in.Below(count - i)));
      if (links & 0x10)
        object->AddInstance(scope->Object(i + 1 + in.Below(count - i)));
    }
  }
  return scope;
}

/// The code points of `text` as a browser reads UTF-8: each malformed
/// sequence is one U+FFFD for its longest well-formed beginning.
std::vector<uint32_t> codePoints(const std::string &text) {
  std::vector<uint32_t> out;
  const auto *s = reinterpret_cast<const unsigned char *>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    int follow = 0;
    uint32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    if (b >= 0xC2 && b <= 0xDF) {
      follow = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      follow = 2;
      cp = b & 0x0F;
      lo = b == 0xE0 ? 0xA0 : 0x80;
      hi = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
      follow = 3;
      cp = b & 0x07;
      lo = b == 0xF0 ? 0x90 : 0x80;
      hi = b == 0xF4 ? 0x8F : 0xBF;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k <= static_cast<size_t>(follow); ++k) {
      if (i + k >= n || s[i + k] < lo || s[i + k] > hi)
        break;
      cp = (cp << 6) | (s[i + k] & 0x3F);
      lo = 0x80;
      hi = 0xBF;
    }
    if (k <= static_cast<size_t>(follow)) {
      out.push_back(0xFFFD);
      i += k;
    } else {
      out.push_back(cp);
      i += k;
    }
  }
  return out;
}

/// What a cell shows of `text`: its characters, but the display controls
/// outside ASCII (C1, separators, bidirectional controls) as the text
/// "\uNNNN", which the terminal and the window show too.
std::vector<uint32_t> shownCodePoints(const std::string &text) {
  std::vector<uint32_t> out;
  for (uint32_t cp : codePoints(text)) {
    if (cp < 0x80 || !ZULIsDisplayControl(cp)) {
      out.push_back(cp);
      continue;
    }
    static const char Hex[] = "0123456789abcdef";
    for (uint32_t c :
         {uint32_t('\\'), uint32_t('u'), uint32_t(Hex[(cp >> 12) & 0xF]),
          uint32_t(Hex[(cp >> 8) & 0xF]), uint32_t(Hex[(cp >> 4) & 0xF]), uint32_t(Hex[cp & 0xF])})
      out.push_back(c);
  }
  return out;
}

/// One cell's text decoded from the dump: the character references and the
/// five escapes of markup characters. False when the text holds markup or a
/// raw byte outside ASCII, which a cell never does.
bool decodeCell(const std::string &cell, std::vector<uint32_t> &out, std::string &why) {
  out.clear();
  for (size_t i = 0; i < cell.size();) {
    const unsigned char c = static_cast<unsigned char>(cell[i]);
    if (c == '<' || c == '>' || c == '"' || c == '\'') {
      why = "a raw markup character in a cell";
      return false;
    }
    if (c >= 0x80) {
      why = "a raw byte outside ASCII in a cell";
      return false;
    }
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f) {
      why = "a raw control character in a cell";
      return false;
    }
    if (c != '&') {
      out.push_back(c);
      ++i;
      continue;
    }
    const size_t end = cell.find(';', i);
    if (end == std::string::npos) {
      why = "an \"&\" that starts no reference";
      return false;
    }
    const std::string ref = cell.substr(i + 1, end - i - 1);
    if (ref == "amp")
      out.push_back('&');
    else if (ref == "lt")
      out.push_back('<');
    else if (ref == "gt")
      out.push_back('>');
    else if (ref == "quot")
      out.push_back('"');
    else if (ref.size() >= 2 && ref[0] == '#' &&
             ref.find_first_not_of("0123456789", 1) == std::string::npos && ref.size() <= 8)
      out.push_back(static_cast<uint32_t>(std::stoul(ref.substr(1))));
    else {
      why = "an unknown reference \"&" + ref + ";\"";
      return false;
    }
    i = end + 1;
  }
  return true;
}

/// The dump's table: its header cells and its rows of cells, undecoded.
struct DumpTable {
  std::vector<std::string> Header;
  std::vector<std::vector<std::string>> Rows;
};

const std::string Prologue =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
    "<HTML><HEAD><TITLE>Exported elements</TITLE>\n"
    "<META http-equiv=Content-Type content=\"text/html; charset=windows-1252\">\n"
    "<META content=\"MSHTML 6.00.2800.1479\" name=GENERATOR></HEAD>\n"
    "<BODY>\n<P>\n<TABLE cellPadding=5 border=1>\n<TBODY>\n<TR bgColor=#e0e0e0>\n";
const std::string Epilogue = "</TR></TBODY></TABLE></P></BODY></HTML>\n";
const std::string HeaderCell = "<TH>";
const std::string RowCell = "<TD noWrap bgColor=#fffff0>&nbsp;";
const std::string RowEnd = "<TR>\n";

/// Parses the whole file as the dump's table and nothing else: every tag in
/// it is one the dump writes, where it writes it. A cell runs to the next
/// "<", which its text never holds, less the line feed that ends it.
bool parseDump(const std::string &file, DumpTable &table, std::string &why) {
  if (file.compare(0, Prologue.size(), Prologue) != 0) {
    why = "the file does not start with the dump's prologue";
    return false;
  }
  size_t pos = Prologue.size();
  auto cellText = [&](std::string &text) {
    const size_t end = file.find('<', pos);
    if (end == std::string::npos || end == pos || file[end - 1] != '\n')
      return false;
    text = file.substr(pos, end - pos - 1);
    pos = end;
    return true;
  };
  while (file.compare(pos, HeaderCell.size(), HeaderCell) == 0) {
    pos += HeaderCell.size();
    std::string text;
    if (!cellText(text)) {
      why = "a header cell not ended by a line feed";
      return false;
    }
    table.Header.push_back(text);
  }
  if (file.compare(pos, RowEnd.size(), RowEnd) != 0) {
    why = "the header row is not followed by \"<TR>\"";
    return false;
  }
  pos += RowEnd.size();
  while (file.compare(pos, RowCell.size(), RowCell) == 0) {
    std::vector<std::string> row;
    while (file.compare(pos, RowCell.size(), RowCell) == 0) {
      pos += RowCell.size();
      std::string text;
      if (!cellText(text)) {
        why = "a cell not ended by a line feed";
        return false;
      }
      row.push_back(text);
    }
    if (file.compare(pos, RowEnd.size(), RowEnd) != 0) {
      why = "row " + std::to_string(table.Rows.size() + 1) + " is not followed by \"<TR>\"";
      return false;
    }
    pos += RowEnd.size();
    table.Rows.push_back(std::move(row));
  }
  if (file.compare(pos, std::string::npos, Epilogue) != 0) {
    why = "something else than a row or the epilogue at byte " + std::to_string(pos);
    return false;
  }
  return true;
}

/// "Severity", "Lock", "Name", "Version" and "Maturity" have a text cell
/// and an icon cell, "Modification" an icon cell only.
int cellsOf(const ZULString &id) {
  if (id == ZULPLMColumnSeverity || id == ZULPLMColumnLock || id == ZULPLMColumnName ||
      id == ZULPLMColumnVersion || id == ZULPLMColumnMaturity)
    return 2;
  return 1;
}

/// Names the current gesture in every failure.
std::string Gesture;

[[noreturn]] void failHere(const std::string &what, std::string_view detail = {}) {
  zulfuzz::fail(Target, Gesture + ": " + what, detail);
}

/// Dumps what the panel shows and checks the file against it.
void checkDump(ZULHostSavePanel &panel, const ZULHostSaveScope &scope) {
  ZULHostSaveCommand &command = panel.Command();
  command.DumpView();
  // The path is cleared when a dump begins, so an old one is never taken
  // for this dump's.
  const std::string path = ZULGetLastNewFilePath().Str();
  if (path.empty()) {
    const ZULNewFileFailure failure = ZULGetLastNewFileFailure();
    failHere("the dump created no file", failure.Path.Str() + ": " + failure.Reason);
  }
  std::string file;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in)
      failHere("the dump it reported cannot be read", path);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::remove(path.c_str());

  DumpTable table;
  std::string why;
  if (!parseDump(file, table, why))
    failHere("the dump is not the table: " + why, file.substr(0, 4096));

  const int shown =
      panel.IsTiles() ? panel.GetTiles()->GetItemCount() : command.GetView()->GetRowCount();
  if (static_cast<int>(table.Rows.size()) != shown)
    failHere("the dump has " + std::to_string(table.Rows.size()) + " rows for " +
             std::to_string(shown) + " shown");
  for (size_t r = 0; r < table.Rows.size(); ++r)
    if (table.Rows[r].size() != table.Header.size())
      failHere("row " + std::to_string(r + 1) + " of the dump has " +
               std::to_string(table.Rows[r].size()) + " cells for " +
               std::to_string(table.Header.size()) + " header cells");
  std::vector<uint32_t> decoded;
  for (size_t r = 0; r < table.Rows.size(); ++r)
    for (const std::string &cell : table.Rows[r])
      if (!decodeCell(cell, decoded, why))
        failHere("row " + std::to_string(r + 1) + " of the dump: " + why, cell);
  // The columns dumped and the object each row shows, as the list or the
  // tiles give them.
  std::vector<ZULString> ids;
  std::vector<ZULIPLMListFrameObject *> objects;
  ZULListValZULBaseUnknown_var items;
  if (panel.IsTiles()) {
    ZULListValZULString tileIds, extra;
    ZULListValZULUnicodeString titles;
    panel.GetTiles()->GetColumns(tileIds, titles, extra);
    ids = tileIds.Items();
    panel.GetTiles()->GetItems(items);
    for (int t = 1; t <= items.Size(); ++t) {
      ZULPLMUIListObject *tile = ZULPLMUIListObject::FromItem(items[t].get());
      ZULIPLMListFrameObject *object = nullptr;
      for (int i = 1; tile && i <= scope.Size() && !object; ++i)
        if (scope.Object(i)->GetComponent() == tile->GetObject())
          object = scope.Object(i);
      objects.push_back(object);
    }
  } else {
    const ZULRawCollint &visible = command.GetVisibleColumns();
    for (int p = 1; p <= visible.Size(); ++p)
      ids.push_back(ZULPLMColumnId(visible[p]));
    ZULPLMListFrameViewModel *model = command.GetModel();
    model->GetItems(ZULBaseUnknown_var(), 0, model->GetItemCount(ZULBaseUnknown_var()), items);
    for (int r = 1; r <= items.Size(); ++r) {
      ZULPLMListFrameViewNode *node = ZULPLMListFrameViewNode::FromItem(items[r].get());
      objects.push_back(node ? node->GetListFrameObject() : nullptr);
    }
  }
  int nameCell = -1, cells = 0;
  for (const ZULString &id : ids) {
    if (id == ZULPLMColumnName)
      nameCell = cells;
    cells += cellsOf(id);
  }
  if (cells != static_cast<int>(table.Header.size()))
    failHere("the dump has " + std::to_string(table.Header.size()) + " header cells for " +
             std::to_string(cells) + " of the shown columns");
  if (nameCell < 0)
    return;
  // The Name cell of each row against the object that row shows.
  for (size_t r = 0; r < table.Rows.size() && r < objects.size(); ++r) {
    ZULIPLMListFrameObject *object = objects[r];
    if (!object)
      continue;
    const ZULUnicodeString *name = object->GetName();
    const std::vector<uint32_t> own = shownCodePoints(name ? name->Str() : std::string());
    decodeCell(table.Rows[r][static_cast<size_t>(nameCell)], decoded, why);
    // A child row's name is indented by three blanks.
    std::vector<uint32_t> indented = {' ', ' ', ' '};
    indented.insert(indented.end(), own.begin(), own.end());
    if (decoded != own && decoded != indented)
      failHere("the Name cell of row " + std::to_string(r + 1) +
                   " does not decode to its object's name",
               table.Rows[r][static_cast<size_t>(nameCell)]);
  }
}

/// `text` as a JSON reader reads it back from the save request: each byte
/// that is not part of well-formed UTF-8 becomes U+FFFD.
std::string asRequestReadsIt(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const ZULUtf8Sequence read =
        ZULDecodeUtf8(reinterpret_cast<const unsigned char *>(text.data() + i), text.size() - i);
    if (read.WellFormed) {
      out.append(text.substr(i, read.Length));
      i += read.Length;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

/// The save request is JSON any reader takes, and lists exactly what the
/// scope says: each excluded object under "excluded", each other object
/// with something to save under "save" with its action, in scope order,
/// its id and name read back as they are.
void checkSaveRequest(ZULHostSaveScope &scope) {
  std::ostringstream text;
  ZULHostWriteSaveRequest(scope, text);
  nlohmann::json request;
  try {
    request = nlohmann::json::parse(text.str());
  } catch (const std::exception &e) {
    failHere("the save request is not JSON", e.what());
  }
  size_t saved = 0, excluded = 0;
  for (int i = 1; i <= scope.Size(); ++i) {
    ZULHostScopeObject &object = *scope.Object(i);
    const bool out = object.GetExclusionStatus(0, 0) != 0;
    const char *action = out ? nullptr : ZULHostSaveAction(object);
    if (!out && !action)
      continue;
    const nlohmann::json &list = request.at(out ? "excluded" : "save");
    const size_t at = out ? excluded++ : saved++;
    if (at >= list.size())
      failHere("the save request leaves out an object", std::string(object.Id()));
    const nlohmann::json &entry = list[at];
    const ZULUnicodeString *name = object.GetName();
    if (entry.at("id") != asRequestReadsIt(object.Id()) ||
        entry.at("name") != asRequestReadsIt(name ? name->Str() : std::string()) ||
        (action ? entry.at("action") != action : entry.contains("action")))
      failHere("the save request misstates an object", entry.dump());
  }
  if (request.size() != 2 || request.at("save").size() != saved ||
      request.at("excluded").size() != excluded)
    failHere("the save request lists more than the scope holds", text.str());
}

/// Every entry of the selection record designates an object of the scope:
/// a row of the last fill that shows one, or minus its index.
void checkSelection(ZULHostSavePanel &panel, const ZULHostSaveScope &scope) {
  ZULHostSaveCommand &command = panel.Command();
  const ZULRawCollint &record = command.GetSelectedRows();
  const ZULRawCollint &rows = command.GetRowObjects();
  for (int k = 1; k <= record.Size(); ++k) {
    const int entry = record[k];
    const bool ok = entry > 0
                        ? entry <= rows.Size() && rows[entry] >= 1 && rows[entry] <= scope.Size()
                        : entry < 0 && -entry <= scope.Size();
    if (!ok)
      failHere("selection entry " + std::to_string(k) + " is " + std::to_string(entry) +
               ", which designates no object of the scope (" + std::to_string(rows.Size()) +
               " rows, " + std::to_string(scope.Size()) + " objects)");
  }
}

int excludedCount(const ZULHostSaveScope &scope) {
  int n = 0;
  for (int i = 1; i <= scope.Size(); ++i)
    n += scope.Object(i)->GetExclusionStatus(0, 0) != 0;
  return n;
}

/// Clicks each box of the open filter dialog that `bits` names.
void toggleFilterBoxes(ZULHostSaveCommand &command, unsigned bits) {
  static const char *const Boxes[] = {"PReferenceCKB", "PInstCKB", "RReferenceCKB",
                                      "RInstCKB",      "RPortCKB", "RConnCKB",
                                      "ModifCKB",      "DeletCKB", "ExcludCKB"};
  ZULDlgDialog *dialog = command.GetOpenDialog();
  if (!dialog)
    return;
  for (int b = 0; b < 9; ++b) {
    if (!(bits & (1u << b)))
      continue;
    auto *box = dynamic_cast<ZULDlgCheckButton *>(dialog->FindChild(ZULString(Boxes[b])));
    if (box)
      box->Click(!box->IsChecked());
  }
}

/// Makes one gesture read from `in`.
void gesture(Bytes &in, ZULHostSavePanel &panel, ZULHostSaveScope &scope, std::ostream &out) {
  ZULHostSaveCommand &command = panel.Command();
  const int shown =
      panel.IsTiles() ? panel.GetTiles()->GetItemCount() : command.GetView()->GetRowCount();
  Gesture = "nothing to do";
  switch (in.Below(16)) {
  case 0: { // a click, then control-clicks
    std::vector<int> rows;
    const int n = 1 + in.Below(3);
    for (int k = 0; k < n && shown > 0; ++k)
      rows.push_back(1 + in.Below(shown));
    Gesture = "select";
    for (int r : rows)
      Gesture += " " + std::to_string(r);
    if (!rows.empty())
      panel.Select(rows);
    break;
  }
  case 1: { // an outside selection, of objects with a row or without
    std::vector<std::string> ids;
    const int n = 1 + in.Below(3);
    for (int k = 0; k < n; ++k)
      ids.emplace_back(scope.Object(1 + in.Below(scope.Size()))->Id());
    Gesture = "select-ids";
    for (const std::string &id : ids)
      Gesture += " " + id;
    panel.SelectIds(ids);
    break;
  }
  case 15: { // a shift-click from an anchor, or a control-shift-click
    const int anchor = in.Below(shown > 0 ? shown : 1);
    const int row = in.Below(shown > 0 ? shown : 1);
    const bool extend = in.Next() & 1;
    if (panel.IsTiles() || shown == 0)
      break;
    Gesture = "select-range " + std::to_string(anchor + 1) + " " + std::to_string(row + 1) +
              (extend ? " extend" : "");
    command.GetView()->SelectRowRange(anchor, row, extend);
    break;
  }
  case 2:
    Gesture = "select-all";
    panel.SelectAll();
    break;
  case 3: {
    const int mode = in.Below(3);
    Gesture = "zoom " + std::to_string(mode);
    panel.Zoom(mode);
    break;
  }
  case 4:
    Gesture = "exclude";
    command.ExcludeSelection();
    break;
  case 5:
    Gesture = "restore";
    command.RestoreSelection();
    break;
  case 6: {
    Gesture = "exclude then restore";
    const bool clean = excludedCount(scope) == 0;
    command.ExcludeSelection();
    command.RestoreSelection();
    if (clean && excludedCount(scope) != 0)
      failHere(std::to_string(excludedCount(scope)) +
               " objects stay excluded after the selection was excluded and restored");
    break;
  }
  case 7: { // the filter dialog: boxes clicked, then OK or Cancel
    const unsigned bits = in.Next() | (in.Next() & 0x1) << 8;
    const bool ok = in.Next() & 1;
    Gesture = "filter " + std::to_string(bits) + (ok ? " ok" : " cancel");
    if (!command.OpenFilter())
      break;
    toggleFilterBoxes(command, bits);
    if (ZULDlgDialog *dialog = command.GetOpenDialog())
      ok ? dialog->PressOK() : dialog->PressCancel();
    break;
  }
  case 8: { // a click on a column header
    const ZULRawCollint &visible = command.GetVisibleColumns();
    const int column = visible.Size() > 0 ? visible[1 + in.Below(visible.Size())] : 3;
    const int order = in.Below(2);
    Gesture = std::string("sort ") + ZULPLMColumnId(column).Str() + (order ? " desc" : " asc");
    panel.Sort(ZULPLMColumnId(column).Str(), order);
    break;
  }
  case 9:
    Gesture = "refresh";
    panel.Refresh();
    break;
  case 10: { // the save command changed an object, then refills
    ZULHostScopeObject *object = scope.Object(1 + in.Below(scope.Size()));
    const int change = in.Below(5);
    Gesture = "change " + std::string(object->Id()) + " " + std::to_string(change) + ", refresh";
    switch (change) {
    case 0:
      object->SetModified(object->GetModificationStatus(0) == 0);
      break;
    case 1:
      object->SetDeleted(!object->IsDeleted(0));
      break;
    case 2:
      object->SetNew(!object->IsNew(0));
      break;
    case 3:
      object->SetExclusionStatus(in.Below(3));
      break;
    default:
      object->SetAggregatedChildren(!object->HasAggregatedChildren());
    }
    panel.Refresh();
    break;
  }
  case 11: { // a toolbar button
    const std::vector<ZULDlgPushButton *> buttons = panel.ToolbarButtons();
    if (buttons.empty())
      break;
    ZULDlgPushButton *button = buttons[static_cast<size_t>(in.Below(int(buttons.size())))];
    Gesture = std::string("press ") + button->GetName().Str();
    panel.Press(button->GetName().Str(), out);
    break;
  }
  case 12: { // the open dialog answered
    const bool ok = in.Next() & 1;
    Gesture = ok ? "ok" : "cancel";
    if (ZULDlgDialog *dialog = command.GetOpenDialog())
      ok ? dialog->PressOK() : dialog->PressCancel();
    break;
  }
  case 13: { // a right click, then an item of its menu
    if (panel.IsTiles() || shown == 0) {
      Gesture = "select-status";
      panel.SelectStatus(1 + in.Below(4));
      break;
    }
    const int row = 1 + in.Below(shown);
    const ZULRawCollint &visible = command.GetVisibleColumns();
    const int column = visible.Size() > 0 ? visible[1 + in.Below(visible.Size())] : 3;
    const int pick = in.Next();
    Gesture = "menu " + std::to_string(row) + " " + ZULPLMColumnId(column).Str();
    if (!panel.RightClick(row, ZULPLMColumnId(column).Str(), out).empty())
      break;
    ZULDlgContextualMenu *menu = command.GetMenu();
    std::vector<ZULDialog *> items = menu ? menu->GetItems() : std::vector<ZULDialog *>();
    std::vector<ZULDlgPushItem *> pushItems;
    for (ZULDialog *item : items)
      if (auto *push = dynamic_cast<ZULDlgPushItem *>(item))
        pushItems.push_back(push);
    if (pushItems.empty())
      break;
    ZULDlgPushItem *item = pushItems[static_cast<size_t>(pick) % pushItems.size()];
    Gesture += std::string(", pick ") + item->GetName().Str();
    panel.Pick(item->GetName().Str(), out);
    break;
  }
  default: { // a double click
    if (panel.IsTiles() || shown == 0) {
      Gesture = "select-status";
      panel.SelectStatus(1 + in.Below(4));
      break;
    }
    const int row = 1 + in.Below(shown);
    const ZULRawCollint &visible = command.GetVisibleColumns();
    const int column = visible.Size() > 0 ? visible[1 + in.Below(visible.Size())] : 3;
    Gesture = "activate " + std::to_string(row) + " " + ZULPLMColumnId(column).Str();
    panel.Activate(row, ZULPLMColumnId(column).Str());
  }
  }
}

/// The repositories the panel writes, as on a first run.
void forgetPreferences() {
  for (const char *name : {"SavePanel", "SaveDashBoard"})
    std::remove((WorkDirectory + "/" + name + ".prefs").c_str());
  ZULSysPreferenceRepository::Reset();
  ZULPLMMngtSavePreferences::Reset();
  ZULPLMMngtSaveOptions::Reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  WorkDirectory = zulfuzz::processDirectory();
  Trace = std::getenv("ZUL_FUZZ_TRACE") != nullptr;
  setenv("ZUL_SETTINGS_DIR", WorkDirectory.c_str(), 1);
  setenv("KWB_RTX_OUT", WorkDirectory.c_str(), 1);
  setenv("PED_TRACE", "1", 1);
  for (const char *name : {"ZUL_SAVE_OPTIONS", "PED_TRACE_1", "PED_TRACE_2", "KWB_RTX_USER",
                           "KWB_INIT_UUID", "RTXNAME", "PLM_TraceSaveScope", "PLM_LogInfo"})
    unsetenv(name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return -1;
  Bytes in(data, size);
  const uint8_t switches = in.Next();
  const bool tiles = switches & 0x1;
  const bool clean = switches & 0x2;
  std::unique_ptr<ZULHostSaveScope> scope = buildScope(in, clean);
  if (Trace)
    std::fprintf(stderr, "zul-fuzz panel: %d objects, %s%s\n", scope->Size(),
                 tiles ? "tiles" : "list", clean ? ", nothing excluded" : "");

  forgetPreferences();
  Discard discard;
  std::ostream out(&discard);
  // The model tester reports through GoogleTest; here its reports are
  // gathered and turned into the fuzzer's failure.
  testing::TestPartResultArray failures;
  testing::ScopedFakeTestPartResultReporter reporter(
      testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
  auto checkModel = [&] {
    if (failures.size() > 0) {
      std::string report = failures.GetTestPartResult(0).message();
      std::replace(report.begin(), report.end(), '\n', ' ');
      failHere("the model tester: " + report);
    }
  };
  {
    ZULHostSavePanel panel(*scope, tiles);
    std::unique_ptr<ZULModelTester> tester;
    if (!tiles && panel.Command().GetModel())
      tester = std::make_unique<ZULModelTester>(*panel.Command().GetModel(), "panel");
    Gesture = "the first fill";
    checkModel();
    checkSelection(panel, *scope);
    checkDump(panel, *scope);
    for (int k = 0; k < MaxGestures && !in.Done(); ++k) {
      gesture(in, panel, *scope, out);
      Gesture = "gesture " + std::to_string(k + 1) + " (" + Gesture + ")";
      if (Trace)
        std::fprintf(stderr, "zul-fuzz panel: %s: %d shown, %d selected, %d excluded\n",
                     zulfuzz::visible(Gesture).c_str(),
                     tiles ? panel.GetTiles()->GetItemCount()
                           : panel.Command().GetView()->GetRowCount(),
                     panel.Command().GetSelectedRows().Size(), excludedCount(*scope));
      if (tester)
        tester->Check(Gesture);
      checkModel();
      checkSelection(panel, *scope);
      checkDump(panel, *scope);
      checkSaveRequest(*scope);
    }
    Gesture = "closing the panel";
    tester.reset();
    checkModel();
  }
  return 0;
}
