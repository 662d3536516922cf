// The registry's item prototypes: their visible flag from the visibility,
// ownership, and the type icons, which are made on the GUI thread only.
#include <gtest/gtest.h>

#include <QBitmap>
#include <QThread>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQPoseData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQGoalData.h"
#include "RyQMapGoal.h"
#include "RyQMapPose.h"
#include "RyQMapPoseCircle.h"
#include "RyQMapPoseCross.h"
#include "RyQMapPoseHBars.h"
#include "RyQMapPoseT.h"
#include "RyQMapPoseTriangle.h"
#include "RyQMapPoseU.h"
#include "RyQMapPoseVBars.h"
#include "RyQMapPoseX.h"
#include "RyQMapRobot.h"
#include "RyQMapTextLabel.h"
#include "RyQRobotData.h"
#include "RyQMapPrototypeMgr.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>

namespace {

/// Names a type for a generic lambda.
template <typename T>
struct Tag
{
  using type = T;
};

/// Draws its symbol as a filled square of the given size.
class RyQSymbolItem : public RyQTestRectItem
{
public:
  RyQSymbolItem() : RyQTestRectItem(nullptr) {}
  // The square is centred on (x, y), so a call with (10, 10) and size 20 fills 0 to 20 both ways.
  // Clear pixels near an icon's edge can then be put down to the mask.
  void drawSymbol(double x, double y, double size, int, QPainter *painter, int) override
  {
    painter->fillRect(QRectF(x - size / 2, y - size / 2, size, size), Qt::red);
  }
};

} // namespace

TEST(RyQMapPrototypeMgrItemTest, VisibilitySetsThePrototypesVisibleFlag)
{
  RyQMapPrototypeMgr mgr;
  struct Case { int visibility; bool isVisible; };
  const Case cases[] = {{RyQMapPrototypeMgr::AlwaysOn, true}, {RyQMapPrototypeMgr::DefaultOn, true},
                        {RyQMapPrototypeMgr::DefaultOff, false},
                        {RyQMapPrototypeMgr::AlwaysOff, false}};
  int i = 0;
  for (const Case &c : cases) {
    RyQSymbolItem *item = new RyQSymbolItem;
    // Each item starts with the opposite of the expected flag, so the check below passes only if
    // registerType sets it.
    item->setVisible(!c.isVisible);
    // The rows become T0 to T3 in table order. The checks after the loop rely on T0 being the
    // AlwaysOn row, so moving rows changes what they test.
    const QString type = QString("T%1").arg(i++);
    ASSERT_TRUE(mgr.registerType(type, item, nullptr, QString(), QString(), QString(),
                                 c.visibility, false, true));
    EXPECT_EQ(mgr.itemPrototype(type)->isVisible(), c.isVisible) << c.visibility;
  }
  // a second registration replaces the record; the first prototype stays
  // valid for whoever still holds it
  RyQMapCoordItem *first = mgr.itemPrototype("T0");
  // The new item is allocated while the first still exists, so their addresses can't coincide and
  // the inequality below proves a real replacement.
  mgr.registerType("T0", new RyQSymbolItem, nullptr, QString(), QString(), QString(),
                   RyQMapPrototypeMgr::DefaultOn, false, true);
  EXPECT_NE(mgr.itemPrototype("T0"), first);
  // This reads through the old pointer, so it also needs the registry not to delete a replaced
  // item.
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(mgr.unregisterType("T1"));
}

TEST(RyQMapPrototypeMgrItemTest, IconIsDrawnByThePrototypeInsideTheMask)
{
  RyQMapPrototypeMgr mgr;
  mgr.registerType("Goal", new RyQSymbolItem, nullptr, QString(), QString(), QString(),
                   RyQMapPrototypeMgr::DefaultOn, false, true);
  EXPECT_TRUE(mgr.pixmap("Unknown").isNull());
  const QPixmap icon = mgr.pixmap("Goal");
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.size(), QSize(20, 20));
  // A fixed format with an alpha channel lets the checks below tell pixels cut off by the mask
  // from drawn ones.
  const QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red)) << "symbol about (10, 10)";
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "outside the mask";
  EXPECT_EQ(image.pixelColor(2, 1).alpha(), 255);
  EXPECT_EQ(image.pixelColor(18, 17).alpha(), 255);
  EXPECT_EQ(image.pixelColor(19, 18).alpha(), 0);
  // Copies of a QPixmap share its cache key, while an icon drawn anew would have another, so equal
  // keys show that the first one was kept.
  EXPECT_EQ(mgr.pixmap("Goal").cacheKey(), icon.cacheKey()) << "made once";
  EXPECT_EQ(RyQMapPrototypeMgr::checkedPixmap(icon).size(), QSize(20, 20));
}

TEST(RyQMapPrototypeMgrItemTest, OtherThreadsReadTheTablesButGetNoIcon)
{
  RyQMapPrototypeMgr mgr;
  mgr.registerType("Goal", new RyQSymbolItem, nullptr, QString(), QString(), QString(),
                   RyQMapPrototypeMgr::DefaultOn, false, true);
  bool isNull = false;
  QStringList types;
  RyQTestWarnings warnings;
  // QThread::create returns a thread that isn't started and that the caller owns. The lambda
  // writes to locals by reference, so they may be read only after wait() has returned.
  QThread *thread = QThread::create([&] {
    types = mgr.registeredTypes();
    isNull = mgr.pixmap("Goal").isNull();
  });
  thread->start();
  // The GUI thread is blocked here, so pixmap() must answer at once on the other thread: waiting
  // for the GUI thread to draw the icon would hang the test.
  thread->wait();
  delete thread;
  EXPECT_EQ(types, QStringList({"Goal"}));
  EXPECT_TRUE(isNull);
  // The null answer given to the other thread must not be stored as the type's icon, or this
  // request would get it too.
  EXPECT_FALSE(mgr.pixmap("Goal").isNull()) << "the GUI thread makes it";
}

TEST(RyQMapPrototypeMgrItemTest, CloneOutlivingItsRegistryKeepsItsLookWithoutItsPreferences)
{
  // Every kind of pose item: a copy made after its registry (and so its
  // preferences) went keeps the look, and neither copying nor drawing it
  // reports a fault.
  using Make = std::function<RyQMapCoordItem *(RyQCoordDataSubject *, RyQMapItemUserPrefs *)>;
  struct Case
  {
    const char *kind;
    Make make;
  };
  // The tag's value is unused; only its type matters. It lets one generic lambda build a factory
  // for each class whose constructor takes these four arguments.
  auto shape = [](auto tag) {
    using Shape = typename decltype(tag)::type;
    return Make([](RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs) {
      return new Shape(subject, prefs, nullptr, 10);
    });
  };
  const Case cases[] = {
      {"plain", shape(Tag<RyQMapPose>())},
      {"circle", shape(Tag<RyQMapPoseCircle>())},
      {"cross", shape(Tag<RyQMapPoseCross>())},
      {"horizontal bars", shape(Tag<RyQMapPoseHBars>())},
      {"T", shape(Tag<RyQMapPoseT>())},
      {"triangle", shape(Tag<RyQMapPoseTriangle>())},
      {"U", shape(Tag<RyQMapPoseU>())},
      {"vertical bars", shape(Tag<RyQMapPoseVBars>())},
      {"X", shape(Tag<RyQMapPoseX>())},
      {"text label", shape(Tag<RyQMapTextLabel>())},
      {"goal",
       [](RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs) {
         // The goal is handed no preferences itself; they come in through the pose it is built
         // around. The userPrefs() checks below therefore also cover how the goal passes them on.
         return new RyQMapGoal(subject, new RyQMapPose(subject, prefs, nullptr, 10), nullptr, 10);
       }},
      {"robot",
       [](RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs) {
         return new RyQMapRobot(qobject_cast<RyQRobotData *>(subject), prefs, nullptr, 10);
       }},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<RyQPoseData> subject;
    // The kind text picks the data class as well as labelling the trace. If "robot" were renamed
    // in the table alone, the row would get plain pose data and its factory's qobject_cast would
    // yield null.
    if (QString(c.kind) == "goal")
      subject.reset(new RyQGoalData(RyQPoseData::HEADING_OPTIONAL));
    else if (QString(c.kind) == "robot")
      subject.reset(new RyQRobotData(0));
    else
      subject.reset(new RyQPoseData(0, RyQPoseData::HEADING_OPTIONAL, false));
    subject->setPosition(0, 0);
    subject->setInitialized(true);
    auto *mgr = new RyQMapPrototypeMgr;
    // With mgr as the last argument the preferences live as long as the registry, so the test
    // deletes only mgr.
    auto *prefs = new RyQMapItemUserPrefs(QString(), Qt::red, Qt::blue, Qt::red, 1, false, mgr);
    std::unique_ptr<RyQMapCoordItem> prototype(c.make(subject.get(), prefs));
    // Copied while the preferences still exist; this is the item that outlives them. The subject
    // is declared before all the items, so it is destroyed after them.
    std::unique_ptr<RyQMapCoordItem> item(prototype->clone(subject.get()));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->userPrefs(), prefs);
    const QColor color = item->color();
    EXPECT_EQ(color, QColor(Qt::red));

    // Set up before the delete, so that a fault reported while the registry is going counts as
    // well.
    RyQTestWarnings warnings;
    delete mgr; // the preferences go with their registry
    EXPECT_EQ(item->userPrefs(), nullptr);
    // The source has already lost its preferences here, so clone() has to take the look from the
    // item itself.
    std::unique_ptr<RyQMapCoordItem> copy(item->clone(subject.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->userPrefs(), nullptr);
    // The image is left unfilled because no pixel is read; drawing only has to run without a
    // reported fault.
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter painter(&image);
    item->drawSymbol(25, 25, 20, 0, &painter, 0);
    copy->drawSymbol(25, 25, 20, 0, &painter, 0);
    // This has to come before handlePrefsChanged(), which provokes a report on purpose.
    EXPECT_EQ(warnings.assertLines(), "");

    // Told its preferences changed though it has none, it says so and
    // keeps the look it took last.
    item->handlePrefsChanged();
    EXPECT_EQ(item->color(), color);
    EXPECT_EQ(warnings.assertCount("up != NULL"), 1);
  }
}
