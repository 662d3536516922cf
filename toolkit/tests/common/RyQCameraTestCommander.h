/*
 * Availability queries are answered from two sets the test fills, and each send appends its
 * arguments to one shared list, so a test reads the calls back in order. The sends consult neither
 * set and return true, so a command that was not offered is recorded too.
 */
#ifndef RYQCAMERATESTCOMMANDER_H
#define RYQCAMERATESTCOMMANDER_H

// A robot commander that offers the commands a test names and records
// every command it is asked to send.

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "RyQRobotCommander.h"

class RyQCameraTestCommander : public RyQRobotCommander
{
public:
  explicit RyQCameraTestCommander(int robotId) : RyQRobotCommander(robotId) {}

  bool isCommandAvailable(int type) override { return myCommands.contains(type); }
  bool isCommandEnabled(int type) override { return myCommands.contains(type); }
  bool sendCommand(int type, const QString &text) override
  {
    mySent.append({type, text});
    return true;
  }
  bool sendCommand(int type, int first, int second) override
  {
    mySent.append({type, first, second});
    return true;
  }
  bool sendCommand(int type, double a, double b, double c, double d) override
  {
    mySent.append({type, a, b, c, d});
    return true;
  }
  bool isCameraCommandAvailable(int type, const QString &camera) override
  {
    // Camera and type form one key, so type 7 on camera "A" is looked up as "A/7"; offerCamera has
    // to build its keys the same way.
    return myCameraCommands.contains(camera + "/" + QString::number(type));
  }
  bool sendCameraCommand(int type, const QString &camera) override
  {
    // This entry has the same shape as one from sendCommand with a text; only the type tells them
    // apart.
    mySent.append({type, camera});
    return true;
  }
  bool sendCameraCommand(int type, const QString &camera, const QString &text,
                         const QVariant &x = QVariant(), const QVariant &y = QVariant()) override
  {
    QVariantList sent{type, camera, text};
    // Invalid coordinates are left out: the entry has three values without x and y, five with
    // both.
    for (const QVariant &coordinate : {x, y})
      if (coordinate.isValid())
        sent.append(coordinate);
    mySent.append(sent);
    return true;
  }
  bool sendCameraCommand(int type, const QString &camera, double pan, double tilt,
                         double zoom) override
  {
    mySent.append({type, camera, pan, tilt, zoom});
    return true;
  }

  void offerCamera(const QString &camera, std::initializer_list<int> types)
  {
    for (int type : types)
      myCameraCommands.insert(camera + "/" + QString::number(type));
  }

  QSet<int> myCommands;
  QSet<QString> myCameraCommands;
  /// Each command sent: its type, then its arguments.
  QList<QVariantList> mySent;
};

#endif // RYQCAMERATESTCOMMANDER_H
