// Releases in parts: one part on each pass of the event loop, one release
// after another in the order asked for, never inside an event loop begun
// after the part was asked for (as a dialog runs one), and every release to
// its end at once when no loop runs them any more.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <string>
#include <vector>

#include "RyQReleaseInParts.h"

namespace {

class RyQReleaseInPartsTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    RyQReleaseInParts::finishAll();
    RyQReleaseInParts::setPartMs(myPartMs);
  }

  /// A release of count things, one a part (its part's deadline at 0 has
  /// passed as soon as it begins), noting each as "name n".
  RyQReleaseInParts::Part release(const std::string &name, int count)
  {
    auto left = std::make_shared<int>(count);
    return [this, name, left](const QDeadlineTimer &deadline) {
      while (*left > 0)
      {
        myDone.push_back(name + " " + std::to_string(*left));
        --*left;
        if (RyQReleaseInParts::isPartOver(deadline))
          return *left == 0;
      }
      return true;
    };
  }

  /// One pass of the deferred deletions.
  static void pass() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  const int myPartMs = RyQReleaseInParts::partMs();
  std::vector<std::string> myDone;
};

} // namespace

TEST_F(RyQReleaseInPartsTest, OnePartAPassInTheOrderAskedFor)
{
  RyQReleaseInParts::setPartMs(0);
  RyQReleaseInParts::later(release("a", 2));
  RyQReleaseInParts::later(release("b", 1));
  EXPECT_TRUE(myDone.empty()) << "nothing goes before the event loop runs";
  EXPECT_TRUE(RyQReleaseInParts::isPending());
  const std::vector<std::vector<std::string>> expected = {
      {"a 2"}, {"a 2", "a 1"}, {"a 2", "a 1", "b 1"}};
  for (const std::vector<std::string> &after : expected)
  {
    pass();
    EXPECT_EQ(myDone, after);
  }
  EXPECT_FALSE(RyQReleaseInParts::isPending());
  pass();
  EXPECT_EQ(myDone.size(), 3u);
}

TEST_F(RyQReleaseInPartsTest, APartOfTheUsualLengthTakesWhatItCanAndTheNextRelease)
{
  // An hour a part: everything in one pass.
  RyQReleaseInParts::setPartMs(3600000);
  RyQReleaseInParts::later(release("a", 3));
  RyQReleaseInParts::later(release("b", 2));
  pass();
  EXPECT_EQ(myDone, (std::vector<std::string>{"a 3", "a 2", "a 1", "b 2", "b 1"}));
  EXPECT_FALSE(RyQReleaseInParts::isPending());
}

TEST_F(RyQReleaseInPartsTest, NowRunsOnePartAndSaysWhetherItWasTheLast)
{
  RyQReleaseInParts::setPartMs(0);
  const RyQReleaseInParts::Part part = release("a", 2);
  EXPECT_FALSE(RyQReleaseInParts::now(part));
  EXPECT_TRUE(RyQReleaseInParts::now(part));
  EXPECT_EQ(myDone, (std::vector<std::string>{"a 2", "a 1"}));
  EXPECT_FALSE(RyQReleaseInParts::isPending());
}

TEST_F(RyQReleaseInPartsTest, AReleaseAskedForInAPartComesAfterThoseWaiting)
{
  RyQReleaseInParts::setPartMs(0);
  bool isAsked = false;
  RyQReleaseInParts::later([&](const QDeadlineTimer &) {
    if (!isAsked)
    {
      isAsked = true;
      RyQReleaseInParts::later(release("inner", 1));
    }
    myDone.push_back("outer");
    return true;
  });
  RyQReleaseInParts::later(release("b", 1));
  for (int i = 0; i < 3; ++i)
    pass();
  EXPECT_EQ(myDone, (std::vector<std::string>{"outer", "b 1", "inner 1"}));
}

TEST_F(RyQReleaseInPartsTest, NoPartRunsInsideALoopBegunAfterItWasAskedFor)
{
  RyQReleaseInParts::setPartMs(0);
  std::vector<std::string> seen;
  QEventLoop outer;
  QTimer::singleShot(0, [&] {
    RyQReleaseInParts::later(release("a", 2));
    // A dialog's loop, run from here for a few passes of its own.
    QEventLoop dialog;
    int passes = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      if (++passes == 5)
        dialog.quit();
    });
    ticks.start(0);
    dialog.exec();
    seen = myDone;
    // Back in the outer loop, the parts run.
    QTimer::singleShot(0, [&] {
      QTimer *check = new QTimer(&outer);
      QObject::connect(check, &QTimer::timeout, [&] {
        if (!RyQReleaseInParts::isPending())
          outer.quit();
      });
      check->start(0);
    });
  });
  outer.exec();
  EXPECT_TRUE(seen.empty()) << "a part ran inside the dialog's loop";
  EXPECT_EQ(myDone, (std::vector<std::string>{"a 2", "a 1"}));
}

TEST_F(RyQReleaseInPartsTest, FinishAllRunsEveryReleaseToItsEnd)
{
  RyQReleaseInParts::setPartMs(0);
  RyQReleaseInParts::later(release("a", 2));
  RyQReleaseInParts::later(release("b", 2));
  pass();
  RyQReleaseInParts::finishAll();
  EXPECT_EQ(myDone, (std::vector<std::string>{"a 2", "a 1", "b 2", "b 1"}));
  EXPECT_FALSE(RyQReleaseInParts::isPending());
  pass();
  EXPECT_EQ(myDone.size(), 4u) << "nothing runs twice";
}
