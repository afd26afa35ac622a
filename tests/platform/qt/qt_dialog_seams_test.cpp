/*
 * Tests the Qt file dialog and colour chooser by answering each modal dialog from a handler that
 * WhenModalShown sets up before the call that opens it. Saving adds the default extension, and a
 * cancelled dialog gives no path. A read-only file is returned without a question to replace it.
 * Colours are converted to and from a stored integer whose low byte is red.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <filesystem>

#include "platform/qt/qt_color_chooser.h"
#include "platform/qt/qt_file_dialog.h"
#include "support/qt/answer_modal.h"
#include "support/temp_folder.h"

namespace kvx {
namespace {

using test::WhenModalShown;

TEST(QtFileDialog, SaveAddsTheDefaultExtensionAndCancelGivesNothing) {
  test::TempFolder folder;
  QtFileDialog files(nullptr);
  FileDialogRequest request;
  request.title = "Ephemeridenformate speichern";
  request.filters = {"Ephemeridenformate (*.epf)"};
  request.start = folder.File("alt.epf");
  request.defaultExtension = "epf";

  // The handler is set before ChooseSave because the modal dialog blocks until something answers
  // it.
  WhenModalShown<QFileDialog>([](QFileDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Ephemeridenformate speichern");
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Ephemeridenformate (*.epf)"});
    // "meine" has no extension, so ChooseSave appends defaultExtension and returns meine.epf in
    // the start folder.
    dialog.selectFile("meine");
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  EXPECT_EQ(files.ChooseSave(request), folder.File("meine.epf"));

  WhenModalShown<QFileDialog>([](QFileDialog& dialog) { QMetaObject::invokeMethod(&dialog, "reject"); });
  EXPECT_EQ(files.ChooseOpen(request), std::nullopt);

  // A read-only file is given back without the question to replace it,
  // which its save would contradict ("read-only, not written over"); a
  // question nobody answers would fail the test.
  const std::string locked = folder.Write("locked.epf", "old");
  // Mode 0444 clears every write bit, so even the owner may not write the file.
  std::filesystem::permissions(locked, std::filesystem::perms(0444));
  WhenModalShown<QFileDialog>([](QFileDialog& dialog) {
    dialog.selectFile("locked.epf");
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  EXPECT_EQ(files.ChooseSave(request), locked);
}

TEST(QtColorChooser, KeepsTheStoredByteOrder) {
  // Red goes to the lowest byte and blue to the highest, so 0x11, 0x22, 0x33 is stored as
  // 0x332211.
  EXPECT_EQ(StoredFromColor(QColor(0x11, 0x22, 0x33)), 0x332211);
  EXPECT_EQ(ColorFromStored(0x332211), QColor(0x11, 0x22, 0x33));
  QtColorChooser chooser(nullptr);
  // 0xFF sits in the low byte, which is red in this order, so the dialog opens on pure red.
  std::int32_t color = 0x0000FF;  // red
  WhenModalShown<QColorDialog>([](QColorDialog& dialog) {
    EXPECT_EQ(dialog.currentColor(), QColor(0xFF, 0, 0));
    dialog.setCurrentColor(QColor(1, 2, 3));
    dialog.accept();
  });
  EXPECT_TRUE(chooser.Choose(color));
  EXPECT_EQ(color, 0x030201);
  WhenModalShown<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
  // A rejected dialog returns false and leaves the colour unchanged.
  EXPECT_FALSE(chooser.Choose(color));
  EXPECT_EQ(color, 0x030201);
}

}  // namespace
}  // namespace kvx
