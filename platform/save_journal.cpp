#include "platform/save_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/number_text.h"

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalSuffix = ".kvxold";
constexpr const char* kAccessListAttribute = "system.posix_acl_access";
constexpr std::string_view kMagic = "KVXJRNL1";
constexpr std::size_t kTrailerSize = 104;
constexpr int kMostNames = 100;

// The trailer of a journal (see the header).
struct TTrailer {
  std::uint64_t Device = 0, Inode = 0;
  std::uint64_t OldSize = 0;
  TContentDigest OldDigest{};
  std::uint64_t NewSize = 0;
  TContentDigest NewDigest{};
};

void PutNumber(std::string& bytes, std::uint64_t value) {
  for (int k = 0; k < 8; ++k) bytes += static_cast<char>((value >> (8 * k)) & 0xFF);
}

std::uint64_t NumberAt(std::string_view bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (int k = 7; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  return value;
}

std::string EncodeTrailer(const TTrailer& trailer) {
  std::string bytes(kMagic);
  PutNumber(bytes, trailer.Device);
  PutNumber(bytes, trailer.Inode);
  PutNumber(bytes, trailer.OldSize);
  bytes.append(trailer.OldDigest.begin(), trailer.OldDigest.end());
  PutNumber(bytes, trailer.NewSize);
  bytes.append(trailer.NewDigest.begin(), trailer.NewDigest.end());
  return bytes;
}

bool DecodeTrailer(std::string_view bytes, TTrailer& trailer) {
  if (bytes.size() != kTrailerSize || !bytes.starts_with(kMagic)) return false;
  trailer.Device = NumberAt(bytes, 8);
  trailer.Inode = NumberAt(bytes, 16);
  trailer.OldSize = NumberAt(bytes, 24);
  std::copy_n(bytes.begin() + 32, 32, trailer.OldDigest.begin());
  trailer.NewSize = NumberAt(bytes, 64);
  std::copy_n(bytes.begin() + 72, 32, trailer.NewDigest.begin());
  return true;
}

// The journal names beside `target`, absolute: "<target>.kvxold", then
// "<target>.kvxold1" .. "<target>.kvxold99".
std::string JournalName(const std::string& target, int attempt) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(target, ec);
  std::string name = (ec ? fs::path(target) : absolute).lexically_normal().string() + kJournalSuffix;
  return attempt == 0 ? name : name + WholeNumberText(attempt);
}

bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// What a journal named somewhere turned out to be.
enum class TRead : std::uint8_t { Missing, Unreadable, NotAJournal, Whole };

struct TJournal {
  std::string Path;
  bool Recorded = false;  // the file records it
  TRead Read = TRead::Missing;
  TTrailer Trailer;
  std::uint64_t Device = 0, Inode = 0;  // the journal's own
};

void ReadJournal(TJournal& journal) {
  TDescriptor fd(::open(journal.Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    journal.Read = errno == EACCES || errno == EPERM ? TRead::Unreadable : TRead::Missing;
    return;
  }
  journal.Read = TRead::NotAJournal;
  struct stat status {};
  if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < off_t{kTrailerSize}) return;
  journal.Device = status.st_dev;
  journal.Inode = status.st_ino;
  const off_t oldSize = status.st_size - off_t{kTrailerSize};
  std::array<char, kTrailerSize> tail{};
  if (ReadAt(fd.Get(), tail.data(), tail.size(), oldSize) != ssize_t{kTrailerSize}) return;
  if (!DecodeTrailer(std::string_view(tail.data(), tail.size()), journal.Trailer)) return;
  if (journal.Trailer.OldSize != static_cast<std::uint64_t>(oldSize)) return;
  TContentDigest body{};
  off_t read = 0;
  if (DigestOfFile(fd.Get(), oldSize, body, read) && read == oldSize && body == journal.Trailer.OldDigest) {
    journal.Read = TRead::Whole;
  }
}

// The journal the file open as `fd` records (empty: none); `kept` false
// where its file system keeps no such record.
std::string RecordedJournal(int fd, bool& kept) {
  kept = true;
  std::string value(4096, '\0');
  const ssize_t got = ::fgetxattr(fd, kJournalRecordAttribute, value.data(), value.size());
  if (got < 0) {
    kept = errno != ENOTSUP;
    return {};
  }
  value.resize(static_cast<std::size_t>(got));
  return value;
}

// Records `journal` in the file open as `fd`; 0, or the error number (a
// file system that keeps no record: 0, the journal then found beside the
// name saved only).
int Record(int fd, const std::string& journal) {
  if (::fsetxattr(fd, kJournalRecordAttribute, journal.data(), journal.size(), 0) == 0) return 0;
  return errno == ENOTSUP ? 0 : errno;
}

// Clears the record of the file open as `fd` where it names `journal`.
void ClearRecord(int fd, const std::string& journal) {
  bool kept = true;
  if (RecordedJournal(fd, kept) == journal) ::fremovexattr(fd, kJournalRecordAttribute);
}

// The journals of the file open as `fd` (`target` its name, `file` its
// status): the one it records and those beside the name, each read;
// `recordsKept` false where the file system keeps no record.
std::vector<TJournal> JournalsOf(int fd, const std::string& target, bool& recordsKept) {
  std::vector<TJournal> found;
  const auto add = [&](const std::string& path, bool recorded) {
    for (TJournal& journal : found) {
      if (journal.Path == path) {
        journal.Recorded = journal.Recorded || recorded;
        return;
      }
    }
    TJournal journal;
    journal.Path = path;
    journal.Recorded = recorded;
    ReadJournal(journal);
    found.push_back(std::move(journal));
  };
  if (const std::string recorded = RecordedJournal(fd, recordsKept); !recorded.empty()) add(recorded, true);
  for (int attempt = 0; attempt < kMostNames; ++attempt) {
    const std::string name = JournalName(target, attempt);
    if (Exists(name)) {
      add(name, false);
    } else if (attempt > 0) {
      break;
    }
  }
  return found;
}

// Whether `journal` is one of the file `file`: whole, naming its inode,
// and its device unless the file records it (a device numbered otherwise
// after a new start).
bool Belongs(const TJournal& journal, const struct stat& file) {
  return journal.Read == TRead::Whole && journal.Trailer.Inode == static_cast<std::uint64_t>(file.st_ino) &&
         (journal.Recorded || journal.Trailer.Device == static_cast<std::uint64_t>(file.st_dev));
}

// Removes `journal` of the file open as `fd`, and the file's record of it.
void DropJournal(int fd, const std::string& journal) {
  ClearRecord(fd, journal);
  if (::unlink(journal.c_str()) == 0) SyncFolderOf(journal);
}

TInterruptedSave SaveOf(const TJournal& journal, TInterruptedSave::TState state) {
  TInterruptedSave save;
  save.State = state;
  save.Journal = journal.Path;
  save.JournalDevice = journal.Device;
  save.JournalInode = journal.Inode;
  save.FileDevice = journal.Trailer.Device;
  save.FileInode = journal.Trailer.Inode;
  save.OldSize = static_cast<off_t>(journal.Trailer.OldSize);
  return save;
}

// The name before the journal's suffix: the name saved.
std::string SavedName(const std::string& journal) {
  const std::size_t at = journal.rfind(kJournalSuffix);
  return at == std::string::npos ? journal : journal.substr(0, at);
}

bool KeepOldContentsOf(const std::string& journal, off_t oldSize, int fileFd, std::string& keptAs, TWriteError& error);

// Who settles the journals of a file: a reader, who is asked about the
// torn file, or a save, which writes over it (the old contents are kept).
enum class TSettling : std::uint8_t { Reader, Save };

// Settles the journals of the file open as `fd` (`target` its name, `file`
// its status): a journal whose file holds its old or its new contents
// whole goes, and a record that names no journal of the file; a live one
// of a torn file is given to the reader, or kept as a copy for a save.
TInterruptedSave Settle(int fd, const std::string& target, const struct stat& file, TSettling who) {
  bool recordsKept = true;
  const std::vector<TJournal> journals = JournalsOf(fd, target, recordsKept);
  TInterruptedSave asked;
  bool contentsKnown = false;
  TContentDigest digest{};
  off_t size = 0;
  for (const TJournal& journal : journals) {
    if (!Belongs(journal, file)) {
      if (journal.Recorded && journal.Read == TRead::Unreadable) {
        if (who == TSettling::Reader && asked.State == TInterruptedSave::TState::None) {
          asked.State = TInterruptedSave::TState::Unreadable;
          asked.Journal = journal.Path;
        }
      } else if (journal.Recorded) {
        ClearRecord(fd, journal.Path);  // names nothing of this file
      }
      continue;
    }
    if (!contentsKnown) {
      if (!DigestOfFile(fd, file.st_size, digest, size)) return asked;
      contentsKnown = true;
    }
    const TTrailer& trailer = journal.Trailer;
    const auto holds = [&](std::uint64_t wholeSize, const TContentDigest& whole) {
      return static_cast<std::uint64_t>(size) == wholeSize && digest == whole;
    };
    if (holds(trailer.OldSize, trailer.OldDigest) || holds(trailer.NewSize, trailer.NewDigest)) {
      DropJournal(fd, journal.Path);
      continue;
    }
    if (!journal.Recorded && recordsKept) continue;  // not live: never offered, never put over the file
    if (who == TSettling::Reader) {
      if (asked.State != TInterruptedSave::TState::Torn) asked = SaveOf(journal, TInterruptedSave::TState::Torn);
      continue;
    }
    std::string keptAs;
    TWriteError ignored;
    KeepOldContentsOf(journal.Path, static_cast<off_t>(trailer.OldSize), fd, keptAs, ignored);
  }
  return asked;
}

// An entry of an access control list as the system stores it.
struct TAccessEntry {
  std::uint16_t Tag = 0;
  std::uint16_t Bits = 0;
  std::uint32_t Id = 0;
};
constexpr std::uint16_t kOwnerEntry = 0x01, kUserEntry = 0x02, kOwningGroupEntry = 0x04, kGroupEntry = 0x08,
                        kMaskEntry = 0x10, kOtherEntry = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

// The entries of the access list `list` ("system.posix_acl_access"), or
// of the mode where there is none.
std::vector<TAccessEntry> AccessEntries(std::string_view list, mode_t mode) {
  std::vector<TAccessEntry> entries;
  if (list.size() >= 4 && (list.size() - 4) % 8 == 0) {
    for (std::size_t at = 4; at + 8 <= list.size(); at += 8) {
      const std::uint64_t word = NumberAt(list, at);
      entries.push_back({static_cast<std::uint16_t>(word & 0xFFFF), static_cast<std::uint16_t>((word >> 16) & 7),
                         static_cast<std::uint32_t>(word >> 32)});
    }
    return entries;
  }
  return {{kOwnerEntry, static_cast<std::uint16_t>((mode >> 6) & 7), kNoId},
          {kOwningGroupEntry, static_cast<std::uint16_t>((mode >> 3) & 7), kNoId},
          {kOtherEntry, static_cast<std::uint16_t>(mode & 7), kNoId}};
}

std::string EncodeAccessList(std::vector<TAccessEntry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const TAccessEntry& a, const TAccessEntry& b) { return a.Tag != b.Tag ? a.Tag < b.Tag : a.Id < b.Id; });
  std::string bytes;
  for (int k = 0; k < 4; ++k) bytes += static_cast<char>(k == 0 ? 2 : 0);  // the version
  for (const TAccessEntry& entry : entries) {
    PutNumber(bytes, static_cast<std::uint64_t>(entry.Tag) | static_cast<std::uint64_t>(entry.Bits) << 16 |
                         static_cast<std::uint64_t>(entry.Id) << 32);
  }
  return bytes;
}

// Gives the journal `journal` (open as `fd`) the access of the file
// `target` (`file` its status): its owner, group, mode and access list
// where the user may give them; else, the journal the user's, an access
// list that lets everyone the file lets (its owner and owning group as
// named entries) read and write it as the file does, and no one else.
// False when it cannot be given.
bool GiveFilesAccess(int fd, const std::string& journal, const struct stat& file, const std::string& target) {
  std::string list(4096, '\0');
  const ssize_t got = ::getxattr(target.c_str(), kAccessListAttribute, list.data(), list.size());
  list.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  TFileSystemCalls& calls = FileSystemCalls();
  if (calls.Chown(journal, file.st_uid, file.st_gid) == 0) {
    // The file's list, or none: not the one a folder's default list gave
    // the journal, which could let read it whom the file does not let.
    if (list.empty() ? ::fremovexattr(fd, kAccessListAttribute) != 0 && errno != ENODATA && errno != ENOTSUP
                     : ::fsetxattr(fd, kAccessListAttribute, list.data(), list.size(), 0) != 0) {
      return false;
    }
    return ::fchmod(fd, file.st_mode & 0777) == 0;  // after the owner, which clears the set-id bits
  }
  const bool groupTaken = calls.Chown(journal, static_cast<uid_t>(-1), file.st_gid) == 0;
  const std::vector<TAccessEntry> entries = AccessEntries(list, file.st_mode);
  std::uint16_t mask = 7, owner = 0, owningGroup = 0, other = 0;
  for (const TAccessEntry& entry : entries) {
    if (entry.Tag == kMaskEntry) mask = entry.Bits;
    if (entry.Tag == kOwnerEntry) owner = entry.Bits;
    if (entry.Tag == kOwningGroupEntry) owningGroup = entry.Bits;
    if (entry.Tag == kOtherEntry) other = entry.Bits;
  }
  const uid_t self = ::geteuid();
  std::vector<TAccessEntry> given = {
      {kOwnerEntry, 6, kNoId},
      {kOwningGroupEntry, static_cast<std::uint16_t>(groupTaken ? owningGroup & mask : 0), kNoId},
      {kOtherEntry, other, kNoId}};
  const auto grant = [&](std::uint16_t tag, std::uint32_t id, std::uint16_t bits) {
    if (tag == kUserEntry && id == self) return;  // the journal's owner
    for (TAccessEntry& entry : given) {
      if (entry.Tag == tag && entry.Id == id) {
        entry.Bits |= bits;
        return;
      }
    }
    given.push_back({tag, bits, id});
  };
  for (const TAccessEntry& entry : entries) {
    if (entry.Tag == kUserEntry || entry.Tag == kGroupEntry) grant(entry.Tag, entry.Id, entry.Bits & mask);
  }
  grant(kUserEntry, file.st_uid, owner);
  if (!groupTaken) grant(kGroupEntry, file.st_gid, owningGroup & mask);
  std::uint16_t groupClass = given[1].Bits;
  for (const TAccessEntry& entry : given) {
    if (entry.Tag == kUserEntry || entry.Tag == kGroupEntry) groupClass |= entry.Bits;
  }
  if (given.size() > 3) given.push_back({kMaskEntry, groupClass, kNoId});
  const std::string encoded = EncodeAccessList(given);
  if (::fsetxattr(fd, kAccessListAttribute, encoded.data(), encoded.size(), 0) == 0) return true;
  // No access lists on this file system: the mode says what it can.
  return errno == ENOTSUP && ::fchmod(fd, static_cast<mode_t>(6 << 6 | given[1].Bits << 3 | other)) == 0;
}

// Copies the contents of `file` into the journal `fd` (named `journal`),
// followed by `trailer` with their size and digest; 0, or the error
// number.
int WriteJournal(int file, int fd, const std::string& journal, TTrailer& trailer) {
  TDigestOfBytes digest;
  char buffer[1 << 16];
  off_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(file, buffer, sizeof buffer, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    const std::string_view piece(buffer, static_cast<std::size_t>(got));
    digest.Add(piece);
    if (const int failed = FileSystemCalls().Write(fd, piece, offset, journal)) return failed;
    offset += got;
  }
  trailer.OldSize = static_cast<std::uint64_t>(offset);
  trailer.OldDigest = digest.Finish();
  return FileSystemCalls().Write(fd, EncodeTrailer(trailer), offset, journal);
}

bool KeepOldContentsOf(const std::string& journal, off_t oldSize, int fileFd, std::string& keptAs, TWriteError& error) {
  TDescriptor fd(::open(journal.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (fd.Get() < 0) return error.FailWithErrno(errno, "cannot open " + journal);
  TInterruptedSave save;
  save.Journal = journal;
  const std::string name = KeptCopyName(save);
  int failed = ::ftruncate(fd.Get(), oldSize) == 0 ? 0 : errno;
  if (failed == 0) failed = FileSystemCalls().Sync(fd.Get(), journal);
  if (failed != 0) return error.FailWithErrno(failed, "cannot keep the old contents in " + journal);
  // The trailer cut off, the copy is no journal any more: whole under the
  // journal's name if it cannot be renamed.
  keptAs = !name.empty() && FileSystemCalls().Rename(journal, name) == 0 ? name : journal;
  SyncFolderOf(keptAs);
  ClearRecord(fileFd, journal);
  return true;
}

}  // namespace

bool RewriteInPlace(const std::string& temporary, const std::string& target, TWriteError& error) {
  TDescriptor fresh(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat freshStatus {};
  TTrailer trailer;
  off_t freshSize = 0;
  if (fresh.Get() < 0 || ::fstat(fresh.Get(), &freshStatus) != 0 ||
      !DigestOfFile(fresh.Get(), freshStatus.st_size, trailer.NewDigest, freshSize)) {
    return error.FailWithErrno(errno, "cannot read " + temporary);
  }
  trailer.NewSize = static_cast<std::uint64_t>(freshSize);
  TDescriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC));
  if (file.Get() < 0) return error.FailWithErrno(errno, "cannot open " + target);
  // Held until the journal is gone: a reader takes no journal for an
  // interrupted save while it is held, and a second save waits its turn.
  if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
    return error.Fail(TWriteFailure::InUse, "another save is rewriting " + target);
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return error.FailWithErrno(errno, "cannot read " + target);
  Settle(file.Get(), target, status, TSettling::Save);
  trailer.Device = static_cast<std::uint64_t>(status.st_dev);
  trailer.Inode = static_cast<std::uint64_t>(status.st_ino);
  TDescriptor journal;
  const std::string made = OpenTemporary(target, journal, error);
  if (made.empty()) return false;
  std::string name;
  for (int attempt = 0; attempt < kMostNames && name.empty(); ++attempt) {
    if (!Exists(JournalName(target, attempt))) name = JournalName(target, attempt);
  }
  int failed = WriteJournal(file.Get(), journal.Get(), made, trailer);
  if (failed == 0 && !GiveFilesAccess(journal.Get(), made, status, target)) failed = errno != 0 ? errno : EPERM;
  if (failed == 0) failed = FileSystemCalls().Sync(journal.Get(), made);
  if (failed == 0) failed = name.empty() ? EEXIST : FileSystemCalls().Rename(made, name);
  if (failed != 0) {
    RemoveTemporary(made);
    return error.FailWithErrno(failed, "cannot keep the old contents of " + target + " in " + name);
  }
  LetTemporaryGo(made);
  const auto dropJournal = [&] { DropJournal(file.Get(), name); };
  if (failed = SyncFolderOf(name); failed == 0 && (failed = Record(file.Get(), name)) == 0) {
    failed = FileSystemCalls().Sync(file.Get(), target);  // the record on the disk before a byte changes
  }
  if (failed != 0) {
    dropJournal();
    return error.FailWithErrno(failed, "cannot keep the old contents of " + target + " in " + name);
  }
  if (freshStatus.st_size > status.st_size &&
      ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, freshStatus.st_size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    failed = errno;
    dropJournal();
    return error.FailWithErrno(failed, "no room to rewrite " + target);
  }
  failed = CopyContents(fresh.Get(), file.Get(), target);
  if (failed == 0) failed = FileSystemCalls().Sync(file.Get(), target);
  if (failed != 0) {
    // The old contents back, as far as the system lets.
    const off_t oldSize = static_cast<off_t>(trailer.OldSize);
    if (CopyContents(journal.Get(), file.Get(), target, oldSize) != 0 ||
        FileSystemCalls().Sync(file.Get(), target) != 0) {
      error.FailWithErrno(failed, "cannot rewrite " + target + "; its old contents are in " + name);
      error.OldContents = name;
      return false;
    }
    dropJournal();
    return error.FailWithErrno(failed, "cannot rewrite " + target);
  }
  dropJournal();
  return true;
}

void SettleJournalsBeforeReplacing(const std::string& target, const struct stat& old) {
  if (old.st_nlink != 1) return;  // the inode stays under its other names, its journals with it
  TDescriptor fd(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || status.st_ino != old.st_ino || !S_ISREG(status.st_mode)) {
    return;
  }
  Settle(fd.Get(), target, status, TSettling::Save);
}

TInterruptedSave FindInterruptedSave(int fd, const std::string& path) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return {};
  // A running save holds the file: its journal is no interrupted save.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) return {};
  TInterruptedSave found = Settle(fd, ResolvedTarget(path), status, TSettling::Reader);
  ::flock(fd, LOCK_UN);
  return found;
}

bool PutOldContentsBack(const TInterruptedSave& save, const std::string& path, TWriteError& error) {
  const std::string target = ResolvedTarget(path);
  TDescriptor from(::open(save.Journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (from.Get() < 0) return error.FailWithErrno(errno, "cannot read " + save.Journal);
  if (const TWriteFailure why = WhyNotWritable(target); why != TWriteFailure::None) {
    return error.Fail(why, "cannot write " + target);
  }
  TDescriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC));
  if (file.Get() < 0) return error.FailWithErrno(errno, "cannot open " + target);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0 || static_cast<std::uint64_t>(status.st_ino) != save.FileInode) {
    return error.Fail(TWriteFailure::FileGone, target + " is no longer the file saved");
  }
  if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
    return error.Fail(TWriteFailure::InUse, "another save is rewriting " + target);
  }
  int failed = CopyContents(from.Get(), file.Get(), target, save.OldSize);
  if (failed == 0) failed = FileSystemCalls().Sync(file.Get(), target);
  if (failed != 0) return error.FailWithErrno(failed, "cannot put the old contents of " + target + " back");
  DropJournal(file.Get(), save.Journal);
  return true;
}

std::string KeptCopyName(const TInterruptedSave& save) {
  const fs::path saved = SavedName(save.Journal);
  for (int attempt = 1; attempt <= kMostNames; ++attempt) {
    const std::string old = attempt == 1 ? ".old" : ".old" + WholeNumberText(attempt);
    const std::string name =
        (saved.parent_path() / (saved.stem().string() + old + saved.extension().string())).string();
    if (!Exists(name)) return name;
  }
  return {};
}

bool KeepOldContents(const TInterruptedSave& save, const std::string& path, std::string& keptAs, TWriteError& error) {
  TDescriptor file(::open(ResolvedTarget(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  return KeepOldContentsOf(save.Journal, save.OldSize, file.Get(), keptAs, error);
}

}  // namespace kvx
