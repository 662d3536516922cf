#ifndef KWESTATUSARROWKEYS_H
#define KWESTATUSARROWKEYS_H

#include <QLabel>

#include "RyQHasModifiableRobotId.h"

class QStatusBar;

/// The status-bar item that shows what the arrow keys do now: drive the
/// robot, move a camera, pan the map, or nothing.  It follows the
/// environment's current robot and is enabled while there is one.
class KwEStatusArrowKeys : public QLabel, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  KwEStatusArrowKeys(int robotId, QStatusBar *parent);
  ~KwEStatusArrowKeys() override;

  int robotId() override;
  /// The picture's file name for an arrow-key mode (in "status/").
  static QString pixmapName(int mode);
  /// The mode whose picture is shown; -1 before the first.
  int shownMode() const { return myShownMode; }

public slots:
  virtual void handleModeChanged(int mode);
  void setRobotId(int robotId) override;
  virtual void refreshPixmaps();

protected:
  int myRobotId;
  bool myIsRefreshConnected = false;
  int myShownMode = -1;
};

#endif // KWESTATUSARROWKEYS_H
