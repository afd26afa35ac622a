#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_dialog.h"
#include "platform/file_reading.h"
#include "platform/safe_file_write.h"
#include "platform/save_failure.h"
#include "platform/save_journal.h"
#include "platform/text_encoding.h"
#include "support/access_list.h"
#include "support/recording_file_dialog.h"
#include "support/recording_message_sink.h"
#include "support/temp_folder.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

// The system's calls, but the process ends, as a crash would end it, at
// the `dieAtWrite`-th write into `target` (1 the first), at its
// `dieAtSync`-th sync, or at the rename onto `target`.
class DyingFileSystemCalls : public TFileSystemCalls {
 public:
  DyingFileSystemCalls(std::string target, int dieAtWrite, bool dieAtRename = false, int dieAtSync = 0)
      : target_(std::move(target)), writesLeft_(dieAtWrite), syncsLeft_(dieAtSync), dieAtRename_(dieAtRename) {}
  int Write(int fd, std::string_view bytes, off_t offset, const std::string& path) override {
    const int failed = TFileSystemCalls::Write(fd, bytes, offset, path);
    if (path == target_ && --writesLeft_ == 0) ::_exit(0);
    return failed;
  }
  int Sync(int fd, const std::string& path) override {
    if (path == target_ && --syncsLeft_ == 0) ::_exit(0);
    return TFileSystemCalls::Sync(fd, path);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (dieAtRename_ && to == target_) ::_exit(0);
    return TFileSystemCalls::Rename(from, to);
  }

 private:
  std::string target_;
  int writesLeft_;
  int syncsLeft_;
  bool dieAtRename_;
};

// Saves `bytes` over `path` (every name of the file kept, unless `links`
// says otherwise) in a child process that dies as `calls` say, as the
// user `uid` where one is given.
void SaveAndDie(const std::string& path, const std::string& bytes, DyingFileSystemCalls calls,
                THardLinks links = THardLinks::Keep, uid_t uid = 0) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (uid != 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(2);
    const ScopedFileSystemCalls installed(calls);
    TWriteError error;
    WriteFileReplacing(path, bytes, error, links);
    ::_exit(1);  // not reached where the calls end it
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save was not cut short";
}

// Reads `path` on the road of reads, as a reader does.
std::string ReadOnTheRoad(const std::string& path) {
  std::string bytes, error;
  EXPECT_TRUE(ReadFileBytes(path, bytes, error)) << error;
  return bytes;
}

// Acts as the user `uid` (and the group of that number) until it ends.
class ScopedUser {
 public:
  explicit ScopedUser(uid_t uid) {
    EXPECT_EQ(::setegid(uid), 0);
    EXPECT_EQ(::seteuid(uid), 0);
  }
  ~ScopedUser() {
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
  }
};

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A rewrite in place cut short after its first write leaves the file half
// new, half old under both its names, and its old contents whole in the
// copy beside the name saved: the next read, through either name and from
// any folder, says so and puts them back (Yes) or keeps the file as it is
// and the old contents under a name beside it that the message gives
// (No); where the contents cannot be put back, the message names the
// cause and the copy stays, asked about once a run. The next save removes
// what saves that died left, but not what a running save holds.
TEST(InterruptedSave, TheNextOpenOffersTheOldContentsBack) {
  const test::TempFolder scratch;
  const fs::path& folder = scratch.Path();
  const std::string old(200000, 'o');
  const std::string fresh(210000, 'n');
  const std::string file = scratch.Write("linked.txt", old);
  const std::string other = (folder / "elsewhere" / "other-name.txt").string();
  fs::create_directories(folder / "elsewhere");
  fs::create_hard_link(file, other);
  const std::string copy = file + ".kvxold";
  const std::uint64_t inode = FileStampOf(file).Inode;
  const std::string torn = fresh.substr(0, 1 << 16) + old.substr(1 << 16);

  SaveAndDie(file, fresh, DyingFileSystemCalls(file, 1));
  ASSERT_EQ(test::TempFolder::Read(file), torn);
  {
    // Picked in the open dialog by the other name, read from another
    // folder: named, Yes puts the old contents back.
    RecordingMessageSink sink;
    const ScopedMessageSink shown(sink);
    test::RecordingFileDialog dialog;
    const ScopedFileDialog installed(dialog);
    dialog.QueueAnswer("other-name.txt");
    const fs::path before = fs::current_path();
    fs::current_path(folder / "elsewhere");
    const std::optional<std::string> chosen = AskOpenFileName({});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(ReadOnTheRoad(*chosen), old);
    fs::current_path(before);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].caption, "Speichern unterbrochen");
    EXPECT_EQ(sink.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_NE(sink.messages[0].text.find("Das Speichern der Datei other-name.txt wurde unterbrochen"),
              std::string::npos);
    EXPECT_NE(sink.messages[0].text.find("steht vollständig in " + copy + "."), std::string::npos);
    EXPECT_EQ(test::TempFolder::Read(file), old);
    EXPECT_EQ(FileStampOf(file).Inode, inode);
    EXPECT_FALSE(fs::exists(copy));
  }
  SaveAndDie(file, fresh, DyingFileSystemCalls(file, 2));
  const std::string kept = (folder / "linked.old.txt").string();
  {
    // Opened by name: No keeps the file as it is and its old contents
    // whole under the name the question gives; the next open says nothing.
    RecordingMessageSink sink;
    sink.QueueReply(MessageResult::No);
    const ScopedMessageSink shown(sink);
    const TOpenedFile opened = TOpenedFile::Seen(file);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].text.find("bleibt in " + kept + " erhalten"), std::string::npos)
        << sink.messages[0].text;
    const std::string stays = fresh.substr(0, 2 << 16) + old.substr(2 << 16);
    EXPECT_EQ(test::TempFolder::Read(file), stays);
    EXPECT_EQ(opened.File.Digest, SeeFile(other).Digest);
    EXPECT_EQ(test::TempFolder::Read(kept), old);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(ReadOnTheRoad(other), stays);
    EXPECT_EQ(sink.messages.size(), 1u);
  }
  {
    // A read-only file: the message names the cause and where the copy
    // stays; the next open of this run says nothing again.
    scratch.Write("linked.txt", old);
    SaveAndDie(file, fresh, DyingFileSystemCalls(file, 1));
    fs::permissions(file, fs::perms(0444));
    RecordingMessageSink sink;
    const ScopedMessageSink shown(sink);
    ReadOnTheRoad(file);
    ReadOnTheRoad(other);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].icon, MessageIcon::Error);
    EXPECT_NE(sink.messages[1].text.find("Die Datei ist schreibgeschützt"), std::string::npos) << sink.messages[1].text;
    EXPECT_NE(sink.messages[1].text.find("Er steht weiter in " + copy + "."), std::string::npos);
    EXPECT_EQ(test::TempFolder::Read(copy).substr(0, old.size()), old);
    fs::permissions(file, fs::perms(0644));
  }
  // Left beside the file now: the copy of a torn file nobody answered, the
  // temporary files of a rename that died, and one a running save holds.
  // The next save keeps the copy's old contents beside the file.
  SaveAndDie(file, fresh, DyingFileSystemCalls(file, 0, true), THardLinks::Detach);
  const int held = ::open((file + ".kvxtmp7").c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  TWriteError error;
  ASSERT_TRUE(WriteFileReplacing(file, "saved whole", error, THardLinks::Keep)) << error.Text;
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"elsewhere", "linked.old.txt", "linked.old2.txt", "linked.txt",
                                                     "linked.txt.kvxtmp7"}));
  EXPECT_EQ(test::TempFolder::Read((folder / "linked.old2.txt").string()), old);
  EXPECT_EQ(test::TempFolder::Read(other), "saved whole");
  ::close(held);
  ASSERT_TRUE(WriteFileReplacing(file, "saved again", error)) << error.Text;
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"elsewhere", "linked.old.txt", "linked.old2.txt", "linked.txt"}));
}

// The copy knows the save it belongs to: a file killed before its first
// byte changed or after it was rewritten whole opens without a word and
// the copy goes; a copy beside a name that now stands for another file
// (replaced by another program) is no copy of it, and is offered for the
// file it belongs to, through that file's other name; a later whole save
// of the torn file through its other name keeps the copy's contents and
// no open asks about them again.
TEST(InterruptedSave, OnlyATornFileBringsTheQuestion) {
  const test::TempFolder scratch;
  const fs::path& folder = scratch.Path();
  const std::string file = scratch.Write("asteroids.txt", "Ceres 1.5\n");
  const std::string other = (folder / "second.txt").string();
  fs::create_hard_link(file, other);
  RecordingMessageSink sink;
  const ScopedMessageSink shown(sink);
  // Killed at the sync that makes the copy's record lasting (nothing
  // written yet), and at the sync of the file rewritten whole.
  for (const int sync : {1, 2}) {
    SaveAndDie(file, "Vesta 2.75\n", DyingFileSystemCalls(file, 0, false, sync));
    ASSERT_TRUE(fs::exists(file + ".kvxold"));
    const std::string now = sync == 1 ? "Ceres 1.5\n" : "Vesta 2.75\n";
    EXPECT_EQ(ReadOnTheRoad(other), now);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_FALSE(fs::exists(file + ".kvxold"));
  }
  // Torn, then the first name replaced by another program's file, which
  // took the torn file's attributes along (the record of its copy too).
  const std::string longer = "Ceres 1.5\n" + std::string(100000, 'c');
  scratch.Write("asteroids.txt", longer);
  SaveAndDie(file, "Juno 3\n" + std::string(100000, 'j'), DyingFileSystemCalls(file, 1));
  const std::string replacement = scratch.Write("replacement.txt", "Pallas 2.77\n");
  ASSERT_TRUE(test::SetAttribute(replacement, kJournalRecordAttribute,
                                 test::Attribute(file, kJournalRecordAttribute)));
  fs::rename(replacement, file);
  EXPECT_EQ(ReadOnTheRoad(file), "Pallas 2.77\n");
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(test::TempFolder::Read(file + ".kvxold").substr(0, longer.size()), longer);
  sink.QueueReply(MessageResult::Yes);
  EXPECT_EQ(ReadOnTheRoad(other), longer);
  ASSERT_EQ(sink.messages.size(), 1u);
  // Torn again; saved whole through the other name before any open.
  fs::remove(file);
  fs::create_hard_link(other, file);
  SaveAndDie(file, "Juno 3\n" + std::string(100000, 'j'), DyingFileSystemCalls(file, 1));
  TWriteError error;
  ASSERT_TRUE(WriteFileReplacing(other, "Vesta 2.75, Juno 3\n", error, THardLinks::Keep)) << error.Text;
  EXPECT_EQ(ReadOnTheRoad(file), "Vesta 2.75, Juno 3\n");
  EXPECT_EQ(ReadOnTheRoad(other), "Vesta 2.75, Juno 3\n");
  EXPECT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(test::TempFolder::Read((folder / "asteroids.old.txt").string()), longer);
  EXPECT_FALSE(fs::exists(file + ".kvxold"));
}

// A copy whose removal failed after a whole save (its folder read-only
// meanwhile) brings no question that would undo that save.
TEST(InterruptedSave, AFailedRemovalAfterAWholeSaveAsksNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to act as another user, whom a folder's mode binds";
  const test::TempFolder scratch;
  const fs::path folder = scratch.Path() / "nobody's";
  fs::create_directories(folder);
  const std::string file = scratch.Write("nobody's/table.txt", "old table\n");
  fs::create_hard_link(file, folder / "second.txt");
  for (const fs::path& path : {folder, fs::path(file)}) ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  // The folder made read-only once the rewritten file is synced.
  class LockingFolder : public TFileSystemCalls {
   public:
    LockingFolder(std::string file, fs::path folder) : file_(std::move(file)), folder_(std::move(folder)) {}
    int Sync(int fd, const std::string& path) override {
      if (path == file_ && ++syncs_ == 2) fs::permissions(folder_, fs::perms(0555));
      return TFileSystemCalls::Sync(fd, path);
    }

   private:
    std::string file_;
    fs::path folder_;
    int syncs_ = 0;
  } calls(file, folder);
  {
    const ScopedUser nobody(65534);
    const ScopedFileSystemCalls installed(calls);
    TWriteError error;
    EXPECT_TRUE(WriteFileReplacing(file, "new table\n", error, THardLinks::Keep)) << error.Text;
  }
  ASSERT_TRUE(fs::exists(file + ".kvxold"));
  RecordingMessageSink sink;
  const ScopedMessageSink shown(sink);
  {
    const ScopedUser nobody(65534);
    EXPECT_EQ(ReadOnTheRoad(file), "new table\n");
  }
  EXPECT_TRUE(sink.messages.empty());
  fs::permissions(folder, fs::perms(0755));
  EXPECT_EQ(ReadOnTheRoad(file), "new table\n");
  EXPECT_FALSE(fs::exists(file + ".kvxold"));
}

// Whoever may open a file another user saves in place may read its copy,
// and no one else: the copy has the file's access list with the file's
// owner in it, and a copy of the owner's own save the file's list alone. The file's owner, reading it after the save was cut short,
// is asked (a copy is never taken for a running save) and may put the old
// contents back; one who may not read the copy is told of it.
TEST(InterruptedSave, WhoeverMayOpenTheFileMayReadItsCopy) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to act as other users";
  const test::TempFolder scratch;
  const fs::path& folder = scratch.Path();
  fs::permissions(folder, fs::perms(01777));
  const std::string old(100000, 'o');
  const std::string file = scratch.Write("shared.txt", old);
  // daemon's (1) file, "user:nobody:rw-, group::r--, mask::rw-, other::---".
  ASSERT_EQ(::chown(file.c_str(), 1, 1), 0);
  fs::permissions(file, fs::perms(0640));
  if (!test::SetAttribute(file, test::kAccessListAttribute, test::AccessList(6, 65534, 6, 4, 6, 0))) {
    GTEST_SKIP() << "the file system keeps no access lists";
  }
  SaveAndDie(file, std::string(100000, 'n'), DyingFileSystemCalls(file, 1), THardLinks::Keep, 65534);
  const std::string copy = file + ".kvxold";
  const auto mayRead = [&](uid_t uid) {
    const ScopedUser user(uid);
    const int fd = ::open(copy.c_str(), O_RDONLY);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  };
  EXPECT_TRUE(mayRead(1));
  EXPECT_TRUE(mayRead(65534));
  EXPECT_FALSE(mayRead(2));
  // The owner's own save: the copy takes no entry of the folder's default
  // list (bin, 2, may read every new file) that the file does not have.
  const std::string listed = scratch.Write("team/listed.txt", old);
  fs::create_hard_link(listed, folder / "team" / "second.txt");
  fs::permissions(listed, fs::perms(0640));
  ASSERT_TRUE(test::SetAttribute((folder / "team").string(), "system.posix_acl_default",
                                 test::AccessList(7, 2, 4, 5, 7, 0)));
  SaveAndDie(listed, std::string(100000, 'n'), DyingFileSystemCalls(listed, 1));
  {
    const ScopedUser bin(2);
    EXPECT_LT(::open((listed + ".kvxold").c_str(), O_RDONLY), 0);
  }
  RecordingMessageSink sink;
  const ScopedMessageSink shown(sink);
  fs::permissions(copy, fs::perms(0600));  // nobody's alone now
  {
    const ScopedUser daemon(1);
    ReadOnTheRoad(file);
  }
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_NE(sink.messages[0].text.find("das Sie nicht lesen dürfen"), std::string::npos) << sink.messages[0].text;
  ASSERT_TRUE(test::SetAttribute(copy, test::kAccessListAttribute, test::AccessList(6, 1, 4, 0, 4, 0)));
  {
    const ScopedUser daemon(1);
    ReadOnTheRoad(file);
  }
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[1].caption, "Speichern unterbrochen");
  EXPECT_EQ(sink.messages[1].buttons, MessageButtons::YesNo);
  EXPECT_EQ(test::TempFolder::Read(file), old);
}

}  // namespace
}  // namespace kvx
