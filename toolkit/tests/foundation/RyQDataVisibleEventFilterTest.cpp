// A widget connected to its data subject only while it is visible, and what
// that does to the subject's producer.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "RyQDataSubject.h"
#include "RyQDataVisibleEventFilter.h"
#include "RyQFakeDataProducer.h"
#include "RyQFilterTestWidget.h"

namespace {

void pump()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

class FilterTest : public ::testing::Test
{
protected:
  /// A subject with the given management, initialized with nobody
  /// listening (so a managed one starts paused or blocked).
  std::unique_ptr<RyQDataSubject> makeSubject(bool isPause, bool isBlock,
                                              RyQDataProducer *producer)
  {
    auto subject = std::make_unique<RyQDataSubject>(nullptr, "watched", producer,
                                                    isPause);
    subject->setBlockSignalsWithoutListeners(isBlock);
    return subject;
  }

  /// A widget with the filter installed, as its owners do it.
  RyQDataVisibleEventFilter *watch(RyQDataSubject *subject)
  {
    auto *filter = new RyQDataVisibleEventFilter(
        &myWidget, subject, QStringLiteral("1handleDataChanged()"));
    myWidget.installEventFilter(filter);
    return filter;
  }

  RyQFilterTestWidget myWidget;
};

} // namespace

/// Counts the receivers of its dataChanged().
class CountingSubject : public RyQDataSubject
{
public:
  using RyQDataSubject::RyQDataSubject;
  int dataChangedReceivers() { return receivers(SIGNAL(dataChanged())); }
};

TEST_F(FilterTest, ConnectsWhileShownAndAsksForCurrentData)
{
  CountingSubject subject(nullptr, "plain");
  RyQDataVisibleEventFilter *filter = watch(&subject);
  EXPECT_EQ(QString("VisibleEventFilter"), filter->objectName());
  EXPECT_EQ(&myWidget, filter->parent());
  EXPECT_EQ(0, subject.dataChangedReceivers()) << "hidden widgets get nothing";

  myWidget.show();
  EXPECT_EQ(1, subject.dataChangedReceivers());
  EXPECT_EQ(0, myWidget.myDataChangedCount) << "the notice comes through the loop";
  pump();
  EXPECT_EQ(1, myWidget.myDataChangedCount);

  // A second Show without a Hide keeps one connection and asks again.
  QEvent show(QEvent::Show);
  QCoreApplication::sendEvent(&myWidget, &show);
  EXPECT_EQ(1, subject.dataChangedReceivers());
  pump();
  EXPECT_EQ(2, myWidget.myDataChangedCount);

  // Hiding drops every connection to the widget, its own ones too.
  QObject::connect(&subject, SIGNAL(dataChanged()), &myWidget, SLOT(handleOther()));
  myWidget.hide();
  EXPECT_EQ(0, subject.dataChangedReceivers());
  subject.postDataChanged();
  pump();
  EXPECT_EQ(2, myWidget.myDataChangedCount);
  EXPECT_EQ(0, myWidget.myOtherCount);
}

TEST_F(FilterTest, SettingTheCurrentSubjectAgainKeepsItsSlot)
{
  CountingSubject subject(nullptr, "plain");
  RyQDataVisibleEventFilter *filter = watch(&subject);
  filter->setDataSubject(&subject, QStringLiteral("1handleOther()"));
  myWidget.show();
  pump();
  EXPECT_EQ(1, myWidget.myDataChangedCount);
  EXPECT_EQ(0, myWidget.myOtherCount);

  // A new subject while visible is connected at once; the old one let go.
  CountingSubject other(nullptr, "other");
  filter->setDataSubject(&other, QStringLiteral("1handleOther()"));
  EXPECT_EQ(0, subject.dataChangedReceivers());
  EXPECT_EQ(1, other.dataChangedReceivers());
  pump();
  EXPECT_EQ(1, myWidget.myOtherCount);

  // A destroyed subject is dropped; showing again connects nothing.
  myWidget.hide();
  auto *doomed = new CountingSubject(nullptr, "doomed");
  filter->setDataSubject(doomed, QStringLiteral("1handleDataChanged()"));
  delete doomed;
  myWidget.show();
  pump();
  EXPECT_EQ(1, myWidget.myDataChangedCount);
}

TEST_F(FilterTest, HidingPausesOrBlocksAManagedSubjectByItsMode)
{
  struct Case
  {
    const char *name;
    bool isPause;
    bool isBlock;
    int pausesAfterHide;
    bool blockedAfterHide;
  };
  const Case cases[] = {
      {"pause mode", true, false, 1, false},
      {"block mode", false, true, 0, true},
      {"neither", false, false, 0, false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    RyQFakeDataProducer producer;
    std::unique_ptr<RyQDataSubject> subject =
        makeSubject(c.isPause, c.isBlock, &producer);
    RyQDataVisibleEventFilter *filter = watch(subject.get());
    myWidget.show();
    subject->setInitialized(true);
    pump();
    myWidget.myDataChangedCount = 0;

    myWidget.hide();
    pump();
    EXPECT_EQ(c.pausesAfterHide, producer.myPauseCount);
    EXPECT_EQ(c.blockedAfterHide, subject->signalsBlocked());

    myWidget.show();
    EXPECT_FALSE(subject->signalsBlocked());
    EXPECT_EQ(c.pausesAfterHide, producer.myResumeCount);
    pump();
    EXPECT_EQ(1, myWidget.myDataChangedCount) << "shown again, refreshed once";

    myWidget.hide();
    pump();
    myWidget.removeEventFilter(filter);
    delete filter;
  }
}
