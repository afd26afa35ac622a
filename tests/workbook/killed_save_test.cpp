// A save killed at any instant: the file is left old or new whole, or the
// next open through any of its names offers its old contents back, and
// neither answer loses the only whole copy of anything.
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
#include "platform/text_encoding.h"
#include "workbook/workbook.h"
#include "workbook/save_over.h"
#include "workbook/workbook_files.h"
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
// (with a second hard link, in another folder) rewritten in place.
struct TRoad {
  const char* Label;
  TSaveForm Form;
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

// The bytes of the file `path`, read past the road of reads.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Answers the questions Yes and No in turn, and records them.
class TurnTakingSink : public MessageSink {
 public:
  explicit TurnTakingSink(int& turns) : turns_(turns) {}
  MessageResult Show(const std::string& text, const std::string& caption, MessageIcon, MessageButtons) override {
    captions.push_back(caption);
    texts.push_back(text);
    return turns_++ % 2 == 0 ? MessageResult::Yes : MessageResult::No;
  }
  std::vector<std::string> captions, texts;

 private:
  int& turns_;
};

class KilledSave {
 public:
  KilledSave() {
    Fill(oldBook_, "old", kRows);
    Fill(newBook_, "new", kRows);
    for (const TSaveForm form : {TSaveForm::Text, TSaveForm::Xlsx}) {
      const std::string path = scratch_.File(form == TSaveForm::Text ? "reference.txt" : "reference.xlsx");
      for (TWorkbook* book : {&oldBook_, &newBook_}) {
        TSaveOverRequest request;
        request.Path = path;
        request.Form = form;
        request.OwnFile = false;
        EXPECT_EQ(SaveOver(*book, request).Result, TSaveOverResult::Written);
        (book == &oldBook_ ? old_ : new_)[form == TSaveForm::Xlsx] = Bytes(path);
      }
      EXPECT_GT(new_[form == TSaveForm::Xlsx].size(), 1u << 16);
      fs::remove(path);
    }
  }

  // Saves the new workbook over the old file of `road` in `folder` on the
  // road of the document's Save, in a child process that `kill` ends; the
  // time the save took and its steps (writes, syncs and renames) where it
  // ran to its end.
  void Run(const TRoad& road, const std::string& folder, const TKill& kill, Clock::duration& took, int& steps) {
    fs::create_directories(folder + "/elsewhere");
    const std::string file = FileIn(road, folder);
    std::ofstream(file, std::ios::binary) << Old(road);
    if (road.InPlace) fs::create_hard_link(file, folder + "/elsewhere/second");
    TSaveOverRequest request;
    request.Path = file;
    request.Form = road.Form;
    request.Seen = SeeFile(file);
    int signal[2];
    ASSERT_EQ(::pipe(signal), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(signal[0]);
      DyingFileSystemCalls calls(kill.Step, kill.Seed);
      const ScopedFileSystemCalls installed(calls);
      bool saved = ::write(signal[1], "s", 1) == 1 && SaveOver(newBook_, request).Result == TSaveOverResult::Written;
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

  // What the next open through `name` finds, `sink` answering: 'o' old,
  // 'n' new, 'r' torn and put back (old again), 'k' torn and kept as it
  // is, the old contents whole beside it; 't' torn without a word, or a
  // whole copy lost.
  char Open(const TRoad& road, const std::string& folder, const std::string& name, TurnTakingSink& sink) {
    const std::string file = FileIn(road, folder);
    const std::string before = Bytes(file);
    const ScopedMessageSink shown(sink);
    const std::size_t asked = sink.captions.size();
    std::string now, error;
    if (!ReadFileBytes(name, now, error)) return 't';
    if (road.InPlace && Bytes(folder + "/elsewhere/second") != Bytes(file)) return 't';
    if (sink.captions.size() == asked) {
      if (now == Old(road)) return 'o';
      if (now == New(road) || (road.Form == TSaveForm::Xlsx && ReadsBackNew(file))) return 'n';
      return 't';
    }
    if (sink.captions.size() != asked + 1 || sink.captions.back() != "Speichern unterbrochen" || before == Old(road) ||
        before == New(road)) {
      return 't';
    }
    if (now == Old(road)) return 'r';
    const std::string kept = KeptIn(road, folder);
    return now == before && fs::exists(kept) && Bytes(kept) == Old(road) ? 'k' : 't';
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
    return folder + (road.Form == TSaveForm::Xlsx ? "/data.xlsx" : "/data.txt");
  }
  static std::string KeptIn(const TRoad& road, const std::string& folder) {
    return folder + (road.Form == TSaveForm::Xlsx ? "/data.old.xlsx" : "/data.old.txt");
  }

  const test::TempFolder& Scratch() const { return scratch_; }

 private:
  static constexpr int kRows = 100;

  const std::string& Old(const TRoad& road) const { return old_[road.Form == TSaveForm::Xlsx]; }
  const std::string& New(const TRoad& road) const { return new_[road.Form == TSaveForm::Xlsx]; }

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
  std::string old_[2], new_[2];
  TWorkbook oldBook_, newBook_;
};

// A save of the document killed at 100 instants of the four roads, the one
// half at a random time after it started, the other at each write (cut at
// a random byte), sync or rename of its own in turn; the next open
// through either name of the file (the second in another folder): the
// file old or new whole, or the question, answered Yes and No in turn,
// which gives the old contents back or keeps them whole beside the file;
// and the next save leaves nothing of the killed one beside the file.
TEST(KilledSaves, TheFileIsOldNewOrOfferedBackNeverTorn) {
  KilledSave saves;
  const TRoad roads[] = {{"text, renamed", TSaveForm::Text, false},
                         {"text, in place", TSaveForm::Text, true},
                         {"xlsx, renamed", TSaveForm::Xlsx, false},
                         {"xlsx, in place", TSaveForm::Xlsx, true}};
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
  // The kills at a step take the steps of a road in turn from a random
  // first one, so that the few steps of a rewrite in place are each met
  // whatever the seed (drawn at random, a seed in seven missed them all).
  std::vector<int> nextStep(4);
  for (std::size_t kind = 0; kind < 4; ++kind) {
    nextStep[kind] = std::uniform_int_distribution<int>(0, steps[kind] - 1)(random);
  }
  int found[4][128] = {};
  int turns = 0;
  TurnTakingSink sink(turns);
  for (int trial = 0; trial < 100; ++trial) {
    const std::size_t kind = static_cast<std::size_t>(trial % 4);
    const TRoad& road = roads[kind];
    TKill kill;
    if (trial / 4 % 2 == 0) {
      kill.Delay = Clock::duration(std::uniform_int_distribution<Clock::rep>(1, took[kind].count())(random));
    } else {
      kill.Step = 1 + nextStep[kind]++ % steps[kind];
      kill.Seed = static_cast<std::uint32_t>(random());
    }
    const std::string folder = saves.Scratch().File("trial" + WholeNumberText(trial));
    const bool second = road.InPlace && trial / 8 % 2 == 1;
    SCOPED_TRACE(std::string(road.Label) + ", trial " + WholeNumberText(trial) + ", killed after " +
                 WholeNumberText(std::chrono::duration_cast<std::chrono::microseconds>(kill.Delay).count()) +
                 " µs or at step " + WholeNumberText(kill.Step) + ", opened by its " + (second ? "second" : "first") +
                 " name");
    Clock::duration ignored{};
    int ran = 0;
    saves.Run(road, folder, kill, ignored, ran);
    const char outcome =
        saves.Open(road, folder, second ? folder + "/elsewhere/second" : KilledSave::FileIn(road, folder), sink);
    ++found[kind][static_cast<unsigned char>(outcome)];
    EXPECT_NE(outcome, 't') << "torn without a word, or a whole copy lost";
    std::vector<std::string> expected = {road.Form == TSaveForm::Xlsx ? "data.xlsx" : "data.txt", "elsewhere"};
    if (outcome == 'k') expected.insert(expected.begin(), road.Form == TSaveForm::Xlsx ? "data.old.xlsx" : "data.old.txt");
    EXPECT_EQ(saves.SaveAgain(road, folder), expected);
    fs::remove_all(folder);
  }
  for (std::size_t kind = 0; kind < 4; ++kind) {
    std::cout << roads[kind].Label << ": old " << found[kind]['o'] << ", new " << found[kind]['n'] << ", put back "
              << found[kind]['r'] << ", kept beside it " << found[kind]['k'] << "\n";
  }
  // The kills reached both ends of the saves and the rewrites in place,
  // and both answers were given.
  EXPECT_GT(found[1]['r'] + found[1]['k'], 0);
  EXPECT_GT(found[3]['r'] + found[3]['k'], 0);
  EXPECT_GT(found[1]['r'] + found[3]['r'], 0);
  EXPECT_GT(found[1]['k'] + found[3]['k'], 0);
  EXPECT_GT(found[0]['o'] + found[2]['o'], 0);
  EXPECT_GT(found[0]['n'] + found[2]['n'], 0);
}

}  // namespace
}  // namespace kvx::workbook
