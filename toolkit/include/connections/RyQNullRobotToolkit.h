#ifndef RYQNULLROBOTTOOLKIT_H
#define RYQNULLROBOTTOOLKIT_H

#include <QString>
#include <QStringList>

#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

/// The toolkit of "no robot" (RyQ::NULL_ROBOT_ID): it has no connection and
/// produces nothing.  The environment makes one on first request and owns
/// it, so that callers asking for robot id 0 always get an object.  The
/// editor's toolkit of a local map file derives from it.
///
/// It is connected and initialised as soon as init() runs; it offers no
/// data type, no commander, no drawing and no producer, so its data
/// getters answer null.
class RyQNullRobotToolkit : public RyQRobotToolkit
{
  Q_OBJECT

public:
  explicit RyQNullRobotToolkit(int robotId = RyQ::NULL_ROBOT_ID);
  ~RyQNullRobotToolkit() override;

  /// Marks the toolkit connected, then initialised.
  void init() override;
  /// None: there is no robot to command.
  RyQRobotCommander *getRobotCommander() override;
  /// False for every data type.
  bool hasData(const QString &dataKey) override;
  /// None.
  QStringList getAuxDataNames() override;
  /// None.
  RyQMapProducer *getMapProducer() override;
};

#endif // RYQNULLROBOTTOOLKIT_H
