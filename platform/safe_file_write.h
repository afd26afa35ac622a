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
// is and every name sees the new contents, under a journal of its old
// contents (platform/save_journal.h): a save cut short (the program
// killed, the power gone) leaves the file old or new, or torn with its
// journal, which the next read of the file through any of its names
// offers back (platform/file_reading.h). On any failure the target is left
// byte for byte as it was and no temporary file is left; the failure names
// its cause (TWriteFailure) beside a text for a log. A save removes the
// temporary files that saves of the same file which died left beside it,
// once it has written the file whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_reading.h"
#include "platform/file_system_calls.h"

namespace kvx {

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

}  // namespace kvx
