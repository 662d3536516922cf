#ifndef RYQTESTHISTORYPAGE_H
#define RYQTESTHISTORYPAGE_H

// A preference page over a string history for the page and dialog tests,
// with a fixture that makes its persistent and working sets.

#include <memory>

#include "RyQPrefsStoreTest.h"
#include "RyQStringHistoryUserPrefs.h"
#include "RyQUserPrefsBox.h"

/// A page over a string history, whose verification a test decides.
class HistoryPage : public RyQUserPrefsBox
{
public:
  HistoryPage(RyQStringHistoryUserPrefs *working, RyQStringHistoryUserPrefs *persistent)
    : RyQUserPrefsBox(working), myPersistent(persistent)
  {
  }
  QString getTitle() override { return "&History"; }
  void setUserPrefs(RyQUserPrefs *userPrefs) override
  {
    RyQUserPrefsBox::setUserPrefs(userPrefs);
    ++myFillCount;
  }
  bool verifyInput(bool isTellUser) override
  {
    myWasTold = isTellUser;
    return myIsInputOk;
  }

  using RyQUserPrefsBox::getLineEditDouble;
  using RyQUserPrefsBox::getLineEditInt;
  using RyQUserPrefsBox::setLineEditDouble;
  using RyQUserPrefsBox::setLineEditInt;

  RyQStringHistoryUserPrefs *myPersistent;
  bool myIsInputOk = true;
  bool myWasTold = false;
  int myFillCount = 0;

protected:
  RyQUserPrefs *getPersistentPrefs() override { return myPersistent; }
};

class RyQPrefsPageTest : public RyQPrefsStoreTest
{
protected:
  void SetUp() override
  {
    RyQPrefsStoreTest::SetUp();
    myPersistent = std::make_unique<RyQStringHistoryUserPrefs>("/Servers", false);
    myPersistent->setCurrent("saved");
    myWorking.reset(static_cast<RyQStringHistoryUserPrefs *>(myPersistent->clone()));
  }

  std::unique_ptr<RyQStringHistoryUserPrefs> myPersistent;
  std::unique_ptr<RyQStringHistoryUserPrefs> myWorking;
};

#endif // RYQTESTHISTORYPAGE_H
