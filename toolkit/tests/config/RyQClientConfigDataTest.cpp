// A robot's configuration read from our own server on 127.0.0.1, edited,
// sent back, reset to the defaults, and saved to and loaded from a local
// file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "RyClientBase.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyConfigSection.h"
#include "RyQClientConfigData.h"
#include "RyQFileServerFixture.h"
#include "RyQGlobal.h"
#include "RyQSignalSpy.h"
#include "RyQTestWarnings.h"
#include "RyServerBase.h"
#include "RyServerHandlerConfig.h"

namespace {

// Drives one robot's configuration data through a real client and server pair, and checks edits,
// saves, resets and file copies by the values that end up on each side. The fixture fills the
// server's configuration from its own variables, and start() connects the client and waits for the
// first download. The tests then change the user's copy under the data's lock, ask for an action
// and wait for its result, which arrives later than the call. Integers are looked up by section
// and name; a failed lookup answers -12345, so it shows up as a wrong value and not as a crash.
int intParam(RyConfig *config, const char *section, const char *name)
{
  RyConfigSection *s = (config != nullptr) ? config->findSection(section) : nullptr;
  RyConfigArg *arg = (s != nullptr) ? s->findParam(name) : nullptr;
  return (arg != nullptr) ? arg->getInt() : -12345;
}

// The ASSERT macros return from this helper only: a failed lookup marks the test as failed, but
// the calling test goes on. The config itself must not be null.
void setIntParam(RyConfig *config, const char *section, const char *name, int value)
{
  RyConfigSection *s = config->findSection(section);
  ASSERT_NE(s, nullptr);
  RyConfigArg *arg = s->findParam(name);
  ASSERT_NE(arg, nullptr);
  ASSERT_TRUE(arg->setInt(value));
}

class ClientConfigDataTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    robotId = env.getNextRobotId();
    toolkit = new RyQFakeToolkit(robotId, "Kara");
    RyQRobotToolkit::setIt(toolkit);
    // An argument built on a pointer stays tied to the fixture's variable, so a value the client
    // saves can be read back from maxSpeed. The defaults further down hold plain values of their
    // own.
    config.addParam(RyConfigArg("MaxSpeed", &maxSpeed, "mm/s", 0, 2000), "Motion", 1);
    config.addParam(RyConfigArg("Accel", &accel, "mm/s/s", 0, 5000), "Motion", 1);
    config.addParam(RyConfigArg("Sonar", &sonar, "use the sonar"), "Sensors", 0);
    config.addParam(RyConfigArg("Fleet", &fleet, "fleet size", 0, 100), "Central", 0);
    config.addSectionFlags("Central", "CENTRAL_SECTION");
    // The defaults differ from the server's values so that a reset can be seen: MaxSpeed 750
    // against 1000, Accel 300 against 500, Sonar off against on.
    defaults.addParam(RyConfigArg("MaxSpeed", 750, "mm/s", 0, 2000), "Motion", 1);
    defaults.addParam(RyConfigArg("Accel", 300, "mm/s/s", 0, 5000), "Motion", 1);
    defaults.addParam(RyConfigArg("Sonar", false, "use the sonar"), "Sensors", 0);
  }
  // Kept apart from SetUp() because each test chooses whether the server has defaults. The handler
  // is built before the server opens, so its requests are in place when the client connects.
  void start(bool withDefaults)
  {
    handler.reset(new RyServerHandlerConfig(&server, &config, dir.filePath("server.cfg").toLocal8Bit().constData(),
                                            withDefaults ? &defaults : nullptr));
    // Port 0 lets the system pick a free port, which getTcpPort() then passes to the client.
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    server.runAsync();
    ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.getTcpPort(), false));
    client.runAsync();
    data.reset(new RyQClientConfigData(robotId, &client));
    // Attached before startInit(), so that changes raised by the first download are counted too.
    changes.reset(new RyQSignalSpy(data.get(), &RyQConfigData::configChanged));
    data->startInit();
    ASSERT_TRUE(ryqWaitUntil([&] { return data->isInitialized(); }));
  }
  void TearDown() override
  {
    // The spy goes before the data it watches, and the data before the client whose pointer it was
    // given. Posted events are then delivered while the toolkit is still there.
    changes.reset();
    data.reset();
    client.stopRunning();
    client.disconnect();
    ryqDeliverPostedEvents();
    // The QPointer is null if the toolkit has already been deleted; then there is no id to remove,
    // and deleting null does nothing.
    if (toolkit)
      env.removeToolkit(toolkit->robotId());
    delete toolkit.data();
  }
  int serverValue(int *value)
  {
    // The server runs in its own thread and may be storing a saved value, so the variable is read
    // under the handler's lock.
    handler->lock();
    const int result = *value;
    handler->unlock();
    return result;
  }

  RyQTestEnv env;
  int robotId = 0;
  QPointer<RyQFakeToolkit> toolkit;
  QTemporaryDir dir;
  // These variables back the parameters of config, so they are declared before it. Destruction
  // runs in reverse: handler, server, the two configurations, and these last.
  int maxSpeed = 1000;
  int accel = 500;
  bool sonar = true;
  int fleet = 3;
  RyConfig config;
  RyConfig defaults;
  RyServerBase server{false, "Config"};
  std::unique_ptr<RyServerHandlerConfig> handler;
  RyClientBase client;
  std::unique_ptr<RyQClientConfigData> data;
  std::unique_ptr<RyQSignalSpy> changes;
};

} // namespace

TEST_F(ClientConfigDataTest, ReadEditSendAndReadBack)
{
  start(true);
  EXPECT_EQ(data->objectName(), "Config Data");
  EXPECT_TRUE(data->isActionAvailable(RyQConfigData::SAVE_ACTION));
  EXPECT_TRUE(data->isActionAvailable(RyQConfigData::RESET_TO_DEFAULT_ACTION));
  EXPECT_FALSE(data->isEmpty());
  EXPECT_EQ(intParam(data->config(RyQConfigData::USER_CONFIG), "Motion", "MaxSpeed"), 1000);
  EXPECT_EQ(intParam(data->config(RyQConfigData::DEFAULT_CONFIG), "Motion", "MaxSpeed"), 750);

  data->setEditInProgress(true);
  data->lock();
  setIntParam(data->config(RyQConfigData::USER_CONFIG), "Motion", "MaxSpeed", 1500);
  data->unlock();
  RyQSignalSpy successes(data.get(), &RyQConfigData::saveSuccess);
  // aboutToSave is expected as soon as save() returns, with no events delivered in between, while
  // saveSuccess has to be waited for. Both spies must therefore exist before the call.
  RyQSignalSpy aboutToSave(data.get(), &RyQConfigData::aboutToSave);
  ASSERT_TRUE(data->save());
  EXPECT_EQ(aboutToSave.size(), 1);
  EXPECT_TRUE(data->isSaveInProgress());
  ASSERT_TRUE(ryqWaitUntil([&] { return successes.size() == 1; }));
  EXPECT_FALSE(data->isSaveInProgress());
  EXPECT_EQ(serverValue(&maxSpeed), 1500);

  // Read back: the user's copy is replaced by what the server now has.
  data->lock();
  // The 10 is a local edit that is never sent, so finding 1500 again shows that the copy was
  // refilled from the server.
  setIntParam(data->config(RyQConfigData::USER_CONFIG), "Motion", "MaxSpeed", 10);
  data->unlock();
  ASSERT_TRUE(data->resetToCurrent());
  // The value itself is polled here, with the lock taken anew for each look so that the update can
  // get in between.
  ASSERT_TRUE(ryqWaitUntil([&] {
    data->lock();
    const int value = intParam(data->config(RyQConfigData::USER_CONFIG), "Motion", "MaxSpeed");
    data->unlock();
    return value == 1500;
  }));
}

TEST_F(ClientConfigDataTest, ResetToTheDefaultsWholeOrOneSection)
{
  start(true);
  data->setEditInProgress(true);
  data->lock();
  setIntParam(data->config(RyQConfigData::USER_CONFIG), "Motion", "Accel", 1234);
  data->unlock();
  RyQSignalSpy resets(data.get(), &RyQConfigData::resetToDefaultComplete);
  // One section: the edits of the others survive.
  ASSERT_TRUE(data->resetToDefault("Sensors"));
  ASSERT_TRUE(ryqWaitUntil([&] { return resets.size() == 1; }));
  // The signal carries success as its first argument and the error text as its second.
  EXPECT_TRUE(resets[0][0].toBool());
  data->lock();
  EXPECT_EQ(intParam(data->config(RyQConfigData::USER_CONFIG), "Motion", "Accel"), 1234);
  data->unlock();

  // An empty section name resets everything: Accel goes from the edited 1234 to 300, and MaxSpeed
  // from 1000 to 750.
  ASSERT_TRUE(data->resetToDefault(""));
  ASSERT_TRUE(ryqWaitUntil([&] { return resets.size() == 2; }));
  EXPECT_TRUE(resets[1][0].toBool());
  data->lock();
  EXPECT_EQ(intParam(data->config(RyQConfigData::USER_CONFIG), "Motion", "Accel"), 300);
  EXPECT_EQ(intParam(data->config(RyQConfigData::USER_CONFIG), "Motion", "MaxSpeed"), 750);
  data->unlock();
}

TEST_F(ClientConfigDataTest, WithoutDefaultsAResetEndsWithAnError)
{
  start(false);
  EXPECT_FALSE(data->isActionAvailable(RyQConfigData::RESET_TO_DEFAULT_ACTION));
  EXPECT_EQ(data->config(RyQConfigData::DEFAULT_CONFIG), nullptr);
  RyQSignalSpy resets(data.get(), &RyQConfigData::resetToDefaultComplete);
  // The request is accepted even without defaults; the refusal comes later through the signal, as
  // false with a reason.
  ASSERT_TRUE(data->resetToDefault(""));
  ASSERT_TRUE(ryqWaitUntil([&] { return resets.size() == 1; }));
  EXPECT_FALSE(resets[0][0].toBool());
  EXPECT_FALSE(resets[0][1].toString().isEmpty());
}

TEST_F(ClientConfigDataTest, SaveAndLoadALocalFileWithoutSendingFirst)
{
  start(true);
  data->setEditInProgress(true);
  data->lock();
  setIntParam(data->config(RyQConfigData::USER_CONFIG), "Motion", "MaxSpeed", 1111);
  data->unlock();
  RyQSignalSpy saved(data.get(), &RyQConfigData::saveToFileComplete);
  RyQSignalSpy loaded(data.get(), &RyQConfigData::loadFromFileComplete);
  const QString file = dir.filePath("copy.cfg");
  ASSERT_TRUE(data->saveToFile(file));
  ASSERT_TRUE(ryqWaitUntil([&] { return saved.size() == 1; }));
  EXPECT_TRUE(saved[0][0].toBool());
  EXPECT_TRUE(ryqReadFile(file).contains("MaxSpeed 1111"));
  EXPECT_EQ(serverValue(&maxSpeed), 1000); // nothing was sent

  data->lock();
  // The 5 differs from the file's 1111 and from the server's 1000, so the check after the load
  // tells which source was used.
  setIntParam(data->config(RyQConfigData::USER_CONFIG), "Motion", "MaxSpeed", 5);
  data->unlock();
  // Earlier steps may already have raised configChanged, so only growth past this count is
  // evidence of the load.
  const int changesBefore = changes->size();
  ASSERT_TRUE(data->loadFromFile(file));
  ASSERT_TRUE(ryqWaitUntil([&] { return loaded.size() == 1; }));
  EXPECT_TRUE(loaded[0][0].toBool());
  data->lock();
  EXPECT_EQ(intParam(data->config(RyQConfigData::USER_CONFIG), "Motion", "MaxSpeed"), 1111);
  data->unlock();
  ASSERT_TRUE(ryqWaitUntil([&] { return changes->size() > changesBefore; }));

  // Failures come back with their reason.
  ASSERT_TRUE(data->loadFromFile(dir.filePath("missing.cfg")));
  ASSERT_TRUE(ryqWaitUntil([&] { return loaded.size() == 2; }));
  EXPECT_FALSE(loaded[1][0].toBool());
  // A true return means only that the action was accepted; that the folder does not exist is
  // reported by the signal.
  ASSERT_TRUE(data->saveToFile(dir.filePath("no/such/folder/x.cfg")));
  ASSERT_TRUE(ryqWaitUntil([&] { return saved.size() == 2; }));
  EXPECT_FALSE(saved[1][0].toBool());

  RyQTestWarnings warnings;
  RyQSignalSpy aboutToSaveToFile(data.get(), &RyQConfigData::aboutToSaveToFile);
  // An empty name is refused at once, by the return value and before aboutToSaveToFile is raised.
  EXPECT_FALSE(data->saveToFile(""));
  EXPECT_EQ(aboutToSaveToFile.size(), 0);
}

TEST_F(ClientConfigDataTest, CentralSectionsAreNotEditableHere)
{
  start(true);
  EXPECT_TRUE(data->isSectionEditable("Motion"));
  EXPECT_TRUE(data->isSectionEditable("motion")); // names ignore case
  EXPECT_FALSE(data->isSectionEditable("Central"));
  EXPECT_TRUE(data->hasEditableSection());

  // Loading only a closed section reads nothing.
  const QString file = dir.filePath("central.cfg");
  ryqWriteFile(dir.path(), "central.cfg", "Section Central\nFleet 42\n");
  RyQSignalSpy loaded(data.get(), &RyQConfigData::loadFromFileComplete);
  const QStringList sections{"Central"};
  // Must exist before the load begins, since only messages written during its life are collected.
  RyQTestWarnings warnings;
  ASSERT_TRUE(data->loadFromFile(file, &sections));
  ASSERT_TRUE(ryqWaitUntil([&] { return loaded.size() == 1; }));
  EXPECT_TRUE(warnings.hasWarningStartingWith(
      QString("%1RyQConfigFileReaderThread::doFileAction() cannot load section Central")
          .arg(RyQ::logPrefix(robotId))));
  data->lock();
  // Fleet keeps the 3 that came from the server, not the 42 in the file.
  EXPECT_EQ(intParam(data->config(RyQConfigData::USER_CONFIG), "Central", "Fleet"), 3);
  data->unlock();
}

TEST(RyQClientConfigData, SaveFailureTexts)
{
  struct Case
  {
    const char *text;
    const char *param;
    const char *details;
  };
  // The first word becomes the parameter and the whole text the details. A lone word, with or
  // without a trailing space, leaves the details empty, and "Error Processing" yields neither.
  const Case cases[] = {
      {"Error Processing", "", ""},
      {"MaxSpeed is out of range", "MaxSpeed", "MaxSpeed is out of range"},
      {"MaxSpeed", "MaxSpeed", ""},
      {"MaxSpeed ", "MaxSpeed", ""},
      {"", "", ""},
  };
  for (const Case &c : cases)
  {
    QString param;
    QString details;
    RyQClientConfigData::splitSaveFailure(c.text, &param, &details);
    EXPECT_EQ(param, c.param) << c.text;
    EXPECT_EQ(details, c.details) << c.text;
  }
  EXPECT_EQ(RyQConfigData::configTypeName(1), "USER_CONFIG");
  EXPECT_EQ(RyQConfigData::configTypeName(3), "unknown");
  EXPECT_EQ(RyQConfigData::configTypeName(-1), "unknown");
}
