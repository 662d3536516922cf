#ifndef RYQTESTNETTOOLKIT_H
#define RYQTESTNETTOOLKIT_H

// A networked toolkit on a test connection, registered with the test's
// environment, so that producers find it (and its request intervals) by
// the robot id; and a guard that puts a request interval back.

#include <QCoreApplication>
#include <QString>
#include <memory>

#include "RyQClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQTestClient.h"
#include "RyQTestEnv.h"

class RyQTestNetToolkit : public RyQClientRobotToolkit
{
public:
  explicit RyQTestNetToolkit(RyQTestEnv &env, const char *host = "robohost", int port = 7272)
    : RyQClientRobotToolkit(env.getNextRobotId(), RyQUserInfo("ann", ""),
                            RyQRobotServerInfo(host, port, ""))
  {
    myTestClient = new RyQTestClient;
    myClientBase = myTestClient;
    RyQRobotToolkit::setIt(this);
  }
  /// Offers the requests and fills the data table from them.
  void offer(std::initializer_list<const char *> names)
  {
    myTestClient->offer(names);
    checkDataExists();
  }
  RyQTestClient *client() { return myTestClient; }

  using RyQClientRobotToolkit::handleAuxDataItem;
  using RyQClientRobotToolkit::handleConnectResult;
  using RyQClientRobotToolkit::handleAuxDataList;

private:
  RyQTestClient *myTestClient;
};

/// A test's environment with one networked toolkit on a test connection;
/// the toolkit goes, and what it let go of is deleted, before the
/// environment.
struct RyQTestNet
{
  RyQTestEnv env;
  std::unique_ptr<RyQTestNetToolkit> toolkit{new RyQTestNetToolkit(env)};

  ~RyQTestNet()
  {
    toolkit.reset();
    for (int i = 0; i < 3; ++i)
      ryqDeliverPostedEvents();
  }
};

/// Sets a request interval in the process-wide preferences for the
/// test's life and puts the old one back.
class RyQIntervalGuard
{
public:
  RyQIntervalGuard(RyQClientRobotToolkit &toolkit, const QString &key, int interval)
    : myPrefs(toolkit.getClientRobotUserPrefs()), myKey(key), myOld(myPrefs->getRequestInterval(key))
  {
    myPrefs->setRequestInterval(key, interval);
    QCoreApplication::sendPostedEvents();
  }
  ~RyQIntervalGuard()
  {
    myPrefs->setRequestInterval(myKey, myOld);
    QCoreApplication::sendPostedEvents();
  }
  RyQIntervalGuard(const RyQIntervalGuard &) = delete;
  RyQIntervalGuard &operator=(const RyQIntervalGuard &) = delete;

private:
  RyQClientRobotUserPrefs *myPrefs;
  QString myKey;
  int myOld;
};

#endif // RYQTESTNETTOOLKIT_H
