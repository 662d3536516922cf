// The registry's item prototypes: their visible flag from the visibility,
// ownership, and the type icons, which are made on the GUI thread only.
#include <gtest/gtest.h>

#include <QBitmap>
#include <QThread>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQPoseData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPose.h"
#include "RyQMapPrototypeMgr.h"

#include <QImage>
#include <QPainter>
#include <memory>

namespace {

/// Draws its symbol as a filled square of the given size.
class RyQSymbolItem : public RyQTestRectItem
{
public:
  RyQSymbolItem() : RyQTestRectItem(nullptr) {}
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
    item->setVisible(!c.isVisible);
    const QString type = QString("T%1").arg(i++);
    ASSERT_TRUE(mgr.registerType(type, item, nullptr, QString(), QString(), QString(),
                                 c.visibility, false, true));
    EXPECT_EQ(mgr.itemPrototype(type)->isVisible(), c.isVisible) << c.visibility;
  }
  // a second registration replaces the record; the first prototype stays
  // valid for whoever still holds it
  RyQMapCoordItem *first = mgr.itemPrototype("T0");
  mgr.registerType("T0", new RyQSymbolItem, nullptr, QString(), QString(), QString(),
                   RyQMapPrototypeMgr::DefaultOn, false, true);
  EXPECT_NE(mgr.itemPrototype("T0"), first);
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
  const QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red)) << "symbol about (10, 10)";
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "outside the mask";
  EXPECT_EQ(image.pixelColor(2, 1).alpha(), 255);
  EXPECT_EQ(image.pixelColor(18, 17).alpha(), 255);
  EXPECT_EQ(image.pixelColor(19, 18).alpha(), 0);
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
  QThread *thread = QThread::create([&] {
    types = mgr.registeredTypes();
    isNull = mgr.pixmap("Goal").isNull();
  });
  thread->start();
  thread->wait();
  delete thread;
  EXPECT_EQ(types, QStringList({"Goal"}));
  EXPECT_TRUE(isNull);
  EXPECT_FALSE(mgr.pixmap("Goal").isNull()) << "the GUI thread makes it";
}

TEST(RyQMapPrototypeMgrItemTest, CloneOutlivingItsRegistryKeepsItsLookWithoutItsPreferences)
{
  auto *mgr = new RyQMapPrototypeMgr;
  auto *prefs = new RyQMapItemUserPrefs(QString(), Qt::red, Qt::blue, Qt::red, 1, false, mgr);
  RyQPoseData subject(0, 1, false);
  subject.setPosition(0, 0);
  subject.setInitialized(true);
  RyQMapPose prototype(&subject, prefs, nullptr, 10, false);
  std::unique_ptr<RyQMapCoordItem> item(prototype.clone(&subject));
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->userPrefs(), prefs);
  const QColor color = item->color();

  delete mgr; // the preferences go with their registry
  EXPECT_EQ(item->userPrefs(), nullptr);
  item->handlePrefsChanged();
  EXPECT_EQ(item->color(), color) << "the look it took last stays";
  std::unique_ptr<RyQMapCoordItem> copy(item->clone(&subject));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->userPrefs(), nullptr);
  QImage image(50, 50, QImage::Format_RGB32);
  QPainter painter(&image);
  item->drawSymbol(25, 25, 20, 0, &painter, 0);
}
