#ifndef KWEMAPSCANNERPREFSDIALOG_H
#define KWEMAPSCANNERPREFSDIALOG_H

#include "RyQUserPrefsDialog.h"

class KwEMapScanCleanPrefsBox;
class KwEMapScanScanPrefsBox;
class KwEMapScannerUserPrefs;

/// The tabbed scan settings dialog: the Processing, Scan, Clean and Map
/// pages on one working copy of the scan settings.  OK saves them and,
/// while a scan is processed and a change needs it, offers to restart the
/// scan; "Reset..." puts the defaults on the pages (nothing is stored
/// before OK).
class KwEMapScannerPrefsDialog : public RyQUserPrefsDialog
{
  Q_OBJECT

public:
  KwEMapScannerPrefsDialog(const QString &caption, KwEMapScannerUserPrefs *prefs,
                           QWidget *parent = nullptr, const char *name = nullptr,
                           bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwEMapScannerPrefsDialog() override;

  QString getResetText() override;
  QString getResetCaption() override;

  KwEMapScanScanPrefsBox *scanPage() const { return myScanPage; }
  KwEMapScanCleanPrefsBox *cleanPage() const { return myCleanPage; }

public slots:
  void accept() override;
  void reject() override;

protected:
  KwEMapScanScanPrefsBox *myScanPage = nullptr;
  KwEMapScanCleanPrefsBox *myCleanPage = nullptr;
};

#endif // KWEMAPSCANNERPREFSDIALOG_H
