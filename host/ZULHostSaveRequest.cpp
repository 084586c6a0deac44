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

} // namespace

bool ZULHostWriteSaveRequestFile(ZULHostSaveScope &scope, const std::string &file,
                                 std::string &error) {
  error.clear();
  const int why =
      ZULHostWriteFileWhole(file, [&scope](std::ostream &out) { ZULHostWriteSaveRequest(scope, out); });
  if (why < 0)
    return true;
  error = (file.empty() ? std::string("\"\"") : ZULHostVisibleText(file)) +
          ": the save request cannot be written" +
          (why ? std::string(": ") + std::strerror(why) : std::string());
  return false;
}

int ZULHostWriteFileWhole(const std::string &file, const std::function<void(std::ostream &)> &write) {
  namespace fs = std::filesystem;
  auto fail = [](int why) { return why; };
  std::error_code ec;
  fs::path target = file;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    // The request goes where the link points, and the link stays.
    target = fs::weakly_canonical(target, ec);
    if (ec)
      return fail(ec.value());
  }
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    // A device or a pipe takes the request as it comes.
    std::ofstream out(target, std::ios::binary);
    if (out) {
      errno = 0;
      write(out);
      out.close();
    }
    return out ? -1 : fail(errno);
  }

  std::string text;
  {
    std::ostringstream made;
    write(made);
    text = std::move(made).str();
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
