/*
 * Builds a dialog that chooses which bodies, event kinds and sections an almanac covers, plus two
 * conjunction settings. The constructor lays out and connects the widgets, then SetCaptions and
 * AlmanacRecordToForm fill them. The body and event check boxes reach Options only through
 * AlmanacFormToRecord, while the two conjunction boxes write to Conjunction as soon as they
 * toggle. ConfigureAlmanac runs the dialog modally and hands Conjunction and Options back to the
 * caller unless the dialog was cancelled.
 */
#include "events/ui/almanac_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/event_kinds.h"
#include "platform/globals.h"
#include "platform/help.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"

namespace kvx {

namespace {

// The captions of the check boxes, of the bodies and of the sections, in
// the form of the event kinds' own captions.
constexpr TEventText kBodyCaptions[10] = {
    {"Sonne", "Sun"},     {"Merkur", "Mercury"}, {"Venus", "Venus"},    {"Mars", "Mars"},   {"Jupiter", "Jupiter"},
    {"Saturn", "Saturn"}, {"Uranus", "Uranus"},  {"Neptun", "Neptune"}, {"Pluto", "Pluto"}, {"Mond", "Moon"}};
// The sections' check boxes after those of the event kinds (whose captions
// are the event-kind table's AlmanacCaption).
constexpr TEventText kSectionCaptions[almanac_section::kCount] = {
    {"Sonnenfinsternisse", "Solar eclipses"},
    {"Mondfinsternisse", "Lunar eclipses"},
    {"Jahreszeiten", "Seasons"},
    {"Mondphasen", "Phases of the Moon"},
};

// The section byte of check box `box` (kEventKindCount and after).
int SectionOfBox(int box) { return almanac_section::kSolarEclipses + (box - kEventKindCount); }

}  // namespace

TAlmanachdlg::TAlmanachdlg(const TConjunctionOptions& conjunction, const TAlmanacOptions& options, QWidget* parent)
    : QDialog(parent), Conjunction(conjunction), Options(options) {
  // Widgets get object names here so that SetCaptions can find them with findChild; a name changed
  // here must change there too.
  setObjectName("Almanachdlg");
  auto* layout = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  layout->addLayout(groups);

  auto* bodyBox = new QGroupBox(this);
  bodyBox->setObjectName("GroupBox1");
  auto* bodyLayout = new QVBoxLayout(bodyBox);
  // Ten body boxes, matching kBodyCaptions and the loops of the record methods.
  for (int i = 0; i < 10; ++i) {
    bodies_[static_cast<std::size_t>(i)] = new QCheckBox(bodyBox);
    bodies_[static_cast<std::size_t>(i)]->setObjectName(QString("CheckBox%1").arg(i + 1));
    bodyLayout->addWidget(bodies_[static_cast<std::size_t>(i)]);
  }
  auto* button1 = new QPushButton(bodyBox);
  button1->setObjectName("Button1");
  auto* button2 = new QPushButton(bodyBox);
  button2->setObjectName("Button2");
  bodyLayout->addWidget(button1);
  bodyLayout->addWidget(button2);
  bodyLayout->addStretch();
  groups->addWidget(bodyBox);

  auto* eventBox = new QGroupBox(this);
  eventBox->setObjectName("GroupBox2");
  auto* eventLayout = new QGridLayout(eventBox);
  for (int i = 0; i < static_cast<int>(events_.size()); ++i) {
    auto* box = new QCheckBox(eventBox);
    box->setObjectName(QString("CheckBox%1").arg(i + 11));
    events_[static_cast<std::size_t>(i)] = box;
    // Event boxes fill two columns row by row: box i goes to row i / 2, column i % 2.
    eventLayout->addWidget(box, i / 2, i % 2);
  }
  auto* button4 = new QPushButton(eventBox);
  button4->setObjectName("Button4");
  auto* button3 = new QPushButton(eventBox);
  button3->setObjectName("Button3");
  // The buttons and the two conjunction boxes below the pairs of check boxes.
  const int buttonRow = (static_cast<int>(events_.size()) + 1) / 2;
  eventLayout->addWidget(button4, buttonRow, 0);
  eventLayout->addWidget(button3, buttonRow, 1);
  topocentric_ = new QCheckBox(eventBox);
  topocentric_->setObjectName("CheckBox39");
  inLongitude_ = new QCheckBox(eventBox);
  inLongitude_->setObjectName("CheckBox40");
  eventLayout->addWidget(topocentric_, buttonRow + 1, 0, 1, 2);
  eventLayout->addWidget(inLongitude_, buttonRow + 2, 0, 1, 2);
  groups->addWidget(eventBox);

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(this);
  ok->setObjectName("BitBtn1");
  ok->setDefault(true);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName("BitBtn2");
  auto* close = new QPushButton(this);
  close->setObjectName("BitBtn3");
  auto* help = new QPushButton(this);
  help->setObjectName("HelpButton");
  buttons->addStretch();
  for (QPushButton* b : {ok, cancel, close, help}) buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(button1, &QPushButton::clicked, this, [this] { SetAllBodies(true); });
  connect(button2, &QPushButton::clicked, this, [this] { SetAllBodies(false); });
  connect(button4, &QPushButton::clicked, this, [this] { SetAllEvents(true); });
  connect(button3, &QPushButton::clicked, this, [this] { SetAllEvents(false); });
  // These two write straight into Conjunction, so the select-all buttons, which only round-trip
  // Options, leave them alone.
  connect(topocentric_, &QCheckBox::toggled, this, [this](bool on) { Conjunction.Topocentric = on ? 1 : 0; });
  connect(inLongitude_, &QCheckBox::toggled, this, [this](bool on) { Conjunction.InLongitude = on ? 1 : 0; });
  // The three codes reach ConfigureAlmanac as the result of exec().
  connect(ok, &QPushButton::clicked, this, [this] { done(kAlmanacDialogOk); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(kAlmanacDialogCancel); });
  connect(close, &QPushButton::clicked, this, [this] { done(kAlmanacDialogClose); });
  SetHelpContext(this, kHelpTopicAlmanac, help);
  SetCaptions();
  AlmanacRecordToForm();
}

// Every caption is chosen in German or English through Tr.
void TAlmanachdlg::SetCaptions() {
  setWindowTitle(Tr("Almanach konfigurieren", "Almanac Setup"));
  findChild<QGroupBox*>("GroupBox1")->setTitle(Tr("Ob&jekte wählen", "Select objects"));
  findChild<QGroupBox*>("GroupBox2")->setTitle(Tr("&Ereignisse wählen", "Select events"));
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    bodies_[i]->setText(Tr(kBodyCaptions[i].German, kBodyCaptions[i].English));
  }
  for (int i = 0; i < static_cast<int>(events_.size()); ++i) {
    const TEventKindInfo* kind = EventKindInfo(i);
    // Event-kind boxes take the kind's AlmanacCaption; the rest index kSectionCaptions from 0,
    // which relies on EventKindInfo returning null for each index from kEventKindCount on.
    const TEventText& caption = kind != nullptr ? kind->AlmanacCaption : kSectionCaptions[i - kEventKindCount];
    events_[static_cast<std::size_t>(i)]->setText(Tr(caption.German, caption.English));
  }
  for (const char* name : {"Button1", "Button4"})
    findChild<QPushButton*>(name)->setText(Tr("Alle auswählen", "Select all"));
  for (const char* name : {"Button2", "Button3"})
    findChild<QPushButton*>(name)->setText(Tr("Alle abwählen", "Deselect all"));
  topocentric_->setText(Tr("Konjunktionen topozentrisch", "Topocentric coordinates for conjunktions"));
  inLongitude_->setText(Tr("Konjunktionen in Länge", "Conjunctions in longitude"));
  findChild<QPushButton*>("BitBtn1")->setText(Tr("Almanach er&zeugen", "Create almanac"));
  findChild<QPushButton*>("BitBtn2")->setText(Tr("&Abbrechen", "&Cancel"));
  findChild<QPushButton*>("BitBtn3")->setText(Tr("&Schließen", "Close"));
  // German: "&Hilfe"; English has no help: the button is hidden.
  ApplyDialogButtonLanguage(nullptr, findChild<QPushButton*>("HelpButton"));
}

void TAlmanachdlg::AlmanacRecordToForm() {
  for (int i = 0; i < 10; ++i) bodies_[static_cast<std::size_t>(i)]->setChecked(Options.Body(i));
  for (int i = 0; i < static_cast<int>(events_.size()); ++i) {
    // Boxes from kEventKindCount on show sections, mapped by SectionOfBox.
    events_[static_cast<std::size_t>(i)]->setChecked(i < kEventKindCount ? Options.Kind(i)
                                                                         : Options.Section(SectionOfBox(i)));
  }
  // Toggled is blocked while these two are set, so their handlers do not rewrite Conjunction;
  // otherwise a stored nonzero value other than 1 would come back as 1.
  const QSignalBlocker b1(topocentric_), b2(inLongitude_);
  topocentric_->setChecked(Conjunction.Topocentric != 0);
  inLongitude_->setChecked(Conjunction.InLongitude != 0);
}

// The two conjunction boxes are not read here because their handlers already keep Conjunction
// current.
void TAlmanachdlg::AlmanacFormToRecord() {
  for (int i = 0; i < 10; ++i) Options.SetBody(i, bodies_[static_cast<std::size_t>(i)]->isChecked());
  for (int i = 0; i < static_cast<int>(events_.size()); ++i) {
    const bool on = events_[static_cast<std::size_t>(i)]->isChecked();
    if (i < kEventKindCount) {
      Options.SetKind(i, on);
    } else {
      Options.SetSection(SectionOfBox(i), on);
    }
  }
}

void TAlmanachdlg::SetAllBodies(bool on) {
  // Saves the form first so that unsaved event choices survive the redisplay by
  // AlmanacRecordToForm.
  AlmanacFormToRecord();
  for (int i = 0; i < 10; ++i) Options.SetBody(i, on);
  AlmanacRecordToForm();
}

void TAlmanachdlg::SetAllEvents(bool on) {
  // Saves the form first so that unsaved body choices survive the redisplay.
  AlmanacFormToRecord();
  for (int i = 0; i < kEventKindCount; ++i) Options.SetKind(i, on);
  // Sets every section from kSolarEclipses to kSpare, including any that has no check box.
  for (int i = almanac_section::kSolarEclipses; i <= almanac_section::kSpare; ++i) Options.SetSection(i, on);
  AlmanacRecordToForm();
}

// Returns kAlmanacDialogOk, kAlmanacDialogClose or kAlmanacDialogCancel; QDialog::Rejected, as
// after Escape, is reported as Cancel.
int ConfigureAlmanac(TConjunctionOptions& conjunction, TAlmanacOptions& options, QWidget* parent) {
  TAlmanachdlg dialog(conjunction, options, parent);
  const int result = dialog.exec();
  // OK and Close both keep the edits; only Cancel and Rejected discard them.
  if (result != kAlmanacDialogCancel && result != QDialog::Rejected) {
    dialog.AlmanacFormToRecord();
    conjunction = dialog.Conjunction;
    options = dialog.Options;
  }
  if (parent != nullptr) parent->repaint();
  return result == QDialog::Rejected ? kAlmanacDialogCancel : result;
}

}  // namespace kvx
