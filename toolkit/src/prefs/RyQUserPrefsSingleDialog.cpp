/*
 * Wraps a single preferences page in a dialog with OK and Cancel. The page is given once through
 * setPrefsBox(); OK then saves it if its input passes the check, and Cancel has it reset. Without
 * a page both buttons just close the dialog.
 */
#include "RyQUserPrefsSingleDialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "RyQGlobal.h"
#include "RyQPushButton.h"
#include "RyQUserPrefsBox.h"

RyQUserPrefsSingleDialog::RyQUserPrefsSingleDialog(const QString &caption, QWidget *parent,
                                                   const char *name, bool modal,
                                                   Qt::WindowFlags flags)
  : QDialog(parent, flags), myLayout(new QVBoxLayout(this)), myPrefsBox(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setModal(modal);
  setWindowTitle(caption);
  setSizeGripEnabled(false);
  myLayout->setContentsMargins(10, 10, 10, 10);

  auto *buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  auto *okButton = new RyQPushButton(tr("&OK"), this, "okButton");
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &RyQUserPrefsSingleDialog::accept);
  auto *cancelButton = new RyQPushButton(tr("&Cancel"), this, "cancelButton");
  connect(cancelButton, &QPushButton::clicked, this, &RyQUserPrefsSingleDialog::reject);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  myLayout->addLayout(buttons);
  adjustSize();
}

RyQUserPrefsSingleDialog::~RyQUserPrefsSingleDialog() = default;

bool RyQUserPrefsSingleDialog::setPrefsBox(RyQUserPrefsBox *box)
{
  // A second page is refused, and false tells the caller that the box was not taken into the
  // layout.
  if (!RYQ_ASSERT((myLayout != NULL) && (myPrefsBox == NULL) && (box != NULL)))
    return false;
  myPrefsBox = box;
  // Index 0 puts the page above the button row, which the constructor has already added.
  myLayout->insertWidget(0, box);
  adjustSize();
  return true;
}

void RyQUserPrefsSingleDialog::accept()
{
  if (myPrefsBox != nullptr)
  {
    // A failed check returns before QDialog::accept(), so the dialog stays open with nothing
    // saved.
    if (!myPrefsBox->verifyInput(true))
      return;
    myPrefsBox->savePrefs();
  }
  QDialog::accept();
}

void RyQUserPrefsSingleDialog::reject()
{
  if (myPrefsBox != nullptr)
    myPrefsBox->resetPrefs();
  QDialog::reject();
}
