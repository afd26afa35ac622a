/*
 * Builds the modal dialog that reports a found event: five plain-text labels, a bold heading at
 * the top, and the buttons Again, Use date, Help and Close, each ending the dialog with its own
 * code. offerDate shows or hides the new-date label and the Use-date button together.
 * ShowEventFound builds the dialog on the stack, runs it modally and narrows its result to one of
 * three codes.
 */
#include "app/ui/event_found.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/app_dialog_builders.h"
#include "platform/globals.h"
#include "platform/help.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"

namespace kvx {

TEreignisgefundenForm::TEreignisgefundenForm(const TEventFoundTexts& texts, bool offerDate, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Tr("Ereignis gefunden", "Event found"));
  auto* layout = new QVBoxLayout(this);
  // Label100 .. Label104 take the second, first, third, fourth and fifth text.
  const std::string* sources[5] = {&texts.Object, &texts.Heading, &texts.When, &texts.Details, &texts.NewDate};
  for (int i = 0; i < 5; ++i) {
    labels_[i] = new QLabel(QString::fromStdString(*sources[i]), this);
    labels_[i]->setObjectName(QStringLiteral("Label%1").arg(100 + i));
    labels_[i]->setTextFormat(Qt::PlainText);
  }
  // The heading stands first, the second text under it ("Konjunktion
  // zwischen Venus", then "und Jupiter").
  for (int i : {1, 0, 2, 3, 4}) layout->addWidget(labels_[i]);
  QFont heading = labels_[1]->font();
  heading.setBold(true);
  labels_[1]->setFont(heading);
  // Without a date to offer, the fifth label stays hidden, together with the Use-date button.
  labels_[4]->setVisible(offerDate);

  auto* buttons = new QHBoxLayout;
  again_ = new QPushButton(Tr("&Nochmals", "&Again"), this);
  close_ = new QPushButton(Tr("&Schließen", "C&lose"), this);
  use_date_ =
      NewNamed<QPushButton>("Button500", Tr("&Datum weiterverwenden", "&Use this date for further calculations"), this);
  use_date_->setVisible(offerDate);
  // Again is the default button, so Enter repeats the search.
  again_->setDefault(true);
  buttons->addWidget(again_);
  buttons->addWidget(use_date_);
  buttons->addStretch();
  // Help: its section of the guide (German only; English dialogs have no
  // help buttons).
  help_ = NewNamed<QPushButton>("HelpBtn", this);
  ApplyDialogButtonLanguage(nullptr, help_);
  buttons->addWidget(help_);
  buttons->addWidget(close_);
  layout->addLayout(buttons);
  // Each button ends exec() with its own code; ShowEventFound returns that code.
  connect(again_, &QPushButton::clicked, this, [this] { done(kEventAgain); });
  connect(close_, &QPushButton::clicked, this, [this] { done(kEventClose); });
  connect(use_date_, &QPushButton::clicked, this, [this] { done(kEventUseDate); });
  SetHelpContext(this, kHelpTopicEventFound, help_);
}

// Label(102) gives labels_[2], the When text; numbers outside 100 to 104, such as 99 or 105, give
// nullptr.
QLabel* TEreignisgefundenForm::Label(int number) const {
  return number >= 100 && number <= 104 ? labels_[number - 100] : nullptr;
}

int ShowEventFound(const std::string& heading, const std::string& object, const std::string& when, bool offerDate,
                   const std::string& newDate, const std::string& details, QWidget* parent) {
  TEreignisgefundenForm form({heading, object, when, details, newDate}, offerDate, parent);
  const int result = form.exec();
  // Closing by the window's frame counts as "close".
  return result == kEventAgain || result == kEventUseDate ? result : kEventClose;
}

}  // namespace kvx
