/*
 * Asks for one line of text in a modal dialog with OK and Cancel. getText builds the dialog, runs
 * exec, reads the line edit if the dialog was accepted, and deletes the dialog. If an answer hook
 * is set, exec shows the dialog and lets the hook answer in place of the event loop. The dialog
 * may be destroyed while it runs, so exec and getText both watch it through a QPointer.
 */
#include "RyQInputTextDialog.h"

#include <QBoxLayout>
#include <QPointer>

#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQLineEdit.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"

// Shared by all dialogs of this class; while it is empty, exec runs as a normal QDialog.
RyQInputTextDialog::AnswerHook RyQInputTextDialog::ourAnswerHook;

RyQInputTextDialog::RyQInputTextDialog(const QString &caption, const QString &labelText,
                                       QLineEdit::EchoMode echoMode, const QString &text,
                                       bool isHorizontal, bool isCheckEmpty,
                                       int maxLength, QWidget *parent, const char *name)
  : QDialog(parent), myLabel(nullptr), myLineEdit(nullptr), myOkButton(nullptr),
    myCancelButton(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setWindowTitle(caption);
  setSizeGripEnabled(true);
  setMinimumWidth(200);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *box = new QWidget(this);
  auto *boxLayout = new QBoxLayout(isHorizontal ? QBoxLayout::LeftToRight
                                                : QBoxLayout::TopToBottom,
                                   box);
  boxLayout->setContentsMargins(10, 10, 10, 10);
  boxLayout->setSpacing(8);
  myLabel = new RyQLabel(labelText, box);
  boxLayout->addWidget(myLabel);
  myLineEdit = new RyQLineEdit(text, box);
  myLineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A maxLength of 0 or less leaves the line edit's own limit in force.
  if (maxLength > 0)
    myLineEdit->setMaxLength(maxLength);
  myLineEdit->setEchoMode(echoMode);
  boxLayout->addWidget(myLineEdit, 3);
  layout->addWidget(box);

  auto *bar = new RyQPushButtonBar(this, nullptr, true, true);
  myOkButton = new RyQPushButton(tr("&OK"), bar, "okBtn");
  connect(myOkButton, &QAbstractButton::clicked, this, &QDialog::accept);
  myCancelButton = new RyQPushButton(tr("&Cancel"), bar, "cancelBtn");
  connect(myCancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
  layout->addWidget(bar);

  adjustSize();
  if (isCheckEmpty)
  {
    connect(myLineEdit, &QLineEdit::textChanged, this,
            &RyQInputTextDialog::handleTextChanged);
    // The text was set before the signal was connected, so the OK button's first state has to be
    // worked out by hand.
    handleTextChanged(text);
  }
}

RyQInputTextDialog::~RyQInputTextDialog() = default;

void RyQInputTextDialog::setAnswerHook(const AnswerHook &hook) { ourAnswerHook = hook; }

void RyQInputTextDialog::handleTextChanged(const QString &text)
{
  myOkButton->setEnabled(!RyQ::isStringEmpty(text));
}

int RyQInputTextDialog::exec()
{
  if (!ourAnswerHook)
    return QDialog::exec();
  QPointer<RyQInputTextDialog> guard(this);
  // Without this, a result left from an earlier run could be returned if the hook closes the
  // dialog by some way that sets none.
  setResult(QDialog::Rejected);
  show();
  // Called through a copy, because the hook may itself call setAnswerHook and so replace the
  // function while it is running.
  const AnswerHook hook = ourAnswerHook;
  const bool isOk = hook(this);
  // The hook may have deleted the dialog; no member can be touched after that.
  if (!guard)
    return QDialog::Rejected;
  if (isVisible() && isOk)
    myOkButton->click(); // nothing while it is disabled
  // Still visible means that the hook said no or that OK was disabled, and both count as a cancel.
  if (isVisible())
    reject();
  return result();
}

QString RyQInputTextDialog::getText(const QString &caption, const QString &labelText,
                                    bool *ok, QWidget *parent, const char *name,
                                    QLineEdit::EchoMode echoMode, const QString &text,
                                    bool isHorizontal, bool isCheckEmpty, int maxLength)
{
  auto *dialog = new RyQInputTextDialog(caption, labelText, echoMode, text,
                                        isHorizontal, isCheckEmpty, maxLength, parent,
                                        name);
  QPointer<RyQInputTextDialog> guard(dialog);
  const bool isAccepted = (dialog->exec() == QDialog::Accepted);
  if (ok != nullptr)
    *ok = isAccepted;
  QString result;
  if (isAccepted && guard)
    result = dialog->lineEdit()->text();
  // If the dialog is already gone, for instance along with its parent, the guard holds null and
  // the delete does nothing.
  delete guard.data();
  // A hidden text (a password) is never written out.
  const QString shown = (echoMode == QLineEdit::Normal) ? result : QString();
  qDebug("RyQInputDialog::getText() %s ok = %i", qPrintable(shown),
         ok != nullptr ? static_cast<int>(*ok) : -1);
  return result;
}
