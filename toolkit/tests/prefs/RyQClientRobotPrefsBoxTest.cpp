// The connection pages: the restart note, the interval table's checks and
// what saving writes into the working set.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTimer>

#include "RyQCameraCollectionData.h"
#include "RyQCameraCollectionProducer.h"
#include "RyQCameraProducer.h"
#include "RyQCheckBox.h"
#include "RyQClientRobotAdvancedPrefsBox.h"
#include "RyQClientRobotPrefsBox.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQLabel.h"
#include "RyQPrefsPagesTestSupport.h"
#include "RyQPushButton.h"
#include "RyQQuietCameraProducers.h"
#include "RyQTable.h"
#include "RyQTableEditItem.h"
#include "RyQUserPrefsSingleDialog.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"
#include "../foundation/RyQWidgetTestInput.h"

using namespace RyQWidgetTestInput;

namespace {

/// A robot that offers a few kinds of data.
class OfferingToolkit : public RyQFakeToolkit
{
public:
  using RyQFakeToolkit::RyQFakeToolkit;
  bool hasData(const QString &dataKey) override { return myOffered.contains(dataKey); }
  QStringList myOffered{"robotData", "mappingData", "pathData"};
};

class ClientRobotPrefsBoxTest : public RyQPrefsPagesTest
{
protected:
  void SetUp() override
  {
    const int robotId = myEnv.getNextRobotId();
    myToolkit = new OfferingToolkit(robotId, "robot");
    RyQRobotToolkit::setIt(myToolkit);
    myEnv.setCurrentRobotId(robotId);
  }
  void TearDown() override
  {
    myEnv.removeToolkit(myToolkit->robotId());
    delete myToolkit.data();
    RyQPrefsPagesTest::TearDown();
  }

  int rowOf(RyQTable *table, const QString &key)
  {
    for (int row = 0; row < table->rowCount(); ++row)
      if (table->item(row, 0) != nullptr && table->item(row, 0)->text() == key)
        return row;
    return -1;
  }

  QPointer<OfferingToolkit> myToolkit;
};

} // namespace

TEST_F(ClientRobotPrefsBoxTest, TheRestartNoteShowsWhileAConnectionChoiceDiffers)
{
  RyQClientRobotUserPrefs working(false);
  RyQClientRobotPrefsBox page(&working);
  EXPECT_EQ(QString("&Comm"), page.getTitle());
  EXPECT_TRUE(page.noteLabel()->text().isEmpty());
  page.tcpOnlyCheckBox()->setChecked(true);
  EXPECT_TRUE(working.isTcpOnly());
  EXPECT_TRUE(page.noteLabel()->text().startsWith("Connection changes"));
  page.tcpOnlyCheckBox()->setChecked(false);
  EXPECT_TRUE(page.noteLabel()->text().isEmpty());
  page.retryConnectCheckBox()->setChecked(!working.isRetryConnect());
  EXPECT_FALSE(page.noteLabel()->text().isEmpty());
  page.savePrefs();
  EXPECT_TRUE(page.noteLabel()->text().isEmpty()) << "saving clears it";
}

TEST_F(ClientRobotPrefsBoxTest, IntervalsMustBeEmptyZeroOrWithinTheRange)
{
  RyQClientRobotUserPrefs working(false);
  RyQClientRobotAdvancedPrefsBox page(&working);
  RyQTable *table = page.table();
  EXPECT_EQ(3, table->rowCount()) << "one row per kind of data the robot offers";
  const int robotRow = rowOf(table, "robotData");
  const int pathRow = rowOf(table, "pathData");
  ASSERT_GE(robotRow, 0);
  ASSERT_GE(pathRow, 0);
  EXPECT_EQ(QString("100"), table->item(robotRow, 2)->text());

  struct Case
  {
    const char *text;
    bool isValid;
  };
  const Case cases[] = {{"0", true},     {"100", true}, {"9999", true}, {"", true},
                        {"1", false},    {"99", false}, {"10000", false}, {"-5", false},
                        {"fast", false}};
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.text);
    table->item(robotRow, 2)->setText(c.text);
    myAsked.clear();
    answer({});
    EXPECT_EQ(c.isValid, page.verifyInput(false));
    EXPECT_EQ(c.isValid, page.verifyInput(true));
    EXPECT_EQ(c.isValid ? 0 : 1, myAsked.count());
    if (!c.isValid)
    {
      EXPECT_TRUE(myAsked.first().contains("Please correct the following field:\n\t"));
    }
  }
  table->item(pathRow, 2)->setText("1");
  answer({});
  EXPECT_FALSE(page.verifyInput(true));
  EXPECT_TRUE(myAsked.last().contains("following fields:"));
}

// What a person types into an interval cell's editor reaches the cell when
// the edit ends, as long as it is an interval: the range, 0 (not sent) or
// nothing (the built-in interval).  A number still being typed is held back
// and the cell keeps its value.
TEST_F(ClientRobotPrefsBoxTest, TypedIntervalsReachTheCellWhenTheyAreComplete)
{
  struct Case
  {
    const char *typed;
    const char *editorShows; // after the typing, before the edit ends
    const char *cellHolds;   // after the edit ended
    bool isRefused;
  };
  const Case cases[] = {
      {"0", "0", "0", false},
      {"", "", "", false},
      {"100", "100", "100", false},
      {"9999", "9999", "9999", false},
      {"50", "50", "500", true},      // half-typed: below the range
      {"1", "1", "500", true},        // half-typed
      {"10000", "1000", "1000", false}, // the fifth digit is not taken
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.typed);
    RyQClientRobotUserPrefs working(false);
    working.setRequestInterval("robotData", 500);
    RyQClientRobotAdvancedPrefsBox page(&working);
    page.show();
    RyQTable *table = page.table();
    const int row = rowOf(table, "robotData");
    ASSERT_GE(row, 0);
    auto *cell = dynamic_cast<RyQTableEditItem *>(table->item(row, 2));
    ASSERT_NE(nullptr, cell);
    ASSERT_EQ(QString("500"), cell->text());

    table->setCurrentCell(row, 2);
    table->editItem(cell);
    auto *editor = table->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(nullptr, editor);
    key(editor, Qt::Key_A, Qt::ControlModifier);
    if (*c.typed == '\0')
      key(editor, Qt::Key_Backspace);
    else
      type(editor, QString::fromLatin1(c.typed));
    EXPECT_EQ(QString(c.editorShows), editor->text());
    // Return ends an edit that holds a complete value; a half-typed one
    // ends when the user goes on to another row.
    key(editor, Qt::Key_Return);
    pump();
    table->setCurrentCell(row == 0 ? 1 : 0, 2);
    pump();
    EXPECT_FALSE(table->isEditing());

    EXPECT_EQ(QString(c.cellHolds), cell->text());
    EXPECT_EQ(c.isRefused, !cell->refusal().isEmpty()) << cell->refusal().toStdString();
    if (c.isRefused)
    {
      EXPECT_EQ(QString("\"%1\" is not a complete value. The cell keeps 500.").arg(c.typed),
                cell->refusal());
    }

    // What the cell took is what the page verifies and saves.
    EXPECT_TRUE(page.verifyInput(false));
    page.savePrefs();
    const int expected = *c.cellHolds == '\0' ? 100 : QString(c.cellHolds).toInt();
    EXPECT_EQ(expected, working.getRequestInterval("robotData"));
  }
}

TEST_F(ClientRobotPrefsBoxTest, SavingWritesTheIntervalsIntoTheWorkingSetOnly)
{
  RyQClientRobotUserPrefs working(false);
  working.setRequestInterval("robotData", 200);
  RyQClientRobotAdvancedPrefsBox page(&working);
  RyQTable *table = page.table();
  table->item(rowOf(table, "robotData"), 2)->setText("");
  table->item(rowOf(table, "pathData"), 2)->setText("0");
  page.savePrefs();
  EXPECT_EQ(100, working.getRequestInterval("robotData")) << "empty: the built-in interval";
  EXPECT_EQ(0, working.getRequestInterval("pathData"));

  // Showing the working set again throws the table's edits away.
  table->item(rowOf(table, "pathData"), 2)->setText("700");
  page.resetPrefs();
  EXPECT_EQ(QString("0"), table->item(rowOf(table, "pathData"), 2)->text());
}

TEST_F(ClientRobotPrefsBoxTest, EachCameraAddsItsDataAndVideoRows)
{
  RyQQuietCameraProducers producers;
  producers.myVideoCameras << "front";
  auto *cameras = new RyQCameraCollectionData(myToolkit->robotId(), &producers);
  cameras->addCamera("front", "ptz", "Front Cam", "");
  cameras->addCamera("rear", "ptz", "", "");
  myToolkit->myCameraCollection = cameras;

  RyQClientRobotUserPrefs working(false);
  working.setRequestInterval("front_VideoData", 250);
  RyQClientRobotAdvancedPrefsBox page(&working);
  RyQTable *table = page.table();
  struct Row
  {
    const char *key;
    const char *name;
    const char *interval;
  };
  const Row rows[] = {{"front_CameraData", "Front Cam Data", ""},
                      {"front_VideoData", "Front Cam Video", "250"},
                      {"front_SlowVideoData", "Front Cam Slow Video", ""},
                      {"rear_CameraData", "rear Data", ""}};
  for (const Row &r : rows)
  {
    SCOPED_TRACE(r.key);
    const int row = rowOf(table, r.key);
    ASSERT_GE(row, 0);
    EXPECT_EQ(QString(r.name), table->item(row, 1)->text());
    EXPECT_EQ(QString(r.interval), table->item(row, 2)->text());
  }
  EXPECT_EQ(rowOf(table, "rear_VideoData"), -1) << "the rear camera sends no pictures";
  EXPECT_EQ(3 + 4, table->rowCount());

  // A camera interval is saved like any other.
  table->item(rowOf(table, "front_SlowVideoData"), 2)->setText("2000");
  page.savePrefs();
  EXPECT_EQ(2000, working.getRequestInterval("front_SlowVideoData"));

  myToolkit->myCameraCollection = nullptr;
  cameras->destroy();
  ryqDeliverPostedEvents();
}

// The Comm page's Advanced... lists what the robot of the moment sends
// each time it opens: nothing before a robot is connected, that robot's
// data once it is (also after it was opened before), another robot's
// after a switch; an interval taken with OK is shown again, one left with
// Cancel is not.
TEST_F(ClientRobotPrefsBoxTest, AdvancedListsTheDataOfTheRobotOfTheMomentEachTimeItOpens)
{
  auto *none = new OfferingToolkit(myEnv.getNextRobotId(), "computer");
  none->myOffered.clear();
  RyQRobotToolkit::setIt(none);
  auto *other = new OfferingToolkit(myEnv.getNextRobotId(), "other");
  other->myOffered = {"pathData"};
  RyQRobotToolkit::setIt(other);
  RyQClientRobotUserPrefs working(false);
  RyQClientRobotPrefsBox page(&working);

  /// Opens Advanced... with a click, notes the rows' keys and intervals
  /// while it is up, types the interval into the robot's row when asked
  /// and leaves with OK or Cancel.
  const auto open = [&](const char *pathInterval, bool isOk) {
    QStringList rows;
    QTimer::singleShot(0, &page, [&]() {
      RyQTable *table = page.advancedBox()->table();
      for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text() + "=" + table->item(row, 2)->text();
      if (pathInterval != nullptr && rowOf(table, "pathData") >= 0)
        table->item(rowOf(table, "pathData"), 2)->setText(pathInterval);
      if (isOk)
        page.advancedDialog()->accept();
      else
        page.advancedDialog()->reject();
    });
    page.advancedButton()->click();
    rows.sort();
    return rows;
  };
  const struct
  {
    const char *what;
    RyQRobotToolkit *robot;
    const char *pathInterval;
    bool isOk;
    QStringList rows;
  } cases[] = {
    {"before a robot is connected", none, nullptr, true, {}},
    {"the robot connected", myToolkit, "700", true,
     {"mappingData=1000", "pathData=500", "robotData=100"}},
    {"again: the interval taken with OK", myToolkit, "900", false,
     {"mappingData=1000", "pathData=700", "robotData=100"}},
    {"another robot: the interval left with Cancel is not kept", other, nullptr, true,
     {"pathData=700"}},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    myEnv.setCurrentRobotId(c.robot->robotId());
    EXPECT_EQ(open(c.pathInterval, c.isOk).join(", ").toStdString(), c.rows.join(", ").toStdString());
  }
  EXPECT_EQ(working.getRequestInterval("pathData"), 700);

  myEnv.setCurrentRobotId(myToolkit->robotId());
  for (RyQRobotToolkit *toolkit : {static_cast<RyQRobotToolkit *>(none),
                                   static_cast<RyQRobotToolkit *>(other)})
  {
    myEnv.removeToolkit(toolkit->robotId());
    delete toolkit;
  }
}

TEST_F(ClientRobotPrefsBoxTest, ThePushToTalkSwitchPortIsKeptForTheConnectionsToCome)
{
  RyQClientRobotUserPrefs *persistent = RyQClientRobotPrefsBox::findPersistentPrefs();
  ASSERT_NE(persistent, nullptr);
  const QString old = persistent->getTalkSwitchPort();
  persistent->setTalkSwitchPort(QString());
  RyQClientRobotUserPrefs working(false);
  working.copyFrom(persistent);
  {
    RyQClientRobotPrefsBox page(&working);
    QLineEdit *port = page.talkSwitchPortEdit();
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->text().isEmpty());
    type(port, " /dev/ttyUSB1 ");
    // Blanks around a device name are no part of it.
    EXPECT_EQ(working.getTalkSwitchPort(), "/dev/ttyUSB1");
    EXPECT_TRUE(persistent->getTalkSwitchPort().isEmpty()) << "not before Save";
    page.savePrefs();
    EXPECT_EQ(persistent->getTalkSwitchPort(), "/dev/ttyUSB1");
    // Stored: a set read afresh has it.
    RyQClientRobotUserPrefs reread(false);
    reread.readState();
    EXPECT_EQ(reread.getTalkSwitchPort(), "/dev/ttyUSB1");

    // Emptied and reset: the stored port comes back into the field.
    port->clear();
    type(port, "x");
    EXPECT_EQ(working.getTalkSwitchPort(), "x");
    page.resetPrefs();
    EXPECT_EQ(port->text(), "/dev/ttyUSB1");
  }
  persistent->setTalkSwitchPort(old);
  persistent->saveState();
}
