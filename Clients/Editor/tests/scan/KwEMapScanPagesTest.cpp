// The scan settings pages and their single-page dialog: what the fields
// show and store, the bounds of the error fields, what a change means for
// the running scan, Cancel, and the round trip to the settings store.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "KwEMapScanCleanPrefsBox.h"
#include "KwEMapScanDxfPrefsBox.h"
#include "KwEMapScanMapPrefsBox.h"
#include "KwEMapScanProcessingPrefsBox.h"
#include "KwEMapScanScanPrefsBox.h"
#include "KwEMapScanSinglePrefsDialog.h"
#include "KwEMapScannerPrefsDialog.h"
#include "KwEScanTestSupport.h"
#include "RyQDoubleSpinBox.h"

// Drives the scan settings pages through their own fields and checks three places a value can be:
// the set the page edits, the controller's live set and the settings store. A page created on its
// own edits a copy, while a dialog edits the set it is given, which is the live one in the DXF
// test and a separate copy in the others. Accepting a dialog carries the values to the live set
// and the store and may ask whether to restart the scan, with the replies prepared in myBoxes;
// rejecting puts the last accepted values back.
class KwEMapScanPagesTest : public KwEScanWindowsTest
{
protected:
  KwEMapScannerUserPrefs *live() { return scanner()->userPrefs(); }

  /// A fresh read of the settings store.
  std::unique_ptr<KwEMapScannerUserPrefs> stored()
  {
    // The argument true makes the object read the store as it is constructed, so each call sees
    // what was saved last; with false it would start from the defaults.
    return std::make_unique<KwEMapScannerUserPrefs>(true);
  }
};

TEST_F(KwEMapScanPagesTest, PagesShowTheDefaultsAndWorkOnACopy)
{
  KwEMapScanScanPrefsBox scan(nullptr);
  // The field shows a percentage, while the setting is a fraction: 0.8 appears as 80.
  EXPECT_EQ(scan.minLoopField()->value(), 80);
  EXPECT_EQ(scan.maxRangeField()->value(), 16000);
  EXPECT_EQ(scan.rangeErrorField()->value(), 10);
  EXPECT_EQ(scan.angleErrorField()->getDoubleValue(), 2.0);
  EXPECT_EQ(scan.driftErrorField()->getDoubleValue(), 1.0);
  EXPECT_EQ(scan.matchErrorField()->value(), 75);
  EXPECT_EQ(scan.scanModeBox()->currentText(), "Normal");
  EXPECT_FALSE(scan.addScanModeBox()->isChecked());
  EXPECT_NE(scan.getScannerUserPrefs(), live()) << "a working copy of its own";
  KwEMapScanCleanPrefsBox clean(nullptr);
  EXPECT_EQ(clean.gridSizeField()->value(), 50);
  EXPECT_EQ(clean.maxRangeField()->value(), 8000);
  KwEMapScanMapPrefsBox map(nullptr);
  EXPECT_EQ(map.resolutionField()->value(), 20);
  KwEMapScanDxfPrefsBox dxf(nullptr);
  EXPECT_EQ(dxf.divisorField()->getDoubleValue(), 1.0);
  EXPECT_EQ(scan.getTitle(), "&Scan");

  // Without a settings set the page is disabled, and a change to a field then has nowhere to go:
  // it must neither crash nor count as a modification.
  scan.setScannerUserPrefs(nullptr);
  EXPECT_FALSE(scan.isEnabled());
  scan.minLoopField()->setValue(30);
  EXPECT_FALSE(scan.isModified());
}

TEST_F(KwEMapScanPagesTest, ScanFieldsStoreWhatTheyShowWithinTheirBounds)
{
  KwEMapScanScanPrefsBox page(nullptr);
  KwEMapScannerUserPrefs *prefs = page.getScannerUserPrefs();
  // 29 is a telling value: 0.29 * 100 is slightly below 29 in floating point, so a conversion that
  // cut off the fraction would show 28.
  page.minLoopField()->setValue(29);
  EXPECT_DOUBLE_EQ(prefs->getMinLoopProbability(), 0.29);
  EXPECT_EQ(page.minLoopField()->value(), 29);
  // One step is 5 percentage points, so 80 becomes 85.
  page.minLoopField()->setValue(80);
  page.minLoopField()->stepUp();
  EXPECT_EQ(page.minLoopField()->value(), 85);
  page.maxRangeField()->stepUp();
  EXPECT_EQ(prefs->getMaxRange(), 24000.0) << "the range steps by 8000";

  // The errors are amounts from 0 to 180 degrees: other values are held at
  // the bounds, never turned into an angle of the other sign.
  const struct
  {
    double entered;
    double stored;
  } angles[] = {{270.0, 180.0}, {-5.0, 0.0}, {12.5, 12.5}, {181.0, 180.0}};
  for (const auto &angle : angles)
  {
    // Both fields follow the same rule: 270 and 181 are held at 180, -5 at 0, and 12.5 passes
    // unchanged.
    page.angleErrorField()->setDoubleValue(angle.entered);
    page.driftErrorField()->setDoubleValue(angle.entered);
    EXPECT_EQ(prefs->getAngleError(), angle.stored) << angle.entered;
    EXPECT_EQ(prefs->getDriftError(), angle.stored) << angle.entered;
  }
  // The first step from 179.9 already reaches the upper bound; the second one would expose a field
  // that starts again at 0.
  page.angleErrorField()->setDoubleValue(179.9);
  page.angleErrorField()->stepUp();
  page.angleErrorField()->stepUp();
  EXPECT_EQ(prefs->getAngleError(), 180.0) << "no wrapping at the end";

  // Setting the index from code does not emit activated(), which Qt sends only for a choice by the
  // user, so the test emits it itself.
  page.scanModeBox()->setCurrentIndex(1);
  emit page.scanModeBox()->activated(1);
  EXPECT_EQ(prefs->getScanMode(), KwEMapScanner::SCAN_MODE_RAW);
  // Index 2 matches no mode, so the earlier choice of raw must survive.
  page.handleScanModeChanged(2);
  EXPECT_EQ(prefs->getScanMode(), KwEMapScanner::SCAN_MODE_RAW) << "only the two known modes";
}

TEST_F(KwEMapScanPagesTest, ShowingAStoredValueDoesNotChangeIt)
{
  // Both values are ones the fields cannot show: the range field holds whole numbers, so 16000.7
  // appears as 16001, and -3.5 lies below the angle field's lower bound of 0. They are set before
  // the page is built because the page takes its copy then.
  live()->setMaxRange(16000.7);
  live()->setAngleError(-3.5);
  KwEMapScanScanPrefsBox page(nullptr);
  EXPECT_EQ(page.maxRangeField()->value(), 16001);
  EXPECT_EQ(page.getScannerUserPrefs()->getMaxRange(), 16000.7) << "not truncated";
  EXPECT_EQ(page.getScannerUserPrefs()->getAngleError(), -3.5);
  EXPECT_FALSE(page.isModified());
  // Saving an untouched page must write the exact 16000.7, not the rounded number in the field.
  page.savePrefs();
  EXPECT_EQ(stored()->getMaxRange(), 16000.7);
}

TEST_F(KwEMapScanPagesTest, WhatEachPageCountsAsAChangeForTheRunningScan)
{
  KwEMapScanScanPrefsBox scan(nullptr);
  scan.addScanModeBox()->setChecked(true);
  EXPECT_TRUE(scan.isModified());
  KwEMapScanCleanPrefsBox clean(nullptr);
  // The range is changed before the grid size, because once the grid size has changed the page
  // counts as modified whatever the range does.
  clean.maxRangeField()->setValue(16000);
  EXPECT_FALSE(clean.isModified()) << "the clean range does not count";
  clean.gridSizeField()->setValue(60);
  EXPECT_TRUE(clean.isModified());
  KwEMapScanMapPrefsBox map(nullptr);
  map.resolutionField()->setValue(30);
  EXPECT_TRUE(map.isModified());
}

TEST_F(KwEMapScanPagesTest, ProcessingChoicesFollowBatchMode)
{
  KwEMapScanProcessingPrefsBox page(nullptr);
  KwEMapScannerUserPrefs *prefs = page.getScannerUserPrefs();
  // Batch mode is off by default, and the choices that belong to it are disabled until the box is
  // checked.
  EXPECT_FALSE(page.batchNameLabel()->isEnabled());
  EXPECT_TRUE(page.appendDateTimeButton()->isChecked());
  page.batchModeBox()->setChecked(true);
  EXPECT_TRUE(prefs->isBatchMode());
  EXPECT_TRUE(page.overwriteButton()->isEnabled());
  // The two buttons share one setting: checking "overwrite" sets the append flag to false.
  page.overwriteButton()->setChecked(true);
  EXPECT_FALSE(prefs->isAppendDateTimeInBatchMode());
  page.batchModeBox()->setChecked(false);
  EXPECT_FALSE(page.overwriteButton()->isEnabled());
  EXPECT_TRUE(page.overwriteButton()->isChecked()) << "the choice is kept";
  page.autoStartBox()->setChecked(false);
  page.savePrefs();
  EXPECT_FALSE(stored()->isAutoStart());
  EXPECT_FALSE(stored()->isAppendDateTimeInBatchMode());
}

TEST_F(KwEMapScanPagesTest, TheDivisorTypedIsSavedAndCancelPutsItBack)
{
  // The scan window's DXF dialog works on the live set itself.
  KwEMapScanSinglePrefsDialog dialog(KwEMapScanSinglePrefsDialog::DXF_PAGE, "DXF Settings",
                                     live());
  auto *page = qobject_cast<KwEMapScanDxfPrefsBox *>(dialog.page());
  ASSERT_NE(page, nullptr);
  // The text goes straight into the inner line edit, with no Enter or focus change to commit it.
  // accept() has to take it all the same, or a divisor typed just before OK would be lost.
  page->divisorField()->findChild<QLineEdit *>()->setText("2.5");
  dialog.accept();
  EXPECT_EQ(live()->getDxfDivisor(), 2.5);
  EXPECT_EQ(stored()->getDxfDivisor(), 2.5);

  page->divisorField()->setDoubleValue(7.0);
  EXPECT_EQ(live()->getDxfDivisor(), 7.0) << "edits go to the live set at once";
  // Cancel returns to 2.5, the value of the last accept(), and not to the default of 1.0. Since
  // the dialog edits the live set directly, both that set and the field have to be put back.
  dialog.reject();
  EXPECT_EQ(live()->getDxfDivisor(), 2.5);
  EXPECT_EQ(page->divisorField()->getDoubleValue(), 2.5);
}

TEST_F(KwEMapScanPagesTest, ACleanGridChangeOffersToRestartTheScan)
{
  KwETestScanEngine *engine = useTestEngine();
  engine->scanCount = 0;
  KwEEditScanWindow *window = scanWindow(myScanPath);
  // The restart question only makes sense for a running scan, so one is opened before the dialog
  // is used.
  ASSERT_TRUE(scanner()->initScan(myScanPath, window));
  KwEMapScannerUserPrefs copy(false);
  // The dialog gets a detached copy, so the live set changes only through accept(), unlike in the
  // DXF test above.
  copy.copyFrom(live());
  KwEMapScanSinglePrefsDialog dialog(KwEMapScanSinglePrefsDialog::CLEAN_PAGE, "Clean", &copy);
  auto *page = qobject_cast<KwEMapScanCleanPrefsBox *>(dialog.page());
  ASSERT_NE(page, nullptr);

  // Only the range changed: nothing to ask.
  page->maxRangeField()->setValue(16000);
  dialog.accept();
  EXPECT_TRUE(myBoxes.texts.isEmpty());
  EXPECT_EQ(live()->getCleanMaxRange(), 16000);

  // "No": saved, and the scan goes on.
  page->gridSizeField()->setValue(70);
  // Answers are button indexes: 1 stands for "No" and 0 for "Yes".
  myBoxes.answers = {1};
  dialog.accept();
  // The texts were empty after the first accept(), so a size of 1 means that this change asked
  // exactly once.
  ASSERT_EQ(myBoxes.texts.size(), 1);
  EXPECT_TRUE(myBoxes.texts[0].startsWith("The clean grid size has been modified."));
  EXPECT_EQ(live()->getCleanGridSize(), 70);
  EXPECT_TRUE(engine->calls.filter("makeMap").isEmpty());

  // "Yes": saved first, then the same file starts again in the same window.
  page->gridSizeField()->setValue(90);
  myBoxes.answers = {0};
  dialog.accept();
  EXPECT_EQ(stored()->getCleanGridSize(), 90);
  EXPECT_EQ(engine->calls.filter("makeMap").join(","), "makeMap hall.2d");
  // The engine was given 90, not 70 or 50, so the new settings were in place before the restart
  // read them.
  EXPECT_EQ(engine->myParams.cleanGridSize, 90);
  EXPECT_EQ(scanner()->scanWindow(), window);
}

TEST_F(KwEMapScanPagesTest, TheSettingsDialogAsksOnlyWhatTheRunningScanNeeds)
{
  KwETestScanEngine *engine = useTestEngine();
  engine->scanCount = 0;
  KwEEditScanWindow *window = scanWindow(myScanPath);
  ASSERT_TRUE(scanner()->initScan(myScanPath, window));
  KwEMapScannerUserPrefs copy(false);
  copy.copyFrom(live());
  KwEMapScannerPrefsDialog dialog("Scan Settings", &copy);
  // The settings dialog has four pages; the DXF page is not one of them and opens only in the
  // single-page dialog.
  ASSERT_EQ(dialog.prefsBoxes().size(), 4);
  QStringList titles;
  for (RyQUserPrefsBox *page : dialog.prefsBoxes())
    titles << page->getTitle();
  EXPECT_EQ(titles, (QStringList{"&Processing", "&Scan", "&Clean", "&Map"}));

  // The map resolution and the clean range need no restart.
  copy.setMapResolution(40);
  copy.setCleanMaxRange(16000);
  dialog.accept();
  EXPECT_TRUE(myBoxes.texts.isEmpty());
  EXPECT_EQ(stored()->getMapResolution(), 40);

  // The distance error and the grid size: only the scan question.
  copy.setRangeError(20);
  // A grid size change alone asks its own question, as the previous test shows. Together with a
  // changed range error there must be one box, and it is the one about the scan settings.
  copy.setCleanGridSize(70);
  myBoxes.answers = {1};
  dialog.accept();
  ASSERT_EQ(myBoxes.texts.size(), 1);
  EXPECT_TRUE(myBoxes.texts[0].startsWith("The scan settings have been modified."));
  EXPECT_EQ(live()->getRangeError(), 20.0);
  EXPECT_TRUE(engine->calls.filter("makeMap").isEmpty()) << "\"No\" keeps the scan running";

  // Reset... then Cancel: neither the live settings nor the store change.
  myBoxes.texts.clear();
  myBoxes.answers = {0};
  // The prepared answer 0 confirms the reset. It only touches the dialog's copy, which drops to
  // the default of 10 while the live set stays at 20.
  dialog.resetToDefault();
  EXPECT_EQ(copy.getRangeError(), 10.0);
  dialog.reject();
  EXPECT_EQ(live()->getRangeError(), 20.0);
  EXPECT_EQ(stored()->getRangeError(), 20.0);
  // The copy outlives the dialog, so Cancel must undo the reset in it too.
  EXPECT_EQ(copy.getRangeError(), 20.0);
}
