#ifndef RYQRECORDINGCOMMANDER_H
#define RYQRECORDINGCOMMANDER_H

// A robot commander that offers the commands a test names, records every
// command it sends (type and arguments) and announces it with
// robotCommandSent(int) on the GUI thread, as a networked commander does.

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "RyQRobotCommander.h"

class RyQRecordingCommander : public RyQRobotCommander
{
public:
  struct Sent
  {
    int type;
    QVariantList args;
  };

  explicit RyQRecordingCommander(int robotId, std::initializer_list<int> offered = {})
    : RyQRobotCommander(robotId)
  {
    for (int type : offered)
      myOffered.insert(type);
  }

  void offer(int type) { myOffered.insert(type); }
  void disable(int type, bool isDisabled = true)
  {
    if (isDisabled)
      myDisabled.insert(type);
    else
      myDisabled.remove(type);
  }

  bool isCommandAvailable(int type) override { return myOffered.contains(type); }
  bool isCommandEnabled(int type) override
  {
    return myOffered.contains(type) && !myDisabled.contains(type);
  }
  bool sendCommand(int type) override { return record(type, {}); }
  bool sendCommand(int type, bool isOn) override { return record(type, {isOn}); }
  bool sendCommand(int type, const QString &text) override { return record(type, {text}); }
  bool sendCommand(int type, int a, int b) override { return record(type, {a, b}); }
  bool sendCommand(int type, int a, int b, int c) override { return record(type, {a, b, c}); }
  bool sendCommand(int type, double a, double b, double c, double d) override
  {
    return record(type, {a, b, c, d});
  }

  /// The commands sent so far, as "TYPE(arg, arg)" texts; emptied by take.
  QStringList take()
  {
    QStringList result;
    for (const Sent &sent : mySent)
    {
      QStringList args;
      for (const QVariant &arg : sent.args)
        args << arg.toString();
      result << QString::number(sent.type) + "(" + args.join(", ") + ")";
    }
    mySent.clear();
    return result;
  }

  QList<Sent> mySent;

private:
  bool record(int type, const QVariantList &args)
  {
    if (!myOffered.contains(type))
      return false;
    mySent.append({type, args});
    setLastCommandSent(type);
    return true;
  }

  QSet<int> myOffered;
  QSet<int> myDisabled;
};

#endif // RYQRECORDINGCOMMANDER_H
