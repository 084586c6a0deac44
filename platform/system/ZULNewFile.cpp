#include "ZULNewFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

#ifdef O_PATH
// Enough to walk through a directory and create in it, without the right
// to read it.
constexpr int DirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

constexpr std::string_view TemporaryMark = ".tmp.";
// A temporary whose writer's pid runs again (given to another process, or
// one of another pid namespace on a shared directory) goes once it has not
// been written to for this long; its writer, were it alive, holds its lock.
constexpr time_t AbandonedAge = 60;

thread_local std::string LastPath;
thread_local ZULNewFileFailure LastFailure;

/// Opens `path` as a directory one component at a time; AT_FDCWD for "".
int openDirectory(const std::string &path) {
  if (path.empty())
    return ::open(".", DirectoryFlags);
  int dir = ::open(path[0] == '/' ? "/" : ".", DirectoryFlags);
  for (size_t start = 0; dir >= 0 && start < path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos)
      end = path.size();
    if (end > start) {
      const std::string component = path.substr(start, end - start);
      const int next = ::openat(dir, component.c_str(), DirectoryFlags);
      const int saved = errno;
      ::close(dir);
      errno = saved;
      dir = next;
    }
    start = end + 1;
  }
  return dir;
}

bool processRuns(long pid) {
  if (pid > std::numeric_limits<pid_t>::max())
    return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

/// Removes from the directory `dirFd` the temporaries that `writerOf` names
/// (all but `keep`) and that nobody holds locked (the kernel drops a dead
/// writer's lock), when their writer is gone or they were untouched for
/// AbandonedAge.
void removeAbandoned(int dirFd, const std::string &keep,
                     const ZULNewFile::TemporaryWriterOf &writerOf, bool anyOwner) {
  const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0)
    return;
  DIR *dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return;
  }
  while (dirent *entry = ::readdir(dir)) {
    const long pid = writerOf(entry->d_name);
    if (pid < 0 || entry->d_name == keep)
      continue;
    const int fd =
        ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat info;
    const bool unlocked = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                          (anyOwner || info.st_uid == ::geteuid()) &&
                          ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (unlocked && (!processRuns(pid) || std::time(nullptr) - info.st_mtime > AbandonedAge))
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

} // namespace

long ZULNewFile::TemporaryWriter(std::string_view name,
                                 const std::function<bool(std::string_view)> &isFinalName) {
  const size_t mark = name.rfind(TemporaryMark);
  if (mark == std::string_view::npos || mark == 0 || !isFinalName(name.substr(0, mark)))
    return -1;
  std::string_view rest = name.substr(mark + TemporaryMark.size());
  const size_t dot = rest.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == rest.size() ||
      rest.find_first_not_of("0123456789abcdef", dot + 1) != std::string_view::npos)
    return -1;
  long pid = 0;
  auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + dot, pid);
  if (ec != std::errc() || ptr != rest.data() + dot || pid <= 0)
    return -1;
  return pid;
}

std::string ZULNewFile::RandomSuffix() {
  std::random_device device;
  const unsigned long long value = (static_cast<unsigned long long>(device()) << 32) ^ device();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", value);
  return text;
}

ZULNewFile::~ZULNewFile() {
  _Discard();
  if (_DirFd >= 0)
    ::close(_DirFd);
}

bool ZULNewFile::OpenDirectory(const ZULString &directory) {
  LastPath.clear();
  LastFailure = {};
  _Discard();
  if (_DirFd >= 0)
    ::close(_DirFd);
  _Directory = directory.Str();
  _DirFd = openDirectory(_Directory);
  if (_DirFd < 0) {
    const int error = errno;
    return _Fail(directory, "cannot open the directory", error);
  }
  return true;
}

void ZULNewFile::RemoveAbandonedTemporaries(
    const std::function<bool(std::string_view)> &isFinalName) {
  if (_DirFd < 0)
    return;
  removeAbandoned(
      _DirFd, _Temporary, [&](std::string_view name) { return TemporaryWriter(name, isFinalName); },
      false);
}

void ZULNewFile::RemoveAbandonedTemporariesIn(const std::string &directory,
                                              const TemporaryWriterOf &writerOf, bool anyOwner) {
  const int dirFd = openDirectory(directory);
  if (dirFd < 0)
    return;
  removeAbandoned(dirFd, std::string(), writerOf, anyOwner);
  ::close(dirFd);
}

ZULNameState ZULNewFile::StateOf(const std::string &name) const {
  struct stat info;
  // A name that cannot even be looked at is not known to be taken: creating
  // it (never over anything, never through a link) then tells what is wrong.
  if (::fstatat(_DirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return ZULNameState::Free;
  if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1)
    return ZULNameState::Ours;
  return ZULNameState::Taken;
}

std::FILE *ZULNewFile::Create(const std::string &name) {
  _Name = name;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    _Temporary = name + std::string(TemporaryMark) + std::to_string(static_cast<long>(::getpid())) +
                 "." + RandomSuffix();
    fd = ::openat(_DirFd, _Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0666);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0) {
    // The temporary is the writer's business: the reader asked for the name.
    const int error = errno;
    _Temporary.clear();
    _Fail(PathOf(name), "cannot create", error);
    return nullptr;
  }
  // The lock lives on a descriptor of its own, so that closing the stream
  // (and learning what the close says) keeps the file marked as in hand
  // until it has its name.
  _LockFd = ::dup(fd);
  if (_LockFd >= 0)
    ::flock(_LockFd, LOCK_EX | LOCK_NB);
  _File = ::fdopen(fd, "w");
  if (!_File) {
    const int error = errno;
    ::close(fd);
    _Fail(PathOf(name), "cannot create", error);
    return nullptr;
  }
  return _File;
}

void ZULNewFile::WriteFailed(int error) {
  if (!_WriteError)
    _WriteError = error ? error : EIO;
}

bool ZULNewFile::_Close() {
  if (_Closed)
    return true;
  _Closed = true;
  if (!_File)
    return false;
  int error = _WriteError;
  if (std::fflush(_File) != 0 || std::ferror(_File)) {
    if (!error)
      error = errno ? errno : EIO;
  }
  if (!error && ::fsync(::fileno(_File)) != 0)
    error = errno;
  if (std::fclose(_File) != 0 && !error)
    error = errno;
  _File = nullptr;
  if (error)
    return _Fail(PathOf(_Name), "cannot write", error);
  return true;
}

ZULNewFile::Result ZULNewFile::Commit(const std::string &name) {
  if (_Temporary.empty())
    return Result::Failed;
  if (!_Close())
    return Result::Failed;
  const char *from = _Temporary.c_str();
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ZULNameState state = StateOf(name);
    if (state == ZULNameState::Taken)
      return Result::Taken;
    int done;
    if (state == ZULNameState::Ours) {
      done = ::renameat(_DirFd, from, _DirFd, name.c_str());
    } else {
      // A name that is free when looked at may not be by the time of the
      // rename: only the kernel can give it without replacing what came.
      done = ::renameat2(_DirFd, from, _DirFd, name.c_str(), RENAME_NOREPLACE);
      if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
        done = ::linkat(_DirFd, from, _DirFd, name.c_str(), 0);
        if (done == 0)
          ::unlinkat(_DirFd, from, 0);
      }
    }
    if (done == 0) {
      _Temporary.clear();
      _Discard();
      LastPath = PathOf(name).Str();
      // The new name reaches the disk only with its directory (which the
      // walk's descriptor may not be able to sync).
      const int sync = ::openat(_DirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (sync >= 0) {
        ::fsync(sync);
        ::close(sync);
      }
      return Result::Done;
    }
    const int error = errno;
    if (error != EEXIST && error != ENOTEMPTY) {
      _Fail(PathOf(name), "cannot be given its name", error);
      return Result::Failed;
    }
  }
  return Result::Taken;
}

ZULString ZULNewFile::PathOf(const std::string &name) const {
  if (_Directory.empty())
    return ZULString(name);
  return ZULString(_Directory + (_Directory.back() == '/' ? "" : "/") + name);
}

bool ZULNewFile::_Fail(const ZULString &path, const std::string &what, int error) {
  _Discard();
  _Failure = {path, what + ": " + std::strerror(error)};
  LastFailure = _Failure;
  return false;
}

void ZULNewFile::Fail(const ZULNewFileFailure &failure) {
  _Discard();
  _Failure = failure;
  LastFailure = _Failure;
}

void ZULNewFile::_Discard() {
  if (_File) {
    std::fclose(_File);
    _File = nullptr;
  }
  if (!_Temporary.empty() && _DirFd >= 0)
    ::unlinkat(_DirFd, _Temporary.c_str(), 0);
  _Temporary.clear();
  if (_LockFd >= 0) {
    ::close(_LockFd);
    _LockFd = -1;
  }
}

ZULString ZULGetLastNewFilePath() { return ZULString(LastPath); }

ZULNewFileFailure ZULGetLastNewFileFailure() { return LastFailure; }
