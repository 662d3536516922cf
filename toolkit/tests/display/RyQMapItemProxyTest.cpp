// The item proxy: it draws, picks and answers tooltips through its copy of
// a real item, passes its state on, swaps the copy when the subject's type
// changes, and stays safe without a copy.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQMapItemProxy.h"
#include "RyQMapPrototypeMgr.h"

namespace {

/// A rect item of a second class, so a swap shows in the copy's class.
class RyQTestOtherItem : public RyQTestRectItem
{
public:
  using RyQTestRectItem::RyQTestRectItem;
  // The proxy works on clones, so this class must clone into itself. Otherwise the swap test could
  // not recognise the new copy by its class. The colour is handed over separately from the rest of
  // the state, and the copy starts without a map.
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override
  {
    RyQTestOtherItem *copy = new RyQTestOtherItem(subject, nullptr, myLayer);
    copyStateTo(copy);
    copy->setColor(color());
    return copy;
  }
};

// Each test starts with two registered types, told apart by colour and, for Blue, by class, and a
// subject of type Red. A test builds its own proxy from the Red prototype, then changes the
// subject and processes events, which is when the proxy learns of the change.
class RyQMapItemProxyTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    myMapData.reset(makeMapData({}));
    myRed = new RyQTestRectItem(nullptr);
    myRed->setColor(Qt::red);
    myBlue = new RyQTestOtherItem(nullptr);
    myBlue->setColor(Qt::blue);
    RyQMapPrototypeMgr *registry = myMapData->getPrototypeMgr();
    registry->registerType("Red", myRed, new RyQTestSubject, QString(), QString(), QString(),
                           RyQMapPrototypeMgr::DefaultOn, false, true);
    registry->registerType("Blue", myBlue, new RyQTestSubject, QString(), QString(), QString(),
                           RyQMapPrototypeMgr::DefaultOn, false, true);
    myMap.reset(new RyQMap(myMapData.get()));
    QCoreApplication::processEvents();
    mySubject = new RyQTestSubject({QPoint(10, 10), QPoint(30, 30)});
    mySubject->setType("Red");
    mySubject->setMapObjectName("Dock");
    mySubject->setInitialized(true);
    // Delivers what the setup calls have queued, so a proxy made by a test later sees just the
    // changes that the test itself makes.
    QCoreApplication::processEvents();
  }
  void TearDown() override
  {
    // The order matters: the view shows the map, the map holds the proxies, and the proxies use
    // the subject and, through the map, the type registry in the map data. Each is removed before
    // what it relies on. Deleting a view that was not created does nothing.
    delete myView;
    myMap.reset();
    delete mySubject;
    myMapData.reset();
  }
  QImage render()
  {
    // The view is created on first rendering, so tests that draw nothing do without one. It shows
    // 100 by 100 units around (20, 20), the middle of the subject's rectangle.
    if (myView == nullptr)
      myView = makeView(myMap.get(), &myViewPrefs, 100, 100, QPointF(20, 20), 1);
    return renderView(myView);
  }
  QColor centre() { return pixelAt(myView, render(), 20, 20); }

  std::unique_ptr<RyQMapData> myMapData;
  std::unique_ptr<RyQMap> myMap;
  RyQMapViewUserPrefs myViewPrefs{QString(), false};
  RyQMapView *myView = nullptr;
  RyQTestRectItem *myRed = nullptr;
  RyQTestRectItem *myBlue = nullptr;
  RyQTestSubject *mySubject = nullptr;
};

} // namespace

TEST_F(RyQMapItemProxyTest, DrawsAndPicksThroughItsCopyOfTheRealItem)
{
  RyQMapItemProxy *proxy = new RyQMapItemProxy(mySubject, myRed, myMap.get(), 5);
  RyQMapCoordItem *real = proxy->realItem();
  ASSERT_NE(real, nullptr);
  EXPECT_NE(real, myRed) << "a private copy, not the prototype";
  // As the copy's Qt parent, the proxy deletes it along with itself.
  EXPECT_EQ(real->parent(), proxy);
  EXPECT_EQ(real->subject(), mySubject);
  EXPECT_EQ(real->map(), myMap.get());
  EXPECT_EQ(proxy->typeName(), QString("Red"));
  EXPECT_EQ(proxy->boundingRect(), RyQRect(10, 10, 30, 30));

  proxy->show();
  EXPECT_TRUE(real->isVisible()) << "state is passed on";
  EXPECT_EQ(centre(), QColor(Qt::red));
  EXPECT_EQ(pixelAt(myView, render(), 40, 40), QColor(Qt::white));

  // Picking must return the proxy, which is the item on the map. The copy inside it is a private
  // detail that callers should not be handed.
  EXPECT_EQ(myMap->findItemAt(myView, RyQRect(19, 19, 21, 21)), proxy);
  EXPECT_EQ(myMap->findItemAt(myView, RyQRect(40, 40, 42, 42)), nullptr);
  EXPECT_TRUE(proxy->isInside(RyQRect(0, 0, 50, 50)));
  // The item's left edge is at 10, outside an area that begins at 15. Overlapping is not enough to
  // count as inside.
  EXPECT_FALSE(proxy->isInside(RyQRect(15, 0, 50, 50)));
  EXPECT_TRUE(proxy->hasToolTip());
  EXPECT_EQ(proxy->toolTipText(), QString("Dock"));

  // the copy follows the subject's points; the proxy's bounds follow it
  mySubject->setTestPoints({QPoint(50, 50), QPoint(60, 60)});
  // The change reaches the copy through the event loop, so the new bounds can be read only after
  // this call.
  QCoreApplication::processEvents();
  EXPECT_EQ(proxy->boundingRect(), RyQRect(50, 50, 60, 60));

  // selection frame and colour come from the copy's own state protocol
  proxy->setSelected(true);
  EXPECT_TRUE(real->isSelected());
  proxy->setEnabled(false);
  EXPECT_FALSE(real->isEnabled());
  proxy->setColor(Qt::green);
  EXPECT_EQ(real->color(), QColor(Qt::green));
}

TEST_F(RyQMapItemProxyTest, TypeChangeSwapsTheCopyKeepingTheProxysState)
{
  RyQMapItemProxy *proxy = new RyQMapItemProxy(mySubject, myRed, myMap.get(), 5);
  proxy->show();
  proxy->setSelected(true);
  EXPECT_EQ(centre(), QColor(Qt::red));

  // A guarded pointer turns null when its object is deleted, which lets the test observe the end
  // of the old copy without touching freed memory.
  QPointer<RyQMapCoordItem> first = proxy->realItem();
  mySubject->setType("Red");
  mySubject->emitDataChanged();
  QCoreApplication::processEvents();
  EXPECT_EQ(proxy->realItem(), first.data()) << "same type: nothing changes";

  mySubject->setType("Blue");
  QCoreApplication::processEvents();
  EXPECT_TRUE(first.isNull()) << "the old copy is deleted";
  RyQMapCoordItem *second = proxy->realItem();
  ASSERT_NE(dynamic_cast<RyQTestOtherItem *>(second), nullptr);
  EXPECT_EQ(proxy->typeName(), QString("Blue"));
  // Visible and selected were set before this copy existed, so it can have them only from the
  // proxy, which hands its state to each new copy.
  EXPECT_TRUE(second->isVisible());
  EXPECT_TRUE(second->isSelected());
  EXPECT_EQ(second->map(), myMap.get());
  EXPECT_EQ(centre(), QColor(Qt::blue));

  // after the swap the proxy still reads fresh bounds from the new copy
  mySubject->setTestPoints({QPoint(50, 50), QPoint(60, 60)});
  QCoreApplication::processEvents();
  EXPECT_EQ(proxy->boundingRect(), RyQRect(50, 50, 60, 60));

  // a prototype that is itself a proxy lends its real item
  RyQMapItemProxy *proxyPrototype = new RyQMapItemProxy(nullptr, myRed);
  myMapData->getPrototypeMgr()->registerType("Wrapped", proxyPrototype, new RyQTestSubject,
                                             QString(), QString(), QString(),
                                             RyQMapPrototypeMgr::DefaultOn, false, true);
  mySubject->setType("Wrapped");
  QCoreApplication::processEvents();
  // The three checks together show that the Blue copy was replaced, that no proxy was nested
  // inside the proxy, and that the item used is a copy of the red one within the prototype.
  EXPECT_EQ(dynamic_cast<RyQTestOtherItem *>(proxy->realItem()), nullptr);
  EXPECT_EQ(dynamic_cast<RyQMapItemProxy *>(proxy->realItem()), nullptr);
  EXPECT_EQ(proxy->realItem()->color(), QColor(Qt::red));
}

TEST_F(RyQMapItemProxyTest, UnknownTypeKeepsTheOldCopyWithAReport)
{
  RyQMapItemProxy *proxy = new RyQMapItemProxy(mySubject, myRed, myMap.get(), 5);
  RyQMapCoordItem *first = proxy->realItem();
  RyQTestWarnings warnings;
  mySubject->setType("Unregistered");
  QCoreApplication::processEvents();
  // The failed lookup is reported once and the swap is given up before the old copy is touched, so
  // the proxy can still draw.
  EXPECT_EQ(warnings.assertCount("newItem != NULL"), 1);
  EXPECT_EQ(proxy->realItem(), first);

  // without a map there is no registry to ask
  RyQMapItemProxy loose(mySubject, myRed);
  // Both proxies watch this subject. The one on the map finds Blue and swaps without a report, so
  // the single report comes from the one without a map, which keeps the copy it has.
  mySubject->setType("Blue");
  QCoreApplication::processEvents();
  EXPECT_EQ(warnings.assertCount("(map() != NULL) && (map()->mapData() != NULL)"), 1);
  EXPECT_NE(loose.realItem(), nullptr);
}

TEST_F(RyQMapItemProxyTest, WithoutARealItemEveryAnswerIsSafe)
{
  RyQTestWarnings warnings;
  RyQMapItemProxy *proxy = new RyQMapItemProxy(mySubject, nullptr, myMap.get(), 5);
  EXPECT_EQ(warnings.assertCount("realItem != NULL"), 1);
  EXPECT_EQ(proxy->realItem(), nullptr);
  EXPECT_EQ(proxy->boundingRect(), RyQRect());

  proxy->show();
  proxy->setSelected(true);
  proxy->setFocused(true);
  proxy->setEnabled(false);
  proxy->setColor(Qt::red);
  EXPECT_TRUE(proxy->isSelected()) << "the proxy's own state is kept";
  EXPECT_EQ(centre(), QColor(Qt::white));
  EXPECT_FALSE(proxy->isDrawnIn(RyQRect(0, 0, 100, 100), myView));
  EXPECT_FALSE(proxy->isInside(RyQRect(0, 0, 100, 100)));
  EXPECT_FALSE(proxy->isDrawnOnTop());
  EXPECT_FALSE(proxy->hasToolTip());
  EXPECT_FALSE(proxy->isToolTipWanted());
  EXPECT_TRUE(proxy->toolTipText().isNull());
  EXPECT_EQ(proxy->highlightRect(myView), RyQRect());
  QImage image(10, 10, QImage::Format_ARGB32);
  QPainter painter(&image);
  proxy->drawSymbol(5, 5, 4, 4, &painter, 0);
  proxy->paintAlt(myView, RyQRect(0, 0, 100, 100), &painter, 1);
  painter.end();
  // The guards are worded in three ways, so each wording is looked up on its own. How often each
  // one fires is left open.
  EXPECT_GT(warnings.assertCount("myRealItem != NULL"), 0);
  EXPECT_GT(warnings.assertCount("myRealItem"), 0);
  EXPECT_GT(warnings.assertCount("realItem() != NULL"), 0);
  EXPECT_FALSE(proxy->setRealItem(nullptr));

  // a real item given later brings the proxy's state with it
  ASSERT_TRUE(proxy->setRealItem(myRed));
  // The proxy was shown and selected while it had nothing to pass this on to. The kept state is
  // applied as soon as a real item arrives.
  EXPECT_TRUE(proxy->realItem()->isSelected());
  EXPECT_TRUE(proxy->realItem()->isVisible());
}

TEST_F(RyQMapItemProxyTest, CloneIsANewProxyWithItsOwnCopy)
{
  RyQMapItemProxy proxy(mySubject, myRed, nullptr, 7);
  proxy.setSelectable(false);
  RyQTestSubject other({QPoint(0, 0), QPoint(4, 4)});
  other.setType("Red");
  other.setInitialized(true);
  // The clone is a local declared after the subject it uses, so it is destroyed first.
  std::unique_ptr<RyQMapCoordItem> copy(proxy.clone(&other));
  RyQMapItemProxy *copyProxy = dynamic_cast<RyQMapItemProxy *>(copy.get());
  ASSERT_NE(copyProxy, nullptr);
  EXPECT_EQ(copyProxy->subject(), &other);
  EXPECT_EQ(copyProxy->layer(), 7);
  EXPECT_FALSE(copyProxy->isSelectable());
  EXPECT_FALSE(copyProxy->isVisible());
  ASSERT_NE(copyProxy->realItem(), nullptr);
  EXPECT_NE(copyProxy->realItem(), proxy.realItem());
  EXPECT_EQ(copyProxy->realItem()->subject(), &other);
  // No events are processed before this check, so the bounds must have been taken from the other
  // subject during cloning.
  EXPECT_EQ(copyProxy->boundingRect(), RyQRect(0, 0, 4, 4));
}
