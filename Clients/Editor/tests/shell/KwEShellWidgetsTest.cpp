// Small widgets of the editor shell: the progress picture's animation,
// tabs that keep their widths, and the image settings box.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPixmap>
#include <QSpinBox>

#include "KwEImagePrefsBox.h"
#include "KwEImagePrefsDialog.h"
#include "KwEImageUserPrefs.h"
#include "KwEProgressLabel.h"
#include "KwETabBar.h"
#include "KwETabWidget.h"
#include "RyQDoubleSpinBox.h"
#include "RyQTestWarnings.h"

namespace {

QPixmap pixmapOfWidth(int width)
{
  QPixmap pixmap(width, 10);
  pixmap.fill(Qt::red);
  return pixmap;
}

/// The positions the moving picture takes over the ticks.
std::vector<int> run(KwEProgressLabel *label, int ticks)
{
  std::vector<int> positions;
  for (int i = 0; i < ticks; ++i)
  {
    // The position is noted before the tick, so entry i is the position after i ticks.
    positions.push_back(label->currentX());
    label->handleTimeout();
  }
  return positions;
}

} // namespace

TEST(KwEProgressLabelTest, ThePictureRunsAlongTheStripAndWraps)
{
  KwEProgressLabel label;
  label.resize(200, 20);
  label.setPixmaps(pixmapOfWidth(200), pixmapOfWidth(200), pixmapOfWidth(20));
  label.setStartX(31);
  label.setEndX(165);

  label.setAscending(true);
  label.setAnimating(true);
  EXPECT_TRUE(label.isAnimating());
  EXPECT_EQ(50, label.timerInterval());
  // The 20-pixel picture must end at 165, so its left edge runs from 31 to 145. That is 115
  // positions one pixel apart, at indexes 0 to 114, and entry 115 is the first one after the wrap.
  std::vector<int> positions = run(&label, 116);
  EXPECT_EQ(31, positions.front());
  EXPECT_EQ(145, positions.at(114));
  EXPECT_EQ(31, positions.at(115)) << "wraps after the last position";

  label.setAscending(false);
  label.setAnimationRate(100);
  EXPECT_EQ(50, label.timerInterval()) << "a new rate waits for the next start";
  // Starting again while already running is what applies the new rate. The descending run then
  // begins at 145, not at 32 where the 116 ticks before left the picture.
  label.setAnimating(true);
  EXPECT_EQ(100, label.timerInterval());
  positions = run(&label, 116);
  EXPECT_EQ(145, positions.front());
  EXPECT_EQ(31, positions.at(114));
  EXPECT_EQ(145, positions.at(115));

  // "Disabled" stops and shows the other picture; the widget still works.
  label.setEnabled(false);
  // A negative position means that no moving picture is on the strip. The label's setEnabled()
  // changes only the animation, so QWidget's own enabled state stays true.
  EXPECT_FALSE(label.isAnimating());
  EXPECT_LT(label.currentX(), 0);
  EXPECT_TRUE(label.isEnabled());
}

TEST(KwETabWidgetTest, TheSelectedTabIsBoldAndNoTabChangesWidth)
{
  KwETabWidget tabs;
  for (const char *title : {"Routes", "Schedules", "A much longer title"})
    tabs.addTab(new QWidget, title);
  tabs.resize(600, 300);
  tabs.show();
  KwETabBar *bar = tabs.boldTabBar();
  ASSERT_EQ(bar, tabs.tabBar());
  // Widths are taken while the first tab is selected and serve as the reference for every later
  // selection.
  QList<int> widths;
  for (int i = 0; i < bar->count(); ++i)
    widths << bar->tabRect(i).width();
  // The first tab is already current, so it comes last; that way each of the three selections is a
  // real change.
  for (int current : {1, 2, 0})
  {
    tabs.setCurrentIndex(current);
    for (int i = 0; i < bar->count(); ++i)
    {
      EXPECT_EQ(widths.at(i), bar->tabRect(i).width());
      EXPECT_EQ(i == current, bar->labelFont(i).bold()) << i;
    }
  }
  EXPECT_TRUE(bar->font().bold()) << "tabs are sized for the bold font";
}

TEST(KwEImagePrefsBoxTest, WidthHeightAndResolutionStayConsistent)
{
  KwEImageUserPrefs prefs;
  KwEImagePrefsBox withoutMap(&prefs, nullptr);
  // With no map there are no proportions to follow, and the height comes out as 1 whatever the 254
  // mm width would suggest.
  EXPECT_EQ(1, withoutMap.calculateHeightFromWidth(254));
  {
    // A resolution of zero breaks a precondition that is reported as a message, and the result is
    // 0 instead of a division by zero. The block limits the capture to this one call.
    RyQTestWarnings messages;
    EXPECT_EQ(0, withoutMap.calculateWidthFromResolution(0));
    EXPECT_EQ(1, messages.assertCount("realRes > 0"));
  }

  // Units: 10 inches are 254 mm; shown again in centimetres, 25.4.
  KwEImagePrefsBox box(&prefs, nullptr);
  box.widthField()->setDoubleValue(10.0);
  EXPECT_EQ(254, box.toMillimeters(box.widthField()->getDoubleValue()));
  // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the
  // handler is called by hand.
  box.unitChooser()->setCurrentIndex(KwEImagePrefsBox::CENTIMETERS);
  box.handleUnitsActivated(KwEImagePrefsBox::CENTIMETERS);
  EXPECT_DOUBLE_EQ(25.4, box.widthField()->getDoubleValue());

  // The quality and the scale choice go straight into the preferences.
  box.qualityField()->setValue(70);
  box.scaleInNameCheckBox()->setChecked(true);
  EXPECT_EQ(70, prefs.getJpegQuality());
  EXPECT_TRUE(prefs.isIncludeScaleInName());
  box.resolutionField()->setValue(100);
  EXPECT_EQ(100, prefs.getJpegResolution());
}

TEST(KwEImagePrefsDialogTest, CancelPutsBackWhatTheBoxChanged)
{
  KwEImageUserPrefs prefs;
  // These values are in place before the dialog is built, and they are what Cancel must bring
  // back.
  prefs.setJpegResolution(50);
  prefs.setJpegQuality(90);
  KwEImagePrefsDialog dialog("Image Settings", &prefs);
  dialog.resolutionField()->setValue(200);
  dialog.qualityField()->setValue(40);
  EXPECT_EQ(200, prefs.getJpegResolution()) << "the box edits the preferences";
  // Rejecting restores both the preferences and the fields, so the dialog can be used again below.
  dialog.reject();
  EXPECT_EQ(50, prefs.getJpegResolution());
  EXPECT_EQ(90, prefs.getJpegQuality());
  EXPECT_EQ(50, dialog.resolutionField()->value());

  dialog.resolutionField()->setValue(300);
  // Accepting makes 300 the new value to return to, so the reject that follows no longer goes back
  // to 50.
  dialog.accept();
  dialog.reject();
  EXPECT_EQ(300, prefs.getJpegResolution()) << "Cancel after OK keeps what OK took";
}
