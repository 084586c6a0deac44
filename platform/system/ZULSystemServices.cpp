#include "ZULSystemServices.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

const char *ZULGetEnv(const char *name) { return name ? std::getenv(name) : nullptr; }

const char *ZULGetEnvValue(const char *name) {
  const char *value = ZULGetEnv(name);
  return value && *value ? value : nullptr;
}

ZULString ZULGetTempDirectory() {
  const char *tmp = ZULGetEnvValue("TMPDIR");
  std::string dir = tmp ? tmp : "/tmp";
  while (dir.size() > 1 && dir.back() == '/')
    dir.pop_back();
  return ZULString(dir);
}

ZULString ZULMakePath(const ZULString &directory, const ZULString &name) {
  if (directory.empty())
    return name;
  std::string path = directory.Str();
  if (path.back() != '/')
    path += '/';
  return ZULString(path + name.Str());
}

namespace {

#ifdef O_PATH
// Enough to walk through a directory and create in it, without the right
// to read it.
constexpr int DirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

thread_local std::string LastNewFilePath;

/// Closes a descriptor of the walk, never the current directory's marker.
void closeWalked(int fd) {
  if (fd != AT_FDCWD)
    ::close(fd);
}

} // namespace

ZULNewFileResult ZULOpenNewFile(const ZULString &path, std::FILE *&file) {
  file = nullptr;
  const std::string &text = path.Str();
  if (text.empty() || text.back() == '/')
    return ZULNewFileResult::Failed;
  size_t last = text.rfind('/');
  int dir = AT_FDCWD;
  if (last != std::string::npos) {
    if (text[0] == '/' && (dir = ::open("/", DirectoryFlags)) < 0)
      return ZULNewFileResult::Failed;
    for (size_t start = 0; start < last;) {
      size_t end = text.find('/', start);
      if (end > last)
        end = last;
      if (end > start) {
        const std::string component = text.substr(start, end - start);
        int next = ::openat(dir, component.c_str(), DirectoryFlags);
        closeWalked(dir);
        if (next < 0)
          return ZULNewFileResult::Failed;
        dir = next;
      }
      start = end + 1;
    }
  }
  const std::string name = last == std::string::npos ? text : text.substr(last + 1);
  int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    closeWalked(dir);
    return error == EEXIST || error == ELOOP ? ZULNewFileResult::Taken : ZULNewFileResult::Failed;
  }
  file = ::fdopen(fd, "w");
  if (!file) {
    ::close(fd);
    ::unlinkat(dir, name.c_str(), 0);
    closeWalked(dir);
    return ZULNewFileResult::Failed;
  }
  closeWalked(dir);
  LastNewFilePath = text;
  return ZULNewFileResult::Created;
}

ZULString ZULGetLastNewFilePath() { return ZULString(LastNewFilePath); }
