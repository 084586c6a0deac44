#include "ZULSysPreferenceRepository.h"

#include "ZULResultCodes.h"
#include "ZULSystemServices.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr std::string_view FormatName = "ZULPreferences";
constexpr std::string_view Header = "ZULPreferences 1";

struct RepositoryCache {
  std::mutex Lock;
  // A null entry stands for a corrupt file already reported: it stays
  // unavailable, and silent, until Reset.
  std::map<std::string, std::unique_ptr<ZULSysPreferenceRepository>> Repositories;
};

RepositoryCache &cache() {
  static RepositoryCache c;
  return c;
}

struct ErrorRecord {
  std::mutex Lock;
  std::string Text;
};

ErrorRecord &errorRecord() {
  static ErrorRecord e;
  return e;
}

void report(const std::string &message) {
  {
    std::lock_guard<std::mutex> guard(errorRecord().Lock);
    errorRecord().Text = message;
  }
  std::fprintf(stderr, "%s\n", message.c_str());
}

bool isSafeName(std::string_view name) {
  if (name.empty() || name.front() == '.')
    return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok)
      return false;
  }
  return true;
}

void appendEscaped(std::string &out, std::string_view text) {
  for (char c : text) {
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '=':
      out += "\\=";
      break;
    default:
      out += c;
    }
  }
}

/// Splits one line into its unescaped key and value. On failure `error`
/// says what is wrong with the line.
bool parseLine(std::string_view line, std::string &key, std::string &value, std::string &error) {
  key.clear();
  value.clear();
  std::string *out = &key;
  bool split = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\\') {
      if (i + 1 == line.size()) {
        error = "line ends inside an escape";
        return false;
      }
      char e = line[++i];
      switch (e) {
      case '\\':
        *out += '\\';
        break;
      case 'n':
        *out += '\n';
        break;
      case 'r':
        *out += '\r';
        break;
      case '=':
        *out += '=';
        break;
      default:
        error = std::string("unknown escape \"\\") + e + "\"";
        return false;
      }
    } else if (c == '=' && !split) {
      split = true;
      out = &value;
    } else {
      *out += c;
    }
  }
  if (!split) {
    error = "no \"=\" between key and value";
    return false;
  }
  if (key.empty()) {
    error = "empty key";
    return false;
  }
  return true;
}

/// Reads the file at `path` into `values`. A missing file is an empty
/// repository. On failure `error` holds the full report.
bool readRepositoryFile(const std::string &path, std::map<std::string, std::string> &values,
                        std::string &error) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) {
    if (errno == ENOENT)
      return true;
    error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  std::string content;
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    content.append(buffer, n);
  bool failed = std::ferror(file) != 0;
  int readErrno = errno;
  std::fclose(file);
  if (failed) {
    error = path + ": cannot read: " + std::strerror(readErrno);
    return false;
  }

  std::string_view rest = content;
  int lineNumber = 0;
  std::string key, value, what;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    ++lineNumber;
    if (lineNumber == 1) {
      if (line == Header)
        continue;
      if (line.substr(0, FormatName.size() + 1) == std::string(FormatName) + " ")
        error = path + ":1: unsupported format version \"" +
                std::string(line.substr(FormatName.size() + 1)) + "\"";
      else
        error = path + ":1: not a preference file (the first line is not \"" + std::string(Header) +
                "\")";
      return false;
    }
    if (!parseLine(line, key, value, what)) {
      error = path + ":" + std::to_string(lineNumber) + ": " + what;
      return false;
    }
    if (!values.emplace(key, value).second) {
      error = path + ":" + std::to_string(lineNumber) + ": key \"" + key + "\" given twice";
      return false;
    }
  }
  if (lineNumber == 0) {
    error = path + ":1: not a preference file (it is empty)";
    return false;
  }
  return true;
}

/// The integers of `text`: decimal, separated by single blanks. False when
/// the text is anything else (the empty text included).
bool parseIntegers(std::string_view text, std::vector<int> &out) {
  if (text.empty())
    return false;
  while (true) {
    size_t end = text.find(' ');
    std::string_view token = text.substr(0, end);
    if (token.empty())
      return false;
    int v = 0;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (ec != std::errc() || ptr != token.data() + token.size())
      return false;
    out.push_back(v);
    if (end == std::string_view::npos)
      return true;
    text = text.substr(end + 1);
  }
}

std::string homeDirectory() {
  const char *home = ZULGetEnv("HOME");
  if (home && *home)
    return home;
  struct passwd pw;
  struct passwd *found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      *found->pw_dir)
    return found->pw_dir;
  return ZULGetTempDirectory().Str();
}

/// Writes `content` to `path` through a temporary file of the same
/// directory renamed over it, so readers see the old file or the new one.
bool writeAtomically(const std::string &path, const std::string &content, std::string &error) {
  std::filesystem::path target(path);
  std::filesystem::path directory = target.parent_path();
  if (!directory.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
      error = directory.string() + ": cannot create the settings directory: " + ec.message();
      return false;
    }
  }
  std::string temporary = path + ".tmp-" + std::to_string(static_cast<long>(getpid()));
  std::FILE *file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    error = temporary + ": cannot create: " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size() &&
            std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  int writeErrno = errno;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    writeErrno = errno;
  }
  if (!ok) {
    std::remove(temporary.c_str());
    error = temporary + ": cannot write: " + std::strerror(writeErrno);
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    int renameErrno = errno;
    std::remove(temporary.c_str());
    error = path + ": cannot replace: " + std::strerror(renameErrno);
    return false;
  }
  // The rename itself reaches the disk only with its directory.
  int dir = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

} // namespace

ZULSysPreferenceRepository *ZULSysPreferenceRepository::GetPreferenceRepository(const char *name) {
  // No name is how a host says "no repository": not worth a report.
  if (!name || !*name)
    return nullptr;
  if (!isSafeName(name)) {
    report(std::string("preference repository name \"") + name +
           "\" refused: only letters, digits, \"_\", \"-\" and \".\" (not first) are allowed");
    return nullptr;
  }
  RepositoryCache &c = cache();
  std::lock_guard<std::mutex> guard(c.Lock);
  auto found = c.Repositories.find(name);
  if (found != c.Repositories.end())
    return found->second.get();

  std::unique_ptr<ZULSysPreferenceRepository> repository(new ZULSysPreferenceRepository(name));
  std::string error;
  if (!readRepositoryFile(repository->GetFilePath(), repository->_Values, error)) {
    report(error);
    c.Repositories.emplace(name, nullptr);
    return nullptr;
  }
  ZULSysPreferenceRepository *result = repository.get();
  c.Repositories.emplace(name, std::move(repository));
  return result;
}

long ZULSysPreferenceRepository::ReadPreference(const char *key, ZULString *value) const {
  if (!key || !value)
    return E_FAIL;
  auto found = _Values.find(key);
  if (found == _Values.end())
    return E_FAIL;
  *value = ZULString(found->second);
  return S_OK;
}

long ZULSysPreferenceRepository::ReadPreference(const char *key, int *values, int count) const {
  if (!key || !values || count < 1)
    return E_FAIL;
  auto found = _Values.find(key);
  if (found == _Values.end())
    return E_FAIL;
  std::vector<int> parsed;
  if (!parseIntegers(found->second, parsed))
    return E_FAIL;
  size_t n = std::min(parsed.size(), static_cast<size_t>(count));
  for (size_t k = 0; k < n; ++k)
    values[k] = parsed[k];
  return S_OK;
}

long ZULSysPreferenceRepository::WritePreference(const char *key, const ZULString *value) {
  if (!key || !*key || !value)
    return E_FAIL;
  _Values[key] = value->Str();
  return S_OK;
}

long ZULSysPreferenceRepository::WritePreference(const char *key, const int *values, int count) {
  if (!key || !*key || !values || count < 1)
    return E_FAIL;
  std::string text;
  for (int k = 0; k < count; ++k) {
    if (k > 0)
      text += ' ';
    text += std::to_string(values[k]);
  }
  _Values[key] = std::move(text);
  return S_OK;
}

long ZULSysPreferenceRepository::SaveRepository(const char *fileName) {
  std::string path;
  if (!fileName || !*fileName)
    path = GetFilePath();
  else if (std::strchr(fileName, '/'))
    path = fileName;
  else
    path = ZULMakePath(ZULString(SettingsDirectory()), ZULString(fileName)).Str();

  std::string content(Header);
  content += '\n';
  for (const auto &[key, value] : _Values) {
    appendEscaped(content, key);
    content += '=';
    appendEscaped(content, value);
    content += '\n';
  }
  std::string error;
  if (!writeAtomically(path, content, error)) {
    report(error);
    return E_FAIL;
  }
  return S_OK;
}

std::string ZULSysPreferenceRepository::GetFilePath() const {
  return ZULMakePath(ZULString(SettingsDirectory()), ZULString(_Name + ".prefs")).Str();
}

std::string ZULSysPreferenceRepository::SettingsDirectory() {
  const char *dir = ZULGetEnv("ZUL_SETTINGS_DIR");
  if (dir && *dir)
    return dir;
  // A relative XDG_CONFIG_HOME is to be ignored, as the base-directory rules say.
  const char *xdg = ZULGetEnv("XDG_CONFIG_HOME");
  std::string base = (xdg && *xdg == '/') ? std::string(xdg) : homeDirectory() + "/.config";
  return ZULMakePath(ZULString(base), ZULString("zulplmlistframe")).Str();
}

std::string ZULSysPreferenceRepository::LastError() {
  std::lock_guard<std::mutex> guard(errorRecord().Lock);
  return errorRecord().Text;
}

void ZULSysPreferenceRepository::Reset() {
  {
    RepositoryCache &c = cache();
    std::lock_guard<std::mutex> guard(c.Lock);
    c.Repositories.clear();
  }
  std::lock_guard<std::mutex> guard(errorRecord().Lock);
  errorRecord().Text.clear();
}
