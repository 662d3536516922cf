#ifndef RYQPREFSPAGESTESTSUPPORT_H
#define RYQPREFSPAGESTESTSUPPORT_H

// A fresh environment with its settings in a temporary store, the message
// boxes answered by the test, and robots whose commander a test decides.

#include <gtest/gtest.h>

#include <QPointer>
#include <QSettings>
#include <deque>
#include <memory>
#include <vector>

#include "RyQMessageBox.h"
#include "RyQRobotCommander.h"
#include "RyQTestEnv.h"

/// A commander that offers ratio driving or not.
class PagesFakeCommander : public RyQRobotCommander
{
public:
  PagesFakeCommander(int robotId, bool isRatioDrive)
    : RyQRobotCommander(robotId), myIsRatioDrive(isRatioDrive)
  {
  }
  bool isCommandAvailable(int commandType) override
  {
    return commandType != RATIO_DRIVE || myIsRatioDrive;
  }
  bool isCommandEnabled(int commandType) override { return isCommandAvailable(commandType); }
  bool sendCommand(int, const QString &) override { return true; }

  bool myIsRatioDrive;
};

class RyQPrefsPagesTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
    for (QPointer<RyQFakeToolkit> &toolkit : myToolkits)
    {
      if (toolkit)
        myEnv.removeToolkit(toolkit->robotId());
      delete toolkit.data();
    }
    myCommanders.clear();
  }

  std::unique_ptr<QSettings> store()
  {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       "example.org", "EnvTest");
  }

  void storeEntries(std::initializer_list<std::pair<const char *, QVariant>> entries)
  {
    auto settings = store();
    for (const auto &entry : entries)
      settings->setValue(entry.first, entry.second);
  }

  /// Makes a connected robot with a commander the current robot.
  void addCurrentRobot(bool isRatioDrive)
  {
    const int robotId = myEnv.getNextRobotId();
    auto *toolkit = new RyQFakeToolkit(robotId, "robot");
    RyQRobotToolkit::setIt(toolkit);
    toolkit->setConnected(true);
    myToolkits.push_back(toolkit);
    myCommanders.push_back(std::make_unique<PagesFakeCommander>(robotId, isRatioDrive));
    toolkit->myCommander = myCommanders.back().get();
    myEnv.setCurrentRobotId(robotId);
  }

  /// Answers the next message boxes with these buttons, in turn (then 0),
  /// and records their texts.
  void answer(std::deque<int> buttons)
  {
    myAnswers = std::move(buttons);
    RyQMessageBox::setAnswerHook([this](RyQMessageBox *box) {
      myAsked.push_back(box->text());
      if (myAnswers.empty())
        return 0;
      const int button = myAnswers.front();
      myAnswers.pop_front();
      return button;
    });
  }

  RyQTestEnv myEnv;
  std::vector<QPointer<RyQFakeToolkit>> myToolkits;
  std::vector<std::unique_ptr<PagesFakeCommander>> myCommanders;
  std::deque<int> myAnswers;
  QStringList myAsked;
};

#endif // RYQPREFSPAGESTESTSUPPORT_H
