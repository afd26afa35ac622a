/*
 * Builds and drives a dialog that lists conjunctions for many minor bodies at once, taken from the
 * asteroid list, the comet list or an asteroid database, on top of the shared conjunction dialog.
 * The checked radio in source_ decides which count, range and entry lookup PrepareRun hands to
 * list_run_. Each sources_ callback is optional: a missing one gives a zero count or a failed
 * lookup. Asteroid and comet ranges are picked through hooks and shown by ShowMinorRanges, clamped
 * to the current counts. Button1Click reads every field and runs the search, and Progress feeds
 * two bars that stay hidden until a run starts.
 */
#include "events/ui/conjunction_list_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/globals.h"
#include "platform/qt/dialog_rows.h"
#include "platform/qt/language_text.h"

namespace kvx {

namespace {

// Shows a clamped, zero-based range as one-based for the user: First 0 and Last 9 give "1-10", and
// an empty range gives "-".
QString RangeText(const TClampedRange& range) {
  if (range.Empty) return QStringLiteral("-");
  return QString("%1-%2").arg(range.First + 1).arg(range.Last + 1);
}

}  // namespace

TKonjlistdlg::TKonjlistdlg(TUserObjectMinorBodyConjunctionRun& run, TUserConjunctionDialogHooks hooks,
                           TMinorBodySources sources, std::uint8_t databaseFlag, std::uint8_t cometFlag,
                           QWidget* parent)
    : TUserConjunctionDialog(run, std::move(hooks), parent), list_run_(run), sources_(std::move(sources)) {
  setObjectName("TKonjlistdlg");
  setWindowTitle(Tr("Liste mit Konjunktionen erzeugen", "Multiple conjunctions"));
  auto* left = new QVBoxLayout;
  auto* sourceBox = new QGroupBox(Tr("Liste aller Konjunktionen mit", "List of all conjunctions with"));
  auto* sourceLayout = new QVBoxLayout(sourceBox);
  source_ = new QButtonGroup(this);
  const char* const items[3][2] = {
      {"Planetoiden", "Asteroids"}, {"Kometen", "Comets"}, {"Planetoiden-Datenbank", "Asteroids database"}};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(Tr(items[i][0], items[i][1]), sourceBox);
    radio->setObjectName(QString("RadioGroup1_%1").arg(i));
    source_->addButton(radio, i);
    sourceLayout->addWidget(radio);
  }
  // The database flag wins over the comet flag when both are set, and asteroids are the fallback,
  // so one source is always checked from the start.
  source_->button(databaseFlag != 0 ? 2 : cometFlag != 0 ? 1 : 0)->setChecked(true);
  left->addWidget(sourceBox);

  auto* bars = new QGroupBox(Tr("Verlauf", "Progress"));
  auto* barGrid = new QGridLayout(bars);
  minor_label_ = new QLabel(bars);
  minor_bar_ = new QProgressBar(bars);
  minor_bar_->setObjectName("ProgressBar2");
  total_label_ = new QLabel(bars);
  total_bar_ = new QProgressBar(bars);
  total_bar_->setObjectName("ProgressBar3");
  // The total bar counts in percent. The minor bar's range depends on the run, so Button1Click
  // sets it.
  total_bar_->setRange(0, 100);
  barGrid->addWidget(minor_label_, 0, 0, 1, 2);
  barGrid->addWidget(minor_bar_, 1, 0, 1, 2);
  AddCaptionedField(barGrid, 2, 0, Tr("Gesamtverlauf", "Total"), total_label_);
  barGrid->addWidget(total_bar_, 3, 0, 1, 2);
  left->addWidget(bars);
  left->addStretch();
  BuildShared(left);

  minor_magnitude_ = new QLineEdit;
  minor_magnitude_->setObjectName("FloatEdit3");
  magnitudes_->addWidget(new QLabel(Tr("Planetoiden/Kometen:", "Asteroids/comets:")), 1, 0);
  magnitudes_->addWidget(minor_magnitude_, 1, 1);
  magnitudes_->addWidget(new QLabel("mag"), 1, 2);
  connect(minor_magnitude_, &QLineEdit::editingFinished, this, [this] { FloatEdit3Exit(); });

  asteroid_range_ = new QLabel;
  asteroid_range_->setObjectName("AsteroidRangeLabel");
  comet_range_ = new QLabel;
  comet_range_->setObjectName("CometRangeLabel");
  auto* asteroids = new QPushButton(Tr("Auswählen", "Select"));
  asteroids->setObjectName("Button3");
  auto* comets = new QPushButton(Tr("Auswählen", "Select"));
  comets->setObjectName("Button6");
  ranges_->addWidget(new QLabel(Tr("Planetoiden:", "Asteroids:")), 1, 0);
  ranges_->addWidget(asteroid_range_, 1, 1);
  ranges_->addWidget(asteroids, 1, 2);
  ranges_->addWidget(new QLabel(Tr("Kometen:", "Comets:")), 2, 0);
  ranges_->addWidget(comet_range_, 2, 1);
  ranges_->addWidget(comets, 2, 2);
  connect(asteroids, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(comets, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(source_, &QButtonGroup::idClicked, this, [this](int id) { RadioGroup1Click(id); });
  connect(find_, &QPushButton::clicked, this, [this] { Button1Click(); });
  // The progress widgets stay hidden until Button1Click starts a search.
  minor_label_->hide();
  minor_bar_->hide();
  total_label_->hide();
  total_bar_->hide();
}

// checkedId is -1 when no radio is checked, and that case counts as the asteroid list (0).
int TKonjlistdlg::Source() const { return source_->checkedId() >= 0 ? source_->checkedId() : 0; }

void TKonjlistdlg::FormShow() {
  if (sources_.EnsureLists) sources_.EnsureLists();
  ShowShared();
  minor_magnitude_->setText(QString::number(run_.Options.MinorBodyMagnitudeLimit, 'f', 1));
  ShowMinorRanges();
}

void TKonjlistdlg::ShowMinorRanges() {
  // A missing Count hook counts as an empty list.
  const auto count = [this](int source) { return sources_.Count ? sources_.Count(source) : 0; };
  // In database mode the asteroid row shows only the entry count, because database runs take the
  // whole list and ignore AsteroidRange.
  if (Source() == 2) {
    asteroid_range_->setText(QString::number(count(2)));
  } else {
    asteroid_range_->setText(RangeText(ClampFileRange(AsteroidRange, count(0))));
  }
  comet_range_->setText(RangeText(ClampFileRange(CometRange, count(1))));
}

void TKonjlistdlg::Button3Click() {
  if (Source() == 2) {
    if (sources_.SelectDatabase) sources_.SelectDatabase();
  } else if (hooks_.SelectRange && sources_.Names) {
    // The hook edits a copy, so a cancelled selection leaves AsteroidRange unchanged. Only a true
    // result commits the copy.
    TFileRange range = AsteroidRange;
    if (hooks_.SelectRange(range, sources_.Names(0))) AsteroidRange = range;
  }
  ShowMinorRanges();
}

void TKonjlistdlg::Button6Click() {
  if (hooks_.SelectRange && sources_.Names) {
    TFileRange range = CometRange;
    if (hooks_.SelectRange(range, sources_.Names(1))) CometRange = range;
  }
  ShowMinorRanges();
}

void TKonjlistdlg::RadioGroup1Click(int item) {
  // Picking the database opens its selection at once through Button3Click, which also refreshes
  // the labels.
  if (item == 2) {
    Button3Click();
  } else {
    ShowMinorRanges();
  }
}

bool TKonjlistdlg::FloatEdit3Exit() { return MagnitudeExit(minor_magnitude_, run_.Options.MinorBodyMagnitudeLimit); }

void TKonjlistdlg::PrepareRun() {
  const int source = Source();
  // The cast relies on the radio ids 0 to 2 matching the Source enumerator values.
  list_run_.From = static_cast<TUserObjectMinorBodyConjunctionRun::Source>(source);
  list_run_.MinorRange = source == 1 ? CometRange : AsteroidRange;
  list_run_.MinorCount = sources_.Count ? sources_.Count(source) : 0;
  // The lambda captures this, so it must not be called after the dialog is gone. A missing At hook
  // makes every lookup return false.
  list_run_.MinorAt = [this, source](std::int32_t index, TMinorBodyEntry& entry) {
    return sources_.At && sources_.At(source, index, entry);
  };
}

bool TKonjlistdlg::Button1Click() {
  PrepareRun();
  // With an empty database the run is only asked for its message, the database selection opens,
  // and false is returned before any field is read.
  if (list_run_.From == TUserObjectMinorBodyConjunctionRun::Source::Database && list_run_.MinorCount <= 0) {
    list_run_.Run(step_->text().toStdString());  // the message
    Button3Click();
    return false;
  }
  // Reads every edit field before BeginSearch, so the run uses typed values even when
  // editingFinished never fired.
  Floatedit1Exit();
  FloatEdit2Exit();
  FloatEdit3Exit();
  ID150Click();
  BeginSearch();
  // A database run spans the whole list (a default TFileRange). Other runs use the chosen range
  // clamped to the count.
  const TClampedRange minors = list_run_.From == TUserObjectMinorBodyConjunctionRun::Source::Database
                                   ? ClampFileRange(TFileRange{}, list_run_.MinorCount)
                                   : ClampFileRange(list_run_.MinorRange, list_run_.MinorCount);
  // The bar runs from 0 to Count-1, so 250 bodies give 0 to 249. An empty range gives 0 to 0
  // instead of a negative maximum.
  minor_bar_->setRange(0, std::max(0, minors.Count() - 1));
  minor_bar_->setValue(0);
  total_bar_->setValue(0);
  for (QWidget* w : {static_cast<QWidget*>(minor_label_), static_cast<QWidget*>(minor_bar_),
                     static_cast<QWidget*>(total_label_), static_cast<QWidget*>(total_bar_)})
    w->show();
  const int found = list_run_.Run(step_->text().toStdString());
  EndSearch();
  // A negative count from Run is reported as failure.
  return found >= 0;
}

void TKonjlistdlg::Progress(const TUserConjunctionProgress& progress) {
  // The base class handles the shared parts first. Each bar changes only when its text is
  // non-empty, so a report that carries only one part leaves the other bar as it was.
  TUserConjunctionDialog::Progress(progress);
  if (!progress.MinorText.empty()) {
    minor_label_->setText(QString::fromStdString(progress.MinorText));
    minor_bar_->setValue(progress.MinorPosition);
  }
  if (!progress.TotalText.empty()) {
    total_label_->setText(QString::fromStdString(progress.TotalText));
    total_bar_->setValue(progress.TotalPercent);
  }
}

}  // namespace kvx
