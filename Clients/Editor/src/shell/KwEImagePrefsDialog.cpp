/*
 * Wraps a KwEImagePrefsBox in a dialog that can be undone. The box edits the caller's preferences
 * live, so the dialog keeps a clone in myOriginal: reject copies it back, accept replaces it with
 * a clone of the accepted values. exec either runs the modal loop or lets the static hook answer,
 * and both ways end in accept or reject.
 */
#include "KwEImagePrefsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "KwEEditMapWindow.h"
#include "KwEImagePrefsBox.h"
#include "KwEImageUserPrefs.h"
#include "KwEMainWindow.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQPushButton.h"

KwEImagePrefsDialog::ExecHook KwEImagePrefsDialog::ourExecHook;

KwEImagePrefsDialog::KwEImagePrefsDialog(const QString &caption, KwEImageUserPrefs *prefs,
                                         QWidget *parent, const char *name,
                                         Qt::WindowFlags flags)
  : QDialog(parent, flags), myPrefs(prefs), myBox(nullptr)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(true);
  setWindowTitle(caption);
  // Cloned before the box is made, since the box may write to the preferences from then on. The
  // clone has no parent; the unique_ptr owns it.
  if (prefs != nullptr)
    myOriginal.reset(static_cast<KwEImageUserPrefs *>(prefs->clone()));

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  RyQMap *map = nullptr;
  KwEMainWindow *window = KwEMainWindow::peekIt();
  // With no main window, or another kind of window active, the map stays null and the box works
  // without the map's proportions.
  auto *mapWindow =
      dynamic_cast<KwEEditMapWindow *>(window != nullptr ? window->activeEditWindow() : nullptr);
  if (RYQ_ASSERT(mapWindow != NULL))
    map = mapWindow->map();
  myBox = new KwEImagePrefsBox(prefs, map, this, "imagePrefsBox");
  // The box keeps a least size of its own, which would otherwise stand for
  // its content's and cut the check box's label.
  myBox->setMinimumSize(myBox->minimumSize().expandedTo(myBox->minimumSizeHint()));
  layout->addWidget(myBox);

  auto *buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  layout->addLayout(buttons);
  auto *okButton = new RyQPushButton(tr("&OK"), this);
  okButton->setDefault(true);
  auto *cancelButton = new RyQPushButton(tr("&Cancel"), this);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  connect(okButton, &QPushButton::clicked, this, &KwEImagePrefsDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &KwEImagePrefsDialog::reject);
}

KwEImagePrefsDialog::~KwEImagePrefsDialog() = default;

void KwEImagePrefsDialog::setExecHook(const ExecHook &hook) { ourExecHook = hook; }

int KwEImagePrefsDialog::exec()
{
  if (!ourExecHook)
    return QDialog::exec();
  // The hook only returns an answer; calling accept or reject here gives it the same commit or
  // rollback as the buttons. Any result other than Accepted rolls back.
  const int result = ourExecHook(this);
  if (result == QDialog::Accepted)
    accept();
  else
    reject();
  return result;
}

QSpinBox *KwEImagePrefsDialog::resolutionField() const { return myBox->resolutionField(); }

QSpinBox *KwEImagePrefsDialog::qualityField() const { return myBox->qualityField(); }

QCheckBox *KwEImagePrefsDialog::scaleInNameCheckBox() const
{
  return myBox->scaleInNameCheckBox();
}

void KwEImagePrefsDialog::accept()
{
  // The box writes each change into the preferences as it is made.
  myBox->savePrefs();
  // If the same dialog is shown again and cancelled, it goes back to these accepted values, not to
  // those from its construction.
  myOriginal.reset(myPrefs ? static_cast<KwEImageUserPrefs *>(myPrefs->clone()) : nullptr);
  QDialog::accept();
}

// QDialog also comes here for the Escape key, so that undoes the edits too.
void KwEImagePrefsDialog::reject()
{
  if (myPrefs && myOriginal)
    myPrefs->copyFrom(myOriginal.get());
  myBox->resetPrefs();
  QDialog::reject();
}
