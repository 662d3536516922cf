/*
 * Builds a form with a message and three exclusive choices, whose places in the array are the
 * numbers resolution() returns. The kinds of change passed in decide the wording and whether the
 * note about correcting parameters appears. The caller runs the dialog and reads resolution()
 * while it still exists.
 */
#include "KwETaskListParamsChangedDialog.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "RyQEnv.h"
#include "RyQLabel.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"

KwETaskListParamsChangedDialog::KwETaskListParamsChangedDialog(
  const QString &caption, bool isParamsChanged, bool isClassesChanged, const QString &message,
  QWidget *parent, const char *name, bool isModal, Qt::WindowFlags flags)
  : QDialog(parent, flags)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(isModal);
  setWindowTitle(caption);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(6);
  auto *messageLabel = new RyQLabel(message, this);
  // The message holds task names, which Qt could otherwise take for markup.
  messageLabel->setTextFormat(Qt::PlainText);
  layout->addWidget(messageLabel);
  layout->addSpacing(6);
  // With neither flag set, a debug line is written, the kind stays empty and the form is built all
  // the same.
  if (isParamsChanged && isClassesChanged)
    myKind = tr("parameter and class");
  else if (isParamsChanged)
    myKind = tr("parameter");
  else if (isClassesChanged)
    myKind = tr("class");
  else
    qDebug("KwETaskListParamsChangedDialog::ctor() invalid params");
  layout->addWidget(new QLabel(tr("To resolve the %1 changes:").arg(myKind), this));
  const QString appName = RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
  // The order is fixed by the caller: KwETaskListDownloadDialog::download() tests for 1 to mark
  // all and 2 to delete.
  const QString texts[3] = {
    tr("Mark only the tasks that have important %1 changes.\nAllow %2 to resolve all other "
       "changes.")
      .arg(myKind, appName),
    tr("Mark all of the changed tasks as invalid."),
    tr("Delete all occurrences of the changed tasks.")};
  myGroup = new QButtonGroup(this);
  myGroup->setExclusive(true);
  for (int i = 0; i < 3; ++i) {
    myChoices[i] = new QRadioButton(texts[i], this);
    myGroup->addButton(myChoices[i], i);
    layout->addWidget(myChoices[i]);
  }
  // One choice is checked from the start and the group is exclusive, so the 1 at the end of
  // resolution() is only a fallback.
  myChoices[0]->setChecked(true);
  layout->addSpacing(3);
  if (isParamsChanged) {
    layout->addWidget(
      new QLabel(tr("Note that you must manually correct the parameters of marked tasks."), this));
    layout->addSpacing(6);
    myIsNoteShown = true;
  }
  layout->addStretch(3);
  auto *bar = new RyQPushButtonBar(this, "buttonBar", true, true);
  auto *continueButton = new RyQPushButton(tr("Continue"), bar, "continueButton");
  connect(continueButton, &QPushButton::clicked, this, &QDialog::accept);
  auto *cancelButton = new RyQPushButton(tr("Cancel"), bar, "cancelButton");
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(bar);
}

KwETaskListParamsChangedDialog::~KwETaskListParamsChangedDialog() = default;

int KwETaskListParamsChangedDialog::resolution() const
{
  for (int i = 0; i < 3; ++i)
    if (myChoices[i] != nullptr && myChoices[i]->isChecked())
      return i;
  return 1;
}

QRadioButton *KwETaskListParamsChangedDialog::choice(int index) const
{
  // An index such as -1 or 3 gives null instead of reading past the array.
  return (index >= 0 && index < 3) ? myChoices[index] : nullptr;
}
