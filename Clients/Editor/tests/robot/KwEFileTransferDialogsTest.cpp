// The transfer windows over a scripted transfer manager whose requests end
// when the test says: the progress dialog (pending counts, results, the
// first error in words, cancel shown as cancelled, closing by itself), the
// transfer log, the overwrite and delete confirmation, and the transfer
// preferences.

#include <gtest/gtest.h>

#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>
#include <QMutex>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <memory>

#include "KwEFileTransferConfirmDialog.h"
#include "KwEFileTransferProgressDialog.h"
#include "KwEFileTransferStatusLogDialog.h"
#include "KwEFileTransferUserPrefs.h"
#include "KwETestSupport.h"
#include "RyQCheckBox.h"
#include "RyQEnv.h"
#include "RyQFileTransferMgr.h"
#include "RyQFileTransferRequest.h"
#include "RyQLabel.h"
#include "RyQListBox.h"
#include "RyQMessageBox.h"
#include "RyQLocalDirData.h"
#include "RyQLocalFileData.h"
#include "RyQPushButton.h"
#include "RyQRecordingCommander.h"
#include "RyQTable.h"
#include "RyQTestEnv.h"

namespace
{

/// Requests start at once and end when the test calls finish().
class ScriptedMgr : public RyQFileTransferMgr
{
public:
  // The id goes straight to the base class; the fixture builds the toolkit and the commander on
  // the same one.
  explicit ScriptedMgr(int robotId) : RyQFileTransferMgr(robotId) {}
  // Called here, while the overrides below still belong to the object: once this body is left, a
  // virtual call made on the manager no longer reaches them.
  ~ScriptedMgr() override { finishThread(); }
  // Accepts 0, 1 and 2; a negative type or one from 3 up is refused.
  bool isRequestTypeSupported(int type) override { return type >= 0 && type <= 2; }
  // Ends whichever request is current at the moment of the call, not a given one. A test therefore
  // waits with waitStarted(id) first, or the status could land on another request.
  void finish(int status) { completeRequest(getCurrentTransferId(), status); }

protected:
  // The three overrides only report success and touch no file, so the /tmp/x paths used by the
  // tests need not exist. The request then stays in progress until finish() or a cancel ends it.
  bool doGetFileFromRobot(const QString &, const QString &) override { return true; }
  bool doPutFileOnRobot(const QString &, const QString &) override { return true; }
  bool doDeleteFileOnRobot(const QString &) override { return true; }
};

class KwEFileTransferDialogsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The interval is set on the class, not on one manager, so it outlives this fixture. It is set
    // before the manager is made, and TearDown puts 100 back.
    RyQFileTransferMgr::setPollInterval(2);
    myRobotId = RyQEnv::getIt()->getNextRobotId();
    myToolkit = new RyQFakeToolkit(myRobotId, "Kara");
    // A robot's toolkit has a commander (the progress follows its commands).
    myCommander = std::make_unique<RyQRecordingCommander>(myRobotId);
    // The toolkit gets a raw pointer only; the fixture's unique_ptr keeps the ownership, as it
    // does for the manager below.
    myToolkit->myCommander = myCommander.get();
    RyQRobotToolkit::setIt(myToolkit);
    myMgr = std::make_unique<ScriptedMgr>(myRobotId);
    myToolkit->myTransferMgr = myMgr.get();
  }

  void TearDown() override
  {
    // The manager goes first, so that its destructor calls finishThread() while the toolkit and
    // the commander still exist.
    myMgr.reset();
    RyQFileTransferMgr::setPollInterval(100);
    if (myToolkit)
      RyQEnv::getIt()->removeToolkit(myRobotId);
    // A QPointer turns null when its object is destroyed. If the removal above has already deleted
    // the toolkit, this deletes a null pointer, which does nothing; otherwise it frees the
    // toolkit.
    delete myToolkit.data();
  }

  /// Waits until the request has started (the manager runs one at a time).
  bool waitStarted(int id)
  {
    // Looks at the current id only, so it has to be called before the request is finished: a
    // request that has come and gone is not recognised here.
    return kweWaitFor([this, id] { return myMgr->getCurrentTransferId() == id; });
  }
  // Success, failure and cancellation all count as ended, because the test is for a status above
  // IN_PROGRESS and so relies on the order of the enum. An id the manager does not know counts as
  // not ended yet.
  bool waitEnded(int id)
  {
    return kweWaitFor([this, id] {
      RyQFileTransferRequest *request = myMgr->findRequest(id);
      return request != nullptr && request->getStatus() > RyQFileTransferRequest::IN_PROGRESS;
    });
  }

  int myRobotId = 0;
  QPointer<RyQFakeToolkit> myToolkit;
  // Has to outlive the toolkit, which holds its raw pointer: TearDown deletes the toolkit, and the
  // commander goes later with the fixture itself.
  std::unique_ptr<RyQRecordingCommander> myCommander;
  std::unique_ptr<ScriptedMgr> myMgr;
};

} // namespace

TEST_F(KwEFileTransferDialogsTest, ProgressCountsWaitingRequestsAndStaysWhenAskedTo)
{
  // Built before the first request, so that the dialog follows all three from their start.
  KwEFileTransferProgressDialog dialog("Kara - Progress", myMgr.get(), nullptr, nullptr, nullptr,
                                       false, Qt::WindowFlags(),
                                       KwEFileTransferProgressDialog::ALL_OPTIONS);
  ASSERT_NE(dialog.autoCloseCheckBox(), nullptr);
  EXPECT_FALSE(dialog.autoCloseCheckBox()->isChecked());
  const int a = myMgr->getFileFromRobot("maps/a.map", "/tmp/x/a.map");
  const int b = myMgr->getFileFromRobot("maps/b.map", "/tmp/x/b.map");
  const int c = myMgr->putFileOnRobot("/tmp/x/c.map", "maps/c.map");
  ASSERT_TRUE(waitStarted(a));
  // waitStarted() only speaks for the manager. The dialog's text gets a wait of its own, since it
  // may follow a little later. The line break at the end belongs to the text.
  ASSERT_TRUE(kweWaitFor([&] { return dialog.transferMessage() == "Downloading a.map from Kara...\n"; }));
  EXPECT_TRUE(dialog.isVisible());
  // Three requests were made and a is running, so b and c are counted: 2. Once b runs only c is
  // left, with the singular wording, and once c runs the text is empty rather than a zero.
  EXPECT_EQ(dialog.pendingMessage(), "\t2 files are pending.");
  myMgr->finish(0);
  ASSERT_TRUE(waitStarted(b));
  ASSERT_TRUE(kweWaitFor([&] { return dialog.pendingMessage() == "\t1 file is pending."; }));
  myMgr->finish(0);
  ASSERT_TRUE(waitStarted(c));
  ASSERT_TRUE(kweWaitFor([&] { return dialog.transferMessage() == "Uploading c.map to Kara...\n"; }));
  EXPECT_EQ(dialog.pendingMessage(), "");
  myMgr->finish(0);
  ASSERT_TRUE(waitEnded(c));
  // The closing words follow the kind of the last request: c is an upload, so the two downloads
  // before it are not mentioned.
  ASSERT_TRUE(kweWaitFor([&] { return dialog.transferMessage() == "Upload complete."; }));
  // The check box is not ticked: the dialog stays, its message in bold.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.isClosing());
  EXPECT_EQ(dialog.errorMessage(), "");
}

TEST_F(KwEFileTransferDialogsTest, ProgressTellsTheFirstErrorAndThenThatThereWereMore)
{
  KwEFileTransferProgressDialog dialog("Kara - Progress", myMgr.get(), nullptr, nullptr, nullptr,
                                       false, Qt::WindowFlags(),
                                       KwEFileTransferProgressDialog::ALL_OPTIONS);
  // Four uploads give the outcomes failure, failure, success, failure. The first three end while
  // another request waits, so the error text is checked in the middle of a run, and the last one
  // shows what remains at the end.
  const int a = myMgr->putFileOnRobot("/tmp/x/a.map", "maps/a.map");
  const int b = myMgr->putFileOnRobot("/tmp/x/b.map", "maps/b.map");
  const int c = myMgr->putFileOnRobot("/tmp/x/c.map", "maps/c.map");
  const int d = myMgr->putFileOnRobot("/tmp/x/d.map", "maps/d.map");
  ASSERT_TRUE(waitStarted(a));
  myMgr->finish(RyQFileTransferMgr::FILE_READ_ERROR);
  ASSERT_TRUE(waitStarted(b));
  ASSERT_TRUE(kweWaitFor([&] { return !dialog.errorMessage().isEmpty(); }));
  // The text names the local path of a although b is already running: an error stays up when the
  // next transfer starts.
  EXPECT_EQ(dialog.errorMessage(), "Error reading file /tmp/x/a.map.");
  // Status 7 has no words of its own in the dialog, as the end of this test shows, yet as a second
  // failure in a row it still turns the text into the one about multiple errors.
  myMgr->finish(7);
  ASSERT_TRUE(waitStarted(c));
  ASSERT_TRUE(kweWaitFor([&] { return dialog.errorMessage().startsWith("Multiple"); }));
  EXPECT_EQ(dialog.errorMessage(),
            "Multiple errors have occurred.  Please consult the log\nfor more details.");
  // A success clears the error; the next failure has its own words again,
  // or a blank that still keeps the dialog up.
  myMgr->finish(0);
  ASSERT_TRUE(waitStarted(d));
  // The success of c has to reach the dialog before d fails. Otherwise d would count as one more
  // error in the row and the last check would see the "Multiple" text.
  ASSERT_TRUE(kweWaitFor([&] { return dialog.errorMessage().isEmpty(); }));
  myMgr->finish(7);
  ASSERT_TRUE(waitEnded(d));
  ASSERT_TRUE(kweWaitFor([&] { return dialog.transferMessage() == "Error uploading file."; }));
  EXPECT_EQ(dialog.errorMessage(), " ");
  // Gives events that are already queued up to 50 ms to run. Without this, a dialog about to close
  // by itself would still look visible in the next check.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(KwEFileTransferDialogsTest, ACancelledTransferIsShownAsCancelledNotAsAnError)
{
  // As the map open and save actions make it: Cancel only, closing at once.
  KwEFileTransferProgressDialog dialog("Kara - Open Progress", myMgr.get(), nullptr, nullptr,
                                       "OpenRemoteProgress", true, Qt::WindowFlags(),
                                       KwEFileTransferProgressDialog::CANCEL_BUTTON);
  // With a timeout of 0 the dialog is expected to be gone by the time the cancelled text is seen
  // below.
  dialog.setCloseTimeout(0);
  // A button left out of the options is not made at all: its accessor returns null. This is why
  // shownButtons() tests for null before it asks for visibility.
  EXPECT_EQ(dialog.okButton(), nullptr);
  EXPECT_EQ(dialog.cancelAllButton(), nullptr);
  // Takes the place of the usual "Downloading a.map from Kara..." for a GET_FILE request, as the
  // check after the start shows.
  dialog.setStartMessage(RyQFileTransferRequest::GET_FILE, "Opening file a.map on robot Kara...");
  bool isStarted = false;
  // With the dialog as context the lambda runs in the dialog's thread, so a plain bool is enough,
  // and the connection ends with the dialog.
  QObject::connect(myMgr.get(), &RyQFileTransferMgr::transferStarted, &dialog,
                   [&isStarted] { isStarted = true; });
  const int a = myMgr->getFileFromRobot("maps/a.map", "/tmp/x/a.map");
  ASSERT_TRUE(kweWaitFor([&] { return isStarted && dialog.isVisible(); }));
  EXPECT_EQ(dialog.transferMessage(), "Opening file a.map on robot Kara...");
  ASSERT_TRUE(dialog.cancelButton()->isEnabled());
  dialog.cancelButton()->click();
  // Checked without a wait: the text has to change within click() itself, while the manager may
  // still be busy ending the request.
  EXPECT_EQ(dialog.transferMessage(), "Cancelling download of file a.map...");
  ASSERT_TRUE(waitEnded(a));
  ASSERT_TRUE(kweWaitFor([&] { return dialog.transferMessage() == "Download cancelled."; }));
  // A cancelled request has an ending status as a failed one has, but it must leave the error text
  // empty.
  EXPECT_EQ(dialog.errorMessage(), "");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(myMgr->findRequest(a)->getStatus(), RyQFileTransferRequest::CANCELLED);
}

namespace
{
/// The texts of the progress dialog's buttons that are shown, in order.
QStringList shownButtons(KwEFileTransferProgressDialog &dialog)
{
  // The order is that of the list below, so callers can compare with a literal list. A child of a
  // hidden dialog is not visible either, so a dialog that is not shown gives an empty list; the
  // tests wait for the dialog first.
  QStringList texts;
  for (RyQPushButton *button :
       {dialog.okButton(), dialog.cancelButton(), dialog.cancelAllButton(), dialog.closeButton()})
    if (button != nullptr && button->isVisible())
      texts << button->text();
  return texts;
}
} // namespace

// While a transfer runs or waits the progress dialog offers what its
// options say; once every transfer has ended, whichever way, only Close,
// and a new transfer brings the others back.
TEST_F(KwEFileTransferDialogsTest, ProgressOffersOnlyCloseOnceEveryTransferHasEnded)
{
  struct Case
  {
    const char *name;
    int options;
    int ending; // 0 finish, otherwise a failure code; CANCELLED: Cancel
    // When set, Cancel All is clicked while the first request runs, and the ending above is not
    // used.
    bool isCancelAll;
    // Expected twice: while the first transfers run, and again when a new one starts after the
    // end.
    QStringList whileRunning;
  };
  // The ampersands mark the shortcut letters and are part of what text() returns.
  const QStringList all{"OK", "&Cancel", "Cancel &All"};
  const Case cases[] = {
      {"complete", KwEFileTransferProgressDialog::ALL_OPTIONS, 0, false, all},
      {"failed", KwEFileTransferProgressDialog::ALL_OPTIONS, 2, false, all},
      {"cancelled", KwEFileTransferProgressDialog::ALL_OPTIONS, RyQFileTransferMgr::CANCELLED,
       false, all},
      {"all cancelled", KwEFileTransferProgressDialog::ALL_OPTIONS, 0, true, all},
      {"map save, failed", KwEFileTransferProgressDialog::CANCEL_BUTTON, 6, false, {"&Cancel"}},
  };
  // The cases share the fixture's manager, but each has a dialog of its own. Each ends by
  // finishing request d, so the next dialog starts with nothing running.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KwEFileTransferProgressDialog dialog("Kara - Progress", myMgr.get(), nullptr, nullptr,
                                         nullptr, false, Qt::WindowFlags(), c.options);
    // Nothing closes it by itself: what it offers at the end is seen.
    dialog.setCloseTimeout(60000);
    const int a = myMgr->getFileFromRobot("maps/a.map", "/tmp/x/a.map");
    // The second request gives a state in between, with one transfer ended and one still running,
    // where Close alone would be too early.
    const int b = myMgr->putFileOnRobot("/tmp/x/b.map", "maps/b.map");
    ASSERT_TRUE(waitStarted(a));
    ASSERT_TRUE(kweWaitFor([&] { return dialog.isVisible(); }));
    EXPECT_EQ(shownButtons(dialog), c.whileRunning);
    if (c.isCancelAll) {
      // At this point a runs and b may still wait. That b ends as well shows that Cancel All
      // reaches the waiting requests too.
      dialog.cancelAllButton()->click();
    } else {
      // The first request always succeeds here; the ending of the case applies to b alone.
      myMgr->finish(0);
      ASSERT_TRUE(waitStarted(b));
      // An empty pending text shows that the dialog has noticed the change from a to b, so the
      // buttons checked next are those for b.
      ASSERT_TRUE(kweWaitFor([&] { return dialog.pendingMessage().isEmpty(); }));
      EXPECT_EQ(shownButtons(dialog), c.whileRunning) << "one is still running";
      // A cancellation goes through the dialog's button rather than finish(), so that the dialog's
      // own way of cancelling is what is tested.
      if (c.ending == RyQFileTransferMgr::CANCELLED)
        dialog.cancelButton()->click();
      else
        myMgr->finish(c.ending);
    }
    ASSERT_TRUE(waitEnded(b));
    ASSERT_TRUE(kweWaitFor([&] { return shownButtons(dialog) == QStringList{"&Close"}; }))
        << shownButtons(dialog).join(", ").toStdString();
    EXPECT_TRUE(dialog.closeButton()->isDefault());

    // Another transfer: the dialog can cancel again.
    const int d = myMgr->deleteFileOnRobot("maps/d.map");
    ASSERT_TRUE(waitStarted(d));
    ASSERT_TRUE(kweWaitFor([&] { return shownButtons(dialog) == c.whileRunning; }))
        << shownButtons(dialog).join(", ").toStdString();
    myMgr->finish(0);
    ASSERT_TRUE(waitEnded(d));
    ASSERT_TRUE(kweWaitFor([&] { return shownButtons(dialog) == QStringList{"&Close"}; }));
    dialog.closeButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
}

// A lost connection ends every transfer: Close only.
TEST_F(KwEFileTransferDialogsTest, ProgressOffersOnlyCloseWhenTheConnectionIsLost)
{
  KwEFileTransferProgressDialog dialog("Kara - Progress", myMgr.get(), nullptr, nullptr, nullptr,
                                       false, Qt::WindowFlags(),
                                       KwEFileTransferProgressDialog::ALL_OPTIONS);
  dialog.setCloseTimeout(60000);
  const int a = myMgr->getFileFromRobot("maps/a.map", "/tmp/x/a.map");
  ASSERT_TRUE(waitStarted(a));
  ASSERT_TRUE(kweWaitFor([&] { return dialog.isVisible(); }));
  // Called directly, and checked without a wait. The test has not finished a, so Close has to be
  // offered on the word of this call alone.
  dialog.handleConnectionChanged(myRobotId, false);
  EXPECT_EQ(dialog.transferMessage(), "Lost connection to the robot.");
  EXPECT_EQ(shownButtons(dialog), QStringList{"&Close"});
  // The test never finishes a itself, so it is ended here before the fixture takes the manager
  // down.
  myMgr->cancelAll();
}

namespace
{
/// The request ids of the log's rows, top to bottom.
QList<int> logIds(KwEFileTransferStatusLogDialog &log)
{
  // Read from the cells' text, so what is compared is what the log shows. A cell that holds no
  // number becomes 0.
  QList<int> ids;
  for (int row = 0; row < log.table()->rowCount(); ++row)
    ids.append(log.cellText(row, KwEFileTransferStatusLogDialog::ID_COLUMN).toInt());
  return ids;
}

/// A click on the header of the column, as a person makes it.
void clickHeader(RyQTable *table, int column)
{
  // Aims at the middle of the section, away from its edges, where a press would start a resize: a
  // section at 100 that is 80 wide is clicked at 140. The events go to the viewport, since that is
  // what receives a header's mouse input.
  QHeaderView *header = table->horizontalHeader();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  const QPoint global = header->viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(header->viewport(), &press);
  // The held buttons are empty on release, because Qt reports the state after the event.
  // sendEvent() delivers at once, so the callers can check the new order right after the call.
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(header->viewport(), &release);
}
} // namespace

TEST_F(KwEFileTransferDialogsTest, TheLogListsEveryRequestAndFollowsItsStatus)
{
  // Ended before the log is made, so its row cannot come from anything the log hears while open.
  const int early = myMgr->getFileFromRobot("maps/early.map", "/tmp/x/early.map");
  ASSERT_TRUE(waitStarted(early));
  myMgr->finish(0);
  ASSERT_TRUE(waitEnded(early));
  KwEFileTransferStatusLogDialog log("Kara - Log", myRobotId);
  log.show();
  ASSERT_EQ(log.table()->rowCount(), 1) << "requests before the window are listed";
  EXPECT_EQ(log.cellText(0, KwEFileTransferStatusLogDialog::STATUS_COLUMN), "Complete");

  // Rows stay in the order of the requests while their status changes:
  // each new one at the bottom, each update in its own row.
  const int up = myMgr->putFileOnRobot("/tmp/x/up.map", "maps/up.map");
  const int del = myMgr->deleteFileOnRobot("maps/old.map");
  const int gone = myMgr->getFileFromRobot("maps/gone.map", "/tmp/x/gone.map");
  // Compared without a wait: a row has to be there as soon as the request is made, even if the
  // request itself has to wait its turn.
  ASSERT_EQ(logIds(log), QList<int>({early, up, del, gone}));
  ASSERT_TRUE(waitStarted(up));
  ASSERT_TRUE(kweWaitFor([&] {
    return log.cellText(log.findRequestRow(up), KwEFileTransferStatusLogDialog::STATUS_COLUMN) ==
           "In Progress";
  }));
  EXPECT_EQ(logIds(log), QList<int>({early, up, del, gone}));
  myMgr->finish(RyQFileTransferMgr::FILE_READ_ERROR);
  ASSERT_TRUE(waitStarted(del));
  myMgr->finish(0);
  ASSERT_TRUE(waitStarted(gone));
  myMgr->cancelCurrent();
  ASSERT_TRUE(waitEnded(gone));
  // Lets updates that are still queued reach the log; only then does the unchanged order say
  // something.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(logIds(log), QList<int>({early, up, del, gone}));
  EXPECT_FALSE(log.table()->horizontalHeader()->isSortIndicatorShown());

  // A click on a header sorts by that column once, and shows so; rows
  // that come later go to the bottom and are still found for updates.
  clickHeader(log.table(), KwEFileTransferStatusLogDialog::ROBOT_FILE_COLUMN);
  // By robot file: early.map, gone.map, old.map, up.map, all under maps/. The deletion of old.map
  // therefore moves behind gone.
  EXPECT_EQ(logIds(log), QList<int>({early, gone, del, up}));
  EXPECT_TRUE(log.table()->horizontalHeader()->isSortIndicatorShown());
  EXPECT_EQ(log.table()->horizontalHeader()->sortIndicatorSection(),
            KwEFileTransferStatusLogDialog::ROBOT_FILE_COLUMN);
  const int last = myMgr->getFileFromRobot("maps/a.map", "/tmp/x/a.map");
  // maps/a.map would come first in the sorted order. Its place at the bottom shows that the table
  // does not keep sorting as rows come in.
  EXPECT_EQ(logIds(log), QList<int>({early, gone, del, up, last}));
  ASSERT_TRUE(waitStarted(last));
  myMgr->finish(0);
  ASSERT_TRUE(waitEnded(last));
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(logIds(log), QList<int>({early, gone, del, up, last}));
  // Rows count from 0, so row 4 is the fifth, the one just added; its update found it after the
  // sort.
  EXPECT_EQ(log.cellText(4, KwEFileTransferStatusLogDialog::STATUS_COLUMN), "Complete");
  // A second click turns the direction.
  clickHeader(log.table(), KwEFileTransferStatusLogDialog::ROBOT_FILE_COLUMN);
  // Descending now: up, old, gone, early, a. The last request stays at the bottom, this time
  // because its name sorts there.
  EXPECT_EQ(logIds(log), QList<int>({up, del, gone, early, last}));

  // A deletion has no local side, so its arrow and local file are expected to be empty.
  struct Row { int id; const char *type; const char *arrow; const char *local; const char *status; };
  const Row rows[] = {
      {up, "Upload", "<-", "/tmp/x/up.map", "Failed"},
      {del, "Delete", "", "", "Complete"},
      {gone, "Download", "->", "/tmp/x/gone.map", "Cancelled"},
  };
  for (const Row &expected : rows) {
    // Found by id, since the two sorts have moved the rows. The check that follows stops the test
    // before a row that was not found is read.
    const int row = log.findRequestRow(expected.id);
    ASSERT_GE(row, 0);
    EXPECT_EQ(log.cellText(row, KwEFileTransferStatusLogDialog::TYPE_COLUMN), expected.type);
    EXPECT_EQ(log.cellText(row, KwEFileTransferStatusLogDialog::ARROW_COLUMN), expected.arrow);
    EXPECT_EQ(log.cellText(row, KwEFileTransferStatusLogDialog::LOCAL_FILE_COLUMN), expected.local);
    EXPECT_EQ(log.cellText(row, KwEFileTransferStatusLogDialog::STATUS_COLUMN), expected.status);
  }
  EXPECT_EQ(log.cellText(log.findRequestRow(up), KwEFileTransferStatusLogDialog::DETAILS_COLUMN),
            "Error reading file /tmp/x/up.map.");
  EXPECT_EQ(log.cellText(log.findRequestRow(gone), KwEFileTransferStatusLogDialog::DETAILS_COLUMN),
            "");
}

namespace
{
/// The cells of the log whose text is cut by its column ("row,column:
/// text"); the arrow column is narrower than its text by design.
QStringList cutCells(KwEFileTransferStatusLogDialog &log)
{
  // An empty result means that every checked text fits; otherwise the entries name the cells for
  // the failure message.
  QStringList cut;
  RyQTable *table = log.table();
  for (int row = 0; row < table->rowCount(); ++row)
    for (int column = 0; column < KwEFileTransferStatusLogDialog::COLUMN_COUNT; ++column) {
      if (column == KwEFileTransferStatusLogDialog::ARROW_COLUMN)
        continue;
      // The width the cell asks for, to be compared with the width its column has. Equal is
      // enough: with 120 needed, a column of 120 passes and one of 119 is listed.
      const int needed = table->sizeHintForIndex(table->model()->index(row, column)).width();
      if (needed > table->columnWidth(column))
        cut << QString("%1,%2: %3").arg(row).arg(column).arg(log.cellText(row, column));
    }
  return cut;
}
} // namespace

// Every text of the log shows whole: a status that grows as its request
// goes on ("Pending", "In Progress", "Cancelled"), and longer names of
// later requests; a log opened on earlier requests is wide enough for
// its columns.
TEST_F(KwEFileTransferDialogsTest, TheLogsColumnsFitWhatTheyShow)
{
  // A deletion with a short name, so that the columns start out narrow and the longer paths
  // further down have to widen them.
  const int first = myMgr->deleteFileOnRobot("a.map");
  ASSERT_TRUE(waitStarted(first));
  myMgr->finish(0);
  ASSERT_TRUE(waitEnded(first));
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  KwEFileTransferStatusLogDialog log("Kara - Log", myRobotId);
  log.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(cutCells(log).isEmpty()) << cutCells(log).join("\n").toStdString();
  // A maximum of 0 means there is nothing to scroll. The cells alone would not tell: each could
  // fit its column while the columns together are wider than the window.
  EXPECT_EQ(log.table()->horizontalScrollBar()->maximum(), 0) << "a column is out of sight";

  const int up = myMgr->putFileOnRobot("/tmp/x/a/much/longer/name/up.map", "maps/site/up.map");
  const int gone = myMgr->getFileFromRobot("maps/site/floor two/gone.map", "/tmp/x/gone.map");
  EXPECT_TRUE(cutCells(log).isEmpty()) << cutCells(log).join("\n").toStdString();
  ASSERT_TRUE(waitStarted(up));
  // The new text has to be in the cell before the widths are checked, or the earlier one would be
  // measured.
  ASSERT_TRUE(kweWaitFor([&] {
    return log.cellText(log.findRequestRow(up), KwEFileTransferStatusLogDialog::STATUS_COLUMN) ==
           "In Progress";
  }));
  EXPECT_TRUE(cutCells(log).isEmpty()) << cutCells(log).join("\n").toStdString();
  myMgr->finish(0);
  ASSERT_TRUE(waitStarted(gone));
  myMgr->cancelCurrent();
  ASSERT_TRUE(waitEnded(gone));
  ASSERT_TRUE(kweWaitFor([&] {
    return log.cellText(log.findRequestRow(gone), KwEFileTransferStatusLogDialog::STATUS_COLUMN) ==
           "Cancelled";
  }));
  EXPECT_TRUE(cutCells(log).isEmpty()) << cutCells(log).join("\n").toStdString();
}

namespace
{
/// The rows of the log whose height is not that of its last row, a row
/// added once its columns were fitted ("row: height").
QStringList unevenRows(KwEFileTransferStatusLogDialog &log)
{
  QStringList uneven;
  RyQTable *table = log.table();
  // The last row is the measure: heights of 24, 20 and 20 give "0: 24 (not 20)". An empty table
  // has no row to compare and gives an empty list.
  const int line = table->rowCount() > 0 ? table->rowHeight(table->rowCount() - 1) : 0;
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->rowHeight(row) != line)
      uneven << QString("%1: %2 (not %3)").arg(row).arg(table->rowHeight(row)).arg(line);
  return uneven;
}
} // namespace

// Every row of the log is one line of the same height, the first as much
// as the later ones, whether it was listed as the log opened or came in
// while the log was open, and whatever its texts (long paths, a failure's
// reason, names with blanks).
TEST_F(KwEFileTransferDialogsTest, TheLogsRowsAreOfOneHeight)
{
  struct Case
  {
    const char *name;
    bool isBeforeOpening;
  };
  // The empty log first: its first row is then one that comes in.
  const Case cases[] = {{"come in while it is open", false}, {"listed as the log opens", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<KwEFileTransferStatusLogDialog> log;
    // Called at one of two points in each case, before or after the first two requests. The log is
    // declared inside the loop, so it is gone before the next case begins.
    const auto open = [&] {
      log = std::make_unique<KwEFileTransferStatusLogDialog>("Kara - Log", myRobotId);
      log->show();
    };
    if (!c.isBeforeOpening)
      open();
    const int up = myMgr->putFileOnRobot("/tmp/x/a/much/longer/name/of a map/up.map",
                                         "maps/site/floor two/up.map");
    ASSERT_TRUE(waitStarted(up));
    // The failure puts a reason into the details column, one more long text that could make a row
    // higher.
    myMgr->finish(RyQFileTransferMgr::FILE_READ_ERROR);
    ASSERT_TRUE(waitEnded(up));
    const int down = myMgr->getFileFromRobot("maps/site/b.map", "/tmp/x/b.map");
    ASSERT_TRUE(waitStarted(down));
    myMgr->finish(0);
    ASSERT_TRUE(waitEnded(down));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (c.isBeforeOpening)
      open();
    // Comes in while the log is open in both cases. It is the bottom row, the one unevenRows()
    // measures the others against.
    const int last = myMgr->getFileFromRobot("maps/c.map", "/tmp/x/c.map");
    ASSERT_TRUE(waitStarted(last));
    myMgr->finish(0);
    ASSERT_TRUE(waitEnded(last));
    ASSERT_TRUE(kweWaitFor([&] {
      return log->cellText(log->findRequestRow(last),
                           KwEFileTransferStatusLogDialog::STATUS_COLUMN) == "Complete";
    }));
    QCoreApplication::processEvents();
    // At least three rather than exactly three: the second log may also list the requests of the
    // first case.
    ASSERT_GE(log->table()->rowCount(), 3);
    EXPECT_TRUE(unevenRows(*log).isEmpty()) << unevenRows(*log).join("\n").toStdString();
    // Equal heights alone would also hold if every row had two lines. With a line spacing of 16, a
    // row of 24 passes and one of 32 fails.
    EXPECT_LT(log->table()->rowHeight(0), 2 * log->table()->fontMetrics().lineSpacing())
        << "one line a row";
    EXPECT_TRUE(cutCells(*log).isEmpty()) << cutCells(*log).join("\n").toStdString();
  }
}

TEST_F(KwEFileTransferDialogsTest, TheConfirmationIsAllOrNothing)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RyQLocalDirData target;
  target.setPath(dir.path());
  QList<RyQFileData *> files;
  for (const char *name : {"a.map", "b.map", "c.map"}) {
    auto *file = new RyQLocalFileData();
    // Gives the entry a path only; nothing is written to the directory. Which files clash is told
    // by the marks alone.
    file->setFile(QDir(dir.path()).filePath(name));
    files << file;
  }
  // One mark for each file, at the same index: here only b.map is marked. The array is passed as a
  // bare pointer, so it has to be as long as the list.
  bool oneMark[] = {false, true, false};
  {
    KwEFileTransferConfirmDialog confirm("Confirm", &target, files, oneMark,
                                         KwEFileTransferConfirmDialog::CONFIRM_OVERWRITE);
    EXPECT_EQ(confirm.label()->text(),
              QString("The file b.map already exists in directory\n%1.\n\n\tOverwrite the "
                      "file?\n")
                  .arg(target.path()));
    EXPECT_EQ(confirm.listBox(), nullptr);
    EXPECT_TRUE(confirm.cancelButton()->isDefault()) << "Return must cancel";
    EXPECT_EQ(confirm.getSelectedFiles().size(), 2) << "the files without a clash";
    confirm.yesButton()->click();
    // Before the answer only a.map and c.map were selected; Yes adds b.map. The comparison is of
    // pointers, so the dialog has to hand back the caller's own objects in their original order.
    EXPECT_EQ(confirm.getSelectedFiles(), files);
  }
  {
    KwEFileTransferConfirmDialog confirm("Confirm", &target, files, oneMark,
                                         KwEFileTransferConfirmDialog::CONFIRM_OVERWRITE);
    confirm.cancelButton()->click();
    EXPECT_TRUE(confirm.getSelectedFiles().isEmpty()) << "cancel stops the others too";
  }
  bool twoMarks[] = {true, true, false};
  {
    KwEFileTransferConfirmDialog confirm("Delete", &target, files, twoMarks,
                                         KwEFileTransferConfirmDialog::CONFIRM_DELETE);
    EXPECT_EQ(confirm.label()->text(), "Are you sure you want to delete the following files?\n");
    ASSERT_NE(confirm.listBox(), nullptr);
    // Only the marked files are listed: a.map and b.map, not c.map.
    EXPECT_EQ(confirm.listBox()->count(), 2);
    EXPECT_EQ(confirm.findChildren<RyQLabel *>().size(), 1) << "no overwrite line when deleting";
  }
  bool noMarks[] = {false, false, false};
  {
    KwEFileTransferConfirmDialog confirm("Confirm", &target, files, noMarks,
                                         KwEFileTransferConfirmDialog::CONFIRM_OVERWRITE);
    // The dialog is not run here, and with nothing to ask it selects no file, although all three
    // are unmarked. In the first block the unmarked files were selected before any answer.
    EXPECT_EQ(confirm.result(), QDialog::Rejected);
    EXPECT_TRUE(confirm.getSelectedFiles().isEmpty());
  }
  // The test owns the entries. They are deleted only after each dialog that was given them has
  // left its block.
  qDeleteAll(files);
}

// The confirmation's text keeps the margins of a message box's text from
// the box's edges, for one file, several and a deletion.
TEST_F(KwEFileTransferDialogsTest, TheConfirmationsTextHasTheMarginsOfAMessageBox)
{
  // A real box supplies the margins, so the comparison follows the style and the font in use
  // instead of fixed numbers.
  RyQMessageBox box;
  box.setText("The file a.map already exists.");
  box.show();
  QCoreApplication::processEvents();
  QLabel *boxText = nullptr;
  // A message box can hold other labels, such as the one for its icon, so the right one is found
  // by its text.
  for (QLabel *label : box.findChildren<QLabel *>())
    if (label->text() == box.text())
      boxText = label;
  ASSERT_NE(boxText, nullptr);
  // Where the text area begins, seen from the box: a label at (20, 12) whose contents start 2
  // further in gives (22, 12).
  const QPoint boxMargins = boxText->mapTo(&box, boxText->contentsRect().topLeft());

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RyQLocalDirData target;
  target.setPath(dir.path());
  QList<RyQFileData *> files;
  for (const char *name : {"a.map", "b.map"}) {
    auto *file = new RyQLocalFileData();
    file->setFile(QDir(dir.path()).filePath(name));
    files << file;
  }
  bool oneMark[] = {true, false};
  bool twoMarks[] = {true, true};
  struct Case
  {
    const char *name;
    bool *marks;
    int mode;
  };
  const Case cases[] = {
      {"one file", oneMark, KwEFileTransferConfirmDialog::CONFIRM_OVERWRITE},
      {"several files", twoMarks, KwEFileTransferConfirmDialog::CONFIRM_OVERWRITE},
      {"a deletion", twoMarks, KwEFileTransferConfirmDialog::CONFIRM_DELETE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KwEFileTransferConfirmDialog confirm("Confirm", &target, files, c.marks, c.mode);
    // Shown and given its events before anything is measured, since the layout has to place the
    // label first.
    confirm.show();
    QCoreApplication::processEvents();
    RyQLabel *text = confirm.label();
    const QPoint margins = text->mapTo(&confirm, text->contentsRect().topLeft());
    // More room than in the message box is accepted, less is not.
    EXPECT_GE(margins.x(), boxMargins.x()) << "no room on the left";
    EXPECT_GE(margins.y(), boxMargins.y()) << "no room above";
    if (confirm.listBox() != nullptr)
    {
      // The left edges of the two widgets are compared here, not the text inside them. With a
      // single file there is no list and nothing to line up.
      EXPECT_EQ(confirm.listBox()->mapTo(&confirm, QPoint(0, 0)).x(),
                text->mapTo(&confirm, QPoint(0, 0)).x())
          << "the list lines up with the text";
    }
  }
  qDeleteAll(files);
}

TEST(KwEFileTransferUserPrefsTest, DefaultsStoreAndCopies)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Has to come before the first preferences object is made, so that reading and saving stay
  // within the temporary directory.
  kweUseSettingsIn(dir.path());
  KwEFileTransferUserPrefs prefs(true);
  EXPECT_EQ(prefs.getGroup(), "/FileTransfers");
  EXPECT_TRUE(prefs.getLocalPathName().isEmpty());
  EXPECT_TRUE(prefs.getTempPathName().isEmpty());
  EXPECT_FALSE(prefs.isAutoCloseProgressDialog());
  EXPECT_TRUE(prefs.isShowConfirmDisconnect());
  int changes = 0;
  QObject::connect(&prefs, &RyQUserPrefs::prefsChanged, [&changes] { ++changes; });
  prefs.setTempPathName("/home/ann/copies");
  prefs.setTempPathName("/home/ann/copies");
  EXPECT_EQ(changes, 1) << "an equal value changes nothing";
  prefs.setAutoCloseProgressDialog(true);
  prefs.saveState();
  // A second object, made after the save, shows that the values come from the store and not from
  // the first object.
  KwEFileTransferUserPrefs again(true);
  EXPECT_EQ(again.getTempPathName(), "/home/ann/copies");
  EXPECT_TRUE(again.isAutoCloseProgressDialog());
  // The clone stands on its own: the temporary it is made from is gone after this statement, and
  // the unique_ptr owns the copy.
  std::unique_ptr<RyQUserPrefs> other(KwEFileTransferUserPrefs().clone());
  EXPECT_TRUE(again.copyFrom(other.get()));
  // The copy carries empty values over as well: the stored path is replaced by the empty one, not
  // kept.
  EXPECT_TRUE(again.getTempPathName().isEmpty());
}
