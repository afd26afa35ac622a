// Writing a file so that nothing is lost and the file stays what it was:
// the new contents go to a temporary file created beside the target (mode
// 0600, created exclusively), which is synced and then replaces the target
// in one rename, the folder synced after it. The file replaced keeps its
// mode, owner and group, its extended attributes and its access control
// list; a symbolic link stays a link (its final target is replaced,
// through a chain of links). A file that a new file cannot replace whole
// (its owner or group the user cannot give, an attribute that cannot be
// set) and, for the user's documents (THardLinks::Keep), a file with more
// than one hard link are rewritten in place, so that the file keeps all it
// is and every name sees the new contents: its old contents stay on the
// disk in a copy beside it ("<name>.kvxold", a journal: under that name
// only once whole and synced) until the rewritten file is synced, so that
// a save cut short (the program killed, the power gone) leaves the file
// old, new, or its old contents in that copy, which the next open offers
// back (InterruptedSaveCopy). On any failure the target is left byte for
// byte as it was and no temporary file is left; the failure names its
// cause (TWriteFailure) beside a text for a log. A save removes what saves
// of the same file that died left beside it (temporary files, a copy of
// old contents), once it has written the file whole.
#pragma once

#include <sys/types.h>

#include <cstdint>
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
  InUse,           // another program holds the file (ETXTBSY, EBUSY)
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

// The cause of a failure of a writer that does not report its error number
// in full (a library writing the file itself): the class of
// `errorNumber` where it names one, else what the folder of `path` shows
// now (gone: FileGone; no room left: DiskFull), else Other.
TWriteFailure WriteFailureAfter(int errorNumber, const std::string& path);

// What becomes of the other names of a file with more than one hard link:
// they keep the old contents, the name written getting a new file in one
// rename (the program's own files); or the file is rewritten in place and
// every name sees the new contents (the user's documents).
enum class THardLinks : std::uint8_t { Detach, Keep };

// What a file was when it was last seen: its device and inode, its size in
// bytes, its modification time and the time its inode last changed
// (nanoseconds since 1970; the system moves the latter on every write,
// and no program can set it back). Two stamps of the same unchanged file
// are equal; a file written, replaced or deleted since gives another
// stamp, even where its modification time was put back.
struct TFileStamp {
  bool Exists = false;
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Size = 0;
  std::int64_t ModifiedNs = 0;
  std::int64_t ChangedNs = 0;
  bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file `path` names, through symbolic links; Exists false
// when there is none.
TFileStamp FileStampOf(const std::string& path);

// What a file held when the program last read or wrote it: its stamp and a
// digest of its bytes.
struct TFileSeen {
  TFileStamp Stamp;
  std::uint64_t Digest = 0;
};

// The file `path` names as it is now, its bytes read for the digest
// (Stamp.Exists false when there is none or it cannot be read).
TFileSeen SeeFile(const std::string& path);

// Whether the file `path` names holds other bytes now than when `seen` was
// taken: not when its stamp is the same, nor when only the stamp changed
// (the file touched, or replaced by one of the same bytes); yes when it is
// gone or its bytes differ. Where the size is the same and any other part
// of the stamp moved (the change time too: a file written in place whose
// modification time was put back), the digest of its bytes decides. A
// file never seen (`seen.Stamp.Exists` false) has not changed.
bool ChangedSince(const TFileSeen& seen, const std::string& path);

// Whether `first` and `second` name the same file however they are spelt:
// the same device and inode, through symbolic links and hard links; where
// neither is there, the same path once "." and ".." and links are resolved.
bool SameFile(const std::string& first, const std::string& second);

// The copy of the old contents that a rewrite in place of the file `path`
// names left beside it when the save was cut short ("<name>.kvxold",
// whole); empty when there is none, when a save running now holds it, or
// when the file is not there.
std::string InterruptedSaveCopy(const std::string& path);
// Whether the file holds the same bytes as that copy (the save was cut
// short before it changed a byte, or after the contents were put back).
bool InterruptedSaveChangedNothing(const std::string& path);
// Writes the copy's contents back into the file itself (its links, mode,
// owner and access list stay), synced, then removes the copy. False with
// `error` when it cannot (the file read-only, the disk full): the copy
// then stays.
bool PutOldContentsBack(const std::string& path, TWriteError& error);
// Removes the copy; the file stays as it is. False when it could not.
bool DropOldContentsCopy(const std::string& path);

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

// Replaces (or creates) `path` with `bytes`, keeping what the file replaced
// was (see above); a new file gets the mode the folder's default access
// control list gives, else the user's umask. False
// when it could not: the target is then unchanged, no temporary file is
// left, and `error` says why.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, TWriteError& error,
                        THardLinks links = THardLinks::Detach);
// The same with the log text alone, and without the reason.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error);
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

// Creates an empty temporary file beside the file `path` names (beside the
// end of its links), exclusively and with mode 0600, and gives its name
// ("<name>.kvxtmp", then "<name>.kvxtmp1" .. "<name>.kvxtmp99", the first
// that nothing uses), for a writer that fills it itself and then replaces
// the target with it (ReplaceWithTemporary); empty with `error` when none
// can be created.
std::string CreateTemporaryBeside(const std::string& path, TWriteError& error);
// The same, giving in `fd` the descriptor of the file made, open for
// reading and writing, for a writer that writes through it (the caller
// closes it); -1 when none was made.
std::string CreateTemporaryBeside(const std::string& path, TWriteError& error, int& fd);

// Writes `bytes` to a new temporary file (CreateTemporaryBeside) and gives
// its name, for a writer that checks the file before it replaces the
// target; empty with `error` when it cannot be written, no temporary file
// then being left.
std::string WriteTemporaryBeside(const std::string& path, std::string_view bytes, TWriteError& error);

// Puts the finished `temporary` (made beside `path`) in the place of the
// file `path` names, keeping what that file was (see above), and syncs it.
// On failure the temporary file is removed and `error` says why; the
// target is unchanged.
bool ReplaceWithTemporary(const std::string& temporary, const std::string& path, TWriteError& error,
                          THardLinks links = THardLinks::Detach);
bool ReplaceWithTemporary(const std::string& temporary, const std::string& path, std::string& error);

// The system calls that put a write on the disk and give a file its owner,
// as a seam: a test watches their order, makes one fail, or ends the
// process between two of them as a crash would. Each gives 0 or the error
// number. The default makes the system's calls.
class TFileSystemCalls {
 public:
  virtual ~TFileSystemCalls() = default;
  // Writes all of `bytes` at `offset` into the open file `fd`, which `path`
  // names (contents copied from file to file go in pieces of 64 KiB).
  virtual int Write(int fd, std::string_view bytes, off_t offset, const std::string& path);
  // Syncs the open file or folder `fd`, which `path` names.
  virtual int Sync(int fd, const std::string& path);
  virtual int Rename(const std::string& from, const std::string& to);
  virtual int Chown(const std::string& path, uid_t owner, gid_t group);
};

// Installs the calls the safe write makes; returns the previous ones.
TFileSystemCalls* SetFileSystemCalls(TFileSystemCalls* calls);
using ScopedFileSystemCalls = TScopedSeam<TFileSystemCalls, SetFileSystemCalls>;

}  // namespace kvx
