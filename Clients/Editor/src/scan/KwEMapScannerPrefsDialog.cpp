/*
 * Builds four settings pages on the one prefs object passed in, then decides on OK whether the
 * open scan has to be restarted. The scan and clean pages are the only ones asked about
 * modifications. accept() works in a fixed order: finish typing, choose and ask the question, let
 * the base class accept, then restart.
 */
#include "KwEMapScannerPrefsDialog.h"

#include <QApplication>

#include "KwEMapScanCleanPrefsBox.h"
#include "KwEMapScanMapPrefsBox.h"
#include "KwEMapScanProcessingPrefsBox.h"
#include "KwEMapScanScanPrefsBox.h"
#include "KwEMapScanSinglePrefsDialog.h"
#include "KwEMapScanner.h"

KwEMapScannerPrefsDialog::KwEMapScannerPrefsDialog(const QString &caption,
                                                   KwEMapScannerUserPrefs *prefs,
                                                   QWidget *parent, const char *name,
                                                   bool modal, Qt::WindowFlags flags)
  : RyQUserPrefsDialog(caption, parent, name, modal, flags, 0)
{
  addPrefsBox(new KwEMapScanProcessingPrefsBox(prefs));
  // Kept in a member because accept() asks this page, and the clean page below, whether it was
  // modified.
  myScanPage = new KwEMapScanScanPrefsBox(prefs);
  addPrefsBox(myScanPage);
  myCleanPage = new KwEMapScanCleanPrefsBox(prefs);
  addPrefsBox(myCleanPage);
  addPrefsBox(new KwEMapScanMapPrefsBox(prefs));
}

KwEMapScannerPrefsDialog::~KwEMapScannerPrefsDialog() = default;

QString KwEMapScannerPrefsDialog::getResetText()
{
  return tr("All scan settings will be reset to their default\nfactory settings.  To save "
            "these changes,\npress OK on the Scan Settings window.") +
         tr("\n\nContinue to reset all settings?");
}

QString KwEMapScannerPrefsDialog::getResetCaption() { return tr("Reset Scan Settings"); }

void KwEMapScannerPrefsDialog::accept()
{
  // A value still being typed reaches its page first.
  if (QWidget *focus = QApplication::focusWidget())
    focus->clearFocus();
  QWidget *scanWindow = KwEMapScanner::getIt()->scanWindow();
  QString question;
  // The scan page is asked first, so with both pages modified only its question is put. With
  // neither modified the text stays null.
  if (myScanPage != nullptr && myScanPage->isModified())
    question = tr("The scan settings have been modified.\n\nIn order to apply these changes to "
                  "the\ncurrent scan, it is necessary to restart\nthe scanning process.\n\n"
                  "Restart the scan?");
  else if (myCleanPage != nullptr && myCleanPage->isModified())
    question = KwEMapScanSinglePrefsDialog::cleanRestartText();
  // Asked before the base class accepts, while the pages still tell what was modified; the answer
  // is held until the accept is done.
  const bool isRestart = KwEMapScanSinglePrefsDialog::askRestart(question, scanWindow);
  RyQUserPrefsDialog::accept();
  if (isRestart)
    KwEMapScanSinglePrefsDialog::restartScan(scanWindow);
}

void KwEMapScannerPrefsDialog::reject()
{
  // Ends an edit in progress before the base class dismisses the dialog.
  if (QWidget *focus = QApplication::focusWidget())
    focus->clearFocus();
  RyQUserPrefsDialog::reject();
}
