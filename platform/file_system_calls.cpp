#include "platform/file_system_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr int kMostLinks = 40;  // the system's own limit of links followed in a path
constexpr const char* kTemporarySuffix = ".kvxtmp";

std::string SystemReason(int errorNumber) { return std::error_code(errorNumber, std::generic_category()).message(); }

TFileSystemCalls* installedCalls = nullptr;

// The name of the temporary file beside `base` at try `attempt` (0 to 99):
// "name.kvxtmp", then "name.kvxtmp1", "name.kvxtmp2" ... "name.kvxtmp99".
std::string TemporaryName(const std::string& base, int attempt) {
  std::string name = base + kTemporarySuffix;
  if (attempt >= 10) name += static_cast<char>('0' + attempt / 10);
  if (attempt > 0) name += static_cast<char>('0' + attempt % 10);
  return name;
}

// The temporary files this process is making, each kept open under an
// exclusive lock (flock) from its creation until it is renamed or removed.
// The system drops the lock when the process ends, however it ends: a
// temporary file beside a target that nobody holds was left by a save that
// died, and the next save removes it (RemoveLeftTemporaries). A temporary
// a writer removes itself is let go at the next one made.
class THeldTemporaries {
 public:
  void Hold(const std::string& name, int fd) {
    const std::lock_guard lock(mutex_);
    std::erase_if(held_, [](const auto& entry) {
      struct stat status {};
      const bool gone = ::fstat(entry.second, &status) != 0 || status.st_nlink == 0;
      if (gone) ::close(entry.second);
      return gone;
    });
    held_.emplace_back(name, fd);
  }
  void Renamed(const std::string& from, const std::string& to) {
    const std::lock_guard lock(mutex_);
    for (auto& entry : held_) {
      if (entry.first == from) entry.first = to;
    }
  }
  void Release(const std::string& name) {
    const std::lock_guard lock(mutex_);
    std::erase_if(held_, [&](const auto& entry) {
      if (entry.first == name) ::close(entry.second);
      return entry.first == name;
    });
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, int>> held_;
};

THeldTemporaries& Held() {
  static THeldTemporaries held;
  return held;
}

// Whether `path` is a plain file (not through a link) that no save holds:
// one left behind by a save that died. A file the user cannot open, or
// whose lock cannot be told, is left alone.
bool LeftBySave(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  TDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  return fd.Get() >= 0 && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0;  // closing it lets the lock go
}

// Whether the mode of `status` lets this user write as far as the mode
// can tell. The superuser, whom the system lets write anything, is held to
// the mode: a file without any write bit is read-only to him too. For
// every other user the system decides (access()), which reads the access
// control list beside the mode: a user the list names may write a file
// whose group bits say no.
bool ModeLetsWrite(const struct stat& status) { return ::geteuid() != 0 || (status.st_mode & 0222) != 0; }

}  // namespace

bool TWriteError::Fail(TWriteFailure cause, std::string text) {
  Cause = cause;
  Text = std::move(text);
  return false;
}

bool TWriteError::FailWithErrno(int errorNumber, const std::string& what) {
  return Fail(WriteFailureOf(errorNumber), what + ": " + SystemReason(errorNumber));
}

TWriteFailure WriteFailureOf(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return TWriteFailure::DiskFull;
    case EACCES:
    case EPERM:
      return TWriteFailure::NoPermission;
    case EROFS:
      return TWriteFailure::FolderReadOnly;
    case ENOENT:
    case ENOTDIR:
      return TWriteFailure::FileGone;
    case ETXTBSY:
    case EBUSY:
      return TWriteFailure::InUse;
    default:
      return TWriteFailure::Other;
  }
}

int TFileSystemCalls::Sync(int fd, const std::string&) { return ::fsync(fd) == 0 ? 0 : errno; }

int TFileSystemCalls::Write(int fd, std::string_view bytes, off_t offset, const std::string&) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return 0;
}

int TFileSystemCalls::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int TFileSystemCalls::Chown(const std::string& path, uid_t owner, gid_t group) {
  return ::chown(path.c_str(), owner, group) == 0 ? 0 : errno;
}

TFileSystemCalls* SetFileSystemCalls(TFileSystemCalls* calls) { return std::exchange(installedCalls, calls); }

TFileSystemCalls& FileSystemCalls() {
  static TFileSystemCalls system;
  return installedCalls != nullptr ? *installedCalls : system;
}

std::string ResolvedTarget(const std::string& path) {
  fs::path current = path;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(current, ec))) return current.string();
    const fs::path link = fs::read_symlink(current, ec);
    if (ec) return current.string();
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  return path;
}

TWriteFailure WhyNotWritable(const std::string& path) {
  const std::string target = ResolvedTarget(path);
  const std::string folder = FolderOf(target);
  struct stat folderStatus {};
  if (::stat(folder.c_str(), &folderStatus) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? TWriteFailure::FileGone : WriteFailureOf(errno);
  }
  if (!S_ISDIR(folderStatus.st_mode)) return TWriteFailure::FileGone;
  struct stat fileStatus {};
  if (::stat(target.c_str(), &fileStatus) == 0) {
    if (!ModeLetsWrite(fileStatus)) return TWriteFailure::FileReadOnly;
    if (::access(target.c_str(), W_OK) != 0) {
      if (errno == EROFS) return TWriteFailure::FolderReadOnly;
      return errno == ETXTBSY ? TWriteFailure::InUse : TWriteFailure::FileReadOnly;
    }
  } else if (errno != ENOENT) {
    return WriteFailureOf(errno);
  }
  if (!ModeLetsWrite(folderStatus) || ::access(folder.c_str(), W_OK | X_OK) != 0) return TWriteFailure::FolderReadOnly;
  return TWriteFailure::None;
}

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

TDescriptor::~TDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int TDescriptor::Close() {
  const int fd = std::exchange(fd_, -1);
  return fd >= 0 && ::close(fd) != 0 ? errno : 0;
}

int SyncPath(const std::string& path, int flags) {
  TDescriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
  if (fd.Get() < 0) return errno;
  return FileSystemCalls().Sync(fd.Get(), path);
}

int SyncFolderOf(const std::string& path) { return SyncPath(FolderOf(path), O_RDONLY | O_DIRECTORY); }

int CopyContents(int from, int to, const std::string& path, off_t length) {
  char buffer[1 << 16];
  off_t offset = 0;
  while (offset < length) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(sizeof buffer, length - offset));
    const ssize_t got = ::pread(from, buffer, want, offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    if (const int failed =
            FileSystemCalls().Write(to, std::string_view(buffer, static_cast<std::size_t>(got)), offset, path)) {
      return failed;
    }
    offset += got;
  }
  return ::ftruncate(to, offset) == 0 ? 0 : errno;
}

ssize_t ReadAt(int fd, char* buffer, std::size_t size, off_t offset) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::pread(fd, buffer + filled, size - filled, offset + static_cast<off_t>(filled));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(filled);
}

std::string OpenTemporary(const std::string& base, TDescriptor& fd, TWriteError& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = TemporaryName(base, attempt);
    const int opened = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (opened >= 0) {
      fd.Reset(opened);
      ::flock(opened, LOCK_EX | LOCK_NB);
      if (const int kept = ::fcntl(opened, F_DUPFD_CLOEXEC, 0); kept >= 0) Held().Hold(candidate, kept);
      return candidate;
    }
    if (errno != EEXIST) {
      error.FailWithErrno(errno, "cannot create " + candidate);
      return {};
    }
  }
  error.Fail(TWriteFailure::Other, "cannot create a temporary file beside " + base);
  return {};
}

void HoldRenamed(const std::string& from, const std::string& to) { Held().Renamed(from, to); }

void LetTemporaryGo(const std::string& name) { Held().Release(name); }

void RemoveTemporary(const std::string& name) {
  std::error_code ignored;
  fs::remove(name, ignored);
  Held().Release(name);
}

void RemoveLeftTemporaries(const std::string& target) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName(target, attempt);
    if (LeftBySave(name)) ::unlink(name.c_str());
  }
}

}  // namespace kvx
