/*
 * Builds the widgets shared by the eclipse search dialogs: the text of a date span, a group box of
 * radio buttons that stores the chosen index in a caller's byte, and a group box with a period
 * label and a change button. The kind box keeps a reference to the caller's byte through its click
 * connection, so that byte must live as long as the dialog. The period box leaves its label empty
 * for the caller to fill.
 */
#include "eclipses/ui/criteria_boxes.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "core/text_conversion.h"
#include "platform/globals.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "platform/qt/named_widgets.h"

namespace kvx {

// Both dates use the locale's date separator, and the joining word follows the language setting.
std::string EclipsePeriodText(std::int32_t startDay, std::int32_t startMonth, std::int32_t startYear,
                              std::int32_t endDay, std::int32_t endMonth, std::int32_t endYear) {
  std::string from, to;
  DateToText(startDay, startMonth, startYear, from, IntlSeparators.Date);
  DateToText(endDay, endMonth, endYear, to, IntlSeparators.Date);
  return from + ByLanguage(" bis ", " to ") + to;
}

// Each button's id equals its item index, and its object name is the prefix plus that index, so
// prefix "Kind" gives "Kind0", "Kind1" and so on.
QButtonGroup* AddKindBox(QDialog* dialog, QVBoxLayout* layout, const QString& title, const char* boxName,
                         const char* buttonPrefix, std::span<const char* const[2]> items, std::uint8_t& kind) {
  auto* box = new QGroupBox(title, dialog);
  box->setObjectName(boxName);
  auto* boxLayout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(dialog);
  const int count = static_cast<int>(items.size());
  for (int i = 0; i < count; ++i) {
    auto* button = new QRadioButton(Tr(items[i][0], items[i][1]), box);
    button->setObjectName(QString("%1%2").arg(buttonPrefix).arg(i));
    group->addButton(button, i);
    boxLayout->addWidget(button);
  }
  // A kind beyond the items falls back to the first button. With kind 5 and three items, button 0
  // is checked, but kind stays 5 until the user clicks.
  if (QAbstractButton* current = group->button(kind < count ? kind : 0)) current->setChecked(true);
  // The byte is captured by reference and written on every click.
  QObject::connect(group, &QButtonGroup::idClicked, dialog, [&kind](int id) { kind = static_cast<std::uint8_t>(id); });
  layout->addWidget(box);
  return group;
}

TPeriodBox AddPeriodBox(QDialog* dialog, QVBoxLayout* layout, std::function<void()> change) {
  auto* box = new QGroupBox(Tr("&Suchzeitraum", "Time &span for search"), dialog);
  auto* boxLayout = new QHBoxLayout(box);
  auto* period = NewNamed<QLabel>("PeriodLabel", box);
  auto* button = NamedButton(box, Tr("&Ändern...", "C&hange..."), "ChangeButton");
  QObject::connect(button, &QPushButton::clicked, dialog, std::move(change));
  // The label takes all spare width, so the button keeps its own size.
  boxLayout->addWidget(period, 1);
  boxLayout->addWidget(button);
  layout->addWidget(box);
  return {period, button};
}

}  // namespace kvx
