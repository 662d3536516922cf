/*
 * Shows a single settings page with two buttons and carries out what they decide. The page kind
 * picks the page in the constructor; accept saves it and reject resets it. For the clean page,
 * accept also finds out whether the grid size changed and may restart the open scan through
 * KwEMapScanner, in the order ask, save, close the dialog, restart.
 */
#include "KwEMapScanSinglePrefsDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "KwEEditWindow.h"
#include "KwEMapScanCleanPrefsBox.h"
#include "KwEMapScanDxfPrefsBox.h"
#include "KwEMapScanProcessingPrefsBox.h"
#include "KwEMapScanner.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"

KwEMapScanSinglePrefsDialog::KwEMapScanSinglePrefsDialog(int pageKind, const QString &caption,
                                                         KwEMapScannerUserPrefs *prefs,
                                                         QWidget *parent, const char *name,
                                                         bool modal, Qt::WindowFlags flags)
  : QDialog(parent, flags), myPageKind(pageKind)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(caption);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  switch (pageKind)
  {
  case PROCESSING_PAGE:
    myPage = new KwEMapScanProcessingPrefsBox(prefs, this);
    break;
  case CLEAN_PAGE:
    myPage = new KwEMapScanCleanPrefsBox(prefs, this);
    break;
  case DXF_PAGE:
    myPage = new KwEMapScanDxfPrefsBox(prefs, this);
    break;
  // myPage stays null here, which is why accept and reject test it before each use.
  default:
    break;
  }
  if (myPage != nullptr)
    layout->addWidget(myPage);
  auto *buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  auto *ok = new QPushButton(tr("&OK"), this);
  // Makes Enter press OK.
  ok->setDefault(true);
  auto *cancel = new QPushButton(tr("&Cancel"), this);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &KwEMapScanSinglePrefsDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &KwEMapScanSinglePrefsDialog::reject);
}

KwEMapScanSinglePrefsDialog::~KwEMapScanSinglePrefsDialog() = default;

QString KwEMapScanSinglePrefsDialog::cleanRestartText()
{
  return tr("The clean grid size has been modified.\nThis value is also used during the "
            "initial\nscanning process.\n\nIn order to apply this change to the\ncurrent "
            "scan, it is necessary to restart\nthe scanning process.\n\nRestart the scan?");
}

// An empty text means that there is nothing to ask, so accept can call this unconditionally. "Yes"
// is button 0 and "No" button 1, hence the comparison with 0.
bool KwEMapScanSinglePrefsDialog::askRestart(const QString &text, QWidget *scanWindow)
{
  if (text.isEmpty() || !KwEMapScanner::getIt()->isScanning())
    return false;
  return RyQMessageBox::question(scanWindow, RyQEnv::getIt()->getAppName(), text, tr("Yes"),
                                 tr("No"), QString(), 1, 1, Qt::PlainText) == 0;
}

// The file name comes from the window, so with anything but an edit window the scan is closed and
// not started again. makeMap runs only if initScan accepts the file.
void KwEMapScanSinglePrefsDialog::restartScan(QWidget *scanWindow)
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  scanner->closeScan();
  auto *window = qobject_cast<KwEEditWindow *>(scanWindow);
  if (window == nullptr)
    return;
  if (scanner->initScan(window->getFilePathName(), window))
    scanner->makeMap();
}

void KwEMapScanSinglePrefsDialog::accept()
{
  // A value still being typed reaches its page first.
  if (QWidget *focus = QApplication::focusWidget())
    focus->clearFocus();
  // Fetched before the restart, because closeScan clears the scanner's own window pointer.
  QWidget *scanWindow = KwEMapScanner::getIt()->scanWindow();
  // Has to be found out before savePrefs, while the edited and the live preferences can still
  // differ.
  const bool isCleanChanged =
    myPageKind == CLEAN_PAGE && myPage != nullptr && myPage->isModified();
  const bool isRestart = askRestart(isCleanChanged ? cleanRestartText() : QString(), scanWindow);
  if (myPage != nullptr)
    myPage->savePrefs();
  QDialog::accept();
  // Comes after savePrefs because initScan hands the engine the preferences as they are at that
  // moment.
  if (isRestart)
    restartScan(scanWindow);
}

// Escape also ends up here, as QDialog maps it to reject, so it discards the edits just like the
// button.
void KwEMapScanSinglePrefsDialog::reject()
{
  if (myPage != nullptr)
    myPage->resetPrefs();
  QDialog::reject();
}
