/*
 * Shows tips of the day in a modal dialog and wires it to the main window's start-up and menu
 * commands. `TTipOfTheDayForm` displays one `TTipView` (caption, header, text) and asks its `next`
 * callback for another when "Next tip" is pressed; after `exec` its check box gives the start-up
 * choice. `TTipComponents` owns a German and an English `TTipOfTheDay`, each given an `OnShowForm`
 * that runs the form and returns that choice. `InstallTipsOfTheDay` builds one `show` action
 * shared by the start-up hook and the menu command, which seeds the component from the host's tips
 * flag and writes the flag back afterwards.
 */
#include "app/ui/tip_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ui/app_dialog_builders.h"
#include "app/ui/command_host.h"
#include "app/ui/menu_commands.h"
#include "platform/globals.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"

namespace kvx {

// The first tip is shown by the constructor itself, so the dialog never opens empty; `next` may be
// empty, and then the Next button does nothing.
TTipOfTheDayForm::TTipOfTheDayForm(const TTipView& first, std::function<std::optional<TTipView>()> next,
                                   bool showAtStartup, QWidget* parent)
    : QDialog(parent), next_(std::move(next)) {
  // Also shown at start-up, outside any menu command.
  SetHelpSection(this, "menu-help");
  resize(480, 240);
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  image_ = NewNamed<QLabel>("Image1", this);
  image_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  image_->setAlignment(Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  header_ = NewNamed<QLabel>("HeaderLabel", this);
  QFont bold = header_->font();
  bold.setBold(true);
  // The header is 1.3 times the label's own size, e.g. 9 pt becomes 11.7 pt.
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  header_->setFont(bold);
  tip_ = NewNamed<QLabel>("TipLabel", this);
  // Plain text, so markup characters in a tip are shown as they are.
  tip_->setTextFormat(Qt::PlainText);
  tip_->setWordWrap(true);
  tip_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  texts->addWidget(header_);
  // The stretch factor gives the tip label the spare height under the header.
  texts->addWidget(tip_, 1);
  body->addWidget(image_);
  body->addLayout(texts, 1);
  layout->addLayout(body, 1);

  auto* bottom = new QHBoxLayout;
  check_ = NewNamed<QCheckBox>("ShowTipsCheck",
                               Tr("&Bei jedem Programmstart anzeigen", "&Show tip of the day at startup"), this);
  check_->setChecked(showAtStartup);
  next_button_ = NewNamed<QPushButton>("NextBtn", Tr("&Nächster Tip", "&Next tip"), this);
  ok_ = NewNamed<QPushButton>("OkBtn", Tr("&Schließen", "&Close"), this);
  ok_->setDefault(true);
  bottom->addWidget(check_);
  bottom->addStretch();
  bottom->addWidget(next_button_);
  bottom->addWidget(ok_);
  layout->addLayout(bottom);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // When `next_` returns no view, the current tip stays on screen.
  connect(next_button_, &QPushButton::clicked, this, [this] {
    if (!next_) return;
    if (std::optional<TTipView> view = next_()) Present(*view);
  });
  Present(first);
}

void TTipOfTheDayForm::Present(const TTipView& view) {
  setWindowTitle(QString::fromStdString(view.Caption));
  header_->setText(QString::fromStdString(view.Header));
  tip_->setText(QString::fromStdString(view.Text));
}

// Read after `exec` returns, while the form still exists.
bool TTipOfTheDayForm::ShowAtStartup() const { return check_->isChecked(); }

// Parented to the main window, so Qt deletes it with the window.
TTipComponents::TTipComponents(TCommandHost& host) : QObject(&host.Window()), host_(host) {
  German.Tips = GermanTips();
  English.Tips = EnglishTips();
  for (TTipOfTheDay* component : {&German, &English}) {
    component->OnShowForm = [this](const TTipView& first, const std::function<std::optional<TTipView>()>& next,
                                   bool showAtStartup) {
      TTipOfTheDayForm window(first, next, showAtStartup, &host_.Window());
      window.exec();
      return window.ShowAtStartup();
    };
  }
}

// Looked up at each call, so a change of interface language applies at the next show.
TTipOfTheDay& TTipComponents::Current() { return LanguageEnglish != 0 ? English : German; }

TTipComponents* InstallTipsOfTheDay(TCommandHost& host) {
  auto* tips = new TTipComponents(host);
  const auto show = [&host, tips] {
    TTipOfTheDay& component = tips->Current();
    // The flag is written back only when `ShowNextTip` returns true; otherwise it is left as it
    // was.
    component.ShowTipsAtStartup = host.TipsFlag() != 0;
    if (component.ShowNextTip()) host.SetTipsFlag(component.ShowTipsAtStartup ? 1 : 0);
  };
  // The hook only schedules `show`: a zero-delay single shot runs once the event loop is going, so
  // the tip appears over the visible window.
  host.StartupTipHook = [&host, show] {
    // Once the window is visible.
    if (host.TipsFlag() != 0) QTimer::singleShot(0, &host.Window(), show);
  };
  host.Commands().RegisterHandler("TipdesTageszeigen1", show);
  // Flips the start-up flag between 0 and 1 without opening the dialog.
  host.Commands().RegisterHandler("showtipsoftheday1", [&host] { host.SetTipsFlag(host.TipsFlag() != 0 ? 0 : 1); });
  return tips;
}

}  // namespace kvx
