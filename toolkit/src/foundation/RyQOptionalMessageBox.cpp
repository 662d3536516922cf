/*
 * Shows message boxes that the user can switch off with a check box, and remembers that in the
 * settings. The static functions all go through showOptional(), which answers with the default
 * button when a message is switched off and otherwise builds and runs a box. When the box hides,
 * hideEvent() stores the state under the message's key, where isShowMessage() finds it the next
 * time. Remembered answers are a separate store that showOptional() does not consult; callers use
 * setMessageChoice() and getMessageChoice() for them.
 */
#include "RyQOptionalMessageBox.h"

#include <QSettings>
#include <memory>

#include "RyQCheckBox.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQPushButton.h"

// Not empty, so showOptional() gives the box a check box, but never handed to the box as its
// settings key, so hideEvent() stores nothing. It serves callers that keep the flag themselves.
const char *const RyQOptionalMessageBox::INVALID_KEY = "INVALID_KEY";

namespace {
// Entries here are true while a message may be shown. The choices have a group of their own, so
// resetting the messages does not erase them. Renaming either group would orphan what users have
// stored.
const char *const MESSAGES_GROUP = "/Messages";
const char *const MESSAGE_CHOICES_GROUP = "/MessageChoices";

// A store reached through the environment; null when it cannot be made.
std::unique_ptr<QSettings> createSettings()
{
  // Each call gives a new store owned by the caller. Its destruction writes pending changes, which
  // the methods without a sync() rely on.
  return std::unique_ptr<QSettings>(RyQEnv::getIt()->createSettings());
}
} // namespace

// The box keeps the pointer and writes through it on each toggle, so the flag has to outlive the
// box. It may be null.
RyQOptionalMessageBox::RyQOptionalMessageBox(bool *showAgain, QWidget *parent,
                                             const char *name, Qt::WindowFlags flags,
                                             bool withDoNotShowCheckBox)
  : RyQMessageBox(withDoNotShowCheckBox, parent, name, flags),
    myShowAgain(showAgain),
    myDoNotShowButton(-1)
{
  initOptional();
}

// Without a flag to read, the check box starts unticked, and the result goes only to the settings.
RyQOptionalMessageBox::RyQOptionalMessageBox(const QString &settingsKey,
                                             QWidget *parent, const char *name,
                                             Qt::WindowFlags flags,
                                             bool withDoNotShowCheckBox)
  : RyQMessageBox(withDoNotShowCheckBox, parent, name, flags),
    myShowAgain(nullptr),
    mySettingsKey(settingsKey),
    myDoNotShowButton(-1)
{
  initOptional();
}

void RyQOptionalMessageBox::initOptional()
{
  // A box without a settings key is made without the check box: it is
  // shown every time, and there is nothing to follow.
  if (myDoNotShowCheckBox == nullptr)
    return;
  // The box is ticked when the flag is false. This happens before the connection is made, so
  // setting the initial state does not run the handler or emit showAgainToggled().
  myDoNotShowCheckBox->setChecked(myShowAgain != nullptr && !*myShowAgain);
  connect(myDoNotShowCheckBox, &QAbstractButton::toggled, this,
          &RyQOptionalMessageBox::handleShowAgainToggled);
}

RyQOptionalMessageBox::~RyQOptionalMessageBox() = default;

void RyQOptionalMessageBox::setSettingsKey(const QString &key) { mySettingsKey = key; }

void RyQOptionalMessageBox::setDoNotShowButton(int index) { myDoNotShowButton = index; }

void RyQOptionalMessageBox::handleShowAgainToggled(bool doNotShow)
{
  // The check box means "do not show", while the flag, the signal and the stored value mean "show
  // again", so the sense is turned here once.
  const bool showAgain = !doNotShow;
  if (myShowAgain != nullptr)
    *myShowAgain = showAgain;
  // A box that answered keeps its buttons off: the tick is no new
  // question.
  RyQPushButton *onlyButton = button(myDoNotShowButton);
  if (onlyButton != nullptr && !isAnswered())
  {
    if (doNotShow)
    {
      // All buttons are disabled first and the one allowed is enabled again; the other order would
      // leave none usable.
      setButtonsEnabled(false);
      onlyButton->setEnabled(true);
      setCursor(Qt::ArrowCursor);
    }
    else
    {
      setButtonsEnabled(true);
    }
  }
  emit showAgainToggled(showAgain);
}

// Runs however the box is dismissed, so the tick is stored whichever button was chosen, and on
// Escape too.
void RyQOptionalMessageBox::hideEvent(QHideEvent *event)
{
  RyQMessageBox::hideEvent(event);
  const bool showAgain =
      (myDoNotShowCheckBox == nullptr) || !myDoNotShowCheckBox->isChecked();
  // With no key there is nothing to store; a caller's flag has already been updated by the toggle
  // handler.
  if (RyQ::isStringEmpty(mySettingsKey))
    return;
  std::unique_ptr<QSettings> settings = createSettings();
  if (!RYQ_ASSERT(settings != NULL))
    return;
  settings->beginGroup(QLatin1String(MESSAGES_GROUP));
  settings->setValue(mySettingsKey, showAgain);
  settings->endGroup();
  // Writes now, so that status() can report a failed write. A failure only gives a warning: the
  // message simply appears again next time.
  settings->sync();
  if (settings->status() != QSettings::NoError)
    qWarning("RyQOptionalMessageBox::hideEvent() could not store the message's state");
}

// Every doubtful case ends in showing the message: an empty key, no settings, or a key never
// stored.
bool RyQOptionalMessageBox::isShowMessage(const QString &key)
{
  if (RyQ::isStringEmpty(key))
    return true;
  std::unique_ptr<QSettings> settings = createSettings();
  if (!RYQ_ASSERT(settings != NULL))
    return true;
  settings->beginGroup(QLatin1String(MESSAGES_GROUP));
  const QVariant value = settings->value(key, true);
  settings->endGroup();
  // toBool() also copes with stores that keep plain text, where the value comes back as the string
  // "false".
  return value.toBool();
}

void RyQOptionalMessageBox::resetShowMessages()
{
  std::unique_ptr<QSettings> settings = createSettings();
  if (!RYQ_ASSERT(settings != NULL))
    return;
  settings->beginGroup(QLatin1String(MESSAGES_GROUP));
  // The names are a copy of the list, so removing entries during the loop does not disturb it. A
  // removed entry reads as true again in isShowMessage().
  const QStringList names = settings->childKeys();
  for (const QString &name : names)
  {
    qDebug("RyQOptionalMessageBox::resetShowMessages() About to reset %s",
           qPrintable(name));
    settings->remove(name);
  }
  settings->endGroup();
}

// Takes a snapshot that restoreShowMessages() can put back later. An empty map means either no
// entries or no settings.
QVariantMap RyQOptionalMessageBox::getShowMessages()
{
  QVariantMap choices;
  std::unique_ptr<QSettings> settings = createSettings();
  if (!RYQ_ASSERT(settings != NULL))
    return choices;
  settings->beginGroup(QLatin1String(MESSAGES_GROUP));
  for (const QString &name : settings->childKeys())
    choices.insert(name, settings->value(name));
  settings->endGroup();
  return choices;
}

void RyQOptionalMessageBox::restoreShowMessages(const QVariantMap &choices)
{
  if (choices.isEmpty())
    return;
  std::unique_ptr<QSettings> settings = createSettings();
  if (!RYQ_ASSERT(settings != NULL))
    return;
  settings->beginGroup(QLatin1String(MESSAGES_GROUP));
  for (auto it = choices.constBegin(); it != choices.constEnd(); ++it)
  {
    // What is stored now wins over the snapshot. If the snapshot has a and b as false and the
    // settings already hold a as true, a stays true and only b is written.
    if (!settings->contains(it.key()))
      settings->setValue(it.key(), it.value());
  }
  settings->endGroup();
  settings->sync();
}

// Overwrites an earlier choice for the key; an empty key is ignored.
void RyQOptionalMessageBox::setMessageChoice(const QString &key, int choice)
{
  if (RyQ::isStringEmpty(key))
    return;
  std::unique_ptr<QSettings> settings = createSettings();
  if (!RYQ_ASSERT(settings != NULL))
    return;
  settings->beginGroup(QLatin1String(MESSAGE_CHOICES_GROUP));
  settings->setValue(key, choice);
  settings->endGroup();
}

// Returns -1 for an empty key, missing settings, a key never stored, or a value that is not a
// number, so -1 is no usable choice of its own.
int RyQOptionalMessageBox::getMessageChoice(const QString &key)
{
  if (RyQ::isStringEmpty(key))
    return -1;
  std::unique_ptr<QSettings> settings = createSettings();
  if (!RYQ_ASSERT(settings != NULL))
    return -1;
  settings->beginGroup(QLatin1String(MESSAGE_CHOICES_GROUP));
  bool isOk = false;
  const int choice = settings->value(key, -1).toInt(&isOk);
  settings->endGroup();
  return isOk ? choice : -1;
}

// The flag is both input and output: it decides whether to ask, then follows the check box while
// the box is open.
int RyQOptionalMessageBox::showOptional(QMessageBox::Icon icon, bool *showAgain,
                                        const QString &key, QWidget *parent,
                                        const QString &caption, const QString &text,
                                        const QString &button0Text,
                                        const QString &button1Text,
                                        const QString &button2Text, int defaultButton,
                                        int escapeButton, Qt::TextFormat format,
                                        bool showAgainInitially,
                                        const QString &checkBoxText,
                                        int doNotShowButton)
{
  // A message that is switched off counts as answered with the default button, so that button
  // should be one whose effect is acceptable without asking. A null flag also returns it without a
  // box.
  if (showAgain == nullptr || !*showAgain || !isShowMessage(key))
    return defaultButton;
  // An empty key gives a box without the check box, shown every time.
  const bool withCheckBox = !RyQ::isStringEmpty(key);
  *showAgain = showAgainInitially;

  // The constructor reads the flag to set the tick, so the initial value has to be in place by
  // now: with showAgainInitially false, the box opens ticked.
  auto *box = new RyQOptionalMessageBox(showAgain, parent, "RyQOptionalInfoBox",
                                        Qt::WindowFlags(), withCheckBox);
  // The box deletes itself on closing, so nothing may touch it after exec() returns.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(caption);
  box->setTextFormat(format);
  if (withCheckBox && key != QLatin1String(INVALID_KEY))
    box->setSettingsKey(key);
  box->setText(text);
  box->setIcon(icon);
  if (!RyQ::isStringEmpty(checkBoxText))
    box->setDoNotShowText(checkBoxText);
  // Only the first button has a fallback label; the other two texts are passed on even when empty.
  box->setButtonText(0, RyQ::isStringEmpty(button0Text) ? tr("OK") : button0Text);
  box->setButtonText(1, button1Text);
  box->setButtonText(2, button2Text);
  box->setDefaultButton(defaultButton);
  box->setEscapeButton(escapeButton);
  box->setDoNotShowButton(doNotShowButton);
  // Done after texts, icon and buttons are set, so that the size fits them; it then becomes the
  // smallest the user can shrink the box to.
  box->adjustSize();
  box->setMinimumSize(box->size());
  return box->exec();
}

// The caller owns the flag and has to keep it between calls, since nothing goes to the settings.
// Once it is false, later calls return defaultButton at once.
int RyQOptionalMessageBox::information(bool *showAgain, QWidget *parent,
                                       const QString &caption, const QString &text,
                                       const QString &button0Text,
                                       const QString &button1Text,
                                       const QString &button2Text, int defaultButton,
                                       int escapeButton, Qt::TextFormat format)
{
  return showOptional(QMessageBox::Information, showAgain, QLatin1String(INVALID_KEY),
                      parent, caption, text, button0Text, button1Text, button2Text,
                      defaultButton, escapeButton, format, true, QString(), -1);
}

int RyQOptionalMessageBox::warning(bool *showAgain, QWidget *parent,
                                   const QString &caption, const QString &text,
                                   const QString &button0Text, const QString &button1Text,
                                   const QString &button2Text, int defaultButton,
                                   int escapeButton, Qt::TextFormat format)
{
  return showOptional(QMessageBox::Warning, showAgain, QLatin1String(INVALID_KEY),
                      parent, caption, text, button0Text, button1Text, button2Text,
                      defaultButton, escapeButton, format, true, QString(), -1);
}

int RyQOptionalMessageBox::information(const QString &key, QWidget *parent,
                                       const QString &caption, const QString &text,
                                       const QString &button0Text,
                                       const QString &button1Text,
                                       const QString &button2Text, int defaultButton,
                                       int escapeButton, Qt::TextFormat format,
                                       bool showAgainInitially,
                                       const QString &checkBoxText, int doNotShowButton)
{
  // Only satisfies showOptional(); its final value is dropped, because the key carries the state
  // from one call to the next. It lives until exec() has returned, as the box needs.
  bool showAgain = true;
  return showOptional(QMessageBox::Information, &showAgain, key, parent, caption, text,
                      button0Text, button1Text, button2Text, defaultButton,
                      escapeButton, format, showAgainInitially, checkBoxText,
                      doNotShowButton);
}

int RyQOptionalMessageBox::warning(const QString &key, QWidget *parent,
                                   const QString &caption, const QString &text,
                                   const QString &button0Text, const QString &button1Text,
                                   const QString &button2Text, int defaultButton,
                                   int escapeButton, Qt::TextFormat format,
                                   bool showAgainInitially, const QString &checkBoxText,
                                   int doNotShowButton)
{
  bool showAgain = true;
  return showOptional(QMessageBox::Warning, &showAgain, key, parent, caption, text,
                      button0Text, button1Text, button2Text, defaultButton,
                      escapeButton, format, showAgainInitially, checkBoxText,
                      doNotShowButton);
}

// Once the user has ticked the box, the question is no longer asked and the caller gets
// defaultButton, which it cannot tell from a real answer.
int RyQOptionalMessageBox::question(const QString &key, QWidget *parent,
                                    const QString &caption, const QString &text,
                                    const QString &button0Text,
                                    const QString &button1Text,
                                    const QString &button2Text, int defaultButton,
                                    int escapeButton, Qt::TextFormat format,
                                    bool showAgainInitially,
                                    const QString &checkBoxText, int doNotShowButton)
{
  bool showAgain = true;
  return showOptional(QMessageBox::Question, &showAgain, key, parent, caption, text,
                      button0Text, button1Text, button2Text, defaultButton,
                      escapeButton, format, showAgainInitially, checkBoxText,
                      doNotShowButton);
}

// Can be switched off like the others; pass an empty key for an error that must appear every time.
int RyQOptionalMessageBox::critical(const QString &key, QWidget *parent,
                                    const QString &caption, const QString &text,
                                    const QString &button0Text,
                                    const QString &button1Text,
                                    const QString &button2Text, int defaultButton,
                                    int escapeButton, Qt::TextFormat format,
                                    bool showAgainInitially,
                                    const QString &checkBoxText, int doNotShowButton)
{
  bool showAgain = true;
  return showOptional(QMessageBox::Critical, &showAgain, key, parent, caption, text,
                      button0Text, button1Text, button2Text, defaultButton,
                      escapeButton, format, showAgainInitially, checkBoxText,
                      doNotShowButton);
}
