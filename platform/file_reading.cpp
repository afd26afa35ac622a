/*
 * Opens files for reading so that a save of the file cut short while rewriting it in place is
 * settled before the caller reads any byte: OpenForReading finds the interrupted save, asks the
 * user and puts the old contents back or keeps them in a copy, then hands over the descriptor. The
 * C stream, TInputFile and SeeFile all open through it. TDescriptorBuffer feeds TInputFile from
 * that descriptor in 64 KiB reads and tracks the file offset itself for seeking. Stamps from stat,
 * together with SHA-256 digests, let ChangedSince tell whether a file's bytes changed, and
 * SameFile compares files by device and inode.
 */
#include "platform/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <thread>
#include <utility>

#include "platform/busy_cursor.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/save_journal.h"
#include "platform/write_failure_text.h"

namespace kvx {

namespace fs = std::filesystem;

namespace {

// The process and the thread that may ask the user: the program's own
// (its first thread), not a child made to read a workbook nor a worker.
const pid_t kAskingProcess = ::getpid();
// Both values are taken during static initialization; a forked child keeps them while its own
// getpid() differs, so settling is skipped there, as it is on any thread other than the one that
// ran initialization.
const std::thread::id kAskingThread = std::this_thread::get_id();

// The interrupted saves told of once a run, by state and journal: those
// whose old contents could neither be put back nor kept, and the journals
// the user may not read.
std::set<std::pair<TInterruptedSave::TState, std::string>>& Told() {
  // Entries are added only where a save was left unsettled or its journal was unreadable, so such
  // a journal is told of once per run; each new run starts empty and asks again.
  static std::set<std::pair<TInterruptedSave::TState, std::string>> told;
  return told;
}

// A nonzero LanguageEnglish selects the English caption.
const char* InterruptedCaption() { return LanguageEnglish != 0 ? "Save interrupted" : "Speichern unterbrochen"; }

// The message after a failure to put back or keep the old contents.
void ShowNotSettled(const std::string& german, const std::string& english, const std::string& path,
                    const std::string& journal, const TWriteError& error) {
  std::string germanText = german;
  std::string englishText = english;
  // The cause sentences are appended only when the German one is non-empty; the English one is
  // taken along with it.
  if (const auto [causeGerman, causeEnglish] = WriteFailureSentences(path, error); !causeGerman.empty()) {
    germanText += " " + causeGerman;
    englishText += " " + causeEnglish;
  }
  ShowMessage(germanText + " Er steht weiter in " + journal + ".", englishText + " They stay in " + journal + ".",
              MessageIcon::Error, MessageButtons::Ok, InterruptedCaption());
}

// The door of the road: the interrupted save of the file open as `fd`
// (named `path`) found and settled, the user asked where the file is torn.
void SettleInterruptedSave(int fd, const std::string& path) {
  // In a child process or on another thread, the file is read as it stands, with no question
  // asked.
  if (::getpid() != kAskingProcess || std::this_thread::get_id() != kAskingThread) return;
  const TInterruptedSave save = FindInterruptedSave(fd, path);
  // No save was found, or this journal was already told of in this state this run: stay silent.
  if (save.State == TInterruptedSave::TState::None || Told().contains({save.State, save.Journal})) return;
  // Nothing can be put back from a journal the user may not read, so the user is only warned.
  if (save.State == TInterruptedSave::TState::Unreadable) {
    Told().insert({save.State, save.Journal});
    ShowMessage("Das Speichern der Datei " + path + " wurde unterbrochen. Ihr Inhalt vor diesem Speichern steht in " +
                    save.Journal +
                    ", das Sie nicht lesen dürfen; die Datei ist möglicherweise nur zum Teil neu geschrieben.",
                "Saving the file " + path + " was interrupted. Its contents before that save are in " + save.Journal +
                    ", which you may not read; the file may be only partly rewritten.",
                MessageIcon::Warning, MessageButtons::Ok, InterruptedCaption());
    return;
  }
  // The copy's name is computed before asking so that the "No" text can name it.
  const std::string kept = KeptCopyName(save);
  const MessageResult answer = ShowMessage(
      "Das Speichern der Datei " + path +
          " wurde unterbrochen: das Programm endete, während es die Datei neu schrieb, und sie ist nur zum Teil neu "
          "geschrieben. Ihr Inhalt vor diesem Speichern steht vollständig in " +
          save.Journal +
          ".\n\nSoll dieser Inhalt zurückgeschrieben werden?\n\nBei „Ja“ erhält die Datei ihren Inhalt vor dem "
          "Speichern zurück. Bei „Nein“ bleibt sie, wie sie ist, und ihr Inhalt vor dem Speichern bleibt in " +
          kept + " erhalten.",
      "Saving the file " + path +
          " was interrupted: the program ended while it rewrote the file, and the file is only partly rewritten. "
          "Its contents before that save are whole in " +
          save.Journal +
          ".\n\nPut those contents back?\n\nWith \"Yes\" the file gets back its contents from before the save. With "
          "\"No\" it stays as it is, and its contents from before the save are kept in " +
          kept + ".",
      MessageIcon::Warning, MessageButtons::YesNo, InterruptedCaption());
  TWriteError error;
  if (answer == MessageResult::Yes) {
    // The busy cursor lives only for this statement, covering PutOldContentsBack; on success
    // nothing is recorded and nothing more is shown.
    if (BusyCursorScope busy; PutOldContentsBack(save, path, error)) return;
    Told().insert({save.State, save.Journal});
    ShowNotSettled("Der Inhalt vor dem Speichern konnte nicht in die Datei " + path + " zurückgeschrieben werden.",
                   "The contents from before the save could not be put back into the file " + path + ".", path,
                   save.Journal, error);
    return;
  }
  // "No": KeepOldContents reports in keptAs the name it actually used, which may differ from the
  // one the question named.
  std::string keptAs;
  if (!KeepOldContents(save, path, keptAs, error)) {
    Told().insert({save.State, save.Journal});
    ShowNotSettled("Der Inhalt vor dem Speichern konnte nicht in " + kept + " abgelegt werden.",
                   "The contents from before the save could not be kept in " + kept + ".", path, save.Journal, error);
  } else if (keptAs != kept) {
    // The user was promised `kept`, so a different name is reported.
    ShowMessage("Der Inhalt der Datei " + path + " vor dem Speichern steht in " + keptAs + ".",
                "The contents of the file " + path + " from before the save are in " + keptAs + ".",
                MessageIcon::Information, MessageButtons::Ok, InterruptedCaption());
  }
}

// Times become nanoseconds as seconds times 1e9 plus nanoseconds; 2 s and 5 ns give 2000000005.
TFileStamp StampOf(const struct stat& status) {
  TFileStamp stamp;
  stamp.Exists = true;
  stamp.Device = static_cast<std::uint64_t>(status.st_dev);
  stamp.Inode = static_cast<std::uint64_t>(status.st_ino);
  stamp.Size = static_cast<std::uint64_t>(status.st_size);
  stamp.ModifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  stamp.ChangedNs = static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
  return stamp;
}

}  // namespace

int OpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  // Settling uses the descriptor just opened, before the caller gets it.
  SettleInterruptedSave(fd, path);
  return fd;
}

std::FILE* OpenStreamForReading(const std::string& path) {
  const int fd = OpenForReading(path);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "rb");
  // When fdopen fails, the descriptor is not owned by any stream and must be closed here.
  if (stream == nullptr) ::close(fd);
  return stream;
}

// The get area starts empty, so the first read goes through underflow.
TDescriptorBuffer::TDescriptorBuffer() : buffer_(1 << 16) { setg(buffer_.data(), buffer_.data(), buffer_.data()); }

TDescriptorBuffer::~TDescriptorBuffer() { Close(); }

void TDescriptorBuffer::Take(int fd) {
  // Any descriptor already held is closed first; taking -1 leaves the buffer closed.
  Close();
  fd_ = fd;
}

void TDescriptorBuffer::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  end_ = 0;
  setg(buffer_.data(), buffer_.data(), buffer_.data());
}

TDescriptorBuffer::int_type TDescriptorBuffer::underflow() {
  // Unread bytes remain in the buffer; otherwise refill it with one read, retrying on EINTR, where
  // 0 or an error means end of file.
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd_ < 0) return traits_type::eof();
  ssize_t got = 0;
  do {
    got = ::read(fd_, buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return traits_type::eof();
  // end_ stays the file offset just past the buffered bytes, which seekoff needs.
  end_ += got;
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
  return traits_type::to_int_type(*gptr());
}

TDescriptorBuffer::pos_type TDescriptorBuffer::seekoff(off_type offset, std::ios_base::seekdir from,
                                                       std::ios_base::openmode which) {
  const pos_type failed(off_type(-1));
  if (fd_ < 0 || (which & std::ios_base::in) == 0) return failed;
  std::int64_t to = offset;
  if (from == std::ios_base::cur) {
    // The current position is end_ minus the bytes still unread; after one 65536-byte read with
    // 100 bytes consumed, that is 65536 - 65436 = 100.
    to += end_ - (egptr() - gptr());
  } else if (from == std::ios_base::end) {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return failed;
    to += status.st_size;
  }
  // Seeks are made absolute, and the buffer is emptied so that the next read refills from the new
  // offset.
  if (to < 0 || ::lseek(fd_, static_cast<off_t>(to), SEEK_SET) < 0) return failed;
  end_ = to;
  setg(buffer_.data(), buffer_.data(), buffer_.data());
  return pos_type(off_type(to));
}

TDescriptorBuffer::pos_type TDescriptorBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

TInputFile::TInputFile() : std::istream(nullptr) { init(&buffer_); }

TInputFile::TInputFile(const std::string& path) : TInputFile() { open(path); }

void TInputFile::open(const std::string& path) {
  // OpenForReading may return -1, which leaves the buffer closed; clear() resets the state left by
  // an earlier file.
  buffer_.Take(OpenForReading(path));
  if (buffer_.IsOpen()) {
    clear();
  } else {
    setstate(std::ios_base::failbit);
  }
}

TFileStamp FileStampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return StampOf(status);
}

TFileSeen SeeFile(const std::string& path) {
  TFileSeen seen;
  const int fd = OpenForReading(path);
  struct stat status {};
  off_t length = 0;
  // The digest covers the st_size bytes reported by fstat, and the stamp comes from that same
  // fstat.
  const bool read = fd >= 0 && ::fstat(fd, &status) == 0 && DigestOfFile(fd, status.st_size, seen.Digest, length);
  if (fd >= 0) ::close(fd);
  // Any failed step gives the empty result, with Stamp.Exists false.
  if (!read) return {};
  seen.Stamp = StampOf(status);
  return seen;
}

bool ChangedSince(const TFileSeen& seen, const std::string& path) {
  // The cheap checks come first: an equal stamp means no change, and a missing file or a new size
  // means a change.
  if (!seen.Stamp.Exists) return false;
  const TFileStamp now = FileStampOf(path);
  if (now == seen.Stamp) return false;
  if (!now.Exists || now.Size != seen.Stamp.Size) return true;
  // Only a same-size file whose stamp moved is read whole, and its digest decides.
  const TFileSeen read = SeeFile(path);
  return !read.Stamp.Exists || read.Digest != seen.Digest;
}

bool SameFile(const std::string& first, const std::string& second) {
  // Identical spellings are equal without any stat call.
  if (first == second) return true;
  const TFileStamp one = FileStampOf(first);
  const TFileStamp other = FileStampOf(second);
  if (one.Exists && other.Exists) return one.Device == other.Device && one.Inode == other.Inode;
  // Neither there (or one gone): the same name, spelt otherwise.
  std::error_code ec, ec2;
  // If either path cannot be resolved, the answer is false.
  const fs::path a = fs::weakly_canonical(first, ec);
  const fs::path b = fs::weakly_canonical(second, ec2);
  return !ec && !ec2 && a == b;
}

}  // namespace kvx
