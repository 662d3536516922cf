// The bridge from Qt signals to library functors: which functor kinds get
// which arguments, and who owns the functors as attachments come and go.
#include <gtest/gtest.h>

#include <QObject>
#include <QPoint>
#include <QWidget>
#include <vector>

#include "RyFunctor.h"
#include "RyQFunctorImpl.h"
#include "RyQSystemEventFunctorImpl.h"
#include "RyQTestWarnings.h"

namespace {

class Source : public QObject
{
  Q_OBJECT
public:
  // The order of emission is fixed, and the expected logs depend on it: clicked, toggled,
  // valueChanged, textChanged.
  void fireAll()
  {
    emit clicked();
    emit toggled(true);
    emit valueChanged(42);
    emit textChanged("hello");
  }
signals:
  void clicked();
  void toggled(bool on);
  void valueChanged(int value);
  void textChanged(const QString &text);
};

// QWidget has to be the first base: moc requires the QObject side to come first, and the widget
// part is then already constructed when the bridge receives this.
class EventWidget : public QWidget, public RyQSystemEventFunctorImpl
{
  Q_OBJECT
public:
  EventWidget() : QWidget(nullptr), RyQSystemEventFunctorImpl(this) {}
  bool isKeyAutoRepeat() override { return false; }
signals:
  void mouseMoved(QPoint point, int buttons, int modifiers);
  void keyTyped(const QString &text, int key, int modifiers);
  void shown(bool isShown);
  void activated();
};

// What the functors saw.
struct Calls {
  std::vector<std::string> log;
  // Overwritten by each call that passes an object, so it shows the latest sender only.
  QObject *lastSender = nullptr;
  int deaths = 0;

  void plain() { log.push_back("plain"); }
  void sender(QObject *obj)
  {
    lastSender = obj;
    log.push_back("sender");
  }
  void withBool(QObject *obj, bool b)
  {
    lastSender = obj;
    log.push_back(b ? "bool:true" : "bool:false");
  }
  void withInt(QObject *obj, int i)
  {
    lastSender = obj;
    log.push_back("int:" + std::to_string(i));
  }
  void withText(QObject *obj, QString text)
  {
    lastSender = obj;
    log.push_back("text:" + text.toStdString());
  }
};

// Functor kinds that count their own deletion.
template <class Base>
class Counted : public Base
{
public:
  // The first argument serves twice, as the object the functor calls and as the place where its
  // deletion is counted. Whatever follows goes to the base: (&calls, &Calls::withInt, nullptr, 7)
  // stores a null object and the number 7.
  template <class... Args>
  Counted(Calls *calls, Args... args) : Base(calls, args...), myCalls(calls) {}
  // Writes to the Calls object, which therefore has to outlive the functor. The tests declare it
  // before the bridge for this reason.
  ~Counted() override { ++myCalls->deaths; }

private:
  Calls *myCalls;
};

using Plain = Counted<RyFunctorC<Calls>>;
using Sender = Counted<RyFunctor1C<Calls, QObject *>>;
using WithBool = Counted<RyFunctor2C<Calls, QObject *, bool>>;
using WithInt = Counted<RyFunctor2C<Calls, QObject *, int>>;
using WithText = Counted<RyFunctor2C<Calls, QObject *, QString>>;

// Four-argument functors have no member-bound kind; this one records.
template <class P2>
class Recorder4 : public RyFunctor4<QObject *, P2, int, int>
{
public:
  explicit Recorder4(Calls *calls) : myCalls(calls) {}
  ~Recorder4() override { ++myCalls->deaths; }
  void invoke() override { myCalls->log.push_back("four:()"); }
  // Logs a text of its own, so a call with the object alone can be told from one whose values
  // happen to be zero.
  void invoke(QObject *obj) override
  {
    myCalls->lastSender = obj;
    myCalls->log.push_back("four:(obj)");
  }
  // The shorter forms fill the missing numbers with 0 and end in the four-argument form, so that
  // one alone writes the log entry.
  void invoke(QObject *obj, P2 p) override { invoke(obj, p, 0, 0); }
  void invoke(QObject *obj, P2 p, int a) override { invoke(obj, p, a, 0); }
  void invoke(QObject *obj, P2 p, int a, int b) override
  {
    myCalls->lastSender = obj;
    myCalls->log.push_back("four:" + describe(p) + "," + std::to_string(a) + "," +
                           std::to_string(b));
  }

private:
  // The overload is picked by P2 when the template is compiled. A point (12, -4) becomes "12/-4".
  static std::string describe(const QPoint &p)
  {
    return std::to_string(p.x()) + "/" + std::to_string(p.y());
  }
  static std::string describe(const QString &s) { return s.toStdString(); }
  Calls *myCalls;
};

using Strings = std::vector<std::string>;

} // namespace

TEST(RyQFunctorImplTest, TypedFunctorsGetTheBridgedObjectAndTheArgument)
{
  Source source;
  Calls calls;
  {
    // Lives in an inner block, so that its end can be watched while the source and the log still
    // exist.
    RyQFunctorImpl bridge(&source);
    const int all = RyQFunctorImpl::ARG_INT | RyQFunctorImpl::ARG_BOOL | RyQFunctorImpl::ARG_STRING;
    // The kinds are an offer, not a demand: a functor that takes no arguments is accepted with all
    // of them and simply called without any.
    EXPECT_TRUE(bridge.connectFunctor(SIGNAL(clicked()), new Plain(&calls, &Calls::plain), all));
    EXPECT_TRUE(bridge.connectFunctor(SIGNAL(clicked()), new Sender(&calls, &Calls::sender), 0));
    EXPECT_TRUE(bridge.connectFunctor(SIGNAL(toggled(bool)),
                                      new WithBool(&calls, &Calls::withBool), RyQFunctorImpl::ARG_BOOL));
    EXPECT_TRUE(bridge.connectFunctor(SIGNAL(valueChanged(int)),
                                      new WithInt(&calls, &Calls::withInt), RyQFunctorImpl::ARG_INT));
    EXPECT_TRUE(bridge.connectFunctor(SIGNAL(textChanged(const QString &)),
                                      new WithText(&calls, &Calls::withText), RyQFunctorImpl::ARG_STRING));

    source.fireAll();
    // Both functors on clicked() ran, in the order they were attached.
    EXPECT_EQ(calls.log, (Strings{"plain", "sender", "bool:true", "int:42", "text:hello"}));
    EXPECT_EQ(calls.lastSender, &source);
    EXPECT_EQ(calls.deaths, 0);
  }
  // The bridge's end deletes every functor.
  EXPECT_EQ(calls.deaths, 5);
  calls.log.clear();
  // The source is still alive and emits again, but no attachment is left to pass the signals on.
  source.fireAll();
  EXPECT_TRUE(calls.log.empty());
}

TEST(RyQFunctorImplTest, WithoutArgumentKindsATypedFunctorGetsItsStoredArgument)
{
  Source source;
  Calls calls;
  RyQFunctorImpl bridge(&source);
  // Kinds 0: the plain slot calls it with the bridged object and its
  // stored second argument.
  EXPECT_TRUE(bridge.connectFunctor(SIGNAL(valueChanged(int)),
                                    new WithInt(&calls, &Calls::withInt, nullptr, 7), 0));
  // A bool functor offered only the int kind falls back the same way.
  EXPECT_TRUE(bridge.connectFunctor(SIGNAL(toggled(bool)),
                                    new WithBool(&calls, &Calls::withBool, nullptr, false),
                                    RyQFunctorImpl::ARG_INT));
  source.fireAll();
  // The signals carried true and 42, yet the log shows the stored false and 7. The stored object
  // was null and the bridged one took its place. The bool entry comes first because toggled fires
  // before valueChanged, whatever the order of attachment.
  EXPECT_EQ(calls.log, (Strings{"bool:false", "int:7"}));
  EXPECT_EQ(calls.lastSender, &source);
}

TEST(RyQFunctorImplTest, OneFunctorAttachedTwice)
{
  Source source;
  Calls calls;
  RyQFunctorImpl bridge(&source);
  auto *twice = new Plain(&calls, &Calls::plain);
  ASSERT_TRUE(bridge.connectPlainFunctor(SIGNAL(clicked()), twice));
  ASSERT_TRUE(bridge.connectPlainFunctor(SIGNAL(clicked()), twice));
  emit source.clicked();
  // Each attachment calls the functor, so one signal gives two entries.
  EXPECT_EQ(calls.log.size(), 2u);

  // With the functor given, only its first attachment goes; the functor
  // lives on in the second even though deletion was asked.
  EXPECT_TRUE(bridge.disconnectFunctor(SIGNAL(clicked()), twice, true));
  EXPECT_EQ(calls.deaths, 0);
  EXPECT_TRUE(bridge.isFunctorConnected(SIGNAL(clicked()), twice));
  calls.log.clear();
  emit source.clicked();
  EXPECT_EQ(calls.log.size(), 1u);

  // Brings the functor back to two attachments, so that removing the whole signal meets the same
  // pointer twice.
  ASSERT_TRUE(bridge.connectPlainFunctor(SIGNAL(clicked()), twice));
  EXPECT_TRUE(bridge.disconnectSignal(SIGNAL(clicked()), false));
  EXPECT_EQ(calls.deaths, 1); // deleted once, not once per attachment
  // Nothing is attached to the signal any more, and that is reported as false.
  EXPECT_FALSE(bridge.disconnectSignal(SIGNAL(clicked()), false));
  calls.log.clear();
  emit source.clicked();
  EXPECT_TRUE(calls.log.empty());
}

TEST(RyQFunctorImplTest, SignalTextsCompareExactly)
{
  Source source;
  Calls calls;
  RyQFunctorImpl bridge(&source);
  auto *f = new WithInt(&calls, &Calls::withInt);
  // The leading "2" is what Qt's SIGNAL macro puts before the signature; it is written out here to
  // control the exact text.
  ASSERT_TRUE(bridge.connectIntFunctor("2valueChanged(int)", f));
  // Qt would treat both spellings as the same signal, but the bridge compares the text as given,
  // so callers must use the same spelling to attach and to detach.
  EXPECT_FALSE(bridge.isFunctorConnected("2valueChanged( int )", f));
  EXPECT_FALSE(bridge.disconnectFunctor("2valueChanged( int )", f, true));
  emit source.valueChanged(3);
  EXPECT_EQ(calls.log, (Strings{"int:3"}));
  // A null functor stands for whatever is attached to this signal, and the true flag deletes it.
  EXPECT_TRUE(bridge.disconnectFunctor("2valueChanged(int)", nullptr, true));
  EXPECT_EQ(calls.deaths, 1);
}

TEST(RyQFunctorImplTest, FailedConnectionsDeleteTheFunctor)
{
  Source source;
  Calls calls;
  RyQFunctorImpl bridge(&source);
  RyQTestWarnings warnings;
  // The typed connection fails (no such signal); nothing else is tried.
  EXPECT_FALSE(bridge.connectFunctor(SIGNAL(noSuchSignal(int)),
                                     new WithInt(&calls, &Calls::withInt), RyQFunctorImpl::ARG_INT));
  EXPECT_EQ(calls.deaths, 1);
  EXPECT_EQ(warnings.warnings().size(), 1); // Qt's own complaint, once

  // A functor already attached elsewhere survives a failed second attachment.
  auto *kept = new Sender(&calls, &Calls::sender);
  ASSERT_TRUE(bridge.connectSenderFunctor(SIGNAL(clicked()), kept));
  EXPECT_FALSE(bridge.connectSenderFunctor(SIGNAL(noSuchSignal()), kept));
  // The count stays at 1 from the first failure: the attachment to clicked() still needs this
  // functor, so the failed one must not delete it.
  EXPECT_EQ(calls.deaths, 1);
  emit source.clicked();
  EXPECT_EQ(calls.log, (Strings{"sender"}));

  EXPECT_FALSE(bridge.connectPlainFunctor(SIGNAL(clicked()), nullptr));
  // The functor is handed over even when the signal name is null, so it is deleted and the count
  // reaches 2. The call before it had no functor to delete.
  EXPECT_FALSE(bridge.connectPlainFunctor(nullptr, new Plain(&calls, &Calls::plain)));
  EXPECT_EQ(warnings.assertCount("signalName"), 1);
  EXPECT_EQ(calls.deaths, 2);
}

TEST(RyQFunctorImplTest, FlagsDecideWhoDeletesTheFunctor)
{
  Source source;
  Calls calls;
  RyQFunctorImpl bridge(&source);

  auto *deleted = new Plain(&calls, &Calls::plain);
  ASSERT_TRUE(bridge.connectPlainFunctor(SIGNAL(clicked()), deleted));
  EXPECT_TRUE(bridge.disconnectFunctor(SIGNAL(clicked()), deleted, true));
  EXPECT_EQ(calls.deaths, 1);

  auto *handedBack = new Plain(&calls, &Calls::plain);
  ASSERT_TRUE(bridge.connectPlainFunctor(SIGNAL(clicked()), handedBack));
  // With false the functor is detached but not deleted, and it belongs to the caller until it is
  // attached again.
  EXPECT_TRUE(bridge.disconnectFunctor(SIGNAL(clicked()), handedBack, false));
  EXPECT_EQ(calls.deaths, 1);

  ASSERT_TRUE(bridge.connectPlainFunctor(SIGNAL(clicked()), handedBack));
  // The flag has the opposite sense here: true keeps the functors for the caller, while true in
  // disconnectFunctor deletes them.
  EXPECT_TRUE(bridge.disconnectSignal(SIGNAL(clicked()), true));
  EXPECT_EQ(calls.deaths, 1);
  handedBack->invoke(); // still alive and ours
  delete handedBack;
  EXPECT_EQ(calls.deaths, 2);

  // With nothing attached, a null functor finds no match and the call returns false.
  EXPECT_FALSE(bridge.disconnectFunctor(SIGNAL(clicked()), nullptr, true));
}

TEST(RyQFunctorImplTest, DisconnectFunctorFromAll)
{
  Source source;
  Calls calls;
  RyQFunctorImpl bridge(&source);
  auto *everywhere = new Sender(&calls, &Calls::sender);
  ASSERT_TRUE(bridge.connectSenderFunctor(SIGNAL(clicked()), everywhere));
  ASSERT_TRUE(bridge.connectSenderFunctor(SIGNAL(toggled(bool)), everywhere));
  ASSERT_TRUE(bridge.connectIntFunctor(SIGNAL(valueChanged(int)), new WithInt(&calls, &Calls::withInt)));

  // True means keep, as in disconnectSignal. Both attachments go, the count stays at 0, and the
  // test has to delete the functor itself.
  EXPECT_TRUE(bridge.disconnectFunctorFromAll(everywhere, true));
  EXPECT_FALSE(bridge.isFunctorConnected(SIGNAL(toggled(bool)), everywhere));
  source.fireAll();
  EXPECT_EQ(calls.log, (Strings{"int:42"}));
  EXPECT_EQ(calls.deaths, 0);
  delete everywhere;

  ASSERT_TRUE(bridge.connectPlainFunctor(SIGNAL(clicked()), new Plain(&calls, &Calls::plain)));
  EXPECT_TRUE(bridge.disconnectFunctorFromAll(nullptr, true));
  // One from the delete above, plus the int functor and the plain one just attached. With a null
  // functor the caller holds no pointer to take over, so the keep flag has no effect.
  EXPECT_EQ(calls.deaths, 3); // every functor, whatever the flag said
  calls.log.clear();
  source.fireAll();
  EXPECT_TRUE(calls.log.empty());
}

TEST(RyQFunctorImplTest, NullArgumentsAreReported)
{
  RyQTestWarnings warnings;
  Calls calls;
  {
    // A bridge without an object reports that once when it is built. It then refuses attachments,
    // but still deletes the functor it was given.
    RyQFunctorImpl orphan(nullptr);
    EXPECT_EQ(warnings.assertCount("obj"), 1);
    EXPECT_FALSE(orphan.connectPlainFunctor(SIGNAL(clicked()), new Plain(&calls, &Calls::plain)));
    EXPECT_EQ(calls.deaths, 1);
  }
  Source source;
  RyQFunctorImpl bridge(&source);
  // Each null argument is reported under its own name; the loop below looks for all four.
  EXPECT_FALSE(bridge.connectWraptor(nullptr, nullptr, nullptr, nullptr));
  for (const char *name : {"signalName", "functor", "wraptor", "slotName"})
    EXPECT_GE(warnings.assertCount(name), 1) << name;
  EXPECT_FALSE(bridge.isFunctorConnected(SIGNAL(clicked()), nullptr));
  // One report comes from connectWraptor and the second from isFunctorConnected, which also
  // answers false for a null functor.
  EXPECT_EQ(warnings.assertCount("functor"), 2);
}

TEST(RyQSystemEventFunctorImplTest, EventSignalsReachFourArgumentFunctors)
{
  // Declared outside the block because the functors write to it while the widget is being
  // destroyed.
  Calls calls;
  {
    EventWidget widget;
    auto *point = new Recorder4<QPoint>(&calls);
    auto *text = new Recorder4<QString>(&calls);
    // The functor receives the widget and then the three values of the signal, so QPoint(12, -4),
    // 1, 2 is logged as "four:12/-4,1,2".
    EXPECT_TRUE(widget.connectPlainFunctor(SIGNAL(mouseMoved(QPoint, int, int)), point));
    EXPECT_TRUE(widget.connectPlainFunctor(SIGNAL(keyTyped(const QString &, int, int)), text));
    EXPECT_TRUE(widget.connectSystemBoolFunctor(SIGNAL(shown(bool)),
                                                new WithBool(&calls, &Calls::withBool)));
    // A four-argument functor on a signal without arguments gets the
    // widget alone.
    EXPECT_TRUE(widget.connectFunctor(SIGNAL(activated()), new Recorder4<QPoint>(&calls), 0));
    EXPECT_TRUE(widget.connectFunctor(SIGNAL(activated()), new Plain(&calls, &Calls::plain), 0));

    emit widget.mouseMoved(QPoint(12, -4), 1, 2);
    emit widget.keyTyped("a", 65, 0);
    emit widget.shown(true);
    emit widget.activated();
    EXPECT_EQ(calls.log, (Strings{"four:12/-4,1,2", "four:a,65,0", "bool:true", "four:(obj)", "plain"}));
    // The cast gives both sides the same pointer type; the sender is the QObject part of the
    // widget, not its bridge part.
    EXPECT_EQ(calls.lastSender, static_cast<QObject *>(&widget));

    // Goes through the bridge base, so the answer must come from the widget's override.
    RyQSystemEventFunctorImpl *asBridge = &widget;
    EXPECT_FALSE(asBridge->isKeyAutoRepeat());
  }
  // One for each of the five functors attached above, all deleted together with the widget.
  EXPECT_EQ(calls.deaths, 5);
}

#include "RyQFunctorImplTest.moc"
