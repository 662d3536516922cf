// The table of custom event numbers and the signal event that most of them
// travel in.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <set>
#include <thread>
#include <vector>

#include "RyQEmitSignalEvent.h"
#include "RyQEventTypes.h"
#include "RyQTestWarnings.h"

namespace {

/// Records the signal events it receives.
class SignalEventSink : public QObject
{
public:
  // Grows in step with myFirstParams, one entry in each per signal event, so the same index names
  // the same event in both.
  std::vector<unsigned int> myIds;
  std::vector<QVariant> myFirstParams;
  int myOtherEvents = 0;

protected:
  // Qt hands this method the events whose type lies in the user range. fromEvent sorts them: null
  // means a custom event of another kind, which is merely counted.
  void customEvent(QEvent *event) override
  {
    RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
    if (signalEvent == nullptr)
    {
      ++myOtherEvents;
      return;
    }
    myIds.push_back(signalEvent->getSignalId());
    // The value is copied because Qt deletes a posted event once it is delivered. An event without
    // a parameter still adds an invalid QVariant, which keeps the two lists the same length.
    myFirstParams.push_back(signalEvent->getSignalParam() != nullptr
                                ? *signalEvent->getSignalParam()
                                : QVariant());
  }
};

} // namespace

TEST(RyQEventTypes, EveryNumberHasItsOwnRegisteredTypeThatStaysTheSame)
{
  const std::vector<int> numbers = RyQEventTypes::numbers();
  ASSERT_FALSE(numbers.empty());
  // A set drops duplicates, so two numbers mapped to one type would leave it smaller than the list
  // of numbers.
  std::set<int> types;
  for (int number : numbers)
  {
    SCOPED_TRACE(number);
    const QEvent::Type type = RyQEventTypes::toType(number);
    EXPECT_GE(type, QEvent::User);
    EXPECT_LE(type, QEvent::MaxUser);
    EXPECT_EQ(type, RyQEventTypes::toType(number)) << "stable across calls";
    EXPECT_EQ(number, RyQEventTypes::toNumber(type));
    types.insert(type);
  }
  EXPECT_EQ(numbers.size(), types.size()) << "no two numbers share a type";

  // The numbers the program's events are known by.
  for (int number : {89234, 81850, 88301, 89776, 81531, 81532, 81750, 81753,
                     81754, 89714})
  {
    EXPECT_NE(QEvent::None, RyQEventTypes::toType(number)) << number;
  }
  // One number used by two receiving classes is one type.
  EXPECT_EQ(RyQEventTypes::toType(RyQEventTypes::MAP_UPDATED),
            RyQEventTypes::toType(RyQEventTypes::MAP_SCAN_REQUEST));
}

TEST(RyQEventTypes, LaterRegistrationsAndOtherThreadsSeeTheSameTable)
{
  const QEvent::Type emitType = RyQEventTypes::toType(RyQEventTypes::EMIT_SIGNAL);
  // Takes a type from Qt after the table has already handed one out. The table must neither share
  // that type nor claim to know it, hence the -1 below.
  const int fresh = QEvent::registerEventType();
  EXPECT_NE(emitType, fresh);
  EXPECT_EQ(-1, RyQEventTypes::toNumber(static_cast<QEvent::Type>(fresh)));

  QEvent::Type seen = QEvent::None;
  std::thread other([&seen]() {
    seen = RyQEventTypes::toType(RyQEventTypes::EMIT_SIGNAL);
  });
  // The join must come before seen is read: it ends the other thread's write, so the comparison
  // has no race.
  other.join();
  EXPECT_EQ(emitType, seen);
}

TEST(RyQEventTypes, UnknownNumberIsRefused)
{
  RyQTestWarnings messages;
  EXPECT_EQ(QEvent::None, RyQEventTypes::toType(12345));
  EXPECT_EQ(1, messages.warnings().size());
  EXPECT_EQ(-1, RyQEventTypes::toNumber(QEvent::MouseButtonPress));
}

TEST(RyQEmitSignalEvent, CarriesItsIdAndParametersAcrossThreads)
{
  // The sink belongs to the test's thread. Posting from another thread only queues the events, so
  // nothing is recorded until this thread sends them.
  SignalEventSink sink;
  EXPECT_EQ(RyQEventTypes::toType(RyQEventTypes::EMIT_SIGNAL),
            RyQEmitSignalEvent::eventType());

  std::thread poster([&sink]() {
    QCoreApplication::postEvent(
        &sink, new RyQEmitSignalEvent(98713, new QVariant(QString("office")),
                                      new QVariant(true)));
    QCoreApplication::postEvent(&sink, new RyQEmitSignalEvent(79344));
    // Has a registered custom type but is a bare QEvent, so it must end up in myOtherEvents and
    // leave both lists alone.
    QCoreApplication::postEvent(
        &sink, new QEvent(RyQEventTypes::toType(RyQEventTypes::CONNECT_RESULT)));
  });
  poster.join();
  // Type 0 means events of every type. Those of equal priority arrive in the order they were
  // posted, which the indexes below rely on.
  QCoreApplication::sendPostedEvents(&sink, 0);

  ASSERT_EQ(2u, sink.myIds.size());
  EXPECT_EQ(98713u, sink.myIds[0]);
  EXPECT_EQ(QVariant(QString("office")), sink.myFirstParams[0]);
  EXPECT_EQ(79344u, sink.myIds[1]);
  EXPECT_FALSE(sink.myFirstParams[1].isValid());
  EXPECT_EQ(1, sink.myOtherEvents) << "a plain event is no signal event";
}

TEST(RyQEmitSignalEvent, OwnsItsParameters)
{
  // The leak checker of the test build catches parameters left behind.
  auto *event = new RyQEmitSignalEvent(1, new QVariant(QStringList{"a", "b"}),
                                       new QVariant(42));
  ASSERT_NE(nullptr, event->getSignalParam2());
  EXPECT_EQ(42, event->getSignalParam2()->toInt());
  delete event;

  // An event never delivered (its receiver went away) is freed by Qt.
  auto *receiver = new QObject;
  QCoreApplication::postEvent(receiver,
                              new RyQEmitSignalEvent(2, new QVariant(1)));
  delete receiver;
  EXPECT_EQ(nullptr, RyQEmitSignalEvent::fromEvent(nullptr));
}
