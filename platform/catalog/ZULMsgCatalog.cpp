#include "ZULMsgCatalog.h"

#include "ZULResourcePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Catalog = std::map<std::string, std::string, std::less<>>;

struct CatalogCache {
  std::mutex Lock;
  ZULMsgCatalog::Reporter Report = nullptr;
  // Keyed by file name ("ZULPLMListFrm.nls"). A file that was not found is
  // cached empty as well: looking it up again would cost a walk of the
  // search path for every text.
  std::map<std::string, Catalog, std::less<>> Catalogs;
};

CatalogCache &cache() {
  static CatalogCache c;
  return c;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '-';
}

/// The escape "\e" as a report shows it: a control character or a byte
/// of a multi-byte character printed as such would break the report's line
/// or its encoding, so those are named by their value.
std::string describeEscape(char e) {
  unsigned char c = static_cast<unsigned char>(e);
  if (c >= 0x20 && c < 0x7f)
    return std::string("\"\\") + e + "\"";
  char value[8];
  std::snprintf(value, sizeof value, "0x%02x", c);
  return std::string("\"\\\" followed by the byte ") + value;
}

/// Reads one `Key = "text";` line. False with `error` set when the line is
/// neither that nor blank nor a comment; true with an empty key for the
/// lines that hold nothing.
bool parseLine(std::string_view line, std::string &key, std::string &text, std::string &error) {
  key.clear();
  text.clear();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && isBlank(line[i]))
      ++i;
  };
  auto atComment = [&] { return line.substr(i, 2) == "//"; };

  skipBlanks();
  if (i == line.size() || atComment())
    return true;
  size_t keyStart = i;
  while (i < line.size() && isKeyChar(line[i]))
    ++i;
  if (i == keyStart) {
    error = "a key was expected";
    return false;
  }
  std::string name(line.substr(keyStart, i - keyStart));
  skipBlanks();
  if (i == line.size() || line[i] != '=') {
    error = "\"=\" was expected after the key \"" + name + "\"";
    return false;
  }
  ++i;
  skipBlanks();
  if (i == line.size() || line[i] != '"') {
    error = "a quoted text was expected after \"" + name + " =\"";
    return false;
  }
  ++i;
  std::string value;
  bool closed = false;
  while (i < line.size()) {
    char c = line[i++];
    if (c == '"') {
      closed = true;
      break;
    }
    if (c != '\\') {
      value += c;
      continue;
    }
    if (i == line.size())
      break;
    char e = line[i++];
    if (e == '"' || e == '\\')
      value += e;
    else if (e == 'n')
      value += '\n';
    else {
      error = "unknown escape " + describeEscape(e);
      return false;
    }
  }
  if (!closed) {
    error = "the text of \"" + name + "\" is not closed by '\"'";
    return false;
  }
  skipBlanks();
  if (i == line.size() || line[i] != ';') {
    error = "\";\" was expected after the text of \"" + name + "\"";
    return false;
  }
  ++i;
  skipBlanks();
  if (i != line.size() && !atComment()) {
    error = "unexpected text after \";\"";
    return false;
  }
  key = std::move(name);
  text = std::move(value);
  return true;
}

/// What the file at `path` holds, into `content`. False with `report` set
/// when it cannot be read whole or is too large to be a catalog.
bool readWhole(const std::string &path, const char *kind, std::string &content,
               std::string &report) {
  // Only a regular file is read, and the type is asked of what was opened
  // (without blocking): a named pipe put in the resources would wait for a
  // writer for ever, and a device may never end.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    report = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    report = path + ": cannot read: " + std::strerror(errno);
    close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    report = path + ": cannot read: not a regular file";
    close(fd);
    return false;
  }
  // A catalog holds a few hundred lines; a file of gigabytes (a sparse one
  // costs no disk) would be read whole into memory on the first text asked.
  const std::string tooLarge = path + ": the file is larger than " +
                               std::to_string(ZULMsgCatalog::MaxFileSize >> 20) +
                               " MiB, the limit of " + kind + "; not read";
  if (static_cast<std::uintmax_t>(info.st_size) > ZULMsgCatalog::MaxFileSize) {
    report = tooLarge;
    close(fd);
    return false;
  }
  content.reserve(static_cast<size_t>(info.st_size));
  char buffer[8192];
  while (true) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      content.append(buffer, static_cast<size_t>(n));
      // A file that grows while it is read.
      if (content.size() > ZULMsgCatalog::MaxFileSize) {
        report = tooLarge;
        content.clear();
        close(fd);
        return false;
      }
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      report = path + ": cannot read: " + std::strerror(errno);
      content.clear();
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}

/// Reads a catalog file. The file ships with the product, so one damaged
/// line costs that line only: it is reported and the rest is kept. A file
/// that cannot be read is an empty catalog, every text its default.
Catalog readCatalog(const std::string &path, const char *kind, std::vector<std::string> &reports) {
  Catalog catalog;
  std::string content, report;
  if (!readWhole(path, kind, content, report)) {
    reports.push_back(std::move(report));
    return catalog;
  }
  std::string_view rest = content;
  std::string key, text, error;
  int lineNumber = 0;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view view = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    ++lineNumber;
    if (!view.empty() && view.back() == '\r')
      view.remove_suffix(1);
    if (lineNumber == 1 && view.substr(0, 3) == "\xEF\xBB\xBF")
      view.remove_prefix(3);
    if (!parseLine(view, key, text, error)) {
      reports.push_back(path + ":" + std::to_string(lineNumber) + ": " + error + "; line skipped");
      continue;
    }
    if (!key.empty())
      catalog[key] = text;
  }
  return catalog;
}

/// Replaces "/P1" ... "/P9" by the parameters given; one pass, so a
/// parameter's own text is never rescanned.
std::string substitute(const std::string &text, const ZULUnicodeString *params, int count) {
  if (!params || count <= 0)
    return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '/' && i + 2 < text.size() && text[i + 1] == 'P' && text[i + 2] >= '1' &&
        text[i + 2] <= '9') {
      int k = text[i + 2] - '0';
      if (k <= count) {
        out += params[k - 1].Str();
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

/// The text under `key` in the file `<name><extension>`, read and cached on
/// first use. False when the file or the key is missing.
bool lookUp(const char *name, const char *extension, const char *key, std::string &text) {
  if (!name || !key)
    return false;
  std::string fileName = std::string(name) + extension;
  CatalogCache &c = cache();
  std::vector<std::string> reports;
  ZULMsgCatalog::Reporter reporter = nullptr;
  bool found = false;
  {
    std::lock_guard<std::mutex> guard(c.Lock);
    auto catalog = c.Catalogs.find(fileName);
    if (catalog == c.Catalogs.end()) {
      ZULString path = ZULResourcePath::Find(ZULString(fileName));
      Catalog loaded;
      if (!path.empty())
        loaded = readCatalog(path.Str(),
                             std::string_view(extension) == ".nls" ? "a message catalog"
                                                                   : "a resource file",
                             reports);
      catalog = c.Catalogs.emplace(fileName, std::move(loaded)).first;
    }
    auto entry = catalog->second.find(std::string_view(key));
    if (entry != catalog->second.end()) {
      text = entry->second;
      found = true;
    }
    reporter = c.Report;
  }
  // Told once the lock is given back: a reporter may well ask a catalog for
  // the words of its own message.
  for (const std::string &report : reports) {
    if (reporter)
      reporter(report);
    else
      std::fprintf(stderr, "%s\n", report.c_str());
  }
  return found;
}

} // namespace

ZULUnicodeString ZULMsgCatalog::BuildMessage(const char *catalog, const char *key,
                                             const ZULUnicodeString *params, int count,
                                             const ZULUnicodeString &defaultText) {
  std::string text;
  if (!lookUp(catalog, ".nls", key, text))
    return defaultText;
  return ZULUnicodeString(substitute(text, params, count));
}

ZULUnicodeString ZULMsgCatalog::ResourceText(const char *resource, const char *key,
                                             const ZULUnicodeString &defaultText) {
  std::string text;
  if (!lookUp(resource, ".rsc", key, text))
    return defaultText;
  return ZULUnicodeString(std::move(text));
}

void ZULMsgCatalog::SetReporter(Reporter reporter) {
  CatalogCache &c = cache();
  std::lock_guard<std::mutex> guard(c.Lock);
  c.Report = reporter;
}

void ZULMsgCatalog::Reset() {
  CatalogCache &c = cache();
  std::lock_guard<std::mutex> guard(c.Lock);
  c.Catalogs.clear();
}
