#ifndef KWEMAPSCANSINGLEPREFSDIALOG_H
#define KWEMAPSCANSINGLEPREFSDIALOG_H

#include <QDialog>
#include <QPointer>

class KwEMapScanPrefsBox;
class KwEMapScannerUserPrefs;

/// One scan settings page in a plain dialog with "&OK" and "&Cancel": the
/// Clean page from the Clean tool's menu, the DXF page before a DXF save.
/// OK saves the page and, when the scan being processed needs it for the
/// change, offers to restart it.
class KwEMapScanSinglePrefsDialog : public QDialog
{
  Q_OBJECT

public:
  enum PageKind
  {
    PROCESSING_PAGE = 0,
    CLEAN_PAGE = 1,
    DXF_PAGE = 2
  };

  /// Another page kind gives a dialog with only the buttons.
  KwEMapScanSinglePrefsDialog(int pageKind, const QString &caption,
                              KwEMapScannerUserPrefs *prefs, QWidget *parent = nullptr,
                              const char *name = nullptr, bool modal = false,
                              Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwEMapScanSinglePrefsDialog() override;

  KwEMapScanPrefsBox *page() const { return myPage; }
  int pageKind() const { return myPageKind; }

  /// The question whether to restart the scan being processed, when
  /// text is not empty and a scan is open; true for "Yes".
  static bool askRestart(const QString &text, QWidget *scanWindow);
  /// Closes the scan and starts it again on the same file and window.
  static void restartScan(QWidget *scanWindow);
  /// The question's text when the clean grid size changed.
  static QString cleanRestartText();

public slots:
  void accept() override;
  void reject() override;

protected:
  int myPageKind;
  KwEMapScanPrefsBox *myPage = nullptr;
};

#endif // KWEMAPSCANSINGLEPREFSDIALOG_H
