// Map items: state colours, frames, picking tests, repaint areas and the
// link to their subject.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"

// Exercises the common behaviour of map items through a plain rectangle item. The colour and
// geometry tests call the item directly, without a map. The repaint tests put it on a recording
// map, which logs each requested area, and clear that log before the step under test. Where a
// subject is involved, its changes arrive through the event loop, so events are processed before
// the item is read.
TEST(RyQMapItemTest, FocusColorLightensByGreyLevel)
{
  RyQTestRectItem item(nullptr);
  // Lightening scales a colour's brightness, which leaves black as black, so black gets a fixed
  // grey instead.
  EXPECT_EQ(item.focusColor(QColor(0, 0, 0)), QColor(128, 128, 128));
  // The weights add up to 32, so a neutral colour's grey is its own component: 165 still gets 145,
  // while 159 drops to 150. Pure red gives 11 * 255 / 32, about 87, and so takes the strongest
  // factor although one channel is full.
  struct Case { QColor color; int factor; };
  // grey = (11 r + 16 g + 5 b) / 32
  const Case cases[] = {{QColor(255, 255, 255), 105}, {QColor(215, 215, 215), 115},
                        {QColor(205, 205, 205), 120}, {QColor(185, 185, 185), 125},
                        {QColor(165, 165, 165), 145}, {QColor(159, 159, 159), 150},
                        {QColor(255, 0, 0), 150}};
  for (const Case &c : cases)
    EXPECT_EQ(item.focusColor(c.color), c.color.lighter(c.factor)) << c.color.name().toStdString();
}

TEST(RyQMapItemTest, DisabledColorKeepsHueOnly)
{
  RyQTestRectItem item(nullptr);
  const QColor disabled = item.disabledColor(QColor(255, 0, 0));
  EXPECT_EQ(disabled.hsvHue(), 0);
  // Saturation and brightness are fixed values, so disabled items differ from one another in hue
  // alone.
  EXPECT_EQ(disabled.hsvSaturation(), 70);
  EXPECT_EQ(disabled.value(), 150);
}

TEST(RyQMapItemTest, PaintPicksColourAndFrameForState)
{
  QImage image(40, 40, QImage::Format_ARGB32);
  struct Case { bool selected; bool focused; bool enabled; QColor fill; QColor frame; };
  const QColor base(200, 0, 0);
  RyQTestRectItem probe(nullptr);
  // The rows show the precedence: selection beats focus, so an item with both keeps its normal
  // fill and gets the selection frame. Focus without selection changes fill and frame, and a
  // disabled item changes its fill and has no frame.
  const Case cases[] = {
    {true, true, true, base, QColor(255, 0, 255)},
    {false, true, true, probe.focusColor(base), QColor(0, 0, 128)},
    {false, false, false, probe.disabledColor(base), Qt::white},
    {false, false, true, base, Qt::white}};
  for (const Case &c : cases) {
    RyQTestRectItem item(nullptr);
    item.setColor(base);
    item.setBounds(RyQRect(10, 10, 30, 30));
    item.setSelected(c.selected);
    item.setFocused(c.focused);
    item.setEnabled(c.enabled);
    image.fill(Qt::white);
    QPainter painter(&image);
    item.paint(nullptr, RyQRect(0, 0, 40, 40), &painter, 1);
    painter.end();
    // The rgb() values are compared because two QColor objects are unequal when one is held as HSV
    // and the other as RGB, even for the same visible colour.
    EXPECT_EQ(image.pixelColor(20, 20).rgb(), c.fill.rgb());
    // the frame (bounds + 1 wide) is drawn first, under the item: its far
    // edge shows beside the item
    EXPECT_EQ(image.pixelColor(31, 20).rgb(), c.frame.rgb());
    EXPECT_EQ(item.color(), base) << "the kept colour is put back";
  }
}

TEST(RyQMapItemTest, IsInsideCountsBordersAndRejectsAnySideOut)
{
  RyQTestRectItem item(nullptr);
  item.setBounds(RyQRect(0, 0, 10, 10));
  EXPECT_TRUE(item.isInside(RyQRect(0, 0, 10, 10)));
  EXPECT_TRUE(item.isInside(RyQRect(-1, -1, 11, 11)));
  // Each area cuts off a different side by half a unit, so a missing test for any one side would
  // show.
  const RyQRect out[] = {RyQRect(0.5, 0, 10, 10), RyQRect(0, 0.5, 10, 10), RyQRect(0, 0, 9.5, 10),
                         RyQRect(0, 0, 10, 9.5)};
  for (const RyQRect &r : out)
    EXPECT_FALSE(item.isInside(r));
}

TEST(RyQMapItemTest, LayerWithoutMapIsKeptOnlyAboveNullLayer)
{
  // The null layer is not accepted as a layer and becomes 0, while -99 is kept.
  RyQTestRectItem low(nullptr, nullptr, RyQ::NULL_LAYER_ID);
  EXPECT_EQ(low.layer(), 0);
  RyQTestRectItem ok(nullptr, nullptr, -99);
  EXPECT_EQ(ok.layer(), -99);
  EXPECT_FALSE(ok.isVisible()) << "a new item is hidden";
}

TEST(RyQMapItemTest, UpdateRepaintsDirtyUnionThenBounds)
{
  RyQRecordingMap map;
  RyQTestRectItem item(nullptr, &map, 5);
  item.setBounds(RyQRect(100, 100, 110, 110));
  // an all-zero rectangle is empty as a dirty rectangle
  item.addDirtyRect(RyQRect(0, 0, 0, 0));
  EXPECT_TRUE(item.dirtyRect().isNull());
  item.addDirtyRect(RyQRect(0, 0, 10, 10));
  item.addDirtyRect(RyQRect(50, 60, 70, 80));
  map.myUpdates.clear();
  item.update();
  ASSERT_EQ(map.myUpdates.size(), 2u);
  // One rectangle covers both dirty areas: (0, 0) to (10, 10) joined with (50, 60) to (70, 80)
  // gives (0, 0) to (70, 80). The current bounds follow as a separate request, and the dirty area
  // is then empty again.
  EXPECT_EQ(map.myUpdates[0], RyQRect(0, 0, 70, 80));
  EXPECT_EQ(map.myUpdates[1], RyQRect(100, 100, 110, 110));
  EXPECT_TRUE(item.dirtyRect().isNull());
  // The item lives on the stack, so it is taken off the map and the map no longer refers to it
  // when it goes.
  map.takeItem(&item);
}

TEST(RyQMapItemTest, UnchangedFlagDoesNotRepaint)
{
  RyQRecordingMap map;
  RyQTestRectItem item(nullptr, &map, 5);
  item.setBounds(RyQRect(0, 0, 5, 5));
  map.myUpdates.clear();
  item.setSelected(true);
  EXPECT_EQ(map.myUpdates.size(), 1u);
  item.setSelected(true);
  EXPECT_EQ(map.myUpdates.size(), 1u);
  map.takeItem(&item);
}

TEST(RyQMapItemTest, SubjectChangeFollowsLayerRepaintRule)
{
  // on the robot layers the change waits for the map's timer; elsewhere it
  // repaints at once and marks the bounds as changed
  struct Case { int layer; bool isImmediate; };
  const Case cases[] = {{10, true}, {50, false}, {100, true}};
  for (const Case &c : cases) {
    RyQRecordingMap map;
    RyQTestSubject *subject = new RyQTestSubject({QPoint(0, 0), QPoint(10, 10)});
    subject->setInitialized(true);
    QCoreApplication::processEvents();
    RyQTestRectItem *item = new RyQTestRectItem(subject, &map, c.layer);
    EXPECT_EQ(item->boundingRect(), RyQRect(0, 0, 10, 10));
    map.setBoundsChanged(false);
    map.myUpdates.clear();
    subject->setTestPoints({QPoint(20, 20), QPoint(30, 30)});
    QCoreApplication::processEvents();
    EXPECT_EQ(item->boundingRect(), RyQRect(20, 20, 30, 30));
    if (c.isImmediate) {
      ASSERT_EQ(map.myUpdates.size(), 2u) << c.layer;
      EXPECT_EQ(map.myUpdates[0], RyQRect(0, 0, 10, 10)) << "where the item was";
      EXPECT_TRUE(map.isBoundsChanged());
    } else {
      EXPECT_TRUE(map.myUpdates.empty()) << c.layer;
      // The timer's handler is called directly, so the test need not wait. The old and new places
      // arrive joined in one area, (0, 0) to (30, 30).
      map.handleScheduleUpdateTimeout();
      ASSERT_EQ(map.myUpdates.size(), 1u);
      EXPECT_EQ(map.myUpdates[0], RyQRect(0, 0, 30, 30));
    }
    // The item outlives its subject here. It must drop its pointer and its tooltip instead of
    // referring to the deleted object.
    delete subject;
    QCoreApplication::processEvents();
    EXPECT_EQ(item->subject(), nullptr);
    EXPECT_FALSE(item->hasToolTip());
  }
}

TEST(RyQMapItemTest, HiddenTrackOnlyWhileVisibleItemCatchesUpWhenShown)
{
  RyQRecordingMap map;
  RyQMapViewUserPrefs prefs(QString(), false);
  RyQMapView *view = makeView(&map, &prefs);
  view->show();
  RyQTestSubject subject({QPoint(0, 0), QPoint(1, 1)});
  subject.setInitialized(true);
  QCoreApplication::processEvents();
  // The last argument makes the item follow its subject only while it is visible, and a new item
  // starts hidden.
  RyQTestRectItem *item = new RyQTestRectItem(&subject, &map, 5, true);
  subject.setTestPoints({QPoint(5, 5), QPoint(6, 6)});
  QCoreApplication::processEvents();
  EXPECT_EQ(item->boundingRect(), RyQRect(0, 0, 1, 1)) << "hidden: does not follow";
  item->setVisible(true);
  EXPECT_EQ(item->boundingRect(), RyQRect(5, 5, 6, 6)) << "shown: caught up at once";
  subject.setTestPoints({QPoint(7, 7), QPoint(8, 8)});
  QCoreApplication::processEvents();
  EXPECT_EQ(item->boundingRect(), RyQRect(7, 7, 8, 8));
  // The view is deleted while the map it shows still exists, as the map is a local that lasts to
  // the end of the test.
  delete view;
}

TEST(RyQMapItemTest, ToolTipNamesDescriptionAndFirstTwentyParameters)
{
  RyQTestSubject subject;
  RyQTestRectItem item(&subject);
  EXPECT_FALSE(item.hasToolTip());
  EXPECT_EQ(item.toolTipText(), QString(""));

  subject.setMapObjectName("Dock1");
  RyQTestRectItem named(&subject);
  EXPECT_TRUE(named.hasToolTip());
  EXPECT_EQ(named.toolTipText(), QString("Dock1"));

  subject.setDescription("charger");
  const QString thirty(30, QChar('a'));
  auto stringArg = [](const char *name, const QString &text) {
    QByteArray bytes = text.toLatin1();
    return RyConfigArg(name, bytes.data(), "", 0);
  };
  // A value of 31 characters is cut to 30 and marked with dots, while one of exactly 30 stays
  // whole. The empty one is left out of the text but still uses up one of the 20 places.
  subject.addParam(stringArg("long", thirty + "b"));
  subject.addParam(stringArg("exact", thirty));
  subject.addParam(stringArg("empty", QString("")));
  for (int i = 0; i < 25; ++i)
    subject.addParam(RyConfigArg(QString("p%1").arg(i).toLatin1().constData(), i));
  RyQTestRectItem full(&subject);
  const QString text = full.toolTipText();
  EXPECT_TRUE(text.startsWith("Dock1:\ncharger\n         long = " + thirty + "...\n"));
  EXPECT_TRUE(text.contains("\n         exact = " + thirty + "\n"));
  EXPECT_FALSE(text.contains("empty"));
  // 20 entries examined: long, exact, empty and p0 .. p16
  EXPECT_TRUE(text.endsWith("p16 = 16"));
  // Of the 20 entries examined, 19 are shown: long, exact and the 17 from p0 to p16. Each starts
  // on a new line, and one more break follows the name, which makes 20 with none at the end.
  EXPECT_EQ(text.count('\n'), 1 + 2 + 17);
}
