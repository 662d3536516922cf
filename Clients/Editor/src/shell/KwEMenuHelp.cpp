/*
 * Fills the Help menu once, in the constructor, and connects each entry to its action; the
 * program's own About box is made on the first request, kept behind a guarded pointer and brought
 * to the front on later ones.
 */
#include "KwEMenuHelp.h"

#include <QAction>
#include <QApplication>
#include <QWhatsThis>

#include "KwEHelpAboutDialog.h"
#include "KwEMainWindow.h"
#include "RyQEnv.h"

KwEMenuHelp::KwEMenuHelp(KwEMainWindow *parent, const char *name)
  : KwEMainPopupMenu(parent, name)
{
  const QString appName = RyQEnv::getIt()->getAppName();
  QAction *about = addAction(tr("&About %1...").arg(appName));
  connect(about, &QAction::triggered, this, &KwEMenuHelp::aboutAppSelected);
  QAction *aboutQt = addAction(tr("About &Qt..."));
  connect(aboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);
  addSeparator();
  QAction *whatsThis = addAction(tr("&What's This?"));
  whatsThis->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
  connect(whatsThis, &QAction::triggered, this, [] { QWhatsThis::enterWhatsThisMode(); });
}

KwEMenuHelp::~KwEMenuHelp() = default;

KwEHelpAboutDialog *KwEMenuHelp::aboutDialog() const { return myAboutDialog.data(); }

void KwEMenuHelp::manualSelected() {}

void KwEMenuHelp::aboutAppSelected()
{
  // The guarded pointer turns null by itself when the dialog is deleted, so the next request makes
  // a new box instead of using a dead one.
  if (myAboutDialog.isNull())
    myAboutDialog = new KwEHelpAboutDialog(
      mainWindow(), tr("About %1").arg(RyQEnv::getIt()->getAppName()));
  myAboutDialog->show();
  myAboutDialog->raise();
}

void KwEMenuHelp::handleThrowException()
{
  qWarning("KwEMenuHelp::handleThrowException() not implemented in release mode");
}
