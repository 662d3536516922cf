#ifndef KWEMAPSCANCLEANPREFSDIALOG_H
#define KWEMAPSCANCLEANPREFSDIALOG_H

#include <QDialog>

class KwEMapScanCleanPrefsBox;
class KwEMapScannerUserPrefs;

/// The Clean page alone in a plain dialog, without the restart question.
class KwEMapScanCleanPrefsDialog : public QDialog
{
  Q_OBJECT

public:
  KwEMapScanCleanPrefsDialog(const QString &caption, KwEMapScannerUserPrefs *prefs,
                             QWidget *parent = nullptr, const char *name = nullptr,
                             bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwEMapScanCleanPrefsDialog() override;

  KwEMapScanCleanPrefsBox *page() const { return myPage; }

public slots:
  void accept() override;
  void reject() override;

protected:
  KwEMapScanCleanPrefsBox *myPage;
};

#endif // KWEMAPSCANCLEANPREFSDIALOG_H
