// The journal of a file rewritten in place (a file with a second hard
// link, or one a new file cannot stand for: another user's file the user
// may write), after the rollback journals of databases.
//
// The writer: holding the file under an exclusive lock (flock) for the
// whole rewrite, it writes the file's old contents to a temporary beside
// the name saved, followed by a trailer that ties them to the file and to
// this save; gives it the file's owner, group, mode and access list (or,
// where the user may not give the owner, an access list that lets read it
// exactly whom the file lets); syncs it and renames it to
// "<name>.kvxold" (".kvxold1" .. where that name is taken), the folder
// synced; records the journal's path in the file itself (the extended
// attribute "user.kvx.journal", on the inode, so that every hard-link name
// of the file finds it) and syncs the file; only then rewrites the file,
// syncs it, clears the record and removes the journal.
//
// The trailer, the journal's last 104 bytes (integers little-endian):
//   0   8  "KVXJRNL1"
//   8   8  the file's device number   16  8  the file's inode number
//   24  8  the old contents' size     32 32  their SHA-256 digest
//   64  8  the new contents' size     72 32  their SHA-256 digest
// A journal is whole when its size is the old size plus 104 and its first
// bytes have the old digest.
//
// The reader (the one road every read passes, file_reading.h): a journal
// belongs to the file opened when it is whole and names the file's inode
// (and device, unless the file itself records it); it counts (is live)
// when the file records it, or on a file system without that record when
// it stands beside the name opened. While a running save holds the file,
// nothing is touched. A journal whose file holds its old or its new
// contents whole goes without a word; a live one whose file holds neither
// (the rewrite cut short) is the interrupted save the user is asked
// about; a journal that belongs to no interrupted save of the file is
// never offered and never put over it.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/content_digest.h"
#include "platform/file_system_calls.h"

namespace kvx {

// The extended attribute in which a file records its journal while it is
// rewritten in place; a file replaced by a new one never passes it on.
inline constexpr const char* kJournalRecordAttribute = "user.kvx.journal";

// Writes the contents of `temporary` into the file `target` itself, its
// inode, links, mode, owner and attributes staying, with the journal
// above. The room the longer contents need is taken first, so that a full
// disk stops the write before a byte changes; a write that fails halfway
// puts the old contents back from the journal (where that fails too, the
// journal stays, `error.OldContents` naming it, and the next open offers
// it). Another save of the file running: InUse. A journal of an earlier
// save of the file cut short with the file torn, which nobody answered,
// is kept first as a copy of its old contents (KeepOldContents).
bool RewriteInPlace(const std::string& temporary, const std::string& target, TWriteError& error);

// Before the file `target` (`old` its status) is replaced by a new file in
// one rename, and its inode goes with it (it has no other name): its
// journals are settled, one of a save cut short with the file torn kept
// as a copy of its old contents, any other removed.
void SettleJournalsBeforeReplacing(const std::string& target, const struct stat& old);

// An interrupted save found for a file opened for reading.
struct TInterruptedSave {
  enum class TState : std::uint8_t {
    None,        // nothing to ask about
    Torn,        // the file holds neither the old nor the new contents of the live journal `Journal`
    Unreadable,  // the file records a journal `Journal` the user cannot read
  };
  TState State = TState::None;
  std::string Journal;
  std::uint64_t JournalDevice = 0, JournalInode = 0;  // the journal's own identity
  std::uint64_t FileDevice = 0, FileInode = 0;        // the file's, as the journal names it
  off_t OldSize = 0;
};

// Looks for the journal of a rewrite in place cut short of the file open
// for reading as `fd`, opened under the name `path` (see above), settles
// what needs no question and gives what does.
TInterruptedSave FindInterruptedSave(int fd, const std::string& path);

// Writes the old contents of `save` back into the file `path` names (its
// links, mode, owner and access list stay), synced; then the file's
// record and the journal go. False with `error` when it cannot (the file
// read-only, the disk full, another save running): the journal stays.
bool PutOldContentsBack(const TInterruptedSave& save, const std::string& path, TWriteError& error);

// The name the old contents of `save` are kept under by KeepOldContents:
// the name saved with ".old" before its extension ("data.old.xlsx"; then
// "data.old2.xlsx" .. where it is taken).
std::string KeptCopyName(const TInterruptedSave& save);

// Keeps the old contents of `save` as a plain copy (the trailer cut off)
// under KeptCopyName, with the journal's access; the file `path` names
// stays as it is and its record goes. `keptAs` the name used. False with
// `error` when it cannot: the journal then stays as it was.
bool KeepOldContents(const TInterruptedSave& save, const std::string& path, std::string& keptAs, TWriteError& error);

}  // namespace kvx
