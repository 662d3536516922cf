#ifndef KWEROBOTSERVERTEST_H
#define KWEROBOTSERVERTEST_H

// A map window test with a robot on our own server on 127.0.0.1: the
// editor's toolkit connected to it as "ann", and what the server received.

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <string>

#include "KwEClientRobotToolkit.h"
#include "KwEMapEditSupport.h"
#include "RyQRobotToolkit.h"
#include "RyQTestRobotServer.h"

class KwERobotServerTest : public KwEMapEditTest
{
protected:
  /// Ties a window to a robot, as opening the robot's file does.
  static void tieToRobot(KwEEditWindow *window, int robotId)
  {
    struct Access : KwEEditMapWindow
    {
      static void tie(KwEEditWindow *window, int robotId)
      {
        void (KwEEditWindow::*setRobotId)(int) = &Access::setRobotId;
        (window->*setRobotId)(robotId);
      }
    };
    Access::tie(window, robotId);
  }

  /// Starts the server, as the test set it up, and connects the robot's
  /// toolkit to it; a fatal failure where the robot does not come up.
  void connectRobot(std::unique_ptr<RyQTestRobotServer> server)
  {
    myServer = std::move(server);
    ASSERT_TRUE(myServer->start());
    myRobotId = RyQEnv::getIt()->getNextRobotId();
    myToolkit = new KwEClientRobotToolkit(myRobotId, RyQUserInfo("ann", ""),
                                          RyQRobotServerInfo("127.0.0.1", myServer->port(),
                                                             "Kara"));
    RyQRobotToolkit::setIt(myToolkit);
    myToolkit->init();
    ASSERT_TRUE(kweWaitFor([this] { return myToolkit->isInitialized(); }));
    ASSERT_TRUE(myToolkit->getErrorMessage().isEmpty())
        << myToolkit->getErrorMessage().toStdString();
  }
  /// Shuts the robot's toolkit down, then the server.
  void disconnectRobot()
  {
    if (myToolkit)
    {
      myToolkit->startNonBlockingShutdown();
      myToolkit->finishNonBlockingShutdown();
      RyQEnv::getIt()->removeToolkit(myRobotId);
      delete myToolkit.data();
    }
    if (myServer)
      myServer->stop();
  }
  /// Waits until the server has received the command.
  bool received(const std::string &command)
  {
    return kweWaitFor([&] {
      for (const std::string &c : myServer->commands())
        if (c == command)
          return true;
      return false;
    });
  }

  std::unique_ptr<RyQTestRobotServer> myServer;
  int myRobotId = 0;
  QPointer<KwEClientRobotToolkit> myToolkit;
};

#endif // KWEROBOTSERVERTEST_H
