#include "RyQMessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include "RyQCheckBox.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQUnaskedWindows.h"

RyQMessageBox::AnswerHook RyQMessageBox::ourAnswerHook;

namespace {
// How long a box whose owner asked it to close stays on screen.
const int CLOSE_DELAY_MSECS = 2000;

/// The box's layout sets no least size of its own (the word-wrapped text
/// is measured by fitText), so the box grows here, never shrinks, to what
/// its icon, text and buttons ask.
void fitContent(QWidget *box)
{
  if (box->layout() != nullptr)
    box->layout()->activate();
  const QSize needed = box->size().expandedTo(box->sizeHint()).expandedTo(box->minimumSizeHint());
  if (needed != box->size())
    box->resize(needed);
}
} // namespace

RyQMessageBox::RyQMessageBox(QWidget *parent, const char *name, Qt::WindowFlags flags)
  : QDialog(parent, flags)
{
  init(false, name);
}

RyQMessageBox::RyQMessageBox(bool withDoNotShowCheckBox, QWidget *parent,
                             const char *name, Qt::WindowFlags flags)
  : QDialog(parent, flags)
{
  init(withDoNotShowCheckBox, name);
}

void RyQMessageBox::init(bool withDoNotShowCheckBox, const char *name)
{
  myLabel = nullptr;
  myIsAutoClose = true;
  myIcon = QMessageBox::NoIcon;
  myIconLabel = nullptr;
  myDoNotShowCheckBox = nullptr;
  myButtonBar = nullptr;
  for (RyQPushButton *&button : myButtons)
    button = nullptr;
  myDefaultButton = -1;
  myEscapeButton = -1;
  myCloseTimer = nullptr;
  myHasSavedFlags = false;
  myIsOwnerClosing = false;
  myIsAnswered = false;
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));

  setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setSpacing(6);
  grid->setSizeConstraint(QLayout::SetNoConstraint);
  grid->setRowMinimumHeight(0, 8);

  myIconLabel = new RyQLabel(this);
  grid->addWidget(myIconLabel, 1, 0, Qt::AlignHCenter | Qt::AlignTop);
  myLabel = new RyQLabel(this);
  myLabel->setWordWrap(true);
  myLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(myLabel, 1, 1);
  grid->setColumnStretch(1, 3);
  grid->setRowMinimumHeight(2, 8);

  int buttonRow = 3;
  if (withDoNotShowCheckBox)
  {
    myDoNotShowCheckBox = new RyQCheckBox(tr("Do not show this message again"), this);
    grid->addWidget(myDoNotShowCheckBox, 3, 0, 1, 2);
    grid->setRowMinimumHeight(4, 8);
    buttonRow = 5;
  }
  grid->setRowStretch(buttonRow - 1, 3);

  // The bar sits between two stretching labels, so the buttons stay
  // centred.
  auto *buttonBox = new QWidget(this);
  auto *buttonLayout = new QHBoxLayout(buttonBox);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  buttonLayout->addWidget(new QLabel(buttonBox), 3);
  myButtonBar = new RyQPushButtonBar(buttonBox, nullptr, true, false);
  buttonLayout->addWidget(myButtonBar, 1);
  buttonLayout->addWidget(new QLabel(buttonBox), 3);
  grid->addWidget(buttonBox, buttonRow, 0, 1, 2);
}

RyQMessageBox::~RyQMessageBox() = default;

void RyQMessageBox::setAnswerHook(const AnswerHook &hook) { ourAnswerHook = hook; }

bool RyQMessageBox::hasAnswerHook() { return static_cast<bool>(ourAnswerHook); }

bool RyQMessageBox::isAutoClose() { return myIsAutoClose; }

void RyQMessageBox::setAutoClose(bool isAutoClose) { myIsAutoClose = isAutoClose; }

QString RyQMessageBox::text()
{
  if (!RYQ_ASSERT(myLabel != NULL))
    return QString();
  return myLabel->text();
}

void RyQMessageBox::setText(const QString &text)
{
  if (!RYQ_ASSERT(myLabel != NULL))
    return;
  myLabel->setText(text);
  if (myLabel->minimumHeight() < myLabel->height())
    myLabel->setMinimumHeight(myLabel->height());
  updateGeometry();
  adjustSize();
  if (isVisible())
    fitText();
}

void RyQMessageBox::fitText()
{
  // A word-wrapped text needs the height it takes at the width it is
  // given, which the box's own size does not count in: without this a
  // text of several lines or paragraphs is cut after the first.  The box
  // grows until the text fits; a width that changes on the way changes
  // the height it needs, hence the few rounds.
  if (myLabel == nullptr || layout() == nullptr)
    return;
  for (int round = 0; round < 3; ++round)
  {
    layout()->activate();
    const int needed = myLabel->heightForWidth(myLabel->width());
    if (needed <= myLabel->height())
      return;
    myLabel->setMinimumHeight(needed);
    adjustSize();
  }
}

void RyQMessageBox::setTextFormat(Qt::TextFormat format)
{
  if (!RYQ_ASSERT(myLabel != NULL))
    return;
  myLabel->setTextFormat(format);
}

QMessageBox::Icon RyQMessageBox::icon() { return myIcon; }

void RyQMessageBox::setIcon(QMessageBox::Icon icon)
{
  myIcon = icon;
  myIconPixmap = QPixmap();
  QStyle::StandardPixmap standard = QStyle::SP_CustomBase;
  switch (icon)
  {
  case QMessageBox::Information:
    standard = QStyle::SP_MessageBoxInformation;
    break;
  case QMessageBox::Warning:
    standard = QStyle::SP_MessageBoxWarning;
    break;
  case QMessageBox::Critical:
    standard = QStyle::SP_MessageBoxCritical;
    break;
  case QMessageBox::Question:
    standard = QStyle::SP_MessageBoxQuestion;
    break;
  default:
    break;
  }
  if (standard != QStyle::SP_CustomBase)
  {
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    myIconPixmap = style()->standardIcon(standard, nullptr, this).pixmap(size, size);
  }
  if (myIconLabel != nullptr)
    myIconLabel->setPixmap(myIconPixmap);
}

void RyQMessageBox::setIconPixmap(const QPixmap &pixmap)
{
  myIcon = QMessageBox::NoIcon;
  myIconPixmap = pixmap;
  if (myIconLabel != nullptr)
    myIconLabel->setPixmap(myIconPixmap);
}

void RyQMessageBox::setDefaultButton(int index)
{
  myDefaultButton = index;
  for (int i = 0; i < MAX_BUTTON_COUNT; ++i)
    if (myButtons[i] != nullptr && i != index)
      myButtons[i]->setDefault(false);
  if (index >= 0 && index < MAX_BUTTON_COUNT && myButtons[index] != nullptr)
  {
    myButtons[index]->setDefault(true);
    myButtons[index]->setFocus();
  }
}

void RyQMessageBox::setEscapeButton(int index) { myEscapeButton = index; }

RyQPushButton *RyQMessageBox::button(int index) const
{
  if (index < 0 || index >= MAX_BUTTON_COUNT)
    return nullptr;
  return myButtons[index];
}

QString RyQMessageBox::buttonText(int button)
{
  if (!RYQ_ASSERT((button >= 0) && (button < MAX_BUTTON_COUNT)))
    return QString();
  if (myButtons[button] == nullptr)
    return QString();
  return myButtons[button]->text();
}

void RyQMessageBox::setButtonText(int button, const QString &text)
{
  if (!RYQ_ASSERT((button >= 0) && (button < MAX_BUTTON_COUNT)))
    return;
  if (!RYQ_ASSERT(myButtonBar != NULL))
    return;
  if (RyQ::isStringEmpty(text))
    return;
  for (int i = 0; i <= button; ++i)
  {
    if (myButtons[i] != nullptr)
      continue;
    myButtons[i] = new RyQPushButton(myButtonBar);
    connect(myButtons[i], &QAbstractButton::clicked, this,
            &RyQMessageBox::handleButtonClicked);
  }
  myButtons[button]->setText(text);
}

void RyQMessageBox::setButtonsEnabled(bool isEnabled)
{
  if (isEnabled)
    myIsAnswered = false;
  for (RyQPushButton *button : myButtons)
    if (button != nullptr)
      button->setEnabled(isEnabled);
  setCursor(isEnabled ? Qt::ArrowCursor : Qt::WaitCursor);
}

void RyQMessageBox::setDoNotShowText(const QString &text)
{
  if (!RYQ_ASSERT(myDoNotShowCheckBox != NULL))
    return;
  myDoNotShowCheckBox->setText(text);
}

void RyQMessageBox::beginAttention() {}

void RyQMessageBox::endAttention() {}

bool RyQMessageBox::answer(int index)
{
  if (myIsAnswered)
    return false;
  myIsAnswered = true;
  emit buttonClicked(index);
  return true;
}

void RyQMessageBox::handleButtonClicked()
{
  int index = 0;
  for (int i = 0; i < MAX_BUTTON_COUNT; ++i)
    if (myButtons[i] != nullptr && sender() == myButtons[i])
      index = i;
  // A second click is no second answer: a letter's animated click lands
  // only after its delay, when Return or a click may have answered the box
  // already (and disabled its buttons, or ended it).
  QPointer<RyQMessageBox> guard(this);
  if (!answer(index) || !guard)
    return;
  if (myIsAutoClose)
  {
    done(index);
  }
  else
  {
    setResult(index);
    setButtonsEnabled(false);
  }
}

void RyQMessageBox::startClose()
{
  if (myCloseTimer == nullptr)
  {
    myCloseTimer = new QTimer(this);
    myCloseTimer->setSingleShot(true);
    connect(myCloseTimer, &QTimer::timeout, this, &RyQMessageBox::handleCloseTimeout);
  }
  myIsAutoClose = true;
  myCloseTimer->start(CLOSE_DELAY_MSECS);
  setButtonsEnabled(false);
}

void RyQMessageBox::handleCloseTimeout()
{
  setCursor(Qt::ArrowCursor);
  // The owner's close: it answers nothing.
  myIsOwnerClosing = true;
  QPointer<RyQMessageBox> guard(this);
  close();
  if (guard)
    myIsOwnerClosing = false;
}

bool RyQMessageBox::close() { return QDialog::close(); }

void RyQMessageBox::keyPressEvent(QKeyEvent *event)
{
  if (event == nullptr)
    return;
  if (event->key() == Qt::Key_Escape && myEscapeButton >= 0 &&
      myEscapeButton < MAX_BUTTON_COUNT)
  {
    if (myButtons[myEscapeButton] != nullptr)
      myButtons[myEscapeButton]->animateClick();
    event->accept();
    return;
  }
  if (!(event->modifiers() & Qt::AltModifier))
  {
    for (RyQPushButton *button : myButtons)
    {
      if (button == nullptr)
        continue;
      const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
      if (mnemonic.isEmpty())
        continue;
      const int key = static_cast<int>(mnemonic[0].key());
      if (key != 0 && key == event->key())
      {
        button->animateClick();
        event->accept();
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

void RyQMessageBox::closeEvent(QCloseEvent *event)
{
  // A box closed by its window (the window manager's close button) answers
  // as Escape does: with its escape button when it has one that can be
  // pressed, so that closing a question never takes its first answer
  // (often "Yes": save over the file, delete).  A button that cannot be
  // pressed (the box was answered, or its owner is closing it) is not
  // answered again.
  RyQPushButton *escape = button(myEscapeButton);
  const bool canEscape = escape != nullptr && escape->isEnabledTo(this);
  if (!myIsAutoClose)
  {
    if (myEscapeButton >= 0 && myEscapeButton < MAX_BUTTON_COUNT)
    {
      if ((escape == nullptr || canEscape) && !myIsAnswered)
      {
        qDebug("RyQMessageBox::closeEvent() auto close is off, about to emit clicked(%i)",
               myEscapeButton);
        QPointer<RyQMessageBox> guard(this);
        answer(myEscapeButton);
        if (!guard)
          return;
        setResult(myEscapeButton);
        setButtonsEnabled(false);
      }
      if (event != nullptr)
        event->ignore();
      return;
    }
    qDebug("RyQMessageBox::closeEvent() auto close is off, but no escape button specified");
  }
  emit aboutToClose();
  if (escape == nullptr || myIsOwnerClosing || event == nullptr || !isVisible())
  {
    QDialog::closeEvent(event);
    return;
  }
  QPointer<RyQMessageBox> guard(this);
  if (canEscape)
    answer(myEscapeButton);
  if (guard)
    done(myEscapeButton);
  // As the dialog's own close handling: a box that stays open refuses the
  // close.
  if (guard && isVisible())
    event->ignore();
  else
    event->accept();
}

void RyQMessageBox::showEvent(QShowEvent *event)
{
  setButtonsEnabled(true);
  QDialog::showEvent(event);
}

void RyQMessageBox::setVisible(bool visible)
{
  const bool isShowing = visible && !isVisible();
  if (isShowing)
  {
    // While no window of the program is active, the box is shown as a
    // tool window for this showing; the flags it had come back at the next
    // showing.
    const Qt::WindowFlags original = myHasSavedFlags ? mySavedFlags : windowFlags();
    if (QApplication::activeWindow() == nullptr)
    {
      if (!myHasSavedFlags)
      {
        mySavedFlags = original;
        myHasSavedFlags = true;
      }
      if (windowFlags() != (original | Qt::Tool))
        setWindowFlags(original | Qt::Tool);
    }
    else if (myHasSavedFlags)
    {
      myHasSavedFlags = false;
      setWindowFlags(original);
    }
    // Changing the flags makes a new window of a default size, and a box
    // shown before any sizing has none of its own either: it opens at least
    // as large as its content asks, so that no button text is cut.
    fitContent(this);
  }
  QDialog::setVisible(visible);
  // Laid out only now that it shows (buttons set after the text can change
  // its width): the box grows until its text fits.
  if (isShowing)
  {
    fitContent(this);
    fitText();
    fitContent(this);
  }
}

int RyQMessageBox::exec()
{
  if (!ourAnswerHook)
    return QDialog::exec();
  return execWithHook();
}

int RyQMessageBox::execWithHook()
{
  // As QDialog::exec does: a box that deletes itself on closing is kept
  // until its result has been taken.
  const bool isDeleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_DeleteOnClose, false);
  QPointer<RyQMessageBox> guard(this);
  setResult(0);
  show();
  const AnswerHook hook = ourAnswerHook;
  const int answer = hook(this);
  if (!guard)
    return 0;
  if (isVisible())
  {
    if (answer >= 0 && answer < MAX_BUTTON_COUNT && myButtons[answer] != nullptr)
      myButtons[answer]->click();
    else if (windowHandle() != nullptr)
      windowHandle()->close(); // the road of the window manager's close button
    else
      close();
  }
  // A box that only reports its buttons, or one whose answer could not be
  // given (a disabled button), ends with the result it has.
  if (guard && isVisible())
    done(result());
  if (!guard)
    return 0;
  const int res = result();
  if (isDeleteOnClose)
    delete this;
  return res;
}

RyQMessageBox *RyQMessageBox::makeBox(QMessageBox::Icon icon, QWidget *parent,
                                      const QString &caption, const QString &text,
                                      const QString &button0Text, const QString &button1Text,
                                      const QString &button2Text, int defaultButton,
                                      int escapeButton, Qt::TextFormat format)
{
  auto *box = new RyQMessageBox(parent, "RyQMessageBox");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(caption);
  box->setTextFormat(format);
  box->setText(text);
  box->setIcon(icon);
  box->setButtonText(0, RyQ::isStringEmpty(button0Text) ? tr("OK") : button0Text);
  box->setButtonText(1, button1Text);
  box->setButtonText(2, button2Text);
  box->setDefaultButton(defaultButton);
  box->setEscapeButton(escapeButton);
  box->adjustSize();
  return box;
}

int RyQMessageBox::showBox(QMessageBox::Icon icon, QWidget *parent,
                           const QString &caption, const QString &text,
                           const QString &button0Text, const QString &button1Text,
                           const QString &button2Text, int defaultButton,
                           int escapeButton, Qt::TextFormat format)
{
  return makeBox(icon, parent, caption, text, button0Text, button1Text, button2Text,
                 defaultButton, escapeButton, format)
      ->exec();
}

RyQMessageBox *RyQMessageBox::showUnasked(QMessageBox::Icon icon, QWidget *parent,
                                          const QString &caption, const QString &text,
                                          const QString &button0Text,
                                          const QString &button1Text,
                                          const QString &button2Text, int defaultButton,
                                          int escapeButton, Qt::TextFormat format,
                                          const AnswerCall &onAnswer)
{
  RyQMessageBox *box = makeBox(icon, parent, caption, text, button0Text, button1Text,
                               button2Text, defaultButton, escapeButton, format);
  RyQUnaskedWindows::mark(box);
  if (onAnswer)
    connect(box, &QDialog::finished, box, [onAnswer](int result) { onAnswer(result); });
  if (ourAnswerHook)
  {
    box->execWithHook();
    return nullptr;
  }
  box->show();
  return box;
}

int RyQMessageBox::information(QWidget *parent, const QString &caption,
                               const QString &text, const QString &button0Text,
                               const QString &button1Text, const QString &button2Text,
                               int defaultButton, int escapeButton, Qt::TextFormat format)
{
  return showBox(QMessageBox::Information, parent, caption, text, button0Text,
                 button1Text, button2Text, defaultButton, escapeButton, format);
}

int RyQMessageBox::warning(QWidget *parent, const QString &caption, const QString &text,
                           const QString &button0Text, const QString &button1Text,
                           const QString &button2Text, int defaultButton,
                           int escapeButton, Qt::TextFormat format)
{
  return showBox(QMessageBox::Warning, parent, caption, text, button0Text,
                 button1Text, button2Text, defaultButton, escapeButton, format);
}

int RyQMessageBox::question(QWidget *parent, const QString &caption, const QString &text,
                            const QString &button0Text, const QString &button1Text,
                            const QString &button2Text, int defaultButton,
                            int escapeButton, Qt::TextFormat format)
{
  return showBox(QMessageBox::Question, parent, caption, text, button0Text,
                 button1Text, button2Text, defaultButton, escapeButton, format);
}

int RyQMessageBox::critical(QWidget *parent, const QString &caption, const QString &text,
                            const QString &button0Text, const QString &button1Text,
                            const QString &button2Text, int defaultButton,
                            int escapeButton, Qt::TextFormat format)
{
  return showBox(QMessageBox::Critical, parent, caption, text, button0Text,
                 button1Text, button2Text, defaultButton, escapeButton, format);
}
