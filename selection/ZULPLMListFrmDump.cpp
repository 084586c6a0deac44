// The list dump: the list or the tiles, row by row, as an HTML table in a
// file of its own, for diagnostics. Runs only when "PED_TRACE" is set.
//
// The file declares windows-1252 while the texts are UTF-8, and the texts
// come from the save scope: every cell is therefore written as HTML text,
// markup characters escaped and everything outside ASCII as a numeric
// character reference, so that the file shows the texts as they are under
// its declared encoding and no text of the scope becomes markup.

#include "ZULPLMListFrm.h"

#include "ZULColumnModel.h"
#include "ZULIHUXBaseUI.h"
#include "ZULIHUXTreeViewFrame.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULSystemServices.h"
#include "ZULUtf8.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

/// The number of the last dump name taken by this process. Dumps may run on
/// several threads of a host at once; each name is taken once.
std::atomic<int> DumpCounter{0};

/// Names already taken in the directory (by earlier runs, other processes or
/// anyone else) are passed over; past this many in a row the dump gives up
/// rather than walk the whole number range.
constexpr int MaxNameAttempts = 10000;

/// U+FFFD, written in place of bytes that are not UTF-8.
constexpr unsigned int ReplacementCharacter = 0xFFFD;

const char *const TooltipTitles[] = {"Modification tooltip", "Tooltip"};

ZULUnicodeString envText(const char *name) {
  const char *value = ZULGetEnv(name);
  return ZULUnicodeString(value ? value : "");
}

/// `text` as HTML text: "&", "<", ">", the two quotes and a NUL byte (which
/// an HTML reader drops or replaces) escaped, everything outside ASCII as a
/// decimal character reference; other ASCII characters as they are.
std::string htmlText(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  for (size_t pos = 0; pos < text.size();) {
    const unsigned char byte = bytes[pos];
    if (byte >= 0x80 || byte == 0) {
      // A malformed sequence becomes one U+FFFD for its longest
      // well-formed beginning, as browsers read it.
      unsigned int codePoint = ReplacementCharacter;
      size_t length = 1;
      if (byte) {
        const ZULUtf8Sequence read = ZULDecodeUtf8(bytes + pos, text.size() - pos);
        codePoint = read.CodePoint;
        length = read.Length;
      }
      pos += length;
      out += "&#" + std::to_string(codePoint) + ';';
      continue;
    }
    ++pos;
    switch (byte) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += static_cast<char>(byte);
    }
  }
  return out;
}

void writeHeaderCell(std::FILE *file, const std::string &title) {
  std::fprintf(file, "<TH>%s\n", htmlText(title).c_str());
}

void writeRowCell(std::FILE *file, const std::string &text) {
  std::fprintf(file, "<TD noWrap bgColor=#fffff0>&nbsp;%s\n", htmlText(text).c_str());
}

/// The dump file, new, in the dump directory under the next free number; null
/// when it cannot be created. Every number tried is used up.
std::FILE *createDumpFile() {
  const char *out = ZULGetEnv("KWB_RTX_OUT");
  const ZULString directory = out ? ZULString(out) : ZULGetTempDirectory();
  const char *run = ZULGetEnv("RTXNAME");
  const std::string prefix = std::string(run ? run : "") + "_WED_";
  for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
    const int number = DumpCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%i", number);
    const ZULString path = ZULMakePath(directory, ZULString(prefix + digits + ".htm"));
    std::FILE *file = nullptr;
    switch (ZULOpenNewFile(path, file)) {
    case ZULNewFileResult::Created:
      return file;
    case ZULNewFileResult::Taken:
      continue;
    case ZULNewFileResult::Failed:
      return nullptr;
    }
  }
  return nullptr;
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

  std::FILE *file = createDumpFile();
  if (!file)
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

  std::fprintf(file, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n");
  std::fprintf(file, "<HTML><HEAD><TITLE>Exported elements</TITLE>\n");
  std::fprintf(file,
               "<META http-equiv=Content-Type content=\"text/html; charset=windows-1252\">\n");
  std::fprintf(file, "<META content=\"MSHTML 6.00.2800.1479\" name=GENERATOR></HEAD>\n");
  std::fprintf(file,
               "<BODY>\n<P>\n<TABLE cellPadding=5 border=1>\n<TBODY>\n<TR bgColor=#e0e0e0>\n");

  for (size_t k = 0; k < ids.size(); ++k) {
    const std::string &title = titles[k].Str();
    if (ids[k] == ZULPLMColumnModification) {
      writeHeaderCell(file, title + "(icon)");
      continue;
    }
    writeHeaderCell(file, title);
    if (hasIconCell(ids[k]))
      writeHeaderCell(file, title + "(icon)");
  }
  std::fprintf(file, "<TR>\n");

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
        writeRowCell(file, text.Str());
      }
      if (hasIconCell(id)) {
        ZULUnicodeString icon;
        if (!tiles)
          icon = model->GetIcon(item, id);
        else if (tile)
          tile->GetIcon(id, icon);
        writeRowCell(file, icon.Str());
      }
    }
    std::fprintf(file, "<TR>\n");
  }

  if (ZULGetEnv("PED_TRACE_2"))
    DumpColors(format, file);
  std::fprintf(file, "</TR></TBODY></TABLE></P></BODY></HTML>\n");
  std::fclose(file);
}
