// The pieces a save is made of: the system calls that put a write on the
// disk, as a seam (a test watches their order, makes one fail, or ends the
// process between two of them as a crash would); the failure a write
// reports; and the temporary files a save makes beside its target, each
// held under an exclusive lock (flock) while the save that made it runs.
// The safe write (safe_file_write.h) and the journal of a rewrite in place
// (save_journal.h) stand on them.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "platform/seam.h"

namespace kvx {

// Why a file was not written, by the class of the system's error, for the
// message the caller chooses.
enum class TWriteFailure : std::uint8_t {
  None,
  Refused,         // the writer refused what it was given; the text says why, in the interface language
  FileReadOnly,    // the file is there, and its mode (or the system) lets the user not write it
  FolderReadOnly,  // the folder takes no file: no write permission, or a read-only file system
  NoPermission,    // the system refused the access otherwise (EACCES, EPERM)
  DiskFull,        // no room: the disk full, the quota used up, a file size limit (ENOSPC, EDQUOT, EFBIG)
  FileGone,        // the file or its folder is not there (any more): ENOENT, ENOTDIR
  InUse,           // another program holds the file (ETXTBSY, EBUSY), or another save rewrites it
  Other,
};

// A failed write: its cause and a text for a log (English, naming the file
// and the system's reason; for Refused the writer's reason in the
// interface language).
struct TWriteError {
  TWriteFailure Cause = TWriteFailure::None;
  std::string Text;
  // The copy that holds the file's old contents where a rewrite in place
  // failed and could not put them back; empty otherwise.
  std::string OldContents;
  // Sets both; false, for `return error.Fail(...)`.
  bool Fail(TWriteFailure cause, std::string text);
  // Sets the cause from the system's error number and the text with the
  // system's reason after `what`; false.
  bool FailWithErrno(int errorNumber, const std::string& what);
};

// Runs `write` (a writer given a TWriteError) and gives its failure's text
// alone in `error`, for the callers that only log it.
template <class Write>
bool WithErrorText(std::string& error, Write&& write) {
  TWriteError failure;
  if (write(failure)) return true;
  error = std::move(failure.Text);
  return false;
}

// The cause of the system's error number `errorNumber` (errno); Other for
// one no cause above names (0 too).
TWriteFailure WriteFailureOf(int errorNumber);

// The system calls that put a write on the disk and give a file its owner,
// as a seam. Each gives 0 or the error number. The default makes the
// system's calls.
class TFileSystemCalls {
 public:
  virtual ~TFileSystemCalls() = default;
  // Writes all of `bytes` at `offset` into the open file `fd`, which `path`
  // names (contents copied from file to file go in pieces of 64 KiB).
  virtual int Write(int fd, std::string_view bytes, off_t offset, const std::string& path);
  // Syncs the open file or folder `fd`, which `path` names.
  virtual int Sync(int fd, const std::string& path);
  virtual int Rename(const std::string& from, const std::string& to);
  // Gives `path` the owner and group (-1: that one unchanged).
  virtual int Chown(const std::string& path, uid_t owner, gid_t group);
};

// Installs the calls the safe write makes; returns the previous ones.
TFileSystemCalls* SetFileSystemCalls(TFileSystemCalls* calls);
using ScopedFileSystemCalls = TScopedSeam<TFileSystemCalls, SetFileSystemCalls>;
// The calls installed, or the system's.
TFileSystemCalls& FileSystemCalls();

// The file a write to `path` replaces: `path` itself, or where its chain
// of symbolic links ends (relative links resolved from the folder of the
// link; at most 40 links, then `path` itself).
std::string ResolvedTarget(const std::string& path);

// Why `path` may not be written over (or created) now, before any work is
// done: FileGone when its folder is not there, FileReadOnly when the file
// is there and its mode gives no write permission to the user (for the
// superuser: no write bit at all) or the system refuses it,
// FolderReadOnly when the folder takes no new file; None when it may.
TWriteFailure WhyNotWritable(const std::string& path);

// The folder of `path` ("." for a bare name).
std::string FolderOf(const std::string& path);

// A descriptor closed when it goes out of scope.
class TDescriptor {
 public:
  explicit TDescriptor(int fd = -1) : fd_(fd) {}
  ~TDescriptor();
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // Gives the descriptor up to the caller, who closes it.
  int Release() { return std::exchange(fd_, -1); }
  // Closes it now: the error number of a failed close (a file system that
  // reports a full disk only then), else 0.
  int Close();

 private:
  int fd_;
};

// Syncs the file or folder `path` (opened with `flags`) to the disk; 0, or
// the error number.
int SyncPath(const std::string& path, int flags);
// Syncs the folder of `path`: a rename or a removal in it reaches the disk.
int SyncFolderOf(const std::string& path);

// Copies `length` bytes (all, by default) from the start of `from` over
// the start of `to` (which `path` names, written through the seam) and
// cuts `to` to their length; 0, or the error number.
int CopyContents(int from, int to, const std::string& path, off_t length = std::numeric_limits<off_t>::max());

// Reads up to `size` bytes at `offset`, as many as the file holds there;
// -1 when it cannot be read.
ssize_t ReadAt(int fd, char* buffer, std::size_t size, off_t offset);

// Creates a new temporary file beside `base` exclusively, mode 0600
// ("<base>.kvxtmp", then "<base>.kvxtmp1" .. "<base>.kvxtmp99", the first
// that nothing uses), and gives its name with the descriptor open for
// reading and writing in `fd`; empty with `error` when none can be made.
// The file is held under an exclusive lock until it is renamed or removed
// (HoldRenamed, RemoveTemporary, LetTemporaryGo): a temporary file that no
// save holds was left by a save that died.
std::string OpenTemporary(const std::string& base, TDescriptor& fd, TWriteError& error);
// The held temporary `from` is now called `to`.
void HoldRenamed(const std::string& from, const std::string& to);
// Lets the temporary `name` go (renamed into its place, or removed by its
// writer).
void LetTemporaryGo(const std::string& name);
// Removes the temporary `name` and lets it go.
void RemoveTemporary(const std::string& name);
// Removes the temporary files that saves of `target` which died left
// beside it, where no save holds them. Called once the target is written
// whole.
void RemoveLeftTemporaries(const std::string& target);

}  // namespace kvx
