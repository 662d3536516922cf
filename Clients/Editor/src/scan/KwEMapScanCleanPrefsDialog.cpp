/*
 * Shows one settings page in a dialog and, on OK, has that page save its values before the dialog
 * closes.
 */
#include "KwEMapScanCleanPrefsDialog.h"

#include "KwEMapScanCleanPrefsBox.h"

KwEMapScanCleanPrefsDialog::KwEMapScanCleanPrefsDialog(const QString &caption,
                                                       KwEMapScannerUserPrefs *prefs,
                                                       QWidget *parent, const char *name,
                                                       bool modal, Qt::WindowFlags flags)
  : KwEMapScanSinglePrefsDialog(CLEAN_PAGE, caption, prefs, parent, name, modal, flags)
{
}

KwEMapScanCleanPrefsDialog::~KwEMapScanCleanPrefsDialog() = default;

KwEMapScanCleanPrefsBox *KwEMapScanCleanPrefsDialog::cleanPage() const
{
  // Null when there is no page or the page is of another type.
  return qobject_cast<KwEMapScanCleanPrefsBox *>(page());
}

void KwEMapScanCleanPrefsDialog::accept()
{
  if (page() != nullptr)
    page()->savePrefs();
  // Names QDialog directly, so no accept() of a class in between runs.
  QDialog::accept();
}
