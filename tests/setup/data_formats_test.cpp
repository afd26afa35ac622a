/*
 * Checks the data-format tables: the fixed slot table, the live decimals and kind arrays that
 * group changes edit, and the fixed-size file that saves and loads them. The fixture calls
 * InitAstroNameTables before and after each test, so every test starts from the default formats
 * (the first test asserts this) and leaves them for the next. Messages go to a recording sink, so
 * tests can count and read them; a failed load must leave the tables unchanged.
 */
#include "setup/data_formats.h"

#include <gtest/gtest.h>

#include "core/name_tables.h"
#include "platform/messages.h"
#include "support/recording_message_sink.h"
#include "support/temp_folder.h"

namespace kvx {
namespace {

class DataFormatsTest : public ::testing::Test {
 protected:
  // guard_ is built from sink, so sink must stay declared before it, because members are built in
  // declaration order.
  DataFormatsTest() : guard_(sink) { InitAstroNameTables(); }
  ~DataFormatsTest() override { InitAstroNameTables(); }
  RecordingMessageSink sink;
  ScopedMessageSink guard_;
  test::TempFolder folder;
};

TEST_F(DataFormatsTest, SlotTableIsCompleteAndTheStartUpDefaultsComeFromIt) {
  ASSERT_EQ(DataFormatSlots.size(), 221u);
  int byFormat[4] = {};
  for (int slot = 0; slot < kFormatSlotCount; ++slot) {
    const TDataFormatSlot& s = DataFormatSlots[static_cast<std::size_t>(slot)];
    ASSERT_LE(s.defaultFormat, 3);
    // Counting default formats by kind gives 167 + 47 + 7 = 221, so no slot defaults to format 2.
    ++byFormat[s.defaultFormat];
    EXPECT_LE(s.valueType, 9) << slot;
    EXPECT_LE(s.group, 13) << slot;
    EXPECT_LE(s.category, 11) << slot;
    EXPECT_LE(s.defaultDecimals, s.maxDecimals) << slot;
    EXPECT_TRUE(IsValidKind(slot, s.defaultFormat)) << slot;
    EXPECT_EQ(DefaultColumnDescriptions[static_cast<std::size_t>(slot)], s.german);
  }
  EXPECT_EQ(byFormat[0], 167);
  EXPECT_EQ(byFormat[1], 47);
  EXPECT_EQ(byFormat[3], 7);
  EXPECT_EQ(CurrentDataFormats(), DefaultDataFormats());
  EXPECT_EQ(std::string(DataFormatSlots[194].german), "\"Lichtbogen\"");
  // Index kUsedFormatSlotCount is the first slot past the used ones: a free entry with a
  // two-language placeholder name.
  EXPECT_EQ(std::string(DataFormatSlots[kUsedFormatSlotCount].english), "Neu/New");
}

TEST_F(DataFormatsTest, GroupChangesStayWithinEachSlotsChoices) {
  // Times of day get even decimals from 2 up to their own largest.
  EXPECT_GT(ApplyGroupDecimals(9, 5), 0);
  EXPECT_EQ(DataFormatDecimals[30], 4);   // largest 4
  EXPECT_EQ(DataFormatDecimals[190], 4);  // largest 5, even
  EXPECT_EQ(DataFormatDecimals[179], 4);  // minutes: largest 4
  // A request for 0 is raised to the smallest even value, 2.
  ApplyGroupDecimals(9, 0);
  EXPECT_EQ(DataFormatDecimals[30], 2);
  // Group 4 with 8: slot 9 takes 8, and slot 10 is capped at its own largest value, 6.
  ApplyGroupDecimals(4, 8);
  EXPECT_EQ(DataFormatDecimals[9], 8);
  EXPECT_EQ(DataFormatDecimals[10], 6);  // largest 6
  // Group 5 holds a plain number (slot 180) that has no "Layout": it keeps its format.
  EXPECT_GT(ApplyGroupFormat(5, 1), 0);
  EXPECT_EQ(DataFormatKind[33], 1);
  EXPECT_EQ(DataFormatKind[180], 0);
  EXPECT_EQ(ApplyGroupFormat(4, 1), 0);  // no choices in group 4
  // The result counts the slots changed: five in group 0.
  EXPECT_EQ(ApplyGroupFormat(0, 2), 5);
  EXPECT_EQ(DataFormatKind[16], 2);
  // Whatever the groups did, the result saves and loads again.
  TDataFormats back;
  // badSlot is an out-parameter of the decoder; its value is not checked here.
  int badSlot = 0;
  EXPECT_EQ(DecodeDataFormatsFile(EncodeDataFormatsFile(CurrentDataFormats()), back, badSlot),
            DataFormatsFileProblem::None);
  EXPECT_EQ(back, CurrentDataFormats());
}

TEST_F(DataFormatsTest, FileHasTheFixedLayoutAndLoadsBack) {
  DataFormatDecimals[17] = 2;
  DataFormatKind[16] = 1;
  const std::string path = folder.File("formate.epf");
  ASSERT_TRUE(SaveDataFormatsFile(path));
  const std::string bytes = test::TempFolder::Read(path);
  // 483 bytes = 1 length byte + 36 header characters + 4 spare bytes + 221 decimals (from offset
  // 41) + 221 kinds (from offset 262).
  ASSERT_EQ(bytes.size(), 483u);
  EXPECT_EQ(bytes[0], 36);
  EXPECT_EQ(bytes.substr(1, 36), ":Quillox4.5000ConfigFiledatenformate");
  EXPECT_EQ(bytes.substr(37, 4), std::string(4, '\0'));
  EXPECT_EQ(bytes[41 + 17], 2);
  EXPECT_EQ(bytes[262 + 16], 1);
  EXPECT_EQ(bytes[262 + 0], 1);  // the date's default "dd.mm.yyyy"

  // Resetting to the defaults before loading proves that the values checked below come from the
  // file.
  InitAstroNameTables();
  ASSERT_TRUE(LoadDataFormatsFile(path));
  EXPECT_EQ(DataFormatDecimals[17], 2);
  EXPECT_EQ(DataFormatKind[16], 1);
  // Encoding the loaded tables gives back the file byte for byte.
  EXPECT_EQ(EncodeDataFormatsFile(CurrentDataFormats()), bytes);
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(DataFormatsTest, BadFilesLeaveTheTablesAlone) {
  const std::string good = EncodeDataFormatsFile(DefaultDataFormats());
  DataFormatDecimals[17] = 3;  // the state that must survive
  // The snapshot is taken after the change at slot 17, so a load that silently reset to the
  // defaults would also be caught.
  const TDataFormats before = CurrentDataFormats();
  // Writes bytes under name, or, when bytes is empty, only names a file that does not exist; then
  // expects exactly one message holding text and unchanged tables.
  auto refused = [&](const std::string& name, const std::string& bytes, const std::string& text) {
    sink.messages.clear();
    EXPECT_FALSE(LoadDataFormatsFile(bytes.empty() ? folder.File(name) : folder.Write(name, bytes))) << name;
    ASSERT_EQ(sink.messages.size(), 1u) << name;
    EXPECT_NE(sink.messages[0].text.find(text), std::string::npos) << sink.messages[0].text;
    EXPECT_EQ(CurrentDataFormats(), before) << name;
  };
  std::string header = good;
  // Changing a single header character is enough to refuse the file.
  header[5] = 'q';
  refused("header.epf", header, "Dies ist keine Kandrevoltinex 4.6 Datei mit Datenformaten.");
  // The file is one byte short, and the message states both sizes.
  refused("short.epf", good.substr(0, 482), "short.epf ist keine vollständige Datei mit Datenformaten (482 statt 483 Bytes).");
  refused("long.epf", good + '\0', "long.epf");
  refused("missing.epf", "", "missing.epf");
  std::string kind = good;
  kind[262 + 3] = 1;  // Julian day (plain number) has no second format
  refused("kind.epf", kind, "kind.epf");
  std::string hours = good;
  hours[262 + 17] = 3;  // declination: only two choices
  refused("hours.epf", hours, "hours.epf");
  std::string decimals = good;
  decimals[41 + 10] = 7;  // largest 6
  refused("decimals.epf", decimals, "decimals.epf");
  // 200 is refused as well, far past the largest value of any slot.
  decimals[41 + 10] = 200;
  refused("decimals.epf", decimals, "decimals.epf");
  // The four spare bytes of the header do not matter.
  std::string spare = good;
  // Byte 40 is the last of the spare bytes 37 to 40.
  spare[40] = 'z';
  EXPECT_TRUE(LoadDataFormatsFile(folder.Write("spare.epf", spare)));
}

}  // namespace
}  // namespace kvx
