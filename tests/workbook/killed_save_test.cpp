// A save killed at any instant: the file is left old or new, or the next
// open offers its old contents back; never torn without a word.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/number_text.h"
#include "platform/safe_file_write.h"
#include "platform/save_failure.h"
#include "workbook/workbook.h"
#include "workbook/workbook_files.h"
#include "support/recording_message_sink.h"
#include "support/temp_folder.h"

namespace kvx::workbook {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The system's calls in a child process that is killed (SIGKILL, as by
// "kill -9") at its `dieAt`-th write, sync or rename (0: never), a write
// cut at a random byte first. Nothing is put on the disk: a killed
// process loses nothing the system holds for it, only a power cut would.
class DyingFileSystemCalls : public TFileSystemCalls {
 public:
  DyingFileSystemCalls(int dieAt, std::uint32_t seed) : dieAt_(dieAt), random_(seed) {}
  int Write(int fd, std::string_view bytes, off_t offset, const std::string& path) override {
    if (Step()) {
      TFileSystemCalls::Write(fd, bytes.substr(0, random_() % (bytes.size() + 1)), offset, path);
      ::kill(::getpid(), SIGKILL);
    }
    return TFileSystemCalls::Write(fd, bytes, offset, path);
  }
  int Sync(int, const std::string&) override {
    if (Step()) ::kill(::getpid(), SIGKILL);
    return 0;
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (Step()) ::kill(::getpid(), SIGKILL);
    return TFileSystemCalls::Rename(from, to);
  }
  int Steps() const { return steps_; }

 private:
  bool Step() { return ++steps_ == dieAt_; }
  int dieAt_;
  int steps_ = 0;
  std::mt19937 random_;
};

// One road of a save: a text or an .xlsx file, replaced by a rename or
// (with a second hard link) rewritten in place.
struct TRoad {
  const char* Label;
  bool Xlsx;
  bool InPlace;
};

// How a save ends: killed `Delay` after it started (none: left alone), or
// at its `Step`-th write, sync or rename.
struct TKill {
  Clock::duration Delay{};
  int Step = 0;
  std::uint32_t Seed = 0;
};

// A sheet of `rows` rows, each with a number and a long text led by
// `word`, of letters that compress badly: an .xlsx of some 80 KB, written
// over in more than one piece.
void Fill(TWorkbook& book, const std::string& word, int rows) {
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
  std::mt19937 letters(7);
  for (int r = 1; r <= rows; ++r) {
    book.SetNumber(r, 1, r * 1.25);
    std::string text = word + " " + WholeNumberText(r) + " ";
    while (text.size() < 1000) text += kLetters[letters() % kLetters.size()];
    book.SetText(r, 2, text);
  }
  TWorkbookFileProperties properties;
  properties.Created = 1767225600;  // a time of its own: the same bytes at every save
  book.SetFileProperties(properties);
}

// The bytes of the file `path`.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

class KilledSave {
 public:
  KilledSave() {
    for (int k = 0; k < 15000; ++k) {
      oldText_ += "old line " + WholeNumberText(k) + "\r\n";
      newText_ += "the new line " + WholeNumberText(k) + "\r\n";
    }
    Fill(oldBook_, "old", kRows);
    Fill(newBook_, "new", kRows);
    const std::string path = scratch_.File("reference.xlsx");
    TWriteError error;
    EXPECT_TRUE(WriteXlsx(oldBook_, path, error)) << error.Text;
    oldXlsx_ = Bytes(path);
    EXPECT_TRUE(WriteXlsx(newBook_, path, error)) << error.Text;
    newXlsx_ = Bytes(path);
    EXPECT_GT(newXlsx_.size(), 1u << 16);
    fs::remove(path);
  }

  // Saves over the old file of `road` in `folder` in a child process that
  // `kill` ends; the time the save took and its steps (writes, syncs and
  // renames) where it ran to its end.
  void Run(const TRoad& road, const std::string& folder, const TKill& kill, Clock::duration& took, int& steps) {
    fs::create_directories(folder);
    const std::string file = FileIn(road, folder);
    std::ofstream(file, std::ios::binary) << (road.Xlsx ? oldXlsx_ : oldText_);
    if (road.InPlace) fs::create_hard_link(file, folder + "/second");
    int signal[2];
    ASSERT_EQ(::pipe(signal), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(signal[0]);
      DyingFileSystemCalls calls(kill.Step, kill.Seed);
      const ScopedFileSystemCalls installed(calls);
      TWriteError error;
      bool saved = ::write(signal[1], "s", 1) == 1 && (road.Xlsx ? WriteXlsx(newBook_, file, error)
                                                                  : WriteFileReplacing(file, newText_, error,
                                                                                       THardLinks::Keep));
      const int made = calls.Steps();
      saved = saved && ::write(signal[1], &made, sizeof made) == sizeof made;
      ::_exit(saved ? 0 : 1);
    }
    ::close(signal[1]);
    char started = 0;
    ASSERT_EQ(::read(signal[0], &started, 1), 1);
    const Clock::time_point start = Clock::now();
    if (kill.Delay > Clock::duration::zero()) {
      std::this_thread::sleep_for(kill.Delay);
      ::kill(child, SIGKILL);
    }
    steps = 0;
    if (::read(signal[0], &steps, sizeof steps) != sizeof steps) steps = 0;
    took = Clock::now() - start;
    ::close(signal[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        << "the save failed";
  }

  // What the open finds: 'o' old, 'n' new, 'r' offered back (and put
  // back: old again); 't' torn without a word.
  char Open(const TRoad& road, const std::string& folder) {
    const std::string file = FileIn(road, folder);
    RecordingMessageSink sink;  // answers Yes: the old contents back
    const ScopedMessageSink shown(sink);
    CheckInterruptedSave(file);
    const std::string now = Bytes(file);
    if (road.InPlace && Bytes(folder + "/second") != now) return 't';
    const std::string& old = road.Xlsx ? oldXlsx_ : oldText_;
    if (!sink.messages.empty()) return now == old ? 'r' : 't';
    if (now == old) return 'o';
    if (now == (road.Xlsx ? newXlsx_ : newText_) || (road.Xlsx && ReadsBackNew(file))) return 'n';
    return 't';
  }

  // The names in `folder` after the next save of the file.
  std::vector<std::string> SaveAgain(const TRoad& road, const std::string& folder) {
    TWriteError error;
    EXPECT_TRUE(WriteFileReplacing(FileIn(road, folder), "saved again", error, THardLinks::Keep)) << error.Text;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string FileIn(const TRoad& road, const std::string& folder) {
    return folder + (road.Xlsx ? "/data.xlsx" : "/data.txt");
  }

  const test::TempFolder& Scratch() const { return scratch_; }

 private:
  static constexpr int kRows = 100;

  // Where the writer's bytes vary from save to save (a time in the
  // package), the file as the reader reads it.
  bool ReadsBackNew(const std::string& file) const {
    TWorkbook book;
    int type = 0;
    std::string error;
    return ReadWorkbookFile(book, file, type, error) && book.Text(1, 2) == newBook_.Text(1, 2) &&
           book.Text(kRows, 2) == newBook_.Text(kRows, 2);
  }

  test::TempFolder scratch_;
  std::string oldText_, newText_, oldXlsx_, newXlsx_;
  TWorkbook oldBook_, newBook_;
};

// A save killed at 100 random instants of the four roads, the one half at
// a random time after it started, the other at a random write (cut at a
// random byte), sync or rename of its own: the open finds the file old or
// new, or offers its old contents back; and the next save leaves nothing
// of the killed one beside the file.
TEST(KilledSaves, TheFileIsOldNewOrOfferedBackNeverTorn) {
  KilledSave saves;
  const TRoad roads[] = {{"text, renamed", false, false},
                         {"text, in place", false, true},
                         {"xlsx, renamed", true, false},
                         {"xlsx, in place", true, true}};
  // How long each road's save takes, and its steps.
  std::vector<Clock::duration> took(4);
  std::vector<int> steps(4);
  for (std::size_t kind = 0; kind < 4; ++kind) {
    const std::string folder = saves.Scratch().File("whole" + WholeNumberText(kind));
    saves.Run(roads[kind], folder, {}, took[kind], steps[kind]);
    ASSERT_GT(steps[kind], 2) << roads[kind].Label;
    fs::remove_all(folder);
  }
  std::mt19937_64 random(testing::UnitTest::GetInstance()->random_seed());
  int found[4][128] = {};
  for (int trial = 0; trial < 100; ++trial) {
    const std::size_t kind = static_cast<std::size_t>(trial % 4);
    const TRoad& road = roads[kind];
    TKill kill;
    if (trial / 4 % 2 == 0) {
      kill.Delay = Clock::duration(std::uniform_int_distribution<Clock::rep>(1, took[kind].count())(random));
    } else {
      kill.Step = std::uniform_int_distribution<int>(1, steps[kind])(random);
      kill.Seed = static_cast<std::uint32_t>(random());
    }
    SCOPED_TRACE(std::string(road.Label) + ", trial " + WholeNumberText(trial) + ", killed after " +
                 WholeNumberText(std::chrono::duration_cast<std::chrono::microseconds>(kill.Delay).count()) +
                 " µs or at step " + WholeNumberText(kill.Step));
    const std::string folder = saves.Scratch().File("trial" + WholeNumberText(trial));
    Clock::duration ignored{};
    int ran = 0;
    saves.Run(road, folder, kill, ignored, ran);
    const char outcome = saves.Open(road, folder);
    ++found[kind][static_cast<unsigned char>(outcome)];
    EXPECT_NE(outcome, 't') << "torn without a word";
    std::vector<std::string> expected = {road.Xlsx ? "data.xlsx" : "data.txt"};
    if (road.InPlace) expected.push_back("second");
    EXPECT_EQ(saves.SaveAgain(road, folder), expected);
    fs::remove_all(folder);
  }
  for (std::size_t kind = 0; kind < 4; ++kind) {
    std::cout << roads[kind].Label << ": old " << found[kind]['o'] << ", new " << found[kind]['n']
              << ", offered back " << found[kind]['r'] << "\n";
  }
  // The kills reached both ends of the saves and the rewrites in place.
  EXPECT_GT(found[1]['r'], 0);
  EXPECT_GT(found[3]['r'], 0);
  EXPECT_GT(found[0]['o'] + found[2]['o'], 0);
  EXPECT_GT(found[0]['n'] + found[2]['n'], 0);
}

}  // namespace
}  // namespace kvx::workbook
