// The status-bar items follow the active map: the cursor position while
// the mouse moves, and the geometry of the one selected line, pose or
// rectangle; View > Units rewrites them and the map's lengths.

#include <gtest/gtest.h>

#include <QStatusBar>
#include <cmath>

#include "KwEMainWindowUserPrefs.h"
#include "KwEMapEditSupport.h"
#include "KwEStatusCursorPosition.h"
#include "KwEStatusMapLine.h"
#include "KwEStatusMapPose.h"
#include "KwEStatusMapRect.h"
#include "RyQActionPlusInt.h"
#include "RyQActionsView.h"
#include "RyQGlobal.h"
#include "RyQMapLineMeasure.h"
#include "RyQTestWarnings.h"
#include "RyQMapCoordItem.h"
#include "RyQRectData.h"

namespace {

class KwEStatusItemsTest : public KwEMapEditTest
{
protected:
  void TearDown() override
  {
    RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
    KwEMapEditTest::TearDown();
  }

  KwEStatusMapItem *item(int index)
  {
    return qobject_cast<KwEStatusMapItem *>(myMain->getStatusItem(index));
  }
  /// The names of the shape items that are shown.
  QStringList shownShapes()
  {
    QStringList shown;
    const char *names[] = {"line", "pose", "rect"};
    for (int index : {6, 7, 8})
      if (item(index)->isVisibleTo(myMain->statusBar()))
        shown << names[index - 6];
    return shown;
  }
  QString value(int itemIndex, int labelIndex)
  {
    return item(itemIndex)->valueTexts(labelIndex).join(' ');
  }
};

} // namespace

TEST_F(KwEStatusItemsTest, TheShapeItemsShowTheOneSelectedObjectOfTheirKind)
{
  ASSERT_NE(nullptr, item(9));
  EXPECT_EQ(QStringList(), shownShapes());

  click(at(2000, 2000));
  ASSERT_EQ(QStringList({"G1"}), selectedNames());
  EXPECT_EQ(QStringList({"pose"}), shownShapes());
  EXPECT_EQ(QString("GOAL:"), item(7)->titleText());
  EXPECT_EQ(QString("(2000, 2000)"), value(7, 100));
  EXPECT_EQ(QString("0.0%1").arg(QChar(0x00B0)), value(7, 0));

  click(at(8000, 3000));
  ASSERT_EQ(QStringList({"FA1"}), selectedNames());
  EXPECT_EQ(QStringList({"rect"}), shownShapes());
  EXPECT_EQ(QString("1001"), value(8, 0)) << "both ends count";
  EXPECT_EQ(QString("1001"), value(8, 1));

  click(at(6500, 5000));
  ASSERT_EQ(QStringList({"FL1"}), selectedNames());
  EXPECT_EQ(QStringList({"line"}), shownShapes());
  EXPECT_EQ(QString("2000"), value(6, 0));
  EXPECT_EQ(QString("0.0%1").arg(QChar(0x00B0)), value(6, 1));
  EXPECT_EQ(QString("(5000, 5000)"), value(6, 100));
  EXPECT_EQ(QString("(7000, 5000)"), value(6, 101));

  // Another display mode rewrites the shown values at once.
  myMain->userPrefs()->setCoordDisplay(RyQ::COORD_DISPLAY_M);
  EXPECT_EQ(QString("2.000 m"), value(6, 0));
  EXPECT_EQ(QString("(5.000, 5.000)"), value(6, 100));

  // Two objects at once: no shape item.
  map->selectItem(map->findItem("G2", "Goal", 0));
  EXPECT_EQ(2, map->selectedCount());
  EXPECT_EQ(QStringList(), shownShapes());
}

// The rectangle's size reads "Area = <short side> x <long side>", each side
// counted with both of its end millimetres (a rectangle from 0 to 1000 is
// 1001 long), whichever way the rectangle lies and turns; the unit is the
// display mode's (a plain number for millimetres).
TEST_F(KwEStatusItemsTest, TheAreaShowsTheShortSideFirstCountingBothEnds)
{
  struct Case {
    QPoint from;
    QPoint to;
    double rotation;
    const char *mm[2];
    const char *metres[2];
  };
  const Case cases[] = {
      {{7500, 2500}, {9501, 3993}, 0, {"1494", "2002"}, {"1.494 m", "2.002 m"}},
      {{7500, 2500}, {8000, 3500}, 0, {"501", "1001"}, {"0.501 m", "1.001 m"}},
      {{8000, 3500}, {7000, 3000}, 0, {"501", "1001"}, {"0.501 m", "1.001 m"}},
      {{7500, 2500}, {8500, 2500}, 0, {"1", "1001"}, {"0.001 m", "1.001 m"}},
      {{7500, 2500}, {9501, 3993}, 90, {"1494", "2002"}, {"1.494 m", "2.002 m"}},
      {{7500, 2500}, {9501, 3993}, 30, {"1494", "2002"}, {"1.494 m", "2.002 m"}},
  };
  click(at(8000, 3000));
  ASSERT_EQ(QStringList({"FA1"}), selectedNames());
  auto *area = qobject_cast<RyQRectData *>(object("FA1"));
  ASSERT_NE(nullptr, area);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x() << "," << c.from.y() << " " << c.to.x() << ","
                                    << c.to.y() << " turned " << c.rotation);
    area->setRect(c.from, c.to, c.rotation);
    area->updateGlobalPoints();
    settle();
    myMain->userPrefs()->setCoordDisplay(RyQ::COORD_DISPLAY_MM);
    EXPECT_EQ(QString(c.mm[0]), value(8, 0));
    EXPECT_EQ(QString(c.mm[1]), value(8, 1));
    myMain->userPrefs()->setCoordDisplay(RyQ::COORD_DISPLAY_M);
    EXPECT_EQ(QString(c.metres[0]), value(8, 0));
    EXPECT_EQ(QString(c.metres[1]), value(8, 1));
  }
}

TEST_F(KwEStatusItemsTest, TheCursorPositionFollowsTheMouseAndEmptiesWhenItLeaves)
{
  auto *cursor = qobject_cast<KwEStatusCursorPosition *>(item(9));
  ASSERT_NE(nullptr, cursor);
  hover(at(3000, 4000));
  EXPECT_EQ(QString("3000"), value(9, 0));
  EXPECT_EQ(QString("4000"), value(9, 1));

  // Truncated toward zero, not rounded: at 3.3 mm per pixel a pixel just
  // left of x = 0 lies at a fraction of a millimetre below zero.
  view->setZoom(QPointF(-12.7, 8.9), 0.3);
  const QPoint pixel = at(-12.7, 8.9);
  const QPointF point = view->mapFromScreen(QPointF(pixel));
  ASSERT_LT(point.x(), 0.0);
  ASSERT_NE(point.x(), std::floor(point.x()));
  cursor->handleMouseMoved(pixel, 0, 0);
  EXPECT_EQ(QString::number(static_cast<int>(point.x())), value(9, 0));
  EXPECT_EQ(QString::number(static_cast<int>(point.y())), value(9, 1));

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(view, &leave);
  settle();
  EXPECT_EQ(QString(), value(9, 0));
  EXPECT_TRUE(cursor->isVisible()) << "always shown";

  // No map window: the shape items hide, the cursor item stays.
  emit myMain->editWindowActivated(nullptr);
  EXPECT_EQ(nullptr, cursor->mapView());
  EXPECT_TRUE(cursor->isVisible());
}

TEST(KwEStatusMapItemGeometryTest, LengthsAndAnglesOfLines)
{
  struct Case
  {
    QPoint start;
    QPoint end;
    double length;
    double angle;
  };
  const Case cases[] = {
      {{0, 0}, {-20000, 0}, 20000, 180.0}, {{0, 0}, {0, 5}, 5, 90.0},
      {{0, 0}, {0, -5}, 5, 270.0},         {{0, 0}, {5, -5}, 7, -45.0},
      {{3, 3}, {3, 3}, 0, 0.0},            {{0, 0}, {1, 1}, 1, 45.0},
  };
  for (const Case &c : cases)
  {
    EXPECT_DOUBLE_EQ(c.length, KwEStatusMapItem::lineLength(c.start, c.end));
    EXPECT_NEAR(c.angle, KwEStatusMapItem::lineAngle(c.start, c.end), 1e-9);
  }
}

namespace {

/// The small map with a line type of its own drawn as a measuring line, and
/// one such line, R1, 3 m long.
class KwEUnitsTest : public KwEStatusItemsTest
{
protected:
  QByteArray mapText() const override
  {
    QByteArray text = kweSmallMapText();
    text.insert(text.indexOf("Vizev: "), "MapInfo: BoundaryType Name=Ruler Shape=Measure\n");
    text.insert(text.indexOf("LINES\n"),
                "Vizev: Ruler 3000 6000 0.000000 \"\" ICON \"R1\" 1000 6000 4000 6000\n");
    return text;
  }
};

} // namespace

// View > Units on a map read from its file: each unit writes every
// coordinate text again (the measuring line's length, the selected line's
// status, the cursor position), and no unit change meets a broken
// precondition (a type's measuring line without a line of its own).
TEST_F(KwEUnitsTest, EachUnitWritesEveryCoordinateTextAgainAndAssertsNothing)
{
  RyQTestWarnings warnings;
  auto *viewActions =
    qobject_cast<RyQActionsView *>(myMain->getActionSet(KwEMainWindow::VIEW_ACTIONS));
  ASSERT_NE(nullptr, viewActions);
  RyQMapCoordItem *item = map->findItem("R1", "Ruler", 0);
  ASSERT_NE(nullptr, item);
  auto *ruler = qobject_cast<RyQMapLineMeasure *>(item->realItem());
  ASSERT_NE(nullptr, ruler);
  click(at(2500, 6000));
  ASSERT_EQ(QStringList({"R1"}), selectedNames());
  struct Case
  {
    int unit;
    const char *length;
    const char *x;
  };
  const Case cases[] = {
    {RyQ::COORD_DISPLAY_M, "3.000 m", "3.000"},
    {RyQ::COORD_DISPLAY_FT_IN, nullptr, nullptr},
    {RyQ::COORD_DISPLAY_MM, "3000", "3000"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.unit);
    viewActions->getCoordDisplayAction(c.unit)->trigger();
    settle();
    ASSERT_EQ(c.unit, RyQ::getCoordDisplay());
    const QString length = c.length != nullptr ? QString(c.length) : RyQ::toCoordString(3000);
    const QString x = c.x != nullptr ? QString(c.x) : RyQ::toCoordEditString(3000);
    EXPECT_EQ(length, ruler->lengthText());
    EXPECT_EQ(length, value(6, 0));
    hover(at(3000, 4000));
    EXPECT_EQ(x, value(9, 0));
  }
  EXPECT_EQ("", warnings.assertLines());
}
