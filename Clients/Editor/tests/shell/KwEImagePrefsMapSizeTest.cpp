// Image Settings measure the map as its picture takes it in: the scan
// points count as much as the objects, so that a printed width gives the
// resolution of a picture of that width.

#include <gtest/gtest.h>

#include <QSpinBox>

#include "KwEImagePrefsBox.h"
#include "KwEImagePrefsDialog.h"
#include "KwEImageUserPrefs.h"
#include "KwEMapEditSupport.h"
#include "RyQDoubleSpinBox.h"

namespace {

/// A map whose scan points span 0..10200 x 0..6200 (10201 x 6201 mm), with
/// the object lines given.
QByteArray pointsMap(const QByteArray &objects)
{
  QByteArray points;
  int count = 0;
  for (int x = 0; x <= 10200; x += 200)
    for (int y : {0, 6200}) {
      points += QByteArray::number(x) + ' ' + QByteArray::number(y) + '\n';
      ++count;
    }
  return "2D-Map\nMinPos: 0 0\nMaxPos: 10200 6200\nNumPoints: " + QByteArray::number(count) +
         "\nResolution: 100\n" + objects + "DATA\n" + points;
}

struct Case {
  const char *name;
  QByteArray objects;
  /// The extent the picture takes in, at least and at most (an object's
  /// label takes room of its own, which depends on the zoom).
  int minWidth, maxWidth, minHeight, maxHeight;
};

class KwEImagePrefsMapSizeTest : public KwEMapEditTest, public ::testing::WithParamInterface<Case>
{
protected:
  QByteArray mapText() const override { return pointsMap(GetParam().objects); }
};

} // namespace

TEST_P(KwEImagePrefsMapSizeTest, APrintedWidthGivesTheResolutionOfThePicture)
{
  const Case &c = GetParam();
  KwEImageUserPrefs prefs;
  KwEImagePrefsDialog dialog("Image Settings", &prefs, myMain.get());
  KwEImagePrefsBox *box = dialog.prefsBox();
  ASSERT_NE(box, nullptr);

  // 10 inches are 1000 pixels at 100 pixels an inch.
  box->widthField()->setDoubleValue(10.0);
  EXPECT_GE(dialog.resolutionField()->value(), c.minWidth / 1000);
  EXPECT_LE(dialog.resolutionField()->value(), c.maxWidth / 1000);
  EXPECT_EQ(prefs.getJpegResolution(), dialog.resolutionField()->value());
  // The height keeps the map's proportions.
  const int widthMm = 254;
  const double height = box->heightField()->getDoubleValue() * 25.4;
  EXPECT_GE(height, widthMm * double(c.minHeight) / c.maxWidth - 2.6);
  EXPECT_LE(height, widthMm * double(c.maxHeight) / c.minWidth + 2.6);

  // Measured directly, in millimetres.
  const int width = 100000;
  const int computed = box->calculateHeightFromWidth(width);
  EXPECT_GE(computed, width * double(c.minHeight) / c.maxWidth - 1);
  EXPECT_LE(computed, width * double(c.maxHeight) / c.minWidth + 1);
  const RyQRect extent = KwEImagePrefsBox::pictureExtent(map, view);
  EXPECT_GE(extent.right() - extent.left() + 1, c.minWidth);
  EXPECT_LE(extent.right() - extent.left() + 1, c.maxWidth);
  EXPECT_GE(extent.bottom() - extent.top() + 1, c.minHeight);
  EXPECT_LE(extent.bottom() - extent.top() + 1, c.maxHeight)
      << extent.left() << " " << extent.top() << " " << extent.right() << " " << extent.bottom();

  // Turned to landscape, width and height change places.
  KwEImageUserPrefs landscape;
  landscape.setLandscape(true);
  KwEImagePrefsBox turned(&landscape, map);
  const int turnedHeight = turned.calculateHeightFromWidth(width);
  EXPECT_GE(turnedHeight, width * double(c.minWidth) / c.maxHeight - 1);
  EXPECT_LE(turnedHeight, width * double(c.maxWidth) / c.minHeight + 1);
  dialog.reject();
}

INSTANTIATE_TEST_SUITE_P(
    Maps, KwEImagePrefsMapSizeTest,
    ::testing::Values(
        // Points with a goal among them: the points' extent, exactly.
        Case{"pointsAndAGoal", "Vizev: Goal 5000 2000 0.000000 \"\" ICON \"G1\"\n", 10201, 10201,
             6201, 6201},
        // Objects of every kind among the points change nothing.
        Case{"pointsAndEveryKind",
             "Vizev: Goal 6000 3100 0.000000 \"\" ICON \"G1\"\n"
             "Vizev: Dock 4000 3100 90.000000 \"\" ICON \"D1\"\n"
             "Vizev: ForbiddenLine 6000 1000 0.000000 \"\" ICON \"FL1\" 5000 1000 7000 1000\n"
             "Vizev: ForbiddenArea 8000 3000 0.000000 \"\" ICON \"FA1\" 7500 2500 8500 3500\n"
             "Vizev: ForbiddenArea 2000 2000 30.000000 \"\" ICON \"FA2\" 2232 232 3232 1232\n",
             10201, 10201, 6201, 6201},
        // A goal beyond the points: the extent takes in both.
        Case{"aGoalBeyondThePoints", "Vizev: Goal 15000 2000 0.000000 \"\" ICON \"G1\"\n", 15001,
             18999, 6201, 6201}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
