// A file path as text with a "..." chooser, on the local disk and on a
// robot (our own file server on 127.0.0.1): where the chooser starts and
// what it insists on, the chosen path taking the text's place (a cancelled
// chooser changing nothing), every change announced, and the robot file
// cell that edits through such a box.

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "RyQClientDirData.h"
#include "RyQDirBox.h"
#include "RyQDirDialog.h"
#include "RyQFileEditBox.h"
#include "RyQFileServerFixture.h"
#include "RyQFileTransferMgr.h"
#include "RyQLineEdit.h"
#include "RyQPushButton.h"
#include "RyQRobotFileEditBox.h"
#include "RyQSignalSpy.h"
#include "RyQTable.h"
#include "RyQTableRobotFileItem.h"

namespace {

/// A transfer manager that is only there: the box needs the robot to offer
/// file transfer, not to transfer anything.
class IdleTransferMgr : public RyQFileTransferMgr
{
public:
  using RyQFileTransferMgr::RyQFileTransferMgr;
  bool isRequestTypeSupported(int) override { return true; }

protected:
  bool doGetFileFromRobot(const QString &, const QString &) override { return false; }
  bool doPutFileOnRobot(const QString &, const QString &) override { return false; }
  bool doDeleteFileOnRobot(const QString &) override { return false; }
};

/// What a chooser showed when it opened.
struct Shown
{
  QString caption;
  QString dirPath;
  QString fileName;
  QString acceptText;
  // The -1 here and in robotId marks a value not yet filled in; 0 would not do, since a chooser on
  // the local disk reports robot 0.
  int mode = -1;
  int robotId = -1;
  bool isModal = false;
};

/// Answers every chooser: types the answer and accepts, or cancels when
/// the answer is null.
class ChooserAnswer
{
public:
  // The hook is static and its lambda captures this, so the object must outlive every chooser
  // opened meanwhile, and two of these objects at once would replace each other's hook.
  ChooserAnswer()
  {
    RyQDirDialog::setExecHook([this](RyQDirDialog *dialog) {
      Shown shown;
      shown.caption = dialog->windowTitle();
      shown.dirPath =
        dialog->getDirData() != nullptr ? dialog->getDirData()->path() : QString();
      shown.fileName = dialog->getDirBox()->fileNameEdit()->text();
      shown.acceptText = dialog->getAcceptButton()->text();
      shown.mode = dialog->getMode();
      shown.robotId = dialog->robotId();
      shown.isModal = dialog->isModal();
      // Recorded before the answer is looked at, so cancelled choosers count as well.
      myShown.append(shown);
      // Null, not empty, means cancel. myAnswer starts out null, so a test that sets no answer
      // cancels each chooser it opens.
      if (myAnswer.isNull())
        return static_cast<int>(QDialog::Rejected);
      // A robot's listing arrives over its connection.
      if (myIsWaitingForListing && dialog->getDirData() != nullptr)
        ryqWaitUntil([&] { return dialog->getDirData()->contains(myAnswer, false); }, 5000);
      dialog->setFileName(myAnswer);
      // Clicking the real button lets the dialog apply its own checks. A refused name leaves the
      // dialog unaccepted, and result() passes that on to the box.
      dialog->getAcceptButton()->click();
      return dialog->result();
    });
  }
  // An empty hook replaces the lambda, which would otherwise keep a pointer to a destroyed object.
  ~ChooserAnswer() { RyQDirDialog::setExecHook(RyQDirDialog::ExecHook()); }

  QList<Shown> myShown;
  QString myAnswer;
  bool myIsWaitingForListing = false;
};

class RyQFileEditBoxTest : public ::testing::Test
{
protected:
  // Without an argument this gives the folder itself with no slash at the end; callers that need
  // the slash add it.
  QString folder(const QString &relative = QString()) const
  {
    return QDir(QDir(myDir.path()).absolutePath()).filePath(relative);
  }
  // Members are destroyed in reverse order, so the chooser hook goes first and the environment
  // last.
  RyQTestEnv myEnv;
  QTemporaryDir myDir;
  ChooserAnswer myChooser;
};

} // namespace

TEST_F(RyQFileEditBoxTest, TheChooserStartsAtTheTextOrTheDefaultPath)
{
  ryqWriteFile(myDir.path(), "maps/x.map", "x");
  struct Case
  {
    QString text;
    QString defaultPath;
    int mode;
    QString dirPath;
    const char *fileName;
    const char *acceptText;
    int dialogMode;
  };
  // The text decides if there is any, otherwise the default path does. In the first case the text
  // is empty, so the default splits into the folder "maps" and the name "x.map". In the third the
  // text has a folder of its own and the home folder is ignored. A default ending in a slash gives
  // a folder and no name.
  const Case cases[] = {
    {"", folder("maps/x.map"), RyQFileEditBox::OPEN_MODE, folder("maps"), "x.map", "Open",
     RyQDirDialog::OPEN_MODE},
    // A bare name keeps the chooser where it starts (the home folder).
    {"b.map", folder("maps/x.map"), RyQFileEditBox::SAVE_MODE, QDir::homePath(), "b.map",
     "Save", RyQDirDialog::SAVE_MODE},
    {folder("maps/run.log"), QDir::homePath() + "/", RyQFileEditBox::SAVE_MODE,
     folder("maps"), "run.log", "Save", RyQDirDialog::SAVE_MODE},
    {"", folder() + "/", RyQFileEditBox::OPEN_MODE, folder(), "", "Open",
     RyQDirDialog::OPEN_MODE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    RyQFileEditBox box(c.text, c.defaultPath, "Maps (*.map)", c.mode, "Editor - Map");
    // The recorder is shared by all cases, so it is emptied to let the size check below count this
    // click alone.
    myChooser.myShown.clear();
    box.chooseButton()->click();
    ASSERT_EQ(myChooser.myShown.size(), 1);
    const Shown &shown = myChooser.myShown[0];
    // Both sides are made absolute so that a slash at the end makes no difference.
    EXPECT_EQ(QDir(shown.dirPath).absolutePath(), QDir(c.dirPath).absolutePath());
    EXPECT_EQ(shown.fileName, c.fileName);
    EXPECT_EQ(shown.caption, "Editor - Map");
    EXPECT_EQ(shown.acceptText, c.acceptText);
    EXPECT_EQ(shown.mode, c.dialogMode);
    EXPECT_EQ(shown.robotId, 0);
    EXPECT_TRUE(shown.isModal);
  }
}

TEST_F(RyQFileEditBoxTest, OpenInsistsOnAnExistingFileAndSaveTakesANewName)
{
  ryqWriteFile(myDir.path(), "a.log", "a");
  RyQFileEditBox open(folder("a.log"), QString(), "Logs (*.log);;All (*)",
                      RyQFileEditBox::OPEN_MODE, "Log");
  myChooser.myAnswer = "new.log";
  open.chooseButton()->click();
  // "new.log" does not exist, so the open chooser does not accept it and the box keeps its old
  // path.
  EXPECT_EQ(open.getFilePathName(), folder("a.log")) << "no such file to open";

  RyQFileEditBox save(folder("a.log"), QString(), "Logs (*.log);;All (*)",
                      RyQFileEditBox::SAVE_MODE, "Log");
  // The same answer is still set. Save mode accepts the new name and joins it to the folder the
  // chooser started in, that of "a.log".
  save.chooseButton()->click();
  EXPECT_EQ(save.getFilePathName(), folder("new.log"));

  // Each filter is cut down to what stands in its parentheses and the parts are joined again with
  // ";;". A filter without parentheses comes back as it is.
  EXPECT_EQ(RyQFileEditBox::filterPatterns("Logs (*.log);;All (*)"), "*.log;;*");
  EXPECT_EQ(RyQFileEditBox::filterPatterns("*.map"), "*.map");
}

TEST_F(RyQFileEditBoxTest, AChosenPathReplacesTheTextAndEveryChangeIsAnnounced)
{
  ryqWriteFile(myDir.path(), "a.log", "a");
  ryqWriteFile(myDir.path(), "b.log", "b");
  RyQFileEditBox box(folder("a.log"), "/tmp/", QString(), RyQFileEditBox::OPEN_MODE, "Log");
  EXPECT_EQ(box.chooseButton()->text(), "...");
  EXPECT_EQ(box.chooseButton()->toolTip(), "Select file");
  RyQSignalSpy changed(&box, &RyQFileEditBox::filePathNameChanged);

  // Cancelled: nothing changes.
  myChooser.myAnswer = QString();
  box.chooseButton()->click();
  EXPECT_EQ(box.getFilePathName(), folder("a.log"));
  EXPECT_EQ(changed.size(), 0);

  myChooser.myAnswer = "b.log";
  box.chooseButton()->click();
  EXPECT_EQ(box.getFilePathName(), folder("b.log"));
  // The count is the sum of two sources seen separately below: a change of the text announces
  // once, and setFilePathName announces once even when the text stays the same. A chosen new path
  // does both.
  ASSERT_EQ(changed.size(), 2) << "a new path is announced twice";
  EXPECT_EQ(changed[1][0].toString(), folder("b.log"));

  // Typed text is announced as it changes; the same path set again once.
  changed.myCalls.clear();
  box.lineEdit()->setText("/tmp/c.log");
  ASSERT_EQ(changed.size(), 1);
  // The text is already "/tmp/c.log", so the line edit has no change to report and the one extra
  // call comes from the setter.
  box.setFilePathName("/tmp/c.log");
  EXPECT_EQ(changed.size(), 2);
}

namespace {

class RyQRobotFileEditBoxTest : public RyQFileServerFixture
{
protected:
  void SetUp() override
  {
    RyQFileServerFixture::SetUp();
    ryqWriteFile(base.path(), "maps/office.map", "office\n");
    ryqWriteFile(base.path(), "top.map", "top\n");
    startServer();
    // The toolkit gets plain pointers to this object and to the transfer manager, while the
    // fixture keeps ownership of both and frees them in TearDown.
    myDirData = std::make_unique<RyQClientDirData>(robotId, &client);
    toolkit->myDirData = myDirData.get();
    myTransferMgr = new IdleTransferMgr(robotId);
    toolkit->myTransferMgr = myTransferMgr;
    // The directory data is filled over the connection, so the tests must not start until it is
    // ready.
    ASSERT_TRUE(ryqWaitUntil([&] { return myDirData->isInitialized(); }));
  }
  void TearDown() override
  {
    // The toolkit lets go of the directory data before it is destroyed. The base TearDown runs
    // last because the directory data was built on the fixture's client.
    toolkit->myDirData = nullptr;
    myDirData.reset();
    delete myTransferMgr;
    RyQFileServerFixture::TearDown();
  }

  std::unique_ptr<RyQClientDirData> myDirData;
  RyQFileTransferMgr *myTransferMgr = nullptr;
  ChooserAnswer myChooser;
};

} // namespace

TEST_F(RyQRobotFileEditBoxTest, ChosenRobotPathsStayRelativeToTheRobotsFiles)
{
  // The text is not empty, so the default path plays no part, and the save mode and the local
  // caption give way to the robot chooser's own.
  RyQRobotFileEditBox box(robotId, "maps/old.map", "/ignored/x.map", "Maps (*.map)",
                          "Maps (*.map)", RyQFileEditBox::SAVE_MODE, "Local caption");
  EXPECT_TRUE(box.chooseButton()->isEnabled());
  myChooser.myAnswer = "office.map";
  // The listing of "maps" arrives later than the chooser opens, and a name not yet listed would be
  // refused. The result joins folder and name without a leading slash: "maps" and "office.map"
  // give "maps/office.map".
  myChooser.myIsWaitingForListing = true;
  box.chooseButton()->click();
  ASSERT_EQ(myChooser.myShown.size(), 1);
  const Shown &shown = myChooser.myShown[0];
  EXPECT_EQ(shown.caption, RyQEnv::getIt()->getAppName() + " - Open File on Robot (Kara)");
  EXPECT_EQ(shown.robotId, robotId);
  EXPECT_EQ(shown.acceptText, "&Open");
  EXPECT_EQ(shown.mode, RyQDirDialog::OPEN_MODE) << "a robot file must exist, whatever the mode";
  EXPECT_EQ(shown.fileName, "old.map");
  EXPECT_EQ(box.dirDialog(), nullptr) << "the chooser lives for one click";
  EXPECT_EQ(box.getFilePathName(), "maps/office.map");

  // A name that is not on the robot is refused; cancel changes nothing.
  myChooser.myIsWaitingForListing = false;
  // Waiting is switched off above because this name will not turn up in the listing, and the wait
  // would run to its full limit.
  myChooser.myAnswer = "absent.map";
  box.chooseButton()->click();
  EXPECT_EQ(box.getFilePathName(), "maps/office.map");
  myChooser.myAnswer = QString();
  box.chooseButton()->click();
  EXPECT_EQ(box.getFilePathName(), "maps/office.map");
}

TEST_F(RyQRobotFileEditBoxTest, WithoutFileTransferTheButtonIsOffAndTheTextStaysEditable)
{
  // An id the fixture has set up no robot for, so there is no file transfer to find.
  RyQRobotFileEditBox unknown(robotId + 50, "a.map", QString(), QString(), QString(),
                              RyQFileEditBox::OPEN_MODE, "Caption");
  EXPECT_FALSE(unknown.chooseButton()->isEnabled());
  EXPECT_FALSE(unknown.lineEdit()->isReadOnly());
  // Must be cleared before the next box is built, as that box is expected to come up with its
  // button off.
  toolkit->myTransferMgr = nullptr;
  RyQRobotFileEditBox noTransfer(robotId, "a.map", QString(), QString(), QString(),
                                 RyQFileEditBox::OPEN_MODE, "Caption");
  EXPECT_FALSE(noTransfer.chooseButton()->isEnabled());
  // Asked anyway, it opens nothing and keeps the path.
  noTransfer.handleChooseButtonClicked();
  EXPECT_TRUE(myChooser.myShown.isEmpty());
  EXPECT_EQ(noTransfer.getFilePathName(), "a.map");
  // Puts back the manager that the fixture still owns and will delete.
  toolkit->myTransferMgr = myTransferMgr;
}

TEST_F(RyQRobotFileEditBoxTest, ARobotFileCellTakesTheChosenFileAndTellsTheTable)
{
  RyQTable table(1, 1);
  auto *item = new RyQTableRobotFileItem(&table, RyQTableEditItem::WhenCurrent, robotId,
                                         "maps/gone.map", QString(), "Maps (*.map)", QString());
  table.setItem(0, 0, item);
  EXPECT_EQ(item->text(), "maps/gone.map");
  RyQSignalSpy changed(&table, &RyQTable::valueChanged);
  // The current cell edits in its box (made by the table, or here).
  table.setCurrentCell(0, 0);
  // Owns the editor only if it is made here; one made by the table is left to the table.
  std::unique_ptr<QWidget> ownEditor;
  if (item->fileEditBox() == nullptr)
    ownEditor.reset(item->createEditor());
  ASSERT_NE(item->fileEditBox(), nullptr);
  QWidget *editor = item->fileEditBox();
  EXPECT_EQ(item->editorText(), "maps/gone.map");

  myChooser.myAnswer = "office.map";
  myChooser.myIsWaitingForListing = true;
  item->fileEditBox()->chooseButton()->click();
  EXPECT_EQ(item->editorText(), "maps/office.map");
  // At least one, since the box announces a new path twice and the table may pass on both. The
  // first call carries the row and the column of the cell.
  ASSERT_GE(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toInt(), 0);
  EXPECT_EQ(changed[0][1].toInt(), 0);
  EXPECT_EQ(item->text(), "maps/gone.map") << "the cell takes the box's path when editing ends";
  // This step moves the path from the editor into the cell and marks the cell as modified; until
  // then the box and the cell differ.
  item->setContentFromEditor(editor);
  EXPECT_TRUE(item->isModified());
  EXPECT_EQ(item->text(), "maps/office.map");
}
