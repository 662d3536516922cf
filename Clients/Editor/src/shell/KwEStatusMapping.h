#ifndef KWESTATUSMAPPING_H
#define KWESTATUSMAPPING_H

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "RyQHasModifiableRobotId.h"

class QLabel;
class QStatusBar;
class RyQMappingStatusData;

/// The status-bar item " Creating Map: <name> ", shown while the current
/// robot makes a map.  A start or stop request the robot refused is
/// reported in the status bar (and, for a start, in a warning box), once
/// per answer.
class KwEStatusMapping : public QWidget, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  KwEStatusMapping(int robotId, QStatusBar *parent);
  ~KwEStatusMapping() override;

  int robotId() override;
  QString text() const;

public slots:
  virtual void handleInitialized();
  virtual void handleDataChanged();
  virtual void handleDestroyed();
  void setRobotId(int robotId) override;
  virtual void handleIconPathChanged();

protected:
  /// Double-clicking the item does nothing.
  void mouseDoubleClickEvent(QMouseEvent *event) override;

  int myRobotId = 0;
  QPointer<RyQMappingStatusData> myMappingStatusData;
  QPixmap myPixmap;
  QLabel *myPixmapLabel;
  QLabel *myTextLabel;
  /// The answers reported already, so that each is told once.
  int myReportedStartResult;
  int myReportedEndResult;
};

#endif // KWESTATUSMAPPING_H
