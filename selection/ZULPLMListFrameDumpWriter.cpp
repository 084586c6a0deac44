#include "ZULPLMListFrameDumpWriter.h"

#include "ZULDisplayControls.h"
#include "ZULSystemServices.h"
#include "ZULUtf8.h"

#include <atomic>
#include <cerrno>

namespace {

/// The number of the last dump name taken by this process. Dumps may run on
/// several threads of a host at once; each number is taken once.
std::atomic<int> DumpCounter{0};

constexpr std::string_view NameMark = "_WED_";
constexpr std::string_view NameEnd = ".htm";

/// U+FFFD, written in place of bytes that are not UTF-8.
constexpr unsigned int ReplacementCharacter = 0xFFFD;

/// Whether `name` is a dump's name, whatever run wrote it: "..._WED_N.htm".
bool isDumpName(std::string_view name) {
  if (name.size() <= NameEnd.size() || name.substr(name.size() - NameEnd.size()) != NameEnd)
    return false;
  name.remove_suffix(NameEnd.size());
  const size_t digits = name.find_last_not_of("0123456789");
  if (digits == std::string_view::npos || digits + 1 == name.size())
    return false;
  name.remove_suffix(name.size() - digits - 1);
  return name.size() >= NameMark.size() && name.substr(name.size() - NameMark.size()) == NameMark;
}

void appendReference(std::string &out, unsigned int codePoint) {
  out += "&#";
  out += std::to_string(codePoint);
  out += ';';
}

} // namespace

std::string ZULPLMListFrameDumpWriter::HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  for (size_t pos = 0; pos < text.size();) {
    const unsigned char byte = bytes[pos];
    if (byte >= 0x80) {
      // A malformed sequence becomes one U+FFFD for its longest
      // well-formed beginning, as browsers read it.
      const ZULUtf8Sequence read = ZULDecodeUtf8(bytes + pos, text.size() - pos);
      pos += read.Length;
      // A browser reads a reference to a C1 control as the windows-1252
      // character of that byte ("&#133;" shows an ellipsis) and obeys a
      // bidirectional control, so the dump would show what the name does
      // not hold. Written as the terminal and the window write them
      // ("\u202e"), the dump shows the same characters as they do.
      if (read.WellFormed && ZULIsDisplayControl(read.CodePoint))
        ZULAppendEscape(out, read.CodePoint);
      else
        appendReference(out, read.CodePoint);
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
    case '\t':
    case '\n':
      out += static_cast<char>(byte);
      break;
    case 0:
      // A reader drops a NUL or reads it as U+FFFD: say so in the file.
      appendReference(out, ReplacementCharacter);
      break;
    default:
      // A control byte raw in the file would act on a terminal that shows
      // it; as a reference it stays the name's own character.
      if (byte < 0x20 || byte == 0x7F)
        appendReference(out, byte);
      else
        out += static_cast<char>(byte);
    }
  }
  return out;
}

bool ZULPLMListFrameDumpWriter::Begin() {
  const char *out = ZULGetEnvValue("KWB_RTX_OUT");
  const char *run = ZULGetEnvValue("RTXNAME");
  _Prefix = std::string(run ? run : "") + std::string(NameMark);
  // The number is taken even when no file comes of it.
  _FirstNumber = DumpCounter.fetch_add(1, std::memory_order_relaxed) + 1;
  if (!_File.OpenDirectory(out ? ZULString(out) : ZULGetTempDirectory()))
    return false;
  _File.RemoveAbandonedTemporaries(isDumpName);
  if (!_TakeName(true) || !_File.Create(_Name))
    return false;
  _Writing = true;
  return true;
}

bool ZULPLMListFrameDumpWriter::_TakeName(bool first) {
  for (;;) {
    const int number =
        first ? _FirstNumber : DumpCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    first = false;
    _Name = _Prefix + std::to_string(number) + std::string(NameEnd);
    if (_File.StateOf(_Name) != ZULNameState::Taken) {
      _PassedOver = 0;
      return true;
    }
    if (_PassedOver++ == 0)
      _FirstPassed = _Name;
    if (_PassedOver == MaxPassedOver) {
      _File.Fail({_File.Directory(), _FirstPassed + " to " + _Name + ": " +
                                         std::to_string(MaxPassedOver) + " names taken"});
      return false;
    }
  }
}

void ZULPLMListFrameDumpWriter::_Write(const char *format, std::string_view text) {
  std::FILE *file = _File.File();
  if (!_Writing || !file)
    return;
  const std::string html = HtmlText(text);
  if (std::fprintf(file, format, html.c_str()) < 0) {
    // The rest would fail the same way: the file is lost already.
    _File.WriteFailed(errno);
    _Writing = false;
  }
}

void ZULPLMListFrameDumpWriter::Markup(const char *text) {
  std::FILE *file = _File.File();
  if (!_Writing || !file)
    return;
  if (std::fputs(text, file) < 0) {
    _File.WriteFailed(errno);
    _Writing = false;
  }
}

void ZULPLMListFrameDumpWriter::HeaderCell(std::string_view text) { _Write("<TH>%s\n", text); }

void ZULPLMListFrameDumpWriter::RowCell(std::string_view text) {
  _Write("<TD noWrap bgColor=#fffff0>&nbsp;%s\n", text);
}

bool ZULPLMListFrameDumpWriter::Finish() {
  for (;;) {
    switch (_File.Commit(_Name)) {
    case ZULNewFile::Result::Done:
      return true;
    case ZULNewFile::Result::Failed:
      return false;
    case ZULNewFile::Result::Taken:
      if (!_TakeName(false))
        return false;
    }
  }
}
