#include "ZULHostSaveRequest.h"

#include "ZULDisplayControls.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScopeObject.h"
#include "ZULHostVisibleText.h"
#include "ZULNewFile.h"
#include "ZULUtf8.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

/// The well-formed UTF-8 sequence at the start of `text`; Length 0 when
/// the first byte does not start one.
ZULUtf8Sequence sequenceAt(std::string_view text) {
  ZULUtf8Sequence read =
      ZULDecodeUtf8(reinterpret_cast<const unsigned char *>(text.data()), text.size());
  if (!read.WellFormed)
    read.Length = 0;
  return read;
}

void appendJsonString(std::string &out, std::string_view text) {
  static const char Hex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += Hex[c >> 4];
      out += Hex[c & 0xF];
      ++i;
    } else if (const ZULUtf8Sequence read = sequenceAt(text.substr(i)); read.Length) {
      // The request goes to a terminal without --save-request: a C1 or a
      // bidirectional control raw there would act on it. Escaped, the
      // string reads back the same.
      if (ZULIsDisplayControl(read.CodePoint)) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
          out += Hex[(read.CodePoint >> shift) & 0xF];
      } else {
        out.append(text.substr(i, read.Length));
      }
      i += read.Length;
    } else {
      out += "\\ufffd";
      ++i;
    }
  }
  out += '"';
}

std::string nameOf(ZULHostScopeObject &object) {
  const ZULUnicodeString *name = object.GetName();
  return name ? name->Str() : std::string();
}

} // namespace

const char *ZULHostSaveAction(ZULHostScopeObject &object) {
  if (object.IsDeleted(0))
    return "deleted";
  if (object.IsSavedAsNewBranch())
    return "saved as new branch";
  if (object.IsSavedAsNew())
    return "saved as new";
  if (object.IsNewVersion())
    return "new version";
  if (object.IsNew(0))
    return "new";
  if (object.GetModificationStatus(0) != 0)
    return "modified";
  return nullptr;
}

void ZULHostWriteSaveRequest(ZULHostSaveScope &scope, std::ostream &out) {
  // Two passes over the scope, one per list, so that no list of a million
  // objects is held: the document is written as it is made.
  std::string line;
  for (int pass = 0; pass < 2; ++pass) {
    out << (pass == 0 ? "{\"save\": [" : "],\n\"excluded\": [");
    bool first = true;
    for (int i = 1; i <= scope.Size(); ++i) {
      ZULHostScopeObject &object = *scope.Object(i);
      const bool excluded = object.GetExclusionStatus(0, 0) != 0;
      const char *action = excluded ? nullptr : ZULHostSaveAction(object);
      if (pass == 0 ? action == nullptr : !excluded)
        continue;
      line.assign(first ? "\n" : ",\n");
      first = false;
      line += "{\"id\": ";
      appendJsonString(line, object.Id());
      line += ", \"name\": ";
      appendJsonString(line, nameOf(object));
      if (action) {
        line += ", \"action\": \"";
        line += action;
        line += '"';
      }
      line += '}';
      out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
  }
  out << "]}\n";
}

namespace {

constexpr std::string_view TemporaryMark = ".tmp.";

/// The writer's pid of a temporary of the request `base`: "<base>.tmp.<pid>"
/// (what earlier versions left) or "<base>.tmp.<pid>.<random>"; else -1.
long requestTemporaryWriter(std::string_view name, const std::string &base) {
  const long pid =
      ZULNewFile::TemporaryWriter(name, [&base](std::string_view final) { return final == base; });
  if (pid > 0 || name.size() <= base.size() + TemporaryMark.size() || !name.starts_with(base) ||
      name.substr(base.size(), TemporaryMark.size()) != TemporaryMark)
    return pid;
  const std::string_view digits = name.substr(base.size() + TemporaryMark.size());
  long old = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), old);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || old <= 0)
    return -1;
  return old;
}

/// Writes all of `text` at the descriptor's offset; the errno of the
/// failure, or 0.
int writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    if (n == 0)
      return EIO;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

/// The request into the file itself, for a file the user may write in a
/// directory that takes no new file. Its room is reserved before its first
/// byte changes, so that a full disk or a file-size limit refuses the
/// request while the earlier one is still whole.
int writeInPlace(const std::string &path, const std::string &text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  int error = 0;
  if (!text.empty()) {
    const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(text.size()));
    // A file system that cannot reserve is written without: only a refusal
    // for want of room is an answer.
    if (reserved == ENOSPC || reserved == EFBIG || reserved == EDQUOT || reserved == EIO)
      error = reserved;
  }
  if (!error)
    error = writeAll(fd, text);
  if (!error && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0)
    error = errno;
  if (!error && ::fsync(fd) != 0)
    error = errno;
  if (::close(fd) != 0 && !error)
    error = errno;
  return error;
}

constexpr int MaxLinkHops = 40;

/// Follows `file` through its symbolic links to the file that is to be
/// written, as opening it would: a link that names a file still to be made
/// leads to it, and the link stays. As the kernel's protected links do for
/// an open, a link in a world-writable sticky directory (/tmp) that belongs
/// neither to this user nor to the directory's owner is not followed
/// (EACCES): anybody may have planted it there to have the file replace
/// one of this user's elsewhere, and the rename of a file written beside
/// its target would otherwise get round that protection. 0, or the errno.
int resolveLinks(const std::string &file, std::string &target) {
  namespace fs = std::filesystem;
  target = file;
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    struct stat link {};
    if (::lstat(target.c_str(), &link) != 0)
      return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(link.st_mode))
      return 0;
    const fs::path at(target);
    const std::string directory = at.parent_path().empty() ? "." : at.parent_path().string();
    struct stat dir {};
    if (::stat(directory.c_str(), &dir) != 0)
      return errno;
    if ((dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) && link.st_uid != ::geteuid() &&
        link.st_uid != dir.st_uid)
      return EACCES;
    std::string next(static_cast<size_t>(std::max<off_t>(link.st_size, 255)) + 1, '\0');
    ssize_t n;
    while ((n = ::readlink(target.c_str(), next.data(), next.size())) ==
           static_cast<ssize_t>(next.size()))
      next.resize(next.size() * 2);
    if (n < 0)
      return errno;
    next.resize(static_cast<size_t>(n));
    const fs::path named(next);
    target = (named.is_relative() ? at.parent_path() / named : named).string();
  }
  return ELOOP;
}

/// Opens a pipe for writing without waiting for ever for its reader: one
/// that comes within 30 seconds is waited for, as a shell's redirection
/// would; after that the pipe is refused (ENXIO, no reader).
int openPipe(const std::string &path) {
  for (int tries = 0; tries < 300; ++tries) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
      return fd;
    }
    if (errno != ENXIO && errno != EINTR)
      return -1;
    ::usleep(100000);
  }
  errno = ENXIO;
  return -1;
}

} // namespace

bool ZULHostWriteSaveRequestFile(ZULHostSaveScope &scope, const std::string &file,
                                 std::string &error) {
  error.clear();
  const int why = ZULHostWriteFileWhole(
      file, [&scope](std::ostream &out) { ZULHostWriteSaveRequest(scope, out); });
  if (why < 0)
    return true;
  error = (file.empty() ? std::string("\"\"") : ZULHostVisibleText(file)) +
          ": the save request cannot be written" +
          (why ? std::string(": ") + std::strerror(why) : std::string());
  return false;
}

int ZULHostWriteFileWhole(const std::string &file,
                          const std::function<void(std::ostream &)> &write) {
  namespace fs = std::filesystem;
  auto fail = [](int why) { return why; };
  // A device or a pipe is opened by its name, which the kernel follows
  // (/dev/stdout leads to a descriptor, not to a path); only a file to
  // replace or to make is looked for at the end of its links.
  struct stat named {};
  std::string resolved = file;
  const bool special = ::stat(file.c_str(), &named) == 0 && !S_ISREG(named.st_mode);
  if (!special)
    if (const int why = resolveLinks(file, resolved))
      return fail(why);
  const fs::path target = resolved;
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode))
    return fail(EISDIR);
  std::string text;
  {
    std::ostringstream made;
    write(made);
    text = std::move(made).str();
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    // A device or a pipe takes the text as it comes.
    const int fd = S_ISFIFO(existing.st_mode)
                       ? openPipe(target.string())
                       : ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
      return fail(errno);
    int why = writeAll(fd, text);
    if (::close(fd) != 0 && !why)
      why = errno;
    return why ? fail(why) : -1;
  }

  const std::string directory = target.parent_path().string();
  const std::string base = target.filename().string();
  const int dirFd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0)
    return fail(errno);
  ZULNewFile::RemoveAbandonedTemporariesIn(
      directory, [&base](std::string_view name) { return requestTemporaryWriter(name, base); },
      false);

  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = base + std::string(TemporaryMark) + std::to_string(static_cast<long>(::getpid())) +
                "." + ZULNewFile::RandomSuffix();
    // Until its mode is that of the request it replaces, only its owner
    // may read it: the earlier request may be one that others may not.
    fd = ::openat(dirFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  exists ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0) {
    const int why = errno;
    ::close(dirFd);
    // A file the user may write in a directory they may not: in place is
    // the only way left.
    if (why == EACCES && exists) {
      const int inPlace = writeInPlace(target.string(), text);
      return inPlace ? fail(inPlace) : -1;
    }
    return fail(why);
  }
  // Locked on a descriptor of its own until the rename, so that closing
  // the file (and hearing what the close says) leaves it marked as in hand
  // for another writer's clean-up.
  const int lockFd = ::dup(fd);
  if (lockFd >= 0)
    ::flock(lockFd, LOCK_EX | LOCK_NB);
  int why = writeAll(fd, text);
  if (!why && ::fsync(fd) != 0)
    why = errno;
  if (!why && exists)
    ::fchmod(fd, existing.st_mode & 07777);
  if (::close(fd) != 0 && !why)
    why = errno;
  if (!why && ::renameat(dirFd, temporary.c_str(), dirFd, base.c_str()) != 0)
    why = errno;
  if (why)
    ::unlinkat(dirFd, temporary.c_str(), 0);
  if (lockFd >= 0)
    ::close(lockFd);
  if (why) {
    ::close(dirFd);
    return fail(why);
  }
  // The new name reaches the disk with its directory.
  ::fsync(dirFd);
  ::close(dirFd);
  return -1;
}
