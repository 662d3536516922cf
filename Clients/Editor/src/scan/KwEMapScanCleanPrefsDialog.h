/*
 * Declares a dialog that holds the clean settings page by itself and replaces accept() so that OK
 * saves the page directly.
 */
#ifndef KWEMAPSCANCLEANPREFSDIALOG_H
#define KWEMAPSCANCLEANPREFSDIALOG_H

#include "KwEMapScanSinglePrefsDialog.h"

class KwEMapScanCleanPrefsBox;

/// The Clean page alone in a plain dialog, without the restart question.
class KwEMapScanCleanPrefsDialog : public KwEMapScanSinglePrefsDialog
{
  Q_OBJECT

public:
  KwEMapScanCleanPrefsDialog(const QString &caption, KwEMapScannerUserPrefs *prefs,
                             QWidget *parent = nullptr, const char *name = nullptr,
                             bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwEMapScanCleanPrefsDialog() override;

  KwEMapScanCleanPrefsBox *cleanPage() const;

public slots:
  // Saves the page first, then closes; without a page it just closes.
  void accept() override;
};

#endif // KWEMAPSCANCLEANPREFSDIALOG_H
