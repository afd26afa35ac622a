/*
 * Checks the table-configuration file: its fixed 22713-byte layout, a byte-exact round trip, and
 * the refusal of damaged or out-of-range files with exactly one error message and no change to the
 * target. The fixture fills saved with non-default values and current with different ones, so a
 * load that wrote anything would show. Saving is checked to leave an existing file as it was when
 * the write or a check before writing fails, and to leave no temporary file behind.
 */
#include "setup/table_config_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/little_endian.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "setup/column_sets.h"
#include "support/recording_message_sink.h"
#include "support/temp_folder.h"

namespace kvx {
namespace {

class TableConfigFileTest : public ::testing::Test {
 protected:
  TableConfigFileTest() : guard_(sink) {
    saved.EquinoxYear = 1950.0;
    SetDefaultColumns(saved.Record.Flags);
    // An ordinary flag holding 2 is refused further down (flag 50), yet this last byte holding 9
    // loads, so the range check does not cover it.
    saved.Record.Flags[kColumnFlagCount - 1] = 9;  // reserved bytes survive the round trip
    saved.Record.ColumnTitles[16] = "Rektaszension";
    saved.Record.ColumnTitles[200] = "Konjunktion";
    saved.ApparentSiderealTime = 1;
    saved.RiseSetAsJulianDate = 0;

    current.EquinoxYear = 2000.0;
    ColumnPresetB(current.Record.Flags);
    current.Record.ColumnTitles[0] = "Datum";
  }

  // Loading must fail with one message naming the file and change nothing.
  void ExpectRefused(const std::string& path, const std::string& mustContain) {
    const TTableConfigFile before = current;
    sink.messages.clear();
    EXPECT_FALSE(LoadTableConfigFile(path, current));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].text.find(mustContain), std::string::npos) << sink.messages[0].text;
    EXPECT_EQ(sink.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(current.Record, before.Record);
    EXPECT_EQ(current.EquinoxYear, before.EquinoxYear);
  }

  RecordingMessageSink sink;
  ScopedMessageSink guard_;
  test::TempFolder folder;
  TTableConfigFile saved;
  TTableConfigFile current;
};

TEST_F(TableConfigFileTest, SavedFileHasTheFixedLayoutAndLoadsBack) {
  const std::string path = folder.File("tafel.etd");
  ASSERT_TRUE(SaveTableConfigFile(path, saved));
  const std::string bytes = test::TempFolder::Read(path);
  // 22713 = 35 header bytes + 134 flag bytes + 221 titles of 102 bytes each (22542) + 2 switch
  // bytes.
  ASSERT_EQ(bytes.size(), 22713u);
  // Byte 0 holds the header text length, 24. The text fills bytes 1 to 24, bytes 25 and 26 are
  // spare, and the equinox sits at 27 to 34 as a little-endian double.
  EXPECT_EQ(bytes[0], 24);
  EXPECT_EQ(bytes.substr(1, 24), "bQuillox4.5000ConfigFile");
  EXPECT_EQ(bytes.substr(25, 2), std::string(2, '\0'));
  EXPECT_EQ(little_endian::GetF64(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 27), 1950.0);
  EXPECT_EQ(bytes[35 + 4], 1);                     // flag 4 of the record
  // Each title takes 102 bytes, starting with its length byte: "Rektaszension" has 13 characters.
  EXPECT_EQ(bytes[35 + 134 + 102 * 16], 13);       // title of slot 16
  // The last two bytes are the switches: apparent sidereal time is 1 and rise/set as Julian date
  // is 0.
  EXPECT_EQ(bytes[22711], 1);
  EXPECT_EQ(bytes[22712], 0);

  ASSERT_TRUE(LoadTableConfigFile(path, current));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(current.Record, saved.Record);
  EXPECT_EQ(current.EquinoxYear, 1950.0);
  EXPECT_EQ(current.ApparentSiderealTime, 1);
  EXPECT_EQ(EncodeTableConfigFile(current), bytes);  // byte-exact

  // Spare bytes of the magic are not compared.
  std::string spare = bytes;
  spare[25] = 'x';
  spare[26] = 'y';
  TTableConfigFile other;
  // DecodeTableConfigFile works on bytes alone, with no disk access or messages, and returns a
  // problem code.
  EXPECT_EQ(DecodeTableConfigFile(spare, other), TableConfigFileProblem::None);
  EXPECT_EQ(other.Record, saved.Record);
}

TEST_F(TableConfigFileTest, BadFilesChangeNothingAndSayWhy) {
  const std::string good = EncodeTableConfigFile(saved);

  std::string wrongMagic = good;
  wrongMagic[3] = 'X';
  // This refusal checks the exact German text and caption, while ExpectRefused below only looks
  // for a fragment.
  const TTableConfigFile before = current;
  sink.messages.clear();
  EXPECT_FALSE(LoadTableConfigFile(folder.Write("magic.etd", wrongMagic), current));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, "Dies ist keine Kandrevoltinex 4.6 Tabellenkonfigurationsdatei!");
  EXPECT_EQ(sink.messages[0].caption, "Falsches Dateiformat");
  EXPECT_EQ(current.Record.Flags, before.Record.Flags);

  std::string wrongLength = good;
  // A length byte of 23 instead of 24 also counts as a wrong header.
  wrongLength[0] = 23;
  ExpectRefused(folder.Write("length.etd", wrongLength), "Tabellenkonfigurationsdatei");

  ExpectRefused(folder.Write("short.etd", good.substr(0, 22712)),
                "short.etd ist keine vollständige Tabellenkonfigurationsdatei (22712 statt 22713 Bytes).");
  ExpectRefused(folder.Write("long.etd", good + "x"), "long.etd");
  ExpectRefused(folder.Write("tiny.etd", good.substr(0, 10)), "tiny.etd");
  ExpectRefused(folder.File("missing.etd"), "missing.etd");
  // A folder path cannot be read as a file, and the single message names it.
  ExpectRefused(folder.Path().string(), folder.Path().string());  // a folder is no file

  // The equinox must lie between -4000 and 10000 inclusive; NaN, infinity and the values half a
  // year past each end are refused.
  for (double equinox : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -4000.5,
                         10000.5}) {
    std::string bad = good;
    little_endian::PutF64(reinterpret_cast<std::uint8_t*>(bad.data()) + 27, equinox);
    ExpectRefused(folder.Write("equinox.etd", bad), "equinox.etd");
  }
  // Contents out of range: a flag byte 2, a title length byte 102, a switch 2.
  for (std::size_t offset : {std::size_t{35 + 50}, std::size_t{35 + 134 + 102 * 7}, std::size_t{22712}}) {
    std::string bad = good;
    bad[offset] = offset == 35 + 134 + 102 * 7 ? 102 : 2;
    ExpectRefused(folder.Write("content.etd", bad), "content.etd");
  }
  std::string edge = good;
  // -4000 itself is accepted, so the lower bound is inclusive.
  little_endian::PutF64(reinterpret_cast<std::uint8_t*>(edge.data()) + 27, -4000.0);
  TTableConfigFile accepted;
  EXPECT_EQ(DecodeTableConfigFile(edge, accepted), TableConfigFileProblem::None);
  EXPECT_EQ(accepted.EquinoxYear, -4000.0);

  // English texts.
  LanguageEnglish = 1;
  sink.messages.clear();
  EXPECT_FALSE(LoadTableConfigFile(folder.Write("magic.etd", wrongMagic), current));
  LanguageEnglish = 0;
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, "This is no Kandrevoltinex 4.6 Configuration file.");
}

TEST_F(TableConfigFileTest, FailedSaveKeepsTheOldFile) {
  const std::string path = folder.File("keep.etd");
  ASSERT_TRUE(SaveTableConfigFile(path, saved));
  const std::string before = test::TempFolder::Read(path);
  sink.messages.clear();
  // The target folder does not exist, so the write fails; keep.etd must stay as it was.
  EXPECT_FALSE(SaveTableConfigFile(folder.File("no/such/folder/x.etd"), current));
  EXPECT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(test::TempFolder::Read(path), before);
  // The folder must hold only keep.etd, which shows that the failed save left no temporary file.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().filename(), "keep.etd");  // no temporary file left
  }
  // A title the file cannot hold (no Windows-1252 character) refuses the
  // save before anything is written.
  TTableConfigFile greek = saved;
  greek.Record.ColumnTitles[7] = "\u03b1 (2000)";
  sink.messages.clear();
  EXPECT_FALSE(SaveTableConfigFile(path, greek));
  EXPECT_EQ(test::TempFolder::Read(path), before);
  ASSERT_EQ(sink.messages.size(), 1u);
  // The message names the title index and its text.
  EXPECT_NE(sink.messages[0].text.find("Spaltentitel 7 = \"\u03b1 (2000)\" passt nicht in das Format *.etd"),
            std::string::npos);
  // An equinox the reader refuses is not written either: the reader's
  // message, and the old file stays.
  LanguageEnglish = 0;
  // The save runs the reader's equinox check first, so the message is the reader's, naming the
  // target path.
  for (double year : {-4000.5, 10000.5, std::numeric_limits<double>::quiet_NaN()}) {
    TTableConfigFile far = saved;
    far.EquinoxYear = year;
    sink.messages.clear();
    EXPECT_FALSE(SaveTableConfigFile(path, far)) << year;
    EXPECT_EQ(test::TempFolder::Read(path), before);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Das Äquinoktium in der Datei " + path + " liegt nicht zwischen -4000 und 10000.");
  }
  TTableConfigFile edge = saved;
  edge.EquinoxYear = -4000.0;
  // A value on the inclusive bound saves and loads back.
  EXPECT_TRUE(SaveTableConfigFile(path, edge));
  EXPECT_TRUE(LoadTableConfigFile(path, current));
  EXPECT_EQ(current.EquinoxYear, -4000.0);
}

}  // namespace
}  // namespace kvx
