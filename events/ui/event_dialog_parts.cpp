/*
 * Provides building blocks shared by the event search dialogs: the step and repetitions fields
 * with their checks, the event list with its clear and remove buttons, the captions for both, and
 * TEventSearchDialogBase, which owns the button row and the running state. The free builders
 * connect Qt signals to lambdas that hold references to the caller's options and running flag, so
 * those objects must outlive the widgets. Every close, including Escape, goes through done. While
 * a run goes on, done only sets AbortRequested. Otherwise it stores the choices unless the result
 * is cancel. RunWithProgress wraps a run in SetRunning so the controls are disabled during it.
 */
#include "events/ui/event_dialog_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "core/text_conversion.h"
#include "core/time_scales.h"
#include "platform/globals.h"
#include "platform/progress.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"

namespace kvx {

namespace {

// The record is taken by value, so AutoDeltaT is cleared only on this copy before the UT-to-local
// conversion.
std::string LocalDateText(TObserverRecord r) {
  r.AutoDeltaT = 0;
  UTToLocalTime(r);
  std::string text;
  ObserverDateText(r, text);
  return text;
}

}  // namespace

std::string SearchStepText(double step) {
  // Trailing zeros go first and then a bare dot, so "0.2500" becomes "0.25" and "2.0000" becomes
  // "2". This trimming runs before DotToDecimalSepTrim, so it still looks for '.'.
  std::string text = FormatFixed(step, 1, 4);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return DotToDecimalSepTrim(text);
}

QString SearchPeriodText(const TObserverRecord& start, const TObserverRecord& end) {
  return QString::fromStdString(LocalDateText(start) + " - " + LocalDateText(end));
}

void ShowSearchPeriod(QLabel* label, bool shown, const std::function<TObserverRecord()>& start,
                      const std::function<TObserverRecord()>& end) {
  // The label is cleared when it is hidden or either callback is empty. The callbacks are called
  // only when the period is shown.
  if (!shown || !start || !end) {
    label->clear();
    return;
  }
  label->setText(SearchPeriodText(start(), end()));
}

TSearchStepFields BuildSearchStepFields(QGroupBox* box, QGridLayout* grid, TEventSearchOptions& options,
                                        const bool& running) {
  TSearchStepFields f;
  f.StepLabel = new QLabel(box);
  f.StepEdit = new QLineEdit(QString::fromStdString(SearchStepText(options.Step)), box);
  f.StepEdit->setObjectName("StepEdit");
  f.DaysLabel = new QLabel(box);
  f.RepetitionsLabel = new QLabel(box);
  f.RepetitionsEdit = new QLineEdit(QString::number(options.Repetitions), box);
  f.RepetitionsEdit->setObjectName("RepetitionsEdit");
  f.DefaultsButton = new QPushButton(box);
  f.DefaultsButton->setObjectName("DefaultsButton");
  grid->addWidget(f.StepLabel, 0, 0);
  grid->addWidget(f.StepEdit, 0, 1);
  grid->addWidget(f.DaysLabel, 0, 2);
  grid->addWidget(f.RepetitionsLabel, 1, 0);
  grid->addWidget(f.RepetitionsEdit, 1, 1);
  grid->addWidget(f.DefaultsButton, 1, 2);

  QLineEdit* step = f.StepEdit;
  QLineEdit* repetitions = f.RepetitionsEdit;
  // options and running are captured by reference, so both must outlive box, which is the context
  // of these connections.
  QObject::connect(f.DefaultsButton, &QPushButton::clicked, box, [&options, step, repetitions] {
    SetSearchDefaults(options);
    step->setText(QString::fromStdString(SearchStepText(options.Step)));
    repetitions->setText(QString::number(options.Repetitions));
  });
  // The checks on leaving a field that was edited.
  QObject::connect(step, &QLineEdit::editingFinished, box, [&options, &running, step] {
    // Checking and resetting the modified flag means one edit is checked once, even when
    // editingFinished fires on Return and again on focus loss. During a run the fields are not
    // checked.
    if (!step->isModified() || running) return;
    step->setModified(false);
    LeaveStepField(step->text().toStdString(), options.Step);
  });
  QObject::connect(repetitions, &QLineEdit::editingFinished, box, [&options, &running, repetitions] {
    if (!repetitions->isModified() || running) return;
    repetitions->setModified(false);
    LeaveRepetitionsField(repetitions->text().toStdString(), options.Repetitions);
  });
  return f;
}

void ReadSearchStepFields(const TSearchStepFields& fields, TEventSearchOptions& options) {
  double value = 0;
  // Each value is stored only when it parses and lies within its limits. Otherwise the option
  // keeps its previous value, so a step above kMaxSearchStep is ignored without a message.
  if (ReadSearchNumber(fields.StepEdit->text().toStdString(), value) && value >= kMinSearchStep &&
      value <= kMaxSearchStep) {
    options.Step = value;
  }
  // Repetitions must be whole: "2.5" fails the floor test and leaves the old count.
  if (ReadSearchNumber(fields.RepetitionsEdit->text().toStdString(), value) && value == std::floor(value) &&
      value >= kMinRepetitions && value <= kMaxRepetitions) {
    options.Repetitions = static_cast<std::int32_t>(value);
  }
}

QWidget* BuildEventListBox(QWidget* parent, TEventListParts& parts, std::function<void()> clearList,
                           std::function<bool(int)> removeLine, std::function<void()> refill) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  parts.ListBox = new QListWidget(box);
  parts.ListBox->setObjectName("ListBox");
  column->addWidget(parts.ListBox, 1);
  auto* row = new QHBoxLayout;
  parts.ClearButton = new QPushButton(box);
  parts.ClearButton->setObjectName("ClearButton");
  parts.RemoveButton = new QPushButton(box);
  parts.RemoveButton->setObjectName("RemoveButton");
  row->addWidget(parts.ClearButton);
  row->addWidget(parts.RemoveButton);
  column->addLayout(row);
  // Clear empties the source and then rebuilds the list from it.
  QObject::connect(parts.ClearButton, &QPushButton::clicked, box, [clearList, refill] {
    clearList();
    refill();
  });
  QListWidget* list = parts.ListBox;
  // currentRow is -1 when no row is selected. removeLine decides what any row means, and the list
  // is refilled only when it reports a removal. The remove button and a double-click share this
  // lambda.
  auto remove = [list, removeLine, refill] {
    if (removeLine(list->currentRow())) refill();
  };
  QObject::connect(parts.RemoveButton, &QPushButton::clicked, box, remove);
  QObject::connect(list, &QListWidget::itemDoubleClicked, box, remove);
  return box;
}

// Only the texts are shown, so row n of the widget is lines[n]. That is the index removeLine
// receives.
void FillEventList(QListWidget* list, const std::vector<std::pair<std::string, const tEvent*>>& lines) {
  list->clear();
  for (const auto& line : lines) list->addItem(QString::fromStdString(line.first));
}

void ApplySearchPartsLanguage(const TSearchStepFields& fields, const TEventListParts& list) {
  fields.StepLabel->setText(Tr("Abstand für Interpolation:", "Distance between iterations:"));
  fields.DaysLabel->setText(Tr("Tage", "days"));
  fields.RepetitionsLabel->setText(Tr("Wiederholungen:", "Iterations:"));
  fields.DefaultsButton->setText(Tr("Vorgaben", "Defaults"));
  list.ClearButton->setText(Tr("Löschen", "Clear"));
  list.RemoveButton->setText(Tr("Entfernen", "Remove"));
}

TEventSearchDialogBase::TEventSearchDialogBase(QWidget* parent) : QDialog(parent) {}

void TEventSearchDialogBase::showEvent(QShowEvent* event) {
  ApplyLanguage();
  PrepareShowing();
  {
    // Signals are blocked so the toggled handlers do not fire while the box is synced to the
    // database setting.
    const QSignalBlocker blocker(KeplerCheck);
    KeplerCheck->setChecked(!UsesAsteroidDatabase());
  }
  // Runs after the sync, so the enabling reflects the synced check state.
  RefreshEnabling();
  QDialog::showEvent(event);
}

QHBoxLayout* TEventSearchDialogBase::BuildButtonRow(QPushButton** handOver) {
  auto* buttons = new QHBoxLayout;
  auto add = [this, buttons](QPushButton*& button, const char* name) {
    button = new QPushButton(this);
    button->setObjectName(name);
    buttons->addWidget(button);
  };
  add(SearchButton, "SearchButton");
  add(AbortButton, "AbortButton");
  add(CloseButton, "CloseButton");
  // The hand-over button is built only when a slot is passed, and it sits between Close and
  // Cancel.
  if (handOver != nullptr) add(*handOver, "HandOverButton");
  add(CancelButton, "CancelButton");
  add(HelpButton, "HelpButton");
  AbortButton->hide();
  SearchButton->setDefault(true);
  connect(SearchButton, &QPushButton::clicked, this, [this] { Search(); });
  // Abort only raises the global flag. The running search must poll it.
  connect(AbortButton, &QPushButton::clicked, this, [] { AbortRequested = 1; });
  connect(CloseButton, &QPushButton::clicked, this, [this] { done(kSearchDialogClose); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kSearchDialogCancel); });
  ConnectHelpButton(this, HelpButton);
  return buttons;
}

QHBoxLayout* TEventSearchDialogBase::BuildSearchAndListRow(QWidget* searchBox) {
  auto* row = new QHBoxLayout;
  row->addWidget(searchBox, 1);
  QWidget* list = BuildEventListBox(
      this, ListParts, [this] { ClearRunList(); }, [this](int line) { return RemoveRunLine(line); },
      [this] { FillList(); });
  ListBox = ListParts.ListBox;
  row->addWidget(list, 1);
  return row;
}

QRadioButton* TEventSearchDialogBase::AddRadio(QGroupBox* box, QGridLayout* grid, QButtonGroup* group,
                                               const char* namePattern, int id, int row, int column) {
  auto* radio = new QRadioButton(box);
  // namePattern contains %1, which is replaced by id: "KindRadio%1" with 4 gives "KindRadio4". The
  // same id goes into the group, so checkedId returns it.
  radio->setObjectName(QString(namePattern).arg(id));
  group->addButton(radio, id);
  grid->addWidget(radio, row, column);
  return radio;
}

void TEventSearchDialogBase::AddKindRadio(QGridLayout* grid, int kind, int row, int column) {
  // EventBox and KindGroup must exist before kind radios are added.
  KindRadios[static_cast<std::size_t>(kind)] = AddRadio(EventBox, grid, KindGroup, "KindRadio%1", kind, row, column);
}

void TEventSearchDialogBase::BuildPeriodControls() {
  // SearchBox must be built before these controls are parented to it.
  ChangePeriodButton = new QPushButton(SearchBox);
  ChangePeriodButton->setObjectName("ChangePeriodButton");
  PeriodLabel = new QLabel(SearchBox);
  PeriodLabel->setObjectName("PeriodLabel");
  connect(ChangePeriodButton, &QPushButton::clicked, this, [this] {
    ChangePeriod();
    RefreshPeriodLabel();
  });
}

void TEventSearchDialogBase::ApplyFrameLanguage() {
  setWindowTitle(Tr("Ereignis suchen", "Find event"));
  SearchBox->setTitle(Tr("Suchzeitraum und -intervall", "Period and intervall for search"));
  ApplySearchPartsLanguage(StepFields, ListParts);
  ChangePeriodButton->setText(Tr("Zeitraum &ändern...", "Change period..."));
  AbortButton->setText(Tr("&Abbruch", "&Abort"));
  CloseButton->setText(Tr("S&chließen", "Cl&ose"));
  ApplyDialogButtonLanguage(CancelButton, HelpButton);
}

void TEventSearchDialogBase::StoreChoices() {
  const int object = ObjectGroup->checkedId();
  const int kind = KindGroup->checkedId();
  // checkedId is -1 when nothing is checked. In that case the stored option keeps its previous
  // code.
  if (object >= 0) Options().ObjectCode = static_cast<std::uint8_t>(object);
  if (kind >= 0) Options().EventKind = static_cast<std::uint8_t>(kind);
}

void TEventSearchDialogBase::SetRunning(bool running) {
  running_ = running;
  for (QWidget* w :
       {static_cast<QWidget*>(ObjectBox), static_cast<QWidget*>(EventBox), static_cast<QWidget*>(SearchBox),
        static_cast<QWidget*>(ListBox), static_cast<QWidget*>(ListParts.ClearButton),
        static_cast<QWidget*>(ListParts.RemoveButton), static_cast<QWidget*>(SearchButton),
        static_cast<QWidget*>(CloseButton), static_cast<QWidget*>(CancelButton), static_cast<QWidget*>(HelpButton)}) {
    w->setEnabled(!running);
  }
  AbortButton->setVisible(running);
  // RefreshEnabling reads running_, so it runs after the flag changes.
  RefreshEnabling();
}

void TEventSearchDialogBase::RunWithProgress(int progressTotal, const std::function<void()>& run) {
  // The flag is cleared before the run so a stale abort cannot stop the new run. It is cleared
  // again afterwards so a late click does not carry over.
  AbortRequested = 0;
  SetRunning(true);
  {
    // The progress session is scoped so it ends before the controls are enabled again.
    ProgressSession session(CurrentProgress(), ByLanguage("Ereignis suchen", "Find event"), progressTotal);
    run();
  }
  AbortRequested = 0;
  SetRunning(false);
}

// Escape and window close go through done, so the running check and result handling apply to them
// as well.
void TEventSearchDialogBase::reject() { done(kSearchDialogCancel); }

void TEventSearchDialogBase::done(int result) {
  if (running_) {
    AbortRequested = 1;  // closing while a run goes on cancels the run first
    return;
  }
  // Only cancel discards. Close and every other result keep the radio choices and the step field
  // values.
  if (result != kSearchDialogCancel) {
    StoreChoices();
    ReadSearchStepFields(StepFields, Options());
  }
  QDialog::done(result);
}

QButtonGroup* AddConjunctionKindButtons(QGroupBox* box, QObject* owner, const char* namePattern) {
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(owner);
  // The button ids 0, 1 and 2 stand for RA, longitude and smallest separation. The group belongs
  // to owner, while the buttons belong to box.
  const char* const kinds[3][2] = {{"Konjunktionen in RA", "Conjunctions in RA"},
                                   {"Konjunktionen in Länge", "Conjunctions in longitude"},
                                   {"Kleinster Winkelabstand", "Smallest angular separation"}};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(Tr(kinds[i][0], kinds[i][1]), box);
    radio->setObjectName(QString(namePattern).arg(i));
    group->addButton(radio, i);
    layout->addWidget(radio);
  }
  return group;
}

}  // namespace kvx
