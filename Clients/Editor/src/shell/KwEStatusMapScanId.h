#ifndef KWESTATUSMAPSCANID_H
#define KWESTATUSMAPSCANID_H

#include <QLabel>

class QStatusBar;

/// The status-bar item that shows the number of the scan last added
/// ("Scan #: 12"), while the scan window is active and a scan has been
/// added since the scan was opened.
class KwEStatusMapScanId : public QLabel
{
  Q_OBJECT

public:
  explicit KwEStatusMapScanId(QStatusBar *parent);
  ~KwEStatusMapScanId() override;

  unsigned long scanId() const { return myScanId; }

public slots:
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleScanningChanged(bool isScanning);
  virtual void handleScanAdded(unsigned long scanId);

protected:
  /// Whether the main window's active edit window is the scan window.
  bool isScanWindowActive();

  unsigned long myScanId = 0;
};

#endif // KWESTATUSMAPSCANID_H
