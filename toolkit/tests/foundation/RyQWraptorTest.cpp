// The wraptors through which Qt signals call library functors.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <memory>

#include "RyFunctor.h"
#include "RyQBoolWraptor.h"
#include "RyQIntWraptor.h"
#include "RyQStringWraptor.h"
#include "RyQWraptor.h"

namespace {

/// The targets of the functors: what was called, with what.
struct Target
{
  int myPlainCalls = 0;
  int mySourceCalls = 0;
  QObject *mySource = nullptr;
  bool myBool = false;
  int myInt = 0;
  QString myText;

  void plain() { ++myPlainCalls; }
  void withSource(QObject *source)
  {
    ++mySourceCalls;
    mySource = source;
  }
  void withBool(QObject *source, bool value)
  {
    withSource(source);
    myBool = value;
  }
  void withInt(QObject *source, int value)
  {
    withSource(source);
    myInt = value;
  }
  void withText(QObject *source, QString value)
  {
    withSource(source);
    myText = value;
  }
};

/// Counts its own deletion.
class CountedFunctor : public RyFunctorC<Target>
{
public:
  CountedFunctor(Target *target, int *deleted)
    : RyFunctorC<Target>(target, &Target::plain), myDeleted(deleted)
  {
  }
  ~CountedFunctor() override { ++*myDeleted; }

private:
  int *myDeleted;
};

} // namespace

TEST(RyQWraptor, PassesTheSourceOnlyToFunctorsThatTakeIt)
{
  QObject source;
  Target target;

  RyQWraptor plain(&source, new RyFunctorC<Target>(&target, &Target::plain));
  plain.invoke();
  EXPECT_EQ(1, target.myPlainCalls);

  RyQWraptor withSource(
      &source, new RyFunctor1C<Target, QObject *>(&target, &Target::withSource));
  withSource.invoke();
  EXPECT_EQ(1, target.mySourceCalls);
  EXPECT_EQ(&source, target.mySource);

  // A two-argument functor is a one-argument one too: it gets the source
  // and its stored second argument.
  RyQWraptor twoArgs(&source, new RyFunctor2C<Target, QObject *, int>(
                                  &target, &Target::withInt, nullptr, 7));
  twoArgs.invoke();
  EXPECT_EQ(2, target.mySourceCalls);
  EXPECT_EQ(7, target.myInt);

  RyQWraptor empty(&source, nullptr);
  empty.invoke(); // nothing to call, nothing happens
  EXPECT_EQ(1, target.myPlainCalls);
}

TEST(RyQWraptor, ValueWraptorsPassTheValueOrDropIt)
{
  QObject source;
  Target target;

  RyQBoolWraptor boolWraptor(&source, new RyFunctor2C<Target, QObject *, bool>(
                                          &target, &Target::withBool));
  boolWraptor.invoke(true);
  EXPECT_TRUE(target.myBool);
  EXPECT_EQ(&source, target.mySource);

  RyQIntWraptor intWraptor(&source, new RyFunctor2C<Target, QObject *, int>(
                                        &target, &Target::withInt));
  intWraptor.invoke(-3);
  EXPECT_EQ(-3, target.myInt);

  RyQStringWraptor textWraptor(&source,
                               new RyFunctor2C<Target, QObject *, QString>(
                                   &target, &Target::withText));
  textWraptor.invoke(QString::fromUtf8("Büro"));
  EXPECT_EQ(QString::fromUtf8("Büro"), target.myText);
  EXPECT_EQ(3, target.mySourceCalls);

  // Functors that want no value are called without arguments.
  RyQBoolWraptor plainBool(&source,
                           new RyFunctorC<Target>(&target, &Target::plain));
  plainBool.invoke(true);
  RyQIntWraptor plainInt(&source, new RyFunctorC<Target>(&target, &Target::plain));
  plainInt.invoke(5);
  RyQStringWraptor plainText(&source,
                             new RyFunctorC<Target>(&target, &Target::plain));
  plainText.invoke(QString("x"));
  EXPECT_EQ(3, target.myPlainCalls);

  // A functor of another value type is not fed a converted value.
  RyQIntWraptor mismatched(&source, new RyFunctor2C<Target, QObject *, bool>(
                                        &target, &Target::withBool, &source, false));
  mismatched.invoke(9);
  EXPECT_FALSE(target.myBool);
  EXPECT_EQ(4, target.mySourceCalls);

  RyQStringWraptor empty(&source, nullptr);
  empty.invoke(QString("ignored"));
}

TEST(RyQWraptor, SignalsReachTheFunctorThroughTheSlots)
{
  Target target;
  QCheckBox box;
  QSpinBox spin;
  auto *toggled = new RyQBoolWraptor(
      &box, new RyFunctor2C<Target, QObject *, bool>(&target, &Target::withBool));
  auto *changed = new RyQIntWraptor(
      &spin, new RyFunctor2C<Target, QObject *, int>(&target, &Target::withInt));
  auto *renamed = new RyQStringWraptor(
      &box, new RyFunctor2C<Target, QObject *, QString>(&target, &Target::withText));
  ASSERT_TRUE(QObject::connect(&box, SIGNAL(toggled(bool)), toggled,
                               SLOT(invoke(bool))));
  ASSERT_TRUE(QObject::connect(&spin, SIGNAL(valueChanged(int)), changed,
                               SLOT(invoke(int))));
  ASSERT_TRUE(QObject::connect(&box, SIGNAL(objectNameChanged(QString)), renamed,
                               SLOT(invoke(const QString &))));

  box.setChecked(true);
  EXPECT_TRUE(target.myBool);
  EXPECT_EQ(&box, target.mySource);
  spin.setValue(42);
  EXPECT_EQ(42, target.myInt);
  EXPECT_EQ(&spin, target.mySource);
  box.setObjectName("renamed");
  EXPECT_EQ(QString("renamed"), target.myText);

  delete toggled;
  delete changed;
  delete renamed;
}

TEST(RyQWraptor, DeletingTheWraptorDeletesItsFunctor)
{
  Target target;
  int deleted = 0;
  {
    RyQStringWraptor wraptor(nullptr, new CountedFunctor(&target, &deleted));
    wraptor.invoke(QString("x"));
    EXPECT_EQ(1, target.myPlainCalls);
  }
  EXPECT_EQ(1, deleted);
}
