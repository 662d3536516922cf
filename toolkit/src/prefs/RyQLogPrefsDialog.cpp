/*
 * Puts the log settings page into a resizable dialog with OK and Cancel buttons. accept() checks
 * the file name, asks before an existing file would be overwritten, and only then saves the page
 * and closes; an early return leaves the dialog open with nothing saved. reject() resets the page
 * before closing.
 */
#include "RyQLogPrefsDialog.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLogPrefsBox.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"

RyQLogPrefsDialog::RyQLogPrefsDialog(const QString &caption, QWidget *parent, const char *name,
                                     bool modal, Qt::WindowFlags flags)
  : QDialog(parent, flags), myLogPrefsBox(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setModal(modal);
  setWindowTitle(caption);
  setSizeGripEnabled(true);
  auto *layout = new QVBoxLayout(this);
  // The null set makes the page edit its own copy of the environment's log preferences.
  myLogPrefsBox = new RyQLogPrefsBox(nullptr, this, "logPrefsBox");
  layout->addWidget(myLogPrefsBox);
  auto *buttons = new RyQPushButtonBar(this, "buttonBar");
  auto *okButton = new RyQPushButton(tr("&OK"), buttons, "okButton");
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &RyQLogPrefsDialog::accept);
  auto *cancelButton = new RyQPushButton(tr("&Cancel"), buttons, "cancelButton");
  connect(cancelButton, &QPushButton::clicked, this, &RyQLogPrefsDialog::reject);
  layout->addWidget(buttons);
  adjustSize();
}

RyQLogPrefsDialog::~RyQLogPrefsDialog() = default;

void RyQLogPrefsDialog::accept()
{
  if (!RYQ_ASSERT(myLogPrefsBox != NULL))
    return;
  if (myLogPrefsBox->getSelectedType() == RyLog::File)
  {
    const QString fileName = myLogPrefsBox->getSelectedFileName();
    const QString appName = RyQEnv::getIt()->getAppName();
    if (RyQ::isStringEmpty(fileName))
    {
      RyQMessageBox::warning(this, appName, tr("A file name must be specified."), tr("OK"));
      return;
    }
    // Cheap tests come first and the disk is asked last. A name equal to the stored one raises no
    // question, even if the file exists.
    if (myLogPrefsBox->isFileNameChanged() && myLogPrefsBox->isOverwritingFile() &&
        QFileInfo::exists(fileName))
    {
      const int answer = RyQMessageBox::warning(
          this, appName,
          tr("File \"%1\" already exists\nand will be overwritten.\n\nContinue?").arg(fileName),
          tr("Yes"), tr("No"), QString(), 1, 1, Qt::PlainText);
      // Zero is the first button, "Yes"; any other answer returns to the open dialog.
      if (answer != 0)
        return;
    }
  }
  // Saved before QDialog::accept(), so code reacting to the accepted signal finds the new values.
  myLogPrefsBox->savePrefs();
  QDialog::accept();
}

void RyQLogPrefsDialog::reject()
{
  if (!RYQ_ASSERT(myLogPrefsBox != NULL))
    return;
  myLogPrefsBox->resetPrefs();
  QDialog::reject();
}
