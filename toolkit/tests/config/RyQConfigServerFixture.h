#ifndef RYQCONFIGSERVERFIXTURE_H
#define RYQCONFIGSERVERFIXTURE_H

// Our own robot server with a configuration on 127.0.0.1 and a client
// configuration subject over it, for the configuration box and dialogs.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "RyClientBase.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyConfigSection.h"
#include "RyQClientConfigData.h"
#include "RyQFileServerFixture.h"
#include "RyQMessageBox.h"
#include "RyServerBase.h"
#include "RyServerHandlerConfig.h"

/// A server whose configuration has the sections Speed (parameters of
/// levels 0 to 2), Maps (level 0), "Factory setup" (level 4) and Central
/// (closed to this client), with defaults.
class RyQConfigServerFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    robotId = env.getNextRobotId();
    toolkit = new RyQFakeToolkit(robotId, "Kara");
    RyQRobotToolkit::setIt(toolkit);
    config.addParam(RyConfigArg("MaxSpeed", &maxSpeed, "top speed", 0, 2000), "Speed", 0);
    config.addParam(RyConfigArg("Accel", &accel, "acceleration", 0, 5000), "Speed", 1);
    config.addParam(RyConfigArg("Decel", &decel, "deceleration", 0, 5000), "Speed", 2);
    config.setSectionComment("Speed", "How fast the robot goes");
    config.addParam(RyConfigArg("Map", mapName, "the map", sizeof(mapName)), "Maps", 0);
    config.addParam(RyConfigArg("Serial", &serial, "serial number", 0, 99999), "Factory setup",
                    4);
    config.addParam(RyConfigArg("Gain", &gain, "expert gain", 0, 100), "Factory setup", 4);
    config.addParam(RyConfigArg("Fleet", &fleet, "fleet size", 0, 100), "Central", 0);
    config.addSectionFlags("Central", "CENTRAL_SECTION");
    defaults.addParam(RyConfigArg("MaxSpeed", 750, "top speed", 0, 2000), "Speed", 0);
    defaults.addParam(RyConfigArg("Accel", 300, "acceleration", 0, 5000), "Speed", 1);
    defaults.addParam(RyConfigArg("Decel", 300, "deceleration", 0, 5000), "Speed", 2);
  }
  void start()
  {
    handler.reset(new RyServerHandlerConfig(
        &server, &config, dir.filePath("server.cfg").toLocal8Bit().constData(), &defaults));
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    server.runAsync();
    ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.getTcpPort(), false));
    client.runAsync();
    data.reset(new RyQClientConfigData(robotId, &client));
    toolkit->myConfigData = data.get();
    data->startInit();
    ASSERT_TRUE(ryqWaitUntil([&] { return data->isInitialized(); }));
    ryqDeliverPostedEvents();
  }
  void TearDown() override
  {
    RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
    data.reset();
    client.stopRunning();
    client.disconnect();
    // The server's thread ends before its configuration handler goes
    // (members are destroyed handler first): a request still in flight
    // would reach it.
    if (handler)
    {
      server.stopRunning();
      server.join();
    }
    ryqDeliverPostedEvents();
    if (toolkit)
      env.removeToolkit(toolkit->robotId());
    delete toolkit.data();
  }
  int serverValue(int *value)
  {
    handler->lock();
    const int result = *value;
    handler->unlock();
    return result;
  }
  /// Answers every message box with the button, and records the texts.
  void answerBoxes(int button)
  {
    RyQMessageBox::setAnswerHook([this, button](RyQMessageBox *box) {
      boxTexts.append(box->text());
      return button;
    });
  }

  RyQTestEnv env;
  int robotId = 0;
  QPointer<RyQFakeToolkit> toolkit;
  QTemporaryDir dir;
  int maxSpeed = 1000;
  int accel = 500;
  int decel = 400;
  char mapName[64] = "office.map";
  int serial = 42;
  int gain = 7;
  int fleet = 3;
  RyConfig config;
  RyConfig defaults;
  RyServerBase server{false, "Config"};
  std::unique_ptr<RyServerHandlerConfig> handler;
  RyClientBase client;
  std::unique_ptr<RyQClientConfigData> data;
  QStringList boxTexts;
};

#endif // RYQCONFIGSERVERFIXTURE_H
