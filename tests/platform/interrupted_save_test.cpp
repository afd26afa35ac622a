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
#include "platform/safe_file_write.h"
#include "platform/save_failure.h"
#include "support/recording_file_dialog.h"
#include "support/recording_message_sink.h"
#include "support/temp_folder.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

// The system's calls, but the process ends, as a crash would end it, at
// the `dieAtWrite`-th write into `target` (1 the first) or at the rename
// onto `target`.
class DyingFileSystemCalls : public TFileSystemCalls {
 public:
  DyingFileSystemCalls(std::string target, int dieAtWrite, bool dieAtRename = false)
      : target_(std::move(target)), writesLeft_(dieAtWrite), dieAtRename_(dieAtRename) {}
  int Write(int fd, std::string_view bytes, off_t offset, const std::string& path) override {
    const int failed = TFileSystemCalls::Write(fd, bytes, offset, path);
    if (path == target_ && --writesLeft_ == 0) ::_exit(0);
    return failed;
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (dieAtRename_ && to == target_) ::_exit(0);
    return TFileSystemCalls::Rename(from, to);
  }

 private:
  std::string target_;
  int writesLeft_;
  bool dieAtRename_;
};

// Saves `bytes` over `path` (every name of the file kept, unless `links`
// says otherwise) in a child process that dies as `calls` say.
void SaveAndDie(const std::string& path, const std::string& bytes, DyingFileSystemCalls calls,
                THardLinks links = THardLinks::Keep) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const ScopedFileSystemCalls installed(calls);
    TWriteError error;
    WriteFileReplacing(path, bytes, error, links);
    ::_exit(1);  // not reached where the calls end it
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save was not cut short";
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A rewrite in place cut short after its first write leaves the file half
// new, half old under both its names, and its old contents whole in the
// copy beside it: the next open says so and puts them back (Yes) or keeps
// the file as it is (No), the copy going either way; a copy of the file's
// own bytes goes without a word; where the contents cannot be put back,
// the message names the cause and the copy stays, asked about once a run.
// The next save removes what saves that died left, but not what a running
// save holds, and makes no second copy beside a stale one.
TEST(InterruptedSave, TheNextOpenOffersTheOldContentsBack) {
  const test::TempFolder scratch;
  const fs::path& folder = scratch.Path();
  const std::string old(200000, 'o');
  const std::string fresh(210000, 'n');
  const std::string file = scratch.Write("linked.txt", old);
  const std::string other = (folder / "other-name.txt").string();
  fs::create_hard_link(file, other);
  const std::string copy = file + ".kvxold";
  const std::uint64_t inode = FileStampOf(file).Inode;
  const std::string torn = fresh.substr(0, 1 << 16) + old.substr(1 << 16);

  SaveAndDie(file, fresh, DyingFileSystemCalls(file, 1));
  ASSERT_EQ(test::TempFolder::Read(file), torn);
  ASSERT_EQ(test::TempFolder::Read(copy), old);
  EXPECT_EQ(InterruptedSaveCopy(other), "");  // the copy stands beside the name saved
  {
    // Opened through the open dialog: named, Yes puts the old contents back.
    RecordingMessageSink sink;
    const ScopedMessageSink shown(sink);
    test::RecordingFileDialog dialog;
    const ScopedFileDialog installed(dialog);
    dialog.QueueAnswer(file);
    ASSERT_EQ(AskOpenFileName({}), file);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].caption, "Speichern unterbrochen");
    EXPECT_EQ(sink.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_NE(sink.messages[0].text.find("Das Speichern der Datei " + file + " wurde unterbrochen"), std::string::npos);
    EXPECT_NE(sink.messages[0].text.find("steht vollständig in " + copy + "."), std::string::npos);
    EXPECT_EQ(test::TempFolder::Read(file), old);
    EXPECT_EQ(test::TempFolder::Read(other), old);
    EXPECT_EQ(FileStampOf(file).Inode, inode);
    EXPECT_FALSE(fs::exists(copy));
  }
  SaveAndDie(file, fresh, DyingFileSystemCalls(file, 2));
  {
    // Opened by name (TOpenedFile::Seen): No keeps the file as it is.
    RecordingMessageSink sink;
    sink.QueueReply(MessageResult::No);
    const ScopedMessageSink shown(sink);
    const TOpenedFile opened = TOpenedFile::Seen(file);
    ASSERT_EQ(sink.messages.size(), 1u);
    const std::string kept = fresh.substr(0, 2 << 16) + old.substr(2 << 16);
    EXPECT_EQ(test::TempFolder::Read(file), kept);
    EXPECT_EQ(opened.File.Digest, SeeFile(other).Digest);
    EXPECT_FALSE(fs::exists(copy));
    // A copy of the file's own bytes: nothing to put back, nothing said.
    fs::copy_file(file, copy);
    CheckInterruptedSave(file);
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_FALSE(fs::exists(copy));
  }
  {
    // A read-only file: the message names the cause and where the copy
    // stays; the next open of this run says nothing again.
    scratch.Write("linked.txt", old);
    SaveAndDie(file, fresh, DyingFileSystemCalls(file, 1));
    fs::permissions(file, fs::perms(0444));
    RecordingMessageSink sink;
    const ScopedMessageSink shown(sink);
    CheckInterruptedSave(file);
    CheckInterruptedSave(file);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].icon, MessageIcon::Error);
    EXPECT_NE(sink.messages[1].text.find("Die Datei ist schreibgeschützt"), std::string::npos) << sink.messages[1].text;
    EXPECT_NE(sink.messages[1].text.find("Er steht weiter in " + copy + "."), std::string::npos);
    EXPECT_EQ(test::TempFolder::Read(copy), old);
    fs::permissions(file, fs::perms(0644));
  }
  // Left beside the file now: the stale copy, the temporary files of the
  // rewrites and of a rename that died; one a running save holds stays.
  SaveAndDie(file, fresh, DyingFileSystemCalls(file, 0, true), THardLinks::Detach);
  const int held = ::open((file + ".kvxtmp7").c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_GT(Names(folder).size(), 5u);
  TWriteError error;
  ASSERT_TRUE(WriteFileReplacing(file, "saved whole", error, THardLinks::Keep)) << error.Text;
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"linked.txt", "linked.txt.kvxtmp7", "other-name.txt"}));
  EXPECT_EQ(test::TempFolder::Read(other), "saved whole");
  ::close(held);
  ASSERT_TRUE(WriteFileReplacing(file, "saved again", error)) << error.Text;
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"linked.txt", "other-name.txt"}));
}

}  // namespace
}  // namespace kvx
