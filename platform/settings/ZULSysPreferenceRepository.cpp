#include "ZULSysPreferenceRepository.h"

#include "ZULDisplayControls.h"
#include "ZULNewFile.h"
#include "ZULResultCodes.h"
#include "ZULSystemServices.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// Starts above 0 so that a reader's "never read" can be 0.
std::atomic<unsigned long> revision{1};

void changed() { revision.fetch_add(1, std::memory_order_release); }

struct ErrorRecord {
  std::mutex Lock;
  std::string Text;
  ZULSysPreferenceRepository::Reporter Report = nullptr;
};

ErrorRecord &errorRecord() {
  static ErrorRecord e;
  return e;
}

/// The directories whose refusal of new files was reported: every
/// repository saved there fails alike, and the user needs to hear it once
/// per run, until a save there gets through.
struct DirectoryFaults {
  std::mutex Lock;
  std::set<std::string> Reported;
};

DirectoryFaults &directoryFaults() {
  static DirectoryFaults d;
  return d;
}

void report(const std::string &message) {
  ZULSysPreferenceRepository::Reporter reporter;
  {
    std::lock_guard<std::mutex> guard(errorRecord().Lock);
    errorRecord().Text = message;
    reporter = errorRecord().Report;
  }
  if (reporter)
    reporter(message);
  else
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

/// The text of a file quoted in a report, on one line: what a terminal
/// would act on (control characters, bidirectional overrides) and bytes
/// that are not UTF-8 are shown as escapes, so that a report stays one line
/// that reads as it is written, whatever the file holds.
std::string printable(std::string_view text) { return ZULShownControls(text); }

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
        error = "unknown escape \"\\" + printable(std::string_view(&e, 1)) + "\"";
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

/// What a file that is not a regular file is, for a report.
const char *fileKind(mode_t mode) {
  if (S_ISDIR(mode))
    return "a directory";
  if (S_ISFIFO(mode))
    return "a named pipe";
  if (S_ISCHR(mode))
    return "a character device";
  if (S_ISBLK(mode))
    return "a block device";
  if (S_ISSOCK(mode))
    return "a socket";
  return "of another kind";
}

std::string notRegularReport(const std::string &path, mode_t mode) {
  return path + ": not a regular file (it is " + fileKind(mode) + ")";
}

/// Reads the file at `path` into `values`. A missing file is an empty
/// repository. On failure `error` holds the full report.
bool readRepositoryFile(const std::string &path, std::map<std::string, std::string> &values,
                        std::string &error) {
  // Only a regular file is read: opening a named pipe would wait for a
  // writer for ever, and a device may never end. The type is looked at
  // before opening, and again on what was opened, which without blocking
  // (O_NONBLOCK) is the file that was there at that moment.
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT)
      return true;
    error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = notRegularReport(path, info.st_mode);
    return false;
  }
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT)
      return true;
    error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  if (fstat(fd, &info) != 0) {
    error = path + ": cannot read: " + std::strerror(errno);
    close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = notRegularReport(path, info.st_mode);
    close(fd);
    return false;
  }
  // A repository holds a few lines; a file of gigabytes (a sparse one
  // costs no disk) would be read whole into memory before its first line
  // is looked at.
  const std::string tooLarge = path + ": the file is larger than " +
                               std::to_string(ZULSysPreferenceRepository::MaxFileSize >> 20) +
                               " MiB, the limit of a preference file";
  if (static_cast<std::uintmax_t>(info.st_size) > ZULSysPreferenceRepository::MaxFileSize) {
    error = tooLarge;
    close(fd);
    return false;
  }
  std::string content;
  char buffer[8192];
  int readErrno = 0;
  while (true) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      content.append(buffer, static_cast<size_t>(n));
      // A file that grows while it is read.
      if (content.size() > ZULSysPreferenceRepository::MaxFileSize) {
        error = tooLarge;
        close(fd);
        return false;
      }
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      readErrno = errno;
      break;
    }
  }
  close(fd);
  if (readErrno != 0) {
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
    // An editor of another system ends its lines with "\r\n". A raw "\r"
    // is never part of what a save writes (it writes the escape), so the
    // one before the line feed can only be that line end.
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    ++lineNumber;
    if (lineNumber == 1) {
      if (line == Header)
        continue;
      if (line.substr(0, FormatName.size() + 1) == std::string(FormatName) + " ")
        error = path + ":1: unsupported format version \"" +
                printable(line.substr(FormatName.size() + 1)) + "\"";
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
      error =
          path + ":" + std::to_string(lineNumber) + ": key \"" + printable(key) + "\" given twice";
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
  if (const char *home = ZULGetEnvValue("HOME"))
    return home;
  struct passwd pw;
  struct passwd *found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      *found->pw_dir)
    return found->pw_dir;
  return ZULGetTempDirectory().Str();
}

// Temporary files of a save are named "<target file>.tmp.<pid>.<random>" and
// lie beside the target. The writer holds an exclusive flock on its
// temporary from the moment it is created until it has been renamed, and
// the kernel drops that lock when the writer dies. Before writing, a save
// removes the temporaries of the same target that nobody holds locked and
// whose writer is gone (its pid no longer runs) or that were untouched for
// a minute, as every ZULNewFile writer does. Two processes saving at once
// therefore never remove each other's temporary: the living writer's pid
// runs and its lock is held. The lock covers writers whose pid means
// nothing here (another pid namespace on a shared directory); the age
// covers a dead writer whose pid was given to another process. Removing a
// temporary wrongly can only make that other save fail with a report,
// never damage the repository.
constexpr std::string_view TemporaryMark = ".tmp.";
// Saves of earlier versions left "<target file>.tmp-<pid>".
constexpr std::string_view OldTemporaryMark = ".tmp-";
constexpr int MaxLinkHops = 40;

/// Follows `path` through symbolic links to the file that a save replaces:
/// the link stays and its target gets the new content. A target that does
/// not exist yet is the file to create.
bool resolveTarget(const std::string &path, std::string &target, std::string &error) {
  target = path;
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(target.c_str(), &info) != 0) {
      if (errno == ENOENT)
        return true;
      error = path + ": cannot replace: " + std::strerror(errno);
      return false;
    }
    if (!S_ISLNK(info.st_mode))
      return true;
    // In a world-writable sticky directory a link of another user's (not
    // the directory owner's) is anybody's: it is not followed, as the
    // kernel's protected links would not follow it for an open, and the
    // rename below would get round that protection.
    const std::filesystem::path at(target);
    struct stat dir;
    if (stat(at.parent_path().empty() ? "." : at.parent_path().c_str(), &dir) == 0 &&
        (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) && info.st_uid != geteuid() &&
        info.st_uid != dir.st_uid) {
      error = path + ": cannot replace: " + std::strerror(EACCES);
      return false;
    }
    std::vector<char> buffer(static_cast<size_t>(std::max<off_t>(info.st_size, 255)) + 1);
    ssize_t n;
    while ((n = readlink(target.c_str(), buffer.data(), buffer.size())) ==
           static_cast<ssize_t>(buffer.size()))
      buffer.resize(buffer.size() * 2);
    if (n < 0) {
      error = path + ": cannot replace: " + std::strerror(errno);
      return false;
    }
    std::filesystem::path next(std::string(buffer.data(), static_cast<size_t>(n)));
    if (next.is_relative())
      next = std::filesystem::path(target).parent_path() / next;
    target = next.string();
  }
  error = path + ": cannot replace: " + std::strerror(ELOOP);
  return false;
}

/// The writer's pid named by `name` when it is a temporary file of the
/// target file `base`, in today's naming (ZULNewFile's) or the earlier one,
/// else -1.
long temporaryWriter(std::string_view name, std::string_view base) {
  const long pid =
      ZULNewFile::TemporaryWriter(name, [base](std::string_view final) { return final == base; });
  if (pid >= 0 || name.substr(0, base.size()) != base)
    return pid;
  name.remove_prefix(base.size());
  if (name.substr(0, OldTemporaryMark.size()) != OldTemporaryMark)
    return -1;
  name.remove_prefix(OldTemporaryMark.size());
  long old = 0;
  auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), old);
  if (name.empty() || ec != std::errc() || ptr != name.data() + name.size() || old <= 0)
    return -1;
  return old;
}

/// Removes the abandoned temporaries of the target file `base` in
/// `directory` (see above); those of any owner, since the directory holds
/// one user's settings. Silent: leftovers that cannot be removed only wait
/// for a later save.
void removeAbandonedTemporaries(const std::string &directory, const std::string &base) {
  ZULNewFile::RemoveAbandonedTemporariesIn(
      directory, [&base](std::string_view name) { return temporaryWriter(name, base); }, true);
}

std::string randomSuffix() {
  std::random_device device;
  unsigned long long value = (static_cast<unsigned long long>(device()) << 32) ^ device();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", value);
  return text;
}

bool writeAll(int fd, const std::string &content) {
  const char *data = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

/// True when the owner of the file `info` describes has taken its write
/// permission away, or when this process may not write it. A rename would
/// replace such a file all the same (it asks only the directory), and the
/// privileges of the superuser would too: the mode is the owner's word.
bool isReadOnly(const std::string &target, const struct stat &info) {
  if ((info.st_mode & S_IWUSR) == 0)
    return true;
  return faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

/// True when the regular file at `path` holds exactly `content`.
bool fileHolds(const std::string &path, const std::string &content) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return false;
  std::string held;
  char buffer[8192];
  ssize_t n;
  while (held.size() <= content.size() && (n = read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
    held.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return held == content;
}

/// True when the regular file at `path` starts with the repository header
/// line, that is when it is a repository whoever wrote it.
bool holdsRepository(const std::string &path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return false;
  char buffer[Header.size() + 2];
  size_t held = 0;
  while (held < sizeof buffer) {
    ssize_t n = read(fd, buffer + held, sizeof buffer - held);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    held += static_cast<size_t>(n);
  }
  close(fd);
  std::string_view start(buffer, held);
  return start.substr(0, Header.size()) == Header &&
         (start.substr(Header.size(), 1) == "\n" || start.substr(Header.size(), 2) == "\r\n");
}

/// Writes `content` to the file at `path` (through its symbolic links)
/// with a temporary file beside it renamed over it, so readers see the old
/// file or the new one. The file keeps its permissions, and its owner and
/// group as far as this process may give them; a new file gets
/// 0666 less the umask. A read-only file is left as it is and `readOnly`
/// set, unless it holds `content` already or its values are `unchanged`
/// since it was read: then there is nothing to write.
/// `faultyDirectory` is set to the directory when it is the directory that
/// refuses the file (it cannot be created, or takes no new file), and
/// `directoryOfFile` to the directory of the file replaced.
bool writeAtomically(const std::string &path, const std::string &content, bool unchanged,
                     std::string &error, bool &readOnly, std::string &faultyDirectory,
                     std::string &directoryOfFile) {
  readOnly = false;
  faultyDirectory.clear();
  std::string target;
  if (!resolveTarget(path, target, error))
    return false;
  // A link kept in the settings directory by its owner leads to their
  // repository elsewhere, and that file is replaced. A link leading to
  // nothing, or to a file that is no repository, would have the save create
  // or replace a file outside the settings (a link planted there, or one
  // gone stale), so it is refused and left as it is. The file is looked at
  // again now, since what the link leads to may have changed since it was
  // read.
  if (target != path) {
    struct stat led;
    if (stat(target.c_str(), &led) != 0) {
      error = errno == ENOENT
                  ? path + ": a symbolic link to a file that does not exist, left as it is"
                  : path + ": cannot replace: " + std::strerror(errno);
      return false;
    }
    if (S_ISREG(led.st_mode) && !holdsRepository(target)) {
      error = path + ": a symbolic link to a file that is not a preference file, left as it is";
      return false;
    }
  }
  std::filesystem::path directory = std::filesystem::path(target).parent_path();
  directoryOfFile = directory.string();
  if (!directory.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
      faultyDirectory = directory.string();
      error = directory.string() + ": cannot create the settings directory: " + ec.message();
      return false;
    }
  }
  struct stat existing;
  bool exists = stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) {
    error = path + ": cannot replace: " + std::strerror(errno);
    return false;
  }
  // A named pipe, a device or a directory is nobody's repository to replace.
  if (exists && !S_ISREG(existing.st_mode)) {
    error = notRegularReport(path, existing.st_mode) + ", left as it is";
    return false;
  }
  if (exists && isReadOnly(target, existing)) {
    // Written by another system's editor, the file may differ in its line
    // ends alone: its values are what counts.
    if (unchanged || fileHolds(target, content))
      return true;
    readOnly = true;
    error = path + ": read-only, left as it is";
    return false;
  }
  removeAbandonedTemporaries(directory.string(), std::filesystem::path(target).filename().string());

  // Until its mode is set, the temporary of an existing file is readable by
  // its owner only, so that no other reader sees what the file hides.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = target + std::string(TemporaryMark) + std::to_string(static_cast<long>(getpid())) +
                "." + randomSuffix();
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
              exists ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0) {
    const int why = errno;
    // A directory that takes no new file refuses every repository in it
    // alike: the report names it, not one of its files.
    if (why == EACCES || why == EPERM || why == EROFS) {
      faultyDirectory = directory.empty() ? "." : directory.string();
      error = faultyDirectory + ": cannot create a file in it: " + std::strerror(why);
    } else {
      error = path + ": cannot create a file beside it: " + std::strerror(why);
    }
    return false;
  }
  // Nobody else can hold this lock but a cleaner that opened the new file
  // in the instant before; it leaves the file of a running writer alone, so
  // the save goes on without the lock rather than wait.
  flock(fd, LOCK_EX | LOCK_NB);
  auto fail = [&](const std::string &what) {
    int saved = errno;
    unlink(temporary.c_str());
    close(fd);
    error = what + std::strerror(saved);
    return false;
  };
  // The superuser saving another user's file must not take it over: the
  // new file gets the old one's owner and group. One who may not give a
  // file away keeps the group when it is one of theirs, else the file is
  // theirs as before. Before the mode, which a change of owner may clear.
  if (exists && (existing.st_uid != geteuid() || existing.st_gid != getegid()) &&
      fchown(fd, existing.st_uid, existing.st_gid) != 0 && existing.st_gid != getegid() &&
      fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
    // Nothing more may be kept.
  }
  if (exists && fchmod(fd, existing.st_mode & 07777) != 0)
    return fail(path + ": cannot set the mode of its replacement: ");
  if (!writeAll(fd, content) || fsync(fd) != 0)
    return fail(path + ": cannot write: ");
  if (rename(temporary.c_str(), target.c_str()) != 0)
    return fail(path + ": cannot replace: ");
  close(fd);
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
  store(key, value->Str());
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
  store(key, std::move(text));
  return S_OK;
}

void ZULSysPreferenceRepository::store(const char *key, std::string value) {
  auto [slot, added] = _Values.try_emplace(key);
  if (added || slot->second != value) {
    slot->second = std::move(value);
    _Unsaved = true;
    changed();
  }
}

unsigned long ZULSysPreferenceRepository::Revision() {
  return revision.load(std::memory_order_acquire);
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
  std::string error, faultyDirectory, directory;
  bool readOnly = false;
  const bool ownFile = path == GetFilePath();
  if (!writeAtomically(path, content, ownFile && !_Unsaved, error, readOnly, faultyDirectory,
                       directory)) {
    if (!faultyDirectory.empty()) {
      bool first;
      {
        DirectoryFaults &faults = directoryFaults();
        std::lock_guard<std::mutex> guard(faults.Lock);
        first = faults.Reported.insert(faultyDirectory).second;
      }
      if (first)
        report(error);
      return E_FAIL;
    }
    // A file its owner keeps read-only stays so for the whole session: one
    // report says it, not one per panel that closes.
    if (readOnly && !_ReadOnlyReported.insert(path).second)
      return E_FAIL;
    // A full disk refuses the filter's save and then the widths' at the
    // close: the user needs to hear of it once, until a save gets through.
    if (!readOnly && error == _LastFailure)
      return E_FAIL;
    if (!readOnly)
      _LastFailure = error;
    report(error);
    return E_FAIL;
  }
  _LastFailure.clear();
  {
    DirectoryFaults &faults = directoryFaults();
    std::lock_guard<std::mutex> guard(faults.Lock);
    faults.Reported.erase(directory.empty() ? "." : directory);
  }
  if (ownFile)
    _Unsaved = false;
  return S_OK;
}

std::string ZULSysPreferenceRepository::GetFilePath() const {
  return ZULMakePath(ZULString(SettingsDirectory()), ZULString(_Name + ".prefs")).Str();
}

std::string ZULSysPreferenceRepository::SettingsDirectory() {
  if (const char *dir = ZULGetEnvValue("ZUL_SETTINGS_DIR"))
    return dir;
  // A relative XDG_CONFIG_HOME is to be ignored, as the base-directory rules say.
  const char *xdg = ZULGetEnvValue("XDG_CONFIG_HOME");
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
  changed();
  {
    DirectoryFaults &faults = directoryFaults();
    std::lock_guard<std::mutex> guard(faults.Lock);
    faults.Reported.clear();
  }
  std::lock_guard<std::mutex> guard(errorRecord().Lock);
  errorRecord().Text.clear();
}

void ZULSysPreferenceRepository::SetReporter(Reporter reporter) {
  std::lock_guard<std::mutex> guard(errorRecord().Lock);
  errorRecord().Report = reporter;
}
