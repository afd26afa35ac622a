#include "platform/safe_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/save_journal.h"

namespace kvx {

namespace {

// The process's umask, read without changing it where the system tells it.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("Umask:")) continue;
    mode_t mask = 0;
    bool digits = false;
    for (const char ch : line.substr(6)) {
      if (ch < '0' || ch > '7') continue;
      mask = static_cast<mode_t>(mask * 8 + static_cast<mode_t>(ch - '0'));
      digits = true;
    }
    if (digits) return mask & 0777;
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// The mode a file created in `folder` gets: where the folder has a default
// access control list, the system takes the new file's bits from the
// list (owner, mask or else the owning group, others) and not from the
// umask, as for a file any other program creates there; else the umask's.
mode_t NewFileMode(const std::string& folder) {
  std::string list(1024, '\0');
  const ssize_t got = ::getxattr(folder.c_str(), "system.posix_acl_default", list.data(), list.size());
  if (got < 4 || (got - 4) % 8 != 0) return 0666 & ~CurrentUmask();
  const auto field = [&](std::size_t at, int size) {
    unsigned value = 0;
    for (int k = size - 1; k >= 0; --k) value = value * 256 + static_cast<unsigned char>(list[at + k]);
    return value;
  };
  unsigned owner = 0, group = 0, mask = 8, other = 0;  // mask 8: none given
  for (std::size_t at = 4; at + 8 <= static_cast<std::size_t>(got); at += 8) {
    const unsigned bits = field(at + 2, 2) & 7;
    switch (field(at, 2)) {
      case 0x01:
        owner = bits;
        break;
      case 0x04:
        group = bits;
        break;
      case 0x10:
        mask = bits;
        break;
      case 0x20:
        other = bits;
        break;
      default:
        break;
    }
  }
  return 0666 & static_cast<mode_t>(owner << 6 | (mask != 8 ? mask : group) << 3 | other);
}

// The extended attributes of the file `path` (its access control list
// among them), by name; false when they cannot be read. A file system
// without them gives none. The record of a rewrite's journal is the old
// file's own and is not among them.
bool ReadAttributes(const std::string& path, std::vector<std::pair<std::string, std::string>>& attributes) {
  attributes.clear();
  std::string names;
  for (;;) {
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    names.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return false;  // grown meanwhile: ask again
  }
  for (std::size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    if (name == kJournalRecordAttribute) continue;
    std::string value;
    bool removed = false;
    for (;;) {
      const ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
      if (size < 0 && errno == ENODATA) {
        removed = true;  // removed meanwhile: the others are still taken
        break;
      }
      if (size < 0) return false;
      value.resize(static_cast<std::size_t>(size));
      const ssize_t got = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
      if (got >= 0) {
        value.resize(static_cast<std::size_t>(got));
        break;
      }
      if (errno != ERANGE) return false;
    }
    if (!removed) attributes.emplace_back(name, std::move(value));
  }
  return true;
}

// Gives the new file `temporary` what the file `target` it replaces is
// (`old`): its owner and group, its extended attributes and access control
// list, exactly: what the new file got that the old one did not have (the
// access list a folder's default list gives every file made in it) is
// removed, so that a save lets no one read the file who could not. Then
// its mode, which also sets the list's mask as the old file's. False when
// one of them cannot be given: the new file would then not be what the
// file was.
bool TakeOverFile(const std::string& temporary, const std::string& target, const struct stat& old) {
  if (FileSystemCalls().Chown(temporary, old.st_uid, old.st_gid) != 0) return false;
  std::vector<std::pair<std::string, std::string>> attributes, gained;
  if (!ReadAttributes(target, attributes) || !ReadAttributes(temporary, gained)) return false;
  for (const auto& entry : gained) {
    const std::string& name = entry.first;
    const bool kept = std::ranges::any_of(attributes, [&](const auto& old_entry) { return old_entry.first == name; });
    if (!kept && ::removexattr(temporary.c_str(), name.c_str()) != 0 && errno != ENODATA) return false;
  }
  for (const auto& [name, value] : attributes) {
    if (::setxattr(temporary.c_str(), name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  // After the owner, which clears the set-user and set-group bits.
  return ::chmod(temporary.c_str(), old.st_mode & 07777) == 0;
}

}  // namespace

TWriteFailure WriteFailureAfter(int errorNumber, const std::string& path) {
  const TWriteFailure cause = WriteFailureOf(errorNumber);
  if (cause != TWriteFailure::Other) return cause;
  const std::string folder = FolderOf(ResolvedTarget(path));
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return TWriteFailure::FileGone;
  struct statvfs room {};
  if (::statvfs(folder.c_str(), &room) == 0 && (::geteuid() == 0 ? room.f_bfree : room.f_bavail) == 0) {
    return TWriteFailure::DiskFull;
  }
  return TWriteFailure::Other;
}

std::string CreateTemporaryBeside(const std::string& path, TWriteError& error) {
  TDescriptor fd;
  return OpenTemporary(ResolvedTarget(path), fd, error);
}

std::string CreateTemporaryBeside(const std::string& path, TWriteError& error, int& fd) {
  TDescriptor made;
  std::string temporary = OpenTemporary(ResolvedTarget(path), made, error);
  fd = temporary.empty() ? -1 : made.Release();
  return temporary;
}

std::string WriteTemporaryBeside(const std::string& path, std::string_view bytes, TWriteError& error) {
  TDescriptor fd;
  const std::string temporary = OpenTemporary(ResolvedTarget(path), fd, error);
  if (temporary.empty()) return {};
  int failed = FileSystemCalls().Write(fd.Get(), bytes, 0, temporary);
  if (const int closed = fd.Close(); failed == 0) failed = closed;
  if (failed != 0) {
    error.FailWithErrno(failed, "cannot write " + temporary);
    RemoveTemporary(temporary);
    return {};
  }
  return temporary;
}

bool ReplaceWithTemporary(const std::string& temporary, const std::string& path, TWriteError& error, THardLinks links) {
  const std::string target = ResolvedTarget(path);
  const auto discard = [&] {
    RemoveTemporary(temporary);
    return false;
  };
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // A document's file with other names, and a file the new one cannot
  // stand for whole, get the new contents in place.
  const bool otherNames = links == THardLinks::Keep && old.st_nlink > 1;
  if (exists && S_ISREG(old.st_mode) && (otherNames || !TakeOverFile(temporary, target, old))) {
    const bool rewritten = RewriteInPlace(temporary, target, error);
    discard();
    if (rewritten) RemoveLeftTemporaries(target);
    return rewritten;
  }
  if (!exists && ::chmod(temporary.c_str(), NewFileMode(FolderOf(target))) != 0) {
    error.FailWithErrno(errno, "cannot set the mode of " + temporary);
    return discard();
  }
  if (const int failed = SyncPath(temporary, O_RDONLY); failed != 0) {
    error.FailWithErrno(failed, "cannot write " + temporary);
    return discard();
  }
  if (exists && S_ISREG(old.st_mode)) SettleJournalsBeforeReplacing(target, old);
  if (const int failed = FileSystemCalls().Rename(temporary, target); failed != 0) {
    error.FailWithErrno(failed, "cannot replace " + path);
    return discard();
  }
  LetTemporaryGo(temporary);
  // The rename on the disk too; the file is in place whatever this gives.
  SyncFolderOf(target);
  RemoveLeftTemporaries(target);
  return true;
}

bool ReplaceWithTemporary(const std::string& temporary, const std::string& path, std::string& error) {
  return WithErrorText(error, [&](TWriteError& failure) { return ReplaceWithTemporary(temporary, path, failure); });
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes, TWriteError& error, THardLinks links) {
  const std::string temporary = WriteTemporaryBeside(path, bytes, error);
  return !temporary.empty() && ReplaceWithTemporary(temporary, path, error, links);
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error) {
  return WithErrorText(error, [&](TWriteError& failure) { return WriteFileReplacing(path, bytes, failure); });
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  TWriteError ignored;
  return WriteFileReplacing(path, bytes, ignored);
}

}  // namespace kvx
