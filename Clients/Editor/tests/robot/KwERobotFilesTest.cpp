// Working with maps on a robot, against our own robot server on 127.0.0.1:
// logging in from the robot menus, opening a map of the robot into a
// private local copy, saving it back (only the changes where the server
// takes them, else the whole file), saving a local map on the robot, and
// what the user keeps when a write or an upload fails.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "KwEActionsEdit.h"
#include "KwEActionsFile.h"
#include "KwEActionsRobotServer.h"
#include "KwECmdMapItemRename.h"
#include "KwEConfigChecker.h"
#include "KwEEditMapWindow.h"
#include "KwEFileTransferConfirmDialog.h"
#include "KwEFileTransferDialog.h"
#include "KwEFileTransferProgressDialog.h"
#include "KwEFileTransferStatusLogDialog.h"
#include "RyQDirBox.h"
#include "RyQTable.h"
#include "KwEFileDialog.h"
#include "KwEFileTransferUserPrefs.h"
#include "RyQFileTransferMgr.h"
#include "RyQFileTransferRequest.h"
#include "KwEMainWindow.h"
#include "KwETaskListDownloadBase.h"
#include "KwETaskListDialogs.h"
#include "KwEPaneSchedules.h"
#include "KwETabWidget.h"
#include "RyQCalendarDay.h"
#include "RyQCalendarDayItem.h"
#include "RyQCalendarDayView.h"
#include "RyQRouteData.h"
#include "RyQSchedRouteData.h"
#include <QToolButton>
#include <algorithm>
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include <QLabel>
#include <QRadioButton>
#include "KwEMapEditSupport.h"
#include "KwERobotLoginDialog.h"
#include "KwETestFileServer.h"
#include "KwETestSupport.h"
#include "KwEUndoStack.h"
#include "QtUndoManager.h"
#include "QtUndoStack.h"
#include "RyQAction.h"
#include "RyQMapView.h"
#include "RyQComboBox.h"
#include "RyQCoordDataSubject.h"
#include "RyQDirData.h"
#include "RyQDirDialog.h"
#include "RyQEnv.h"
#include "RyQLineEdit.h"
#include "RyQLoginInfoBox.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQPushButton.h"
#include "RyQMessageBox.h"
#include "RyQUnaskedWindows.h"
#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"
#include "KwEClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQScriptedServer.h"
#include "RyUtil.h"
#include <atomic>

namespace
{

class FilesMainWindow : public KwEMainWindow
{
public:
  FilesMainWindow() { init(); }
};

/// Closes every progress dialog that stays up with an error, and keeps
/// the error texts it saw.
struct ProgressCloser {
  QStringList errors;
  QTimer timer;
  ProgressCloser()
  {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *progress = qobject_cast<KwEFileTransferProgressDialog *>(widget);
        if (progress != nullptr && progress->isVisible() && !progress->errorMessage().isEmpty()) {
          errors << progress->transferMessage() + "|" + progress->errorMessage();
          progress->close();
        }
      }
    });
    timer.start(20);
  }
};

class KwERobotFilesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    RyQEnv::getIt()->setAutoDeleteMapData(true);
  }

  /// Starts the server with maps/small.map and the main window, and points
  /// the local copies at a folder of the test.
  void start(bool offerChanges = false, bool acceptChanges = true,
             const QByteArray &mapText = kweSmallMapText())
  {
    if (offerChanges)
      myServer.offerMapChanges(acceptChanges);
    ASSERT_TRUE(myServer.write("maps/small.map", mapText));
    ASSERT_TRUE(myServer.start());
    myMain = std::make_unique<FilesMainWindow>();
    myMain->resize(900, 700);
    myMain->show();
    prefs()->setTempPathName(copiesDir());
    myActions = qobject_cast<KwEActionsRobotServer *>(myMain->getActionSet(1));
    ASSERT_NE(myActions, nullptr);
  }

  void TearDown() override
  {
    RyQDirDialog::setExecHook(RyQDirDialog::ExecHook());
    if (myMain) {
      for (QWidget *window : myMain->findChildren<KwEEditWindow *>())
        delete window;
      myMain.reset();
    }
    kweShutdownRobots();
    myServer.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Tests turn the retrying off for their robots; the preferences are the
    // whole program's, and the tests after them get them as they were.
    RyQClientRobotToolkit::processUserPrefs()->setRetryConnect(myWasRetrying);
  }

  KwEFileTransferUserPrefs *prefs()
  {
    return qobject_cast<KwEFileTransferUserPrefs *>(myMain->fileTransferUserPrefs(0));
  }

  QString copiesDir() const { return myDir.filePath("copies"); }

  /// Answers the robot's open or save dialog: into the folder, then the
  /// name, then (after whatever the test does there) the dialog's main
  /// button.
  void answerDirDialogs(const QString &folder, const QString &name,
                        const std::function<void()> &beforeAccept = {})
  {
    RyQDirDialog::setExecHook([this, folder, name, beforeAccept](RyQDirDialog *dialog) {
      ++myDirDialogRuns;
      if (myDirDialogRuns > 3)
        return int(QDialog::Rejected);
      RyQDirData *data = dialog->getDirData();
      EXPECT_NE(data, nullptr);
      if (data == nullptr)
        return int(QDialog::Rejected);
      // A dialog shown again is still in the folder it was left in.
      if (data->path() != folder) {
        // Not before the robot's default folder is known: its own change
        // of folder would replace the one asked for here.
        EXPECT_TRUE(kweWaitFor([data] { return data->isInitialized() && data->contains("maps"); }));
        // The listing's end says that the folder and all its files are
        // known (an Open of a file not listed yet does nothing, and a Save
        // would not ask before replacing it).
        bool isListed = false;
        const QMetaObject::Connection done =
            QObject::connect(data, &RyQDirData::cdComplete, [data, folder, &isListed](bool ok) {
              isListed = ok && data->path() == folder;
            });
        data->cd(folder);
        EXPECT_TRUE(kweWaitFor([&isListed] { return isListed; }));
        QObject::disconnect(done);
      }
      dialog->setFileName(name);
      if (beforeAccept)
        beforeAccept();
      dialog->getAcceptButton()->click();
      return dialog->result();
    });
  }

  /// Runs a task's robot menu entry for our server, logging in on the way
  /// with the user and password.
  void runWithLogin(void (KwEActionsRobotServer::*task)(const QString &), int taskIndex,
                    const QString &user, const QString &password)
  {
    // The login dialog is shown without blocking: fill it once it is up.
    QTimer::singleShot(0, [this, taskIndex, user, password] {
      KwERobotLoginDialog *login = myActions->loginDialog(taskIndex);
      ASSERT_NE(login, nullptr);
      RyQLoginInfoBox *box = login->loginBox();
      box->userNameBox()->setEditText(user);
      box->passwordEdit()->setText(password);
      EXPECT_EQ(box->serverBox()->currentText(), myServer.name()) << "the robot is preselected";
      box->serverBox()->setEditText(myServer.name());
      login->connectButton()->click();
    });
    (myActions->*task)(myServer.name());
    ASSERT_TRUE(kweWaitFor([this, taskIndex] {
      KwERobotLoginDialog *login = myActions->loginDialog(taskIndex);
      return login != nullptr && !login->isVisible() && !login->isConnecting();
    }));
  }

  /// Opens maps/small.map of the robot through File > Open on Robot.
  KwEEditMapWindow *openFromRobot()
  {
    answerDirDialogs("maps", "small.map");
    runWithLogin(&KwEActionsRobotServer::handleOpenRemoteFile, KwEActionsRobotServer::OPEN_TASK,
                 "ann", "secret");
    // The download runs on while the login dialog closes.
    if (!kweWaitFor([this] { return myMain->findChildren<KwEEditMapWindow *>().size() == 1; }))
      return nullptr;
    KwEEditMapWindow *window = myMain->findChildren<KwEEditMapWindow *>().first();
    EXPECT_TRUE(kweWaitFor([window] {
      return window->mapData() != nullptr && window->mapData()->isInitialized() &&
             window->mapData()->findObject("G2", true) != nullptr && window->canDraw();
    })) << "the map was not read";
    return window->mapData() != nullptr ? window : nullptr;
  }

  static void renameGoal(KwEEditMapWindow *window, const QString &from, const QString &to)
  {
    RyQCoordDataSubject *goal = window->mapData()->findObject(from, true);
    ASSERT_NE(goal, nullptr);
    window->undoStack()->push(new KwECmdMapItemRename(window->map(), goal, to));
  }

  bool save(KwEEditWindow *window)
  {
    auto *files = qobject_cast<KwEActionsFile *>(myMain->getActionSet(0));
    return files != nullptr && files->saveEditWindow(window);
  }

  QTemporaryDir myDir;
  KwETestFileServer myServer;
  std::unique_ptr<FilesMainWindow> myMain;
  KwEActionsRobotServer *myActions = nullptr;
  KwEBoxAnswers myBoxes;
  int myDirDialogRuns = 0;
  const bool myWasRetrying = RyQClientRobotToolkit::processUserPrefs()->isRetryConnect();
};

} // namespace

TEST_F(KwERobotFilesTest, AMapOpensFromTheRobotIntoAPrivateCopyAndSavesBackWhole)
{
  start();
  KwEEditMapWindow *window = openFromRobot();
  ASSERT_NE(window, nullptr) << myBoxes.texts.join("\n").toStdString();
  EXPECT_TRUE(window->isRemoteFile());
  EXPECT_EQ(window->getRobotName(), myServer.name());
  EXPECT_EQ(window->getRemoteFilePath(), "maps/small.map");
  EXPECT_EQ(window->getDisplayName(), myServer.name() + ":small.map");

  // The local copy: the robot's bytes, named by the time and the file name
  // only, in a folder nobody else can enter.
  const QString copy = window->getFilePathName();
  EXPECT_EQ(QFileInfo(copy).absolutePath(), copiesDir());
  EXPECT_TRUE(QFileInfo(copy).fileName().contains(QRegularExpression("^[0-9]+_small\\.map$")))
      << copy.toStdString();
  EXPECT_EQ(kweReadFile(copy), kweSmallMapText());
  struct stat info;
  ASSERT_EQ(stat(QFile::encodeName(copiesDir()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Opening it again shows the same window, without a transfer.
  myDirDialogRuns = 0;
  EXPECT_TRUE(myActions->openRemoteFile(RyQEnv::getIt()->findRobotId(myServer.name()),
                                        myServer.name(), "maps/small.map"));
  EXPECT_EQ(myMain->findChildren<KwEEditMapWindow *>().size(), 1);

  renameGoal(window, "G1", "Charger");
  EXPECT_FALSE(window->undoStack()->isClean());
  ProgressCloser closer;
  EXPECT_TRUE(save(window));
  EXPECT_TRUE(closer.errors.isEmpty()) << closer.errors.join("\n").toStdString();
  EXPECT_TRUE(window->undoStack()->isClean());
  const QByteArray onRobot = myServer.read("maps/small.map");
  EXPECT_TRUE(onRobot.contains("\"Charger\"")) << onRobot.left(400).toStdString();
  EXPECT_FALSE(onRobot.contains("\"G1\""));
  EXPECT_EQ(myServer.changeSets(), 0);
}

// A robot's map whose name holds letters outside ASCII: its local copy
// bears the name, the save writes that copy (and no other file beside
// it), and the upload brings the edit to the robot's file of that name.
TEST_F(KwERobotFilesTest, ARobotMapOfANameOutsideAsciiSavesBackUnderItsName)
{
  const QString name = QString::fromUtf8("K\xC3\xA4rtchen \xE5\x9C\xB0 \xC3\xA9.map");
  start();
  ASSERT_TRUE(myServer.write("maps/" + name, kweSmallMapText()));
  answerDirDialogs("maps", name);
  runWithLogin(&KwEActionsRobotServer::handleOpenRemoteFile, KwEActionsRobotServer::OPEN_TASK,
               "ann", "secret");
  ASSERT_TRUE(kweWaitFor([this] { return myMain->findChildren<KwEEditMapWindow *>().size() == 1; }))
      << myBoxes.texts.join("\n").toStdString();
  KwEEditMapWindow *window = myMain->findChildren<KwEEditMapWindow *>().first();
  ASSERT_TRUE(kweWaitFor([window] {
    return window->mapData() != nullptr && window->mapData()->isInitialized() &&
           window->mapData()->findObject("G2", true) != nullptr && window->canDraw();
  }));
  EXPECT_EQ(window->getRemoteFilePath(), "maps/" + name);
  const QString copy = window->getFilePathName();
  EXPECT_TRUE(QFileInfo(copy).fileName().endsWith("_" + name)) << copy.toStdString();
  const QStringList copies{QFileInfo(copy).fileName()};
  EXPECT_EQ(QDir(copiesDir()).entryList(QDir::Files), copies);

  renameGoal(window, "G1", "Charger");
  ProgressCloser closer;
  EXPECT_TRUE(save(window));
  EXPECT_TRUE(closer.errors.isEmpty()) << closer.errors.join("\n").toStdString();
  EXPECT_TRUE(window->undoStack()->isClean());
  EXPECT_TRUE(kweReadFile(copy).contains("\"Charger\""));
  EXPECT_EQ(QDir(copiesDir()).entryList(QDir::Files), copies);
  const QByteArray onRobot = myServer.read("maps/" + name);
  EXPECT_TRUE(onRobot.contains("\"Charger\"")) << onRobot.left(400).toStdString();
  EXPECT_FALSE(onRobot.contains("\"G1\""));
}

namespace
{
/// The small map as this editor leaves it on a robot: its file says that
/// its changes are recorded.
QByteArray recordingMapText()
{
  QByteArray text = kweSmallMapText();
  text.replace("2D-Map\n", "2D-Map\nMetaInfo: Feature \"Name=ChangeProcessing\"\n");
  return text;
}
} // namespace

TEST_F(KwERobotFilesTest, OnlyTheChangesTravelWhenTheServerTakesThem)
{
  start(true, true, recordingMapText());
  KwEEditMapWindow *window = openFromRobot();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->mapData()->isFeatureSupported("ChangeProcessing"));
  renameGoal(window, "G2", "Door");
  ProgressCloser closer;
  EXPECT_TRUE(save(window));
  EXPECT_TRUE(closer.errors.isEmpty()) << closer.errors.join("\n").toStdString();
  EXPECT_EQ(myServer.changeSets(), 1);
  // The server was sent the renamed goal, and not the rest of the map.
  const QByteArray sent = myServer.changeBytes();
  EXPECT_TRUE(sent.contains("\"Door\"")) << sent.toStdString();
  EXPECT_FALSE(sent.contains("\"G3\""));
  EXPECT_FALSE(sent.contains("FA1"));
  // Our stand-in takes the changes without applying them: the file on the
  // robot shows that no upload followed.
  EXPECT_EQ(myServer.read("maps/small.map"), recordingMapText());
  EXPECT_TRUE(window->undoStack()->isClean());
  EXPECT_TRUE(kweReadFile(window->getFilePathName()).contains("\"Door\""));
}

// A robot's map this editor has not saved yet records no changes: its
// first save sends the whole file (which then says it records them), and
// the next save back sends only the changes.
TEST_F(KwERobotFilesTest, AMapNotYetRecordingChangesTravelsWholeOnceThenOnlyItsChanges)
{
  start(true, true);
  KwEEditMapWindow *window = openFromRobot();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->mapData()->isFeatureSupported("ChangeProcessing"));
  renameGoal(window, "G2", "Door");
  ProgressCloser closer;
  EXPECT_TRUE(save(window));
  EXPECT_EQ(myServer.changeSets(), 0);
  const QByteArray whole = myServer.read("maps/small.map");
  EXPECT_TRUE(whole.contains("\"Door\""));
  EXPECT_TRUE(whole.toLower().contains("feature \"name=changeprocessing\"")) << whole.left(400).toStdString();

  renameGoal(window, "G3", "Lift");
  EXPECT_TRUE(save(window));
  EXPECT_TRUE(closer.errors.isEmpty()) << closer.errors.join("\n").toStdString();
  EXPECT_EQ(myServer.changeSets(), 1);
  EXPECT_TRUE(myServer.changeBytes().contains("\"Lift\""));
  EXPECT_EQ(myServer.read("maps/small.map"), whole) << "the whole file went again";
  EXPECT_TRUE(window->undoStack()->isClean());
}

TEST_F(KwERobotFilesTest, TheWholeFileTravelsWhenTheServerRefusesTheChanges)
{
  start(true, false, recordingMapText());
  KwEEditMapWindow *window = openFromRobot();
  ASSERT_NE(window, nullptr);
  renameGoal(window, "G2", "Door");
  ProgressCloser closer;
  EXPECT_TRUE(save(window));
  EXPECT_TRUE(closer.errors.isEmpty()) << closer.errors.join("\n").toStdString();
  EXPECT_EQ(myServer.changeSets(), 1);
  EXPECT_TRUE(myServer.changeBytes().contains("\"Door\""));
  EXPECT_TRUE(myServer.read("maps/small.map").contains("\"Door\""));
  EXPECT_TRUE(window->undoStack()->isClean());
}

namespace
{

/// Opens a local copy of the small map, ready to be saved on the robot.
KwEEditMapWindow *openLocalMap(KwEMainWindow *main, const QString &path)
{
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(kweSmallMapText()) < 0)
    return nullptr;
  file.close();
  main->addEditWindow(path);
  auto *window = qobject_cast<KwEEditMapWindow *>(main->activeEditWindow());
  if (window == nullptr || !kweWaitFor([window] {
        return window->mapData() != nullptr && window->mapData()->isInitialized() &&
               window->mapData()->findObject("G1", true) != nullptr && window->canDraw();
      }))
    return nullptr;
  return window;
}

} // namespace

// While File > Save waits for a slow robot to take the changes, nothing
// changes the map by any road: what is saved, what the window shows and
// its clean state agree once the robot has answered, and the window is
// usable as before.
TEST_F(KwERobotFilesTest, NoEditUndoOrRedoIsTakenWhileASaveWaitsForTheRobot)
{
  start(true, true, recordingMapText());
  KwEEditMapWindow *window = openFromRobot();
  ASSERT_NE(window, nullptr);
  renameGoal(window, "G2", "Door");
  renameGoal(window, "G3", "Lift");
  KwEUndoStack *stack = window->undoStack();
  stack->undo();
  ASSERT_TRUE(stack->canUndo() && stack->canRedo());
  ASSERT_EQ(QtUndoManager::manager()->currentStack(), stack->getStack());
  auto *edit = qobject_cast<KwEActionsEdit *>(myMain->getActionSet(KwEMainWindow::EDIT_ACTIONS));
  ASSERT_NE(edit, nullptr);
  RyQAction *undo = edit->getUndoAction();
  RyQAction *redo = edit->getRedoAction();
  ASSERT_TRUE(undo->isEnabled() && redo->isEnabled());
  auto *files = qobject_cast<KwEActionsFile *>(myMain->getActionSet(KwEMainWindow::FILE_ACTIONS));
  ASSERT_NE(files, nullptr);

  struct Road
  {
    const char *name;
    std::function<void()> run;
  };
  RyQMapView *view = window->mapView();
  ASSERT_NE(view, nullptr);
  const QPoint g1 = view->mapToScreen(QPointF(2000, 2000)).toPoint();
  const auto send = [](QWidget *widget, QEvent *event) { QCoreApplication::sendEvent(widget, event); };
  const Road roads[] = {
      {"Edit > Undo", [&] { undo->trigger(); }},
      {"Edit > Redo", [&] { redo->trigger(); }},
      {"undo from the undo list", [] { QtUndoManager::manager()->undo(1); }},
      {"redo on the window's stack", [&] { stack->redo(); }},
      {"a command", [&] { renameGoal(window, "G1", "Desk"); }},
      {"a double-click on a goal",
       [&] {
         QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(g1), view->mapToGlobal(QPointF(g1)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
         send(view, &twice);
         QMouseEvent up(QEvent::MouseButtonRelease, QPointF(g1), view->mapToGlobal(QPointF(g1)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
         send(view, &up);
       }},
      {"the Delete key",
       [&] {
         QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
         send(view, &del);
       }},
  };

  // The robot takes its time to answer the changes; meanwhile the user
  // tries every road.
  myServer.holdChangeReplies(true);
  QStringList statuses;
  bool isTried = false;
  QTimer tryAll;
  QObject::connect(&tryAll, &QTimer::timeout, [&] {
    if (isTried || !myServer.isReplyHeld())
      return;
    isTried = true;
    EXPECT_TRUE(window->isSaving());
    EXPECT_FALSE(window->canSave());
    EXPECT_FALSE(undo->isEnabled()) << "Undo is offered while saving";
    EXPECT_FALSE(redo->isEnabled()) << "Redo is offered while saving";
    for (const Road &road : roads)
    {
      SCOPED_TRACE(road.name);
      myMain->statusBar()->clearMessage();
      road.run();
      EXPECT_EQ(stack->undoDescriptions().size(), 1);
      EXPECT_EQ(stack->redoDescriptions().size(), 1);
      EXPECT_NE(window->mapData()->findObject("Door", true), nullptr);
      EXPECT_EQ(window->mapData()->findObject("Lift", true), nullptr);
      EXPECT_NE(window->mapData()->findObject("G1", true), nullptr);
      statuses << myMain->statusBar()->currentMessage();
    }
    myServer.holdChangeReplies(false);
  });
  tryAll.start(10);
  ProgressCloser closer;
  EXPECT_TRUE(save(window));
  tryAll.stop();
  ASSERT_TRUE(isTried) << "the save did not wait for the robot";
  EXPECT_TRUE(closer.errors.isEmpty()) << closer.errors.join("\n").toStdString();
  // Every road the user could take was told why nothing happened (the
  // disabled actions do nothing at all).
  const QString busy = QString("%1 is being saved: it can be changed again once the save is done.")
                           .arg(window->getDisplayName());
  for (int i = 2; i < statuses.size(); ++i)
    EXPECT_EQ(statuses[i], busy) << roads[i].name;

  // The window shows what was saved and is clean: the robot got the rename
  // that stood when the save began, and so did the local copy.
  EXPECT_TRUE(stack->isClean());
  EXPECT_FALSE(stack->canUndo()) << "no undo past a save";
  EXPECT_FALSE(stack->canRedo());
  EXPECT_NE(window->mapData()->findObject("Door", true), nullptr);
  EXPECT_NE(window->mapData()->findObject("G3", true), nullptr);
  EXPECT_NE(window->mapData()->findObject("G1", true), nullptr);
  EXPECT_EQ(myServer.changeSets(), 1);
  EXPECT_TRUE(myServer.changeBytes().contains("\"Door\""));
  EXPECT_FALSE(myServer.changeBytes().contains("\"Lift\""));
  EXPECT_FALSE(myServer.changeBytes().contains("\"Desk\""));
  const QByteArray copy = kweReadFile(window->getFilePathName());
  EXPECT_TRUE(copy.contains("\"Door\""));
  EXPECT_FALSE(copy.contains("\"Lift\"") || copy.contains("\"Desk\""));

  // The user goes on: edits, undo and redo are taken again, and the next
  // save sends the next change.
  EXPECT_TRUE(window->canSave());
  renameGoal(window, "G1", "Desk");
  EXPECT_TRUE(undo->isEnabled());
  undo->trigger();
  EXPECT_NE(window->mapData()->findObject("G1", true), nullptr);
  EXPECT_TRUE(redo->isEnabled());
  redo->trigger();
  EXPECT_NE(window->mapData()->findObject("Desk", true), nullptr);
  EXPECT_TRUE(save(window));
  EXPECT_EQ(myServer.changeSets(), 2);
  EXPECT_TRUE(myServer.changeBytes().contains("\"Desk\""));
  EXPECT_TRUE(stack->isClean());
}

TEST_F(KwERobotFilesTest, AFailedLocalWriteUploadsNothingAndKeepsTheChanges)
{
  start();
  KwEEditMapWindow *window = openFromRobot();
  ASSERT_NE(window, nullptr);
  renameGoal(window, "G3", "Lift");
  // The copy's folder is gone and a plain file stands in its place: the
  // writer cannot write there (not even as the superuser).
  const QString aside = myDir.filePath("copies-aside");
  ASSERT_TRUE(QDir().rename(copiesDir(), aside));
  {
    QFile blocker(copiesDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  ProgressCloser closer;
  EXPECT_FALSE(save(window));
  QFile::remove(copiesDir());
  ASSERT_TRUE(QDir().rename(aside, copiesDir()));
  EXPECT_FALSE(window->undoStack()->isClean()) << "the window lost its modified state";
  EXPECT_EQ(myServer.read("maps/small.map"), kweSmallMapText()) << "something was uploaded";
  EXPECT_TRUE(window->isRemoteFile());
}

TEST_F(KwERobotFilesTest, AFailedUploadIsToldAndKeepsTheChanges)
{
  start();
  KwEEditMapWindow *window = openFromRobot();
  ASSERT_NE(window, nullptr);
  renameGoal(window, "G3", "Lift");
  // The robot's folder is a plain file for a moment: the upload fails.
  const QString aside = myServer.path("maps-aside");
  ASSERT_TRUE(QDir().rename(myServer.path("maps"), aside));
  {
    QFile blocker(myServer.path("maps"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  ProgressCloser closer;
  EXPECT_FALSE(save(window));
  QFile::remove(myServer.path("maps"));
  ASSERT_TRUE(QDir().rename(aside, myServer.path("maps")));
  ASSERT_EQ(closer.errors.size(), 1);
  EXPECT_TRUE(closer.errors[0].startsWith("Error uploading file.|")) << closer.errors[0].toStdString();
  EXPECT_FALSE(window->undoStack()->isClean());
  EXPECT_EQ(myServer.read("maps/small.map"), kweSmallMapText());
  // The edit is still in the window's copy, and a later save tries again.
  EXPECT_TRUE(kweReadFile(window->getFilePathName()).contains("\"Lift\""));
  EXPECT_TRUE(save(window));
  EXPECT_TRUE(myServer.read("maps/small.map").contains("\"Lift\""));
}

// File > Save of a robot's map holds only once the robot has the map: a
// save that does not get there (the upload fails, the robot is gone)
// leaves the undo history and the modified mark as they were, so the user
// can still undo; one that gets there ends the history.
TEST_F(KwERobotFilesTest, OnlyASaveTheRobotHoldsEndsTheUndoHistory)
{
  start();
  KwEEditMapWindow *window = openFromRobot();
  ASSERT_NE(window, nullptr);
  const QString aside = myServer.path("maps-aside");
  const auto blockFolder = [&] {
    ASSERT_TRUE(QDir().rename(myServer.path("maps"), aside));
    QFile blocker(myServer.path("maps"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  };
  const auto freeFolder = [&] {
    QFile::remove(myServer.path("maps"));
    ASSERT_TRUE(QDir().rename(aside, myServer.path("maps")));
  };
  const auto loseRobot = [&] {
    const QString name = myServer.name();
    myServer.stop();
    ASSERT_TRUE(kweWaitFor(
        [name] { return RyQEnv::getIt()->findRobotId(name) == RyQ::NULL_ROBOT_ID; }));
  };
  struct Road
  {
    const char *name;
    std::function<void()> before;
    std::function<void()> after;
    bool isHeld;
  };
  // The robot goes last: the server does not come back.
  const Road roads[] = {
      {"the upload fails", blockFolder, freeFolder, false},
      {"the upload completes", [] {}, [] {}, true},
      {"the robot is gone", loseRobot, [] {}, false},
  };
  // "Please save a copy on the local computer": the user cancels the
  // chooser that follows.
  KwEFileDialog::setAnswerHook([](const KwEFileDialog::Request &) { return KwEFileDialog::Answer(); });
  KwEUndoStack *stack = window->undoStack();
  QString goal = "G1";
  int number = 0;
  for (const Road &road : roads)
  {
    SCOPED_TRACE(road.name);
    const QString next = QString("Goal%1").arg(++number);
    renameGoal(window, goal, next);
    goal = next;
    const QStringList history = stack->undoDescriptions();
    road.before();
    ProgressCloser closer;
    EXPECT_EQ(save(window), road.isHeld);
    road.after();
    EXPECT_EQ(stack->isClean(), road.isHeld);
    EXPECT_EQ(window->windowTitle().endsWith('*'), !road.isHeld) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->isRemoteFile());
    if (road.isHeld)
    {
      EXPECT_FALSE(stack->canUndo());
      EXPECT_TRUE(myServer.read("maps/small.map").contains(("\"" + goal + "\"").toUtf8()));
      continue;
    }
    EXPECT_EQ(stack->undoDescriptions(), history);
    // Undo and redo still work on the unsaved step.
    ASSERT_TRUE(stack->canUndo());
    stack->undo();
    EXPECT_EQ(window->mapData()->findObject(goal, true), nullptr);
    stack->redo();
    EXPECT_NE(window->mapData()->findObject(goal, true), nullptr);
  }
  KwEFileDialog::setAnswerHook(KwEFileDialog::AnswerHook());
}

// Save on Robot that the robot does not take leaves the window as it was:
// its name, its file (a robot's copy stays on disk), its robot, its
// history and its modified mark; the box says why, as the robot has it;
// the new copy goes, and a later Save goes where the window's file lives.
TEST_F(KwERobotFilesTest, ASaveOnRobotTheRobotDoesNotTakeLeavesTheWindowAsItWas)
{
  struct Case
  {
    const char *name;
    bool isRobotsMap; // else a local map
    const char *user;
    const char *password;
    bool isFolderBlocked; // the robot's folder becomes a plain file once chosen
    QString reason;
  };
  start();
  const QString aside = myServer.path("maps-aside");
  const Case cases[] = {
      {"a user without the right to upload", false, "cal", "pw", false,
       QString("Robot %1 does not allow this user to upload files.").arg(myServer.name())},
      {"the robot's folder gone", true, "ann", "secret", true,
       QString("An error occurred while writing the temp file for maps/copy.map\non robot %1.")
           .arg(myServer.name())},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    myDirDialogRuns = 0;
    KwEEditMapWindow *window = nullptr;
    if (c.isRobotsMap)
      window = openFromRobot();
    else
      window = openLocalMap(myMain.get(), myDir.filePath("local.map"));
    ASSERT_NE(window, nullptr);
    renameGoal(window, "G1", "Desk");
    const QString path = window->getFilePathName();
    const QByteArray fileBefore = kweReadFile(path);
    const QString title = window->windowTitle();
    ASSERT_TRUE(title.endsWith('*'));
    const QString remote = window->getRemoteFilePath();
    const int robotId = window->getRobotId();
    const QStringList history = window->undoStack()->undoDescriptions();
    const QStringList copiesBefore = QDir(copiesDir()).entryList(QDir::Files);

    // The robot's save dialog: into "maps", the new name, Save.
    myDirDialogRuns = 0;
    answerDirDialogs("maps", "copy.map", [this, &c, aside] {
      if (!c.isFolderBlocked)
        return;
      EXPECT_TRUE(QDir().rename(myServer.path("maps"), aside));
      QFile blocker(myServer.path("maps"));
      EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
    });
    myBoxes.texts.clear();
    ProgressCloser closer;
    // The user who opened the robot's map is logged in already.
    if (c.isRobotsMap)
      EXPECT_TRUE(myActions->saveFileOnRobot(myServer.name()));
    else
      runWithLogin(&KwEActionsRobotServer::handleSaveAsRemoteFile,
                   KwEActionsRobotServer::SAVE_TASK, c.user, c.password);
    if (c.isFolderBlocked) {
      QFile::remove(myServer.path("maps"));
      ASSERT_TRUE(QDir().rename(aside, myServer.path("maps")));
    }
    ASSERT_EQ(closer.errors.size(), 1) << closer.errors.join("\n").toStdString() << " / "
                                       << myBoxes.texts.join("\n").toStdString();
    EXPECT_EQ(closer.errors[0], "Error uploading file.|" + c.reason);

    EXPECT_EQ(window->getFilePathName(), path);
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(window->isRemoteFile(), c.isRobotsMap);
    EXPECT_EQ(window->getRemoteFilePath(), remote);
    EXPECT_EQ(window->getRobotId(), robotId);
    EXPECT_EQ(window->mapData()->mapId().toQString(), path) << "the map data's name";
    EXPECT_EQ(kweReadFile(path), fileBefore) << "the window's file";
    EXPECT_EQ(QDir(copiesDir()).entryList(QDir::Files), copiesBefore) << "the new copy stayed";
    EXPECT_FALSE(window->undoStack()->isClean());
    EXPECT_EQ(window->undoStack()->undoDescriptions(), history);
    EXPECT_FALSE(QFileInfo::exists(myServer.path("maps/copy.map")));

    // File > Save goes where the window's file lives.
    EXPECT_TRUE(save(window));
    EXPECT_TRUE(window->undoStack()->isClean());
    if (c.isRobotsMap)
      EXPECT_TRUE(myServer.read("maps/small.map").contains("\"Desk\""));
    else
      EXPECT_TRUE(kweReadFile(path).contains("\"Desk\""));
    EXPECT_FALSE(QFileInfo::exists(myServer.path("maps/copy.map")));
    EXPECT_EQ(window->getFilePathName(), path);

    delete window;
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    kweShutdownRobots();
  }
}

TEST_F(KwERobotFilesTest, ALocalMapIsSavedOnTheRobotAndGoesOnAsTheRobotsFile)
{
  start();
  const QString local = myDir.filePath("local.map");
  KwEEditMapWindow *window = openLocalMap(myMain.get(), myDir.filePath("local.map"));
  ASSERT_NE(window, nullptr);
  renameGoal(window, "G1", "Desk");

  answerDirDialogs("maps", "office.map");
  ProgressCloser closer;
  runWithLogin(&KwEActionsRobotServer::handleSaveAsRemoteFile, KwEActionsRobotServer::SAVE_TASK,
               "ann", "secret");
  EXPECT_TRUE(closer.errors.isEmpty()) << closer.errors.join("\n").toStdString();
  EXPECT_TRUE(myServer.read("maps/office.map").contains("\"Desk\""));
  EXPECT_TRUE(window->undoStack()->isClean());
  EXPECT_TRUE(window->isRemoteFile());
  EXPECT_EQ(window->getRemoteFilePath(), "maps/office.map");
  EXPECT_FALSE(window->undoStack()->canUndo()) << "no undo past a save";
  // The local file stays as it was.
  EXPECT_EQ(kweReadFile(local), kweSmallMapText());

  // The window now follows its robot, as one opened there does.
  const int robotId = RyQEnv::getIt()->findRobotId(myServer.name());
  ASSERT_NE(robotId, RyQ::NULL_ROBOT_ID);
  EXPECT_EQ(window->getRobotId(), robotId);

  // Saving it under the name of another robot file asks first; "No"
  // shows the dialog again, which is then cancelled here.
  myDirDialogRuns = 0;
  answerDirDialogs("maps", "small.map");
  myBoxes.answers = {1, 1};
  myBoxes.texts.clear();
  EXPECT_TRUE(myActions->saveFileOnRobot(myServer.name()));
  ASSERT_FALSE(myBoxes.texts.isEmpty());
  EXPECT_EQ(myBoxes.texts[0], QString("The file small.map already exists on %1.\n\nDo you want "
                                      "to replace the existing file?")
                                  .arg(myServer.name()));
  EXPECT_EQ(myServer.read("maps/small.map"), kweSmallMapText());
}

TEST_F(KwERobotFilesTest, SavingOnARobotOffersItsTaskListsWhereTheyDiffer)
{
  myServer.offerTaskLists({"say", "dock"}, {"charge"});
  start();
  KwEEditMapWindow *window = openLocalMap(myMain.get(), myDir.filePath("local.map"));
  ASSERT_NE(window, nullptr);
  // The map knows a task and a schedule task that the robot has not.
  RyQTaskListData *tasks = window->mapData()->taskList(RyQMapData::MASTER_TASK_LIST);
  RyQTaskListData *schedTasks = window->mapData()->taskList(RyQMapData::SCHEDULE_TASK_LIST);
  ASSERT_NE(tasks, nullptr);
  ASSERT_NE(schedTasks, nullptr);
  tasks->append(new RyQTaskData("patrol", "", "", 0, nullptr), true);
  schedTasks->append(new RyQTaskData("announce", "", "", 0, nullptr), true);

  answerDirDialogs("maps", "office.map");
  ProgressCloser closer;
  runWithLogin(&KwEActionsRobotServer::handleSaveAsRemoteFile, KwEActionsRobotServer::SAVE_TASK,
               "ann", "secret");
  EXPECT_TRUE(closer.errors.isEmpty()) << closer.errors.join("\n").toStdString();
  ASSERT_TRUE(myServer.read("maps/office.map").startsWith("2D-Map"));

  // Both comparisons ask, over the saved map.
  const QString robot = RyQEnv::getIt()->getRobotName(window->getRobotId());
  KwETaskListDownloadBase *robotDialog = nullptr;
  KwETaskListDownloadBase *schedDialog = nullptr;
  for (KwETaskListDownloadBase *dialog : kweShownTaskListDialogs()) {
    if (dialog->windowTitle() == QString("%1 - Robot Tasks (%2)").arg(RyQEnv::getIt()->getAppName(), robot))
      robotDialog = dialog;
    if (dialog->windowTitle() ==
        QString("%1 - Schedule Tasks (%2)").arg(RyQEnv::getIt()->getAppName(), robot))
      schedDialog = dialog;
  }
  ASSERT_NE(robotDialog, nullptr) << "no robot task comparison";
  ASSERT_NE(schedDialog, nullptr) << "no schedule task comparison";
  EXPECT_TRUE(robotDialog->textLabel()->text().startsWith(
      QString("The tasks on robot %1 are different from those in map").arg(robot)));
  EXPECT_TRUE(schedDialog->textLabel()->text().startsWith(
      QString("The schedule tasks on robot %1 are different from those in map").arg(robot)));

  // Yes: the robot's tasks are added; the schedule tasks replaced.
  robotDialog->addAllButton()->setChecked(true);
  robotDialog->okButton()->click();
  schedDialog->replaceAllButton()->setChecked(true);
  schedDialog->okButton()->click();
  EXPECT_TRUE(kweWaitFor([] { return kweShownTaskListDialogs().isEmpty(); }));
  EXPECT_EQ(tasks->taskNames(), QStringList({"patrol", "say", "dock"}));
  EXPECT_TRUE(schedTasks->findTask("charge") != nullptr);
  EXPECT_TRUE(schedTasks->findTask("announce") == nullptr);
  EXPECT_TRUE(window->undoStack()->undoDescriptions().contains("Download robot tasks"));
  window->undoStack()->undo();
  window->undoStack()->undo();
  EXPECT_EQ(tasks->taskNames(), QStringList({"patrol"}));
  EXPECT_TRUE(schedTasks->findTask("announce") != nullptr);
  window->undoStack()->redo();
  window->undoStack()->redo();
  EXPECT_EQ(tasks->taskNames(), QStringList({"patrol", "say", "dock"}));

  // Saved again: only the map's extra task differs, and the question is
  // whether to remove it ("No" keeps it); the schedule tasks agree.
  myDirDialogRuns = 0;
  answerDirDialogs("maps", "office.map");
  myBoxes.answers = {1};
  myBoxes.texts.clear();
  EXPECT_TRUE(myActions->saveFileOnRobot(myServer.name()));
  EXPECT_TRUE(myBoxes.texts.contains("Some tasks in the map are not available on the "
                                     "robot.\n\nRemove the extra tasks from the map?\n\n"))
      << myBoxes.texts.join("|").toStdString();
  EXPECT_TRUE(kweShownTaskListDialogs().isEmpty());
  EXPECT_EQ(tasks->taskNames(), QStringList({"patrol", "say", "dock"}));
}

TEST_F(KwERobotFilesTest, TheScheduleBuilderShowsTheScheduleTheRobotRunsReadOnly)
{
  myServer.offerSchedule({"Lobby", "Dock <b>run</b>"});
  start();
  KwEEditMapWindow *window = openFromRobot();
  ASSERT_NE(window, nullptr);
  window->setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, true);
  auto *pane = qobject_cast<KwEPaneSchedules *>(window->getPane(KwEEditMapWindow::SCHEDULES_PANE));
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->robotSchedulePage(), nullptr);
  const int page = pane->targetTab()->indexOf(pane->robotSchedulePage());
  EXPECT_EQ(page, 3) << "after the map's own schedules";
  EXPECT_EQ(pane->targetTab()->tabText(page), "Ro&bot");
  RyQCalendarDayView *calendar = pane->robotCalendar();
  ASSERT_NE(calendar, nullptr);
  ASSERT_TRUE(kweWaitFor([calendar] { return calendar->calendarDay()->items().size() == 2; }));
  QStringList routes;
  QList<int> hours;
  for (RyQCalendarDayItem *item : calendar->calendarDay()->items()) {
    auto *patrol = dynamic_cast<RyQSchedRouteData *>(item->schedInfo());
    ASSERT_NE(patrol, nullptr);
    routes << (patrol->route() != nullptr ? patrol->route()->taskName() : QString());
    hours << patrol->time().time().hour();
  }
  routes.sort();
  std::sort(hours.begin(), hours.end());
  EXPECT_EQ(routes, QStringList({"Dock <b>run</b>", "Lobby"}));
  EXPECT_EQ(hours, QList<int>({9, 10}));

  // Read only: the arrow adds nothing there, and the map stays unchanged.
  pane->targetTab()->setCurrentIndex(page);
  pane->arrowButton()->click();
  EXPECT_EQ(calendar->calendarDay()->items().size(), 2);
  EXPECT_FALSE(window->undoStack()->canUndo());

  // Closed and shown again, the page is there once.
  window->setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, false);
  window->setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, true);
  EXPECT_EQ(pane->targetTab()->count(), 4);

  // The robot's connection ends: its schedule goes from the pane.
  kweShutdownRobots();
  EXPECT_TRUE(kweWaitFor([pane] { return pane->robotSchedulePage() == nullptr; }));
  EXPECT_EQ(pane->targetTab()->count(), 3);
}

TEST_F(KwERobotFilesTest, AMapSavedOnARobotShowsTheScheduleTheRobotRuns)
{
  myServer.offerSchedule({"Lobby"});
  start();
  KwEEditMapWindow *window = openLocalMap(myMain.get(), myDir.filePath("local.map"));
  ASSERT_NE(window, nullptr);
  window->setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, true);
  auto *pane = qobject_cast<KwEPaneSchedules *>(window->getPane(KwEEditMapWindow::SCHEDULES_PANE));
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->robotSchedulePage(), nullptr) << "a local map has no robot";

  answerDirDialogs("maps", "office.map");
  ProgressCloser closer;
  runWithLogin(&KwEActionsRobotServer::handleSaveAsRemoteFile, KwEActionsRobotServer::SAVE_TASK,
               "ann", "secret");
  ASSERT_TRUE(window->isRemoteFile());
  // Shown again, the builder has the robot's page.
  window->setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, false);
  window->setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, true);
  ASSERT_NE(pane->robotSchedulePage(), nullptr);
  RyQCalendarDayView *calendar = pane->robotCalendar();
  EXPECT_TRUE(kweWaitFor([calendar] { return calendar->calendarDay()->items().size() == 1; }));
}

TEST_F(KwERobotFilesTest, LocalCopiesGoOnlyIntoAPrivateFolder)
{
  start();
  // A folder others may enter is refused, and nothing is made in it.
  const QString shared = myDir.filePath("shared");
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_TRUE(QFile::setPermissions(shared, QFileDevice::Permissions(0x7755)));
  prefs()->setTempPathName(shared);
  myBoxes.texts.clear();
  EXPECT_TRUE(myActions->makeTempLocalName("maps/a.map").isNull());
  ASSERT_EQ(myBoxes.texts.size(), 1);
  EXPECT_TRUE(myBoxes.texts[0].contains(shared));

  // A robot's name that is no bare file name is refused as well.
  prefs()->setTempPathName(copiesDir());
  for (const QString &bad : {QString("maps/.."), QString("maps/"), QString("a/b\nc.map")})
    EXPECT_TRUE(myActions->makeTempLocalName(bad).isNull()) << bad.toStdString();

  // Without a setting: /tmp/<user>.<program>, made private and then kept.
  const QByteArray oldUser = qgetenv("USER");
  const QByteArray user = "kwe-test-" + QByteArray::number(QCoreApplication::applicationPid());
  qputenv("USER", user);
  prefs()->setTempPathName(QString());
  const QString name = myActions->makeTempLocalName("/maps/b.map");
  qputenv("USER", oldUser);
  const QString expectedDir = "/tmp/" + QString::fromLatin1(user) + "." + RyQEnv::getIt()->getAppName();
  EXPECT_EQ(QFileInfo(name).absolutePath(), expectedDir);
  EXPECT_TRUE(QFileInfo(name).fileName().endsWith("_b.map"));
  EXPECT_FALSE(name.contains(myServer.name()));
  EXPECT_EQ(prefs()->getTempPathName(), expectedDir);
  struct stat info;
  ASSERT_EQ(stat(QFile::encodeName(expectedDir).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  QDir(expectedDir).removeRecursively();

  // Without a user name: the numeric user id takes its place, so that
  // users without one do not share (and refuse each other) one folder.
  const QString uidDir = QStringLiteral("/tmp/%1.%2")
                             .arg(QString::number(geteuid()), RyQEnv::getIt()->getAppName());
  const bool wasThere = QFileInfo::exists(uidDir);
  qunsetenv("USER");
  prefs()->setTempPathName(QString());
  myBoxes.texts.clear();
  const QString uidName = myActions->makeTempLocalName("/maps/c.map");
  qputenv("USER", oldUser);
  EXPECT_TRUE(myBoxes.texts.isEmpty()) << myBoxes.texts.join("\n").toStdString();
  EXPECT_EQ(QFileInfo(uidName).absolutePath(), uidDir);
  EXPECT_EQ(prefs()->getTempPathName(), uidDir);
  ASSERT_EQ(stat(QFile::encodeName(uidDir).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, geteuid());
  if (!wasThere)
    QDir(uidDir).removeRecursively();
}

TEST_F(KwERobotFilesTest, AfterAnUploadTheRobotIsOfferedTheMap)
{
  myServer.offerConfig("maps/other.map");
  start();
  KwEEditMapWindow *window = openFromRobot();
  ASSERT_NE(window, nullptr);
  KwEConfigChecker *checker = myActions->getConfigChecker(myServer.name());
  ASSERT_NE(checker, nullptr);
  ASSERT_TRUE(kweWaitFor([checker] { return checker->getConfigMapName() == "maps/other.map"; }));
  EXPECT_TRUE(checker->isConfigMap("/Maps/OTHER.map")) << "paths compare in their normal form";
  EXPECT_FALSE(checker->isConfigMap("maps/small.map"));

  renameGoal(window, "G1", "Charger");
  myBoxes.texts.clear();
  myBoxes.answers = {0};
  ProgressCloser closer;
  EXPECT_TRUE(save(window));
  ASSERT_EQ(myBoxes.texts.size(), 1);
  EXPECT_EQ(myBoxes.texts[0],
            QString("Robot %1 is currently using map\nmaps/other.map.\n\nModify the "
                    "configuration to use this\nmap (maps/small.map) instead?\n")
                .arg(myServer.name()));
  EXPECT_TRUE(kweWaitFor([this] { return myServer.configMapName() == "maps/small.map"; }))
      << myServer.configMapName().toStdString();
  EXPECT_TRUE(kweWaitFor([checker] { return !checker->isSaveInProgress(); }));

  // The robot now runs on this map: a later save asks nothing.
  renameGoal(window, "Charger", "Dock");
  myBoxes.texts.clear();
  EXPECT_TRUE(save(window));
  EXPECT_TRUE(myBoxes.texts.isEmpty()) << myBoxes.texts.join("\n").toStdString();
  EXPECT_TRUE(myServer.read("maps/small.map").contains("\"Dock\""));
}

TEST(KwEConfigCheckerPaths, CompareInTheirNormalForm)
{
  struct Case { const char *path; const char *other; bool isSame; };
  const Case cases[] = {
      {"/maps/lab.map", "maps/lab.map", true},
      {"maps/Lab.MAP", "maps/lab.map", true},
      {"maps/lab.map", "/maps/lab.map", true},
      {"maps\\lab.map", "maps/lab.map", true},
      {"maps/lab.map", "maps/lab2.map", false},
      {"maps/lab.map", "", false},
      {"", "", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KwEConfigChecker::isSameMapPath(c.path, c.other), c.isSame)
        << c.path << " / " << c.other;
  EXPECT_EQ(KwEConfigChecker::normalPath("/maps/new.map"), "maps/new.map");
}

TEST_F(KwERobotFilesTest, FilesTravelBothWaysThroughTheTransferDialog)
{
  start();
  const QString local = myDir.filePath("local");
  ASSERT_TRUE(QDir().mkpath(local));
  prefs()->setLocalPathName(local);
  {
    QFile up(QDir(local).filePath("up.map"));
    ASSERT_TRUE(up.open(QIODevice::WriteOnly));
    up.write(kweSmallMapText());
  }
  ASSERT_TRUE(myServer.write("maps/sub/keep.txt", "keep\n"));
  runWithLogin(&KwEActionsRobotServer::handleTransferFiles, KwEActionsRobotServer::TRANSFER_TASK,
               "ann", "secret");
  auto *dialog = qobject_cast<KwEFileTransferDialog *>(myActions->findTransferDialog(myServer.name()));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  // Asked again for the same robot, the same dialog comes up.
  EXPECT_TRUE(myActions->transferFiles(myServer.name()));
  EXPECT_EQ(myActions->findTransferDialog(myServer.name()), dialog);

  RyQDirData *robotData = dialog->dirBox(0)->getDirData();
  RyQDirData *localData = dialog->dirBox(1)->getDirData();
  ASSERT_NE(robotData, nullptr);
  ASSERT_NE(localData, nullptr);
  ASSERT_TRUE(kweWaitFor([localData, local] { return localData->path() == local && localData->contains("up.map"); }));
  ASSERT_TRUE(kweWaitFor([robotData] { return robotData->contains("maps"); }));
  robotData->cd("maps");
  ASSERT_TRUE(kweWaitFor([robotData] { return robotData->path() == "maps" && robotData->contains("small.map"); }));

  // Everything selected, the folder "sub" too: only the file travels.
  ASSERT_TRUE(kweWaitFor([dialog] { return dialog->selectAllButton(0)->isEnabled(); }));
  dialog->dirBox(0)->setAllSelected(true, true);
  ASSERT_TRUE(dialog->transferButton(0)->isEnabled());
  dialog->transferButton(0)->click();
  ASSERT_TRUE(kweWaitFor([local] { return QFileInfo::exists(QDir(local).filePath("small.map")); }));
  EXPECT_TRUE(kweWaitFor([local] { return kweReadFile(QDir(local).filePath("small.map")) == kweSmallMapText(); }));
  EXPECT_FALSE(QFileInfo::exists(QDir(local).filePath("sub"))) << "a folder was queued as a file";

  // Downloading it again asks first; "Yes" lets it go.
  int asked = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&asked] {
    for (QWidget *widget : QApplication::topLevelWidgets())
      if (auto *confirm = qobject_cast<KwEFileTransferConfirmDialog *>(widget))
        if (confirm->isVisible()) {
          ++asked;
          confirm->yesButton()->click();
        }
  });
  answer.start(20);
  ASSERT_TRUE(kweWaitFor([localData] { return localData->contains("small.map"); }));
  dialog->dirBox(0)->setAllSelected(true, false);
  dialog->transferButton(0)->click();
  EXPECT_EQ(asked, 1);

  // And up: the local files go to the robot's folder shown; only
  // small.map is there already, and is asked about.
  dialog->dirBox(1)->setAllSelected(true, false);
  ASSERT_TRUE(dialog->transferButton(1)->isEnabled());
  dialog->transferButton(1)->click();
  EXPECT_TRUE(kweWaitFor([this] { return myServer.read("maps/up.map") == kweSmallMapText(); }));
  EXPECT_EQ(asked, 2);

  // The log lists the four requests.
  dialog->findChild<RyQPushButton *>("viewLogButton")->click();
  ASSERT_NE(dialog->statusLogDialog(), nullptr);
  EXPECT_TRUE(kweWaitFor([dialog] {
    KwEFileTransferStatusLogDialog *log = dialog->statusLogDialog();
    if (log->table()->rowCount() != 4)
      return false;
    for (int row = 0; row < 4; ++row)
      if (log->cellText(row, KwEFileTransferStatusLogDialog::STATUS_COLUMN) != "Complete")
        return false;
    return true;
  }));
}

// A robot whose connection goes by itself is told in "Robot Disconnected",
// and its file windows go with it: a server that shuts down (and says so)
// is told as closed by the robot, not as an error; a connection the user
// closes is not told.
TEST_F(KwERobotFilesTest, ALostRobotIsToldAndItsTransferWindowGoes)
{
  struct Case {
    const char *name;
    bool isServerGone;
  };
  start();
  // The same server serves both: the user's close comes first.
  for (const Case &c : {Case{"closed by the user", false}, Case{"server gone", true}}) {
    SCOPED_TRACE(c.name);
    runWithLogin(&KwEActionsRobotServer::handleTransferFiles, KwEActionsRobotServer::TRANSFER_TASK,
                 "ann", "secret");
    const QString robotName = myServer.name();
    QPointer<QDialog> dialog = myActions->findTransferDialog(robotName);
    ASSERT_FALSE(dialog.isNull());
    const int robotId = RyQEnv::getIt()->findRobotId(robotName);
    RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
    ASSERT_NE(toolkit, nullptr);

    QStringList captions;
    QStringList texts;
    RyQMessageBox::setAnswerHook([&captions, &texts](RyQMessageBox *box) {
      captions << box->windowTitle();
      texts << box->text();
      return 0;
    });
    if (c.isServerGone)
      myServer.stop();
    else
      toolkit->shutdown();
    EXPECT_TRUE(kweWaitFor([dialog] { return dialog.isNull(); })) << "the transfer window stayed";
    EXPECT_TRUE(kweWaitFor([robotName] {
      return RyQEnv::getIt()->findRobotId(robotName) == RyQ::NULL_ROBOT_ID;
    }));
    RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
    if (c.isServerGone) {
      ASSERT_EQ(texts.size(), 1) << texts.join("\n").toStdString();
      EXPECT_EQ(captions[0], RyQEnv::getIt()->getAppName() + " - Robot Disconnected");
      EXPECT_EQ(texts[0], QString("Connection closed by robot %1.\n").arg(robotName));
    } else {
      EXPECT_TRUE(texts.isEmpty()) << texts.join("\n").toStdString();
    }
    kweShutdownRobots();
  }
}

// A connection that breaks without the server's goodbye is told as an
// error.
TEST_F(KwERobotFilesTest, AConnectionThatBreaksIsToldAsAnError)
{
  start();
  RyQScriptedServer peer;
  ASSERT_TRUE(peer.listening());
  std::atomic<bool> isBroken{false};
  peer.run([&isBroken](RyQScriptedServer &s) {
    if (!s.login({"getDirListing"}))
      return;
    while (!isBroken.load() && !s.done())
      RyUtil::sleep(2);
    s.closeConnection();
  });
  const int robotId = RyQEnv::getIt()->getNextRobotId();
  QPointer<KwEClientRobotToolkit> toolkit = new KwEClientRobotToolkit(
      robotId, RyQUserInfo("ann", ""), RyQRobotServerInfo("127.0.0.1", peer.port(), "Kara"));
  toolkit->getClientRobotUserPrefs()->setRetryConnect(false);
  RyQRobotToolkit::setIt(toolkit);
  toolkit->init();
  ASSERT_TRUE(kweWaitFor([&toolkit] { return toolkit->isConnected(); }));
  const QString robotName = toolkit->getRobotName();
  ASSERT_EQ(myActions->getRobotId(robotName), robotId);

  QStringList texts;
  RyQMessageBox::setAnswerHook([&texts](RyQMessageBox *box) {
    texts << box->text();
    return 0;
  });
  isBroken = true;
  EXPECT_TRUE(kweWaitFor([&texts] { return !texts.isEmpty(); }));
  RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
  ASSERT_EQ(texts.size(), 1) << texts.join("\n").toStdString();
  EXPECT_EQ(texts[0], QString("Robot %1 disconnected after an error.\n").arg(robotName));
  EXPECT_TRUE(toolkit->getDisconnectMessage().contains("after an error"));
  peer.stop();
  peer.join();
}

// Connections that break while nobody answers a box: the Robot
// Disconnected notice comes unasked (not modal, it takes no keys typed
// elsewhere) and waits for a click; robots that go while it waits are told
// in it, not in a box each.
TEST_F(KwERobotFilesTest, RobotsLostWhileTheNoticeWaitsAreToldInIt)
{
  start();
  // Nobody answers the boxes: the notice waits.
  RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
  constexpr int ROBOTS = 2;
  RyQScriptedServer peers[ROBOTS];
  std::atomic<bool> isBroken[ROBOTS] = {{false}, {false}};
  QPointer<KwEClientRobotToolkit> toolkits[ROBOTS];
  QString names[ROBOTS];
  for (int i = 0; i < ROBOTS; ++i) {
    ASSERT_TRUE(peers[i].listening());
    std::atomic<bool> *broken = &isBroken[i];
    peers[i].run([broken](RyQScriptedServer &s) {
      if (!s.login({"getDirListing"}))
        return;
      while (!broken->load() && !s.done())
        RyUtil::sleep(2);
      s.closeConnection();
    });
    const int robotId = RyQEnv::getIt()->getNextRobotId();
    toolkits[i] = new KwEClientRobotToolkit(
        robotId, RyQUserInfo("ann", ""),
        RyQRobotServerInfo("127.0.0.1", peers[i].port(), i == 0 ? "Kara" : "Lina"));
    toolkits[i]->getClientRobotUserPrefs()->setRetryConnect(false);
    RyQRobotToolkit::setIt(toolkits[i]);
    toolkits[i]->init();
    ASSERT_TRUE(kweWaitFor([&] { return toolkits[i]->isConnected(); }));
    names[i] = toolkits[i]->getRobotName();
    ASSERT_EQ(myActions->getRobotId(names[i]), robotId);
  }
  const QString caption = RyQEnv::getIt()->getAppName() + " - Robot Disconnected";
  const auto notices = [&caption]() {
    QList<RyQMessageBox *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
      if (auto *box = qobject_cast<RyQMessageBox *>(top);
          box != nullptr && box->isVisible() && box->windowTitle() == caption)
        shown << box;
    return shown;
  };
  isBroken[0] = true;
  const bool isToldFirst = kweWaitFor([&] { return notices().size() == 1; });
  if (!isToldFirst) {
    isBroken[1] = true;
    for (RyQScriptedServer &peer : peers) {
      peer.stop();
      peer.join();
    }
  }
  ASSERT_TRUE(isToldFirst) << "no notice came";
  RyQMessageBox *notice = notices().first();
  EXPECT_TRUE(RyQUnaskedWindows::isUnasked(notice));
  EXPECT_FALSE(notice->isModal());
  EXPECT_EQ(nullptr, QApplication::activeModalWidget());
  isBroken[1] = true;
  ASSERT_TRUE(kweWaitFor([&] { return notice->text().contains(names[1]); }))
      << notice->text().toStdString();
  EXPECT_EQ(notices().size(), 1);
  EXPECT_EQ(notice->text(), QString("Robot %1 disconnected after an error.\n\n"
                                    "Robot %2 disconnected after an error.\n")
                                .arg(names[0], names[1]));
  QPointer<RyQMessageBox> guard(notice);
  ASSERT_NE(notice->button(0), nullptr);
  notice->button(0)->click();
  EXPECT_TRUE(kweWaitFor([&guard] { return guard.isNull(); })) << "the notice stays after OK";
  for (RyQScriptedServer &peer : peers) {
    peer.stop();
    peer.join();
  }
}

// A robot that answers the listing of its files without end: the transfer
// window tells the user that the listing was stopped and why, and the
// editor holds no more of it than the directory data's limit.
TEST_F(KwERobotFilesTest, AnEndlessListingIsStoppedAndToldInTheTransferWindow)
{
  start();
  RyQScriptedServer peer;
  ASSERT_TRUE(peer.listening());
  std::atomic<long long> sent{0};
  peer.run([&sent](RyQScriptedServer &s) {
    if (!s.login({"getDirListingMultiplePackets", "getFile", "getDefaultUploadDownloadDir"}))
      return;
    const int listing = RyQScriptedServer::FIRST_COMMAND;
    const int defaultDir = RyQScriptedServer::FIRST_COMMAND + 2;
    if (!s.expect(defaultDir) || !s.sendText(defaultDir, "") || !s.expect(listing))
      return;
    RyNetPacket packet;
    packet.setCommand(static_cast<uint16_t>(listing));
    packet.writeUInt16(0);
    packet.writeString("");
    packet.writeUInt16(1500);
    for (int i = 0; i < 1500; ++i) {
      packet.writeInt8(2);
      packet.writeString("x12345");
      packet.writeUInt32(1);
      packet.writeUInt32(2);
      packet.writeUInt32(3);
    }
    while (s.send(packet))
      sent += 1500;
  });
  const int robotId = RyQEnv::getIt()->getNextRobotId();
  QPointer<KwEClientRobotToolkit> toolkit = new KwEClientRobotToolkit(
      robotId, RyQUserInfo("ann", ""), RyQRobotServerInfo("127.0.0.1", peer.port(), "Kara"));
  toolkit->getClientRobotUserPrefs()->setRetryConnect(false);
  RyQRobotToolkit::setIt(toolkit);
  toolkit->init();
  ASSERT_TRUE(kweWaitFor([&toolkit] { return toolkit->isConnected(); }));
  const QString robotName = toolkit->getRobotName();

  // Boxes are answered only until the listing's message came; the hook
  // goes also when an assertion ends the test early.
  std::optional<KwEBoxAnswers> boxes(std::in_place);
  ASSERT_TRUE(myActions->transferFiles(robotName));
  auto *dialog = qobject_cast<KwEFileTransferDialog *>(myActions->findTransferDialog(robotName));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(kweWaitFor([&boxes] { return !boxes->texts.isEmpty(); }));
  const QStringList texts = boxes->texts;
  boxes.reset();
  ASSERT_EQ(texts.size(), 1) << texts.join("\n").toStdString();
  EXPECT_EQ(texts[0], "The robot's listing of folder / passed 1000000 entries or 64 MB, more than "
                      "is kept here, and was stopped.");
  EXPECT_GT(sent.load(), 700000) << "the limit was reached first";
  RyQDirData *robotData = dialog->dirBox(0)->getDirData();
  ASSERT_NE(robotData, nullptr);
  EXPECT_FALSE(robotData->isInitialized());
  EXPECT_EQ(dialog->dirBox(0)->fileTable()->rowCount(), 0);
  EXPECT_TRUE(dialog->isVisible());

  peer.stop();
  peer.join();
}

// The transfer log of a robot lists this run's requests also after the
// robot was logged in to again: each with how it ended and, for a
// failure, why; the requests of the new connection follow below them.
TEST_F(KwERobotFilesTest, TheTransferLogKeepsTheRequestsOfEarlierConnections)
{
  start();
  ASSERT_TRUE(myServer.write("maps/big.bin", QByteArray(4 << 20, 'x')));
  const QString local = myDir.filePath("local");
  ASSERT_TRUE(QDir().mkpath(local));
  {
    QFile up(QDir(local).filePath("up.map"));
    ASSERT_TRUE(up.open(QIODevice::WriteOnly));
    up.write(kweSmallMapText());
  }
  ProgressCloser closer;
  const auto transferMgr = [this] {
    RyQRobotToolkit *toolkit =
        RyQRobotToolkit::getIt(RyQEnv::getIt()->findRobotId(myServer.name()));
    return toolkit != nullptr ? toolkit->getFileTransferMgr() : nullptr;
  };
  const auto isEnded = [](RyQFileTransferMgr *mgr, int id) {
    RyQFileTransferRequest *request = mgr->findRequest(id);
    return request != nullptr && request->getStatus() > RyQFileTransferRequest::IN_PROGRESS;
  };

  runWithLogin(&KwEActionsRobotServer::handleTransferFiles, KwEActionsRobotServer::TRANSFER_TASK,
               "ann", "secret");
  RyQFileTransferMgr *mgr = transferMgr();
  ASSERT_NE(mgr, nullptr);
  const int done = mgr->getFileFromRobot("maps/small.map", local + "/small.map");
  const int missing = mgr->getFileFromRobot("maps/none.map", local + "/none.map");
  const int up = mgr->putFileOnRobot(local + "/up.map", "maps/up.map");
  const int del = mgr->deleteFileOnRobot("maps/up.map");
  ASSERT_TRUE(kweWaitFor([&] { return isEnded(mgr, del); }));
  // Two more when the connection goes: the second has not started, and
  // never will.
  mgr->getFileFromRobot("maps/big.bin", local + "/big.bin");
  const int unsent = mgr->getFileFromRobot("maps/small.map", local + "/again.map");
  const int robotId = RyQEnv::getIt()->findRobotId(myServer.name());
  RyQRobotToolkit::getIt(robotId)->shutdown();
  ASSERT_TRUE(kweWaitFor([this] {
    return RyQEnv::getIt()->findRobotId(myServer.name()) == RyQ::NULL_ROBOT_ID;
  }));

  // Logged in again: a new connection, and a request of its own.
  runWithLogin(&KwEActionsRobotServer::handleTransferFiles, KwEActionsRobotServer::TRANSFER_TASK,
               "ann", "secret");
  auto *dialog =
      qobject_cast<KwEFileTransferDialog *>(myActions->findTransferDialog(myServer.name()));
  ASSERT_NE(dialog, nullptr);
  mgr = transferMgr();
  ASSERT_NE(mgr, nullptr);
  const int later = mgr->getFileFromRobot("maps/small.map", local + "/later.map");
  EXPECT_GT(later, unsent) << "ids go on";
  ASSERT_TRUE(kweWaitFor([&] { return isEnded(mgr, later); }));
  dialog->findChild<RyQPushButton *>("viewLogButton")->click();
  KwEFileTransferStatusLogDialog *log = dialog->statusLogDialog();
  ASSERT_NE(log, nullptr);

  struct Row
  {
    int id;
    const char *type;
    const char *status;
    QString details;
  };
  const Row rows[] = {
      {done, "Download", "Complete", ""},
      {missing, "Download", "Failed",
       QString("File maps/none.map does not exist on\nrobot %1.").arg(myServer.name())},
      {up, "Upload", "Complete", ""},
      {del, "Delete", "Complete", ""},
      {unsent, "Download", "Cancelled", ""},
      {later, "Download", "Complete", ""},
  };
  for (const Row &expected : rows) {
    SCOPED_TRACE(expected.id);
    const int row = log->findRequestRow(expected.id);
    ASSERT_GE(row, 0) << "the request is not in the log";
    EXPECT_EQ(log->cellText(row, KwEFileTransferStatusLogDialog::TYPE_COLUMN), expected.type);
    EXPECT_EQ(log->cellText(row, KwEFileTransferStatusLogDialog::STATUS_COLUMN), expected.status);
    EXPECT_EQ(log->cellText(row, KwEFileTransferStatusLogDialog::DETAILS_COLUMN),
              expected.details);
  }
  // In the order they were made, the new connection's last.
  EXPECT_EQ(log->findRequestRow(later), log->table()->rowCount() - 1);
  EXPECT_LT(log->findRequestRow(done), log->findRequestRow(missing));
}

// A name typed without an extension in Save on Robot gets the chosen
// format's, as in a local Save As, so that Open on Robot lists the file;
// a name with it stays as it is.  The file name is the robot's, not a text
// of the map file: letters outside Latin-1, doubled blanks and quotes
// reach the robot exactly as typed.
TEST_F(KwERobotFilesTest, SaveOnRobotAddsTheChosenFormatsExtension)
{
  start();
  KwEEditMapWindow *window = openLocalMap(myMain.get(), myDir.filePath("local.map"));
  ASSERT_NE(window, nullptr);
  struct Case {
    const char *typed;
    const char *stored;
    const char *goal; // G1's new name, to find the save in the file
  };
  const Case cases[] = {{"willow-copy", "maps/willow-copy.map", "Willow"},
                        {"plan.map", "maps/plan.map", "Plan"},
                        {"Кухня → A", "maps/Кухня → A.map", "Kitchen"},
                        {"two  blanks.map", "maps/two  blanks.map", "Two"},
                        {"say \"hi\"", "maps/say \"hi\".map", "Quoted"}};
  QString goal = "G1";
  bool isLoggedIn = false;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    renameGoal(window, goal, c.goal);
    goal = c.goal;
    myDirDialogRuns = 0;
    answerDirDialogs("maps", c.typed);
    ProgressCloser closer;
    if (!isLoggedIn)
      runWithLogin(&KwEActionsRobotServer::handleSaveAsRemoteFile,
                   KwEActionsRobotServer::SAVE_TASK, "ann", "secret");
    else
      EXPECT_TRUE(myActions->saveFileOnRobot(myServer.name()));
    isLoggedIn = true;
    EXPECT_TRUE(closer.errors.isEmpty()) << closer.errors.join("\n").toStdString();
    EXPECT_EQ(window->getRemoteFilePath(), c.stored);
    EXPECT_TRUE(myServer.read(c.stored).contains(QByteArray("\"") + c.goal + "\""));
    EXPECT_TRUE(window->undoStack()->isClean());
    auto *dialog = qobject_cast<RyQDirDialog *>(myActions->findSaveDialog(myServer.name()));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDirBox()->selectedFilter(), "Map (*.map)") << "the format chosen";
  }
  EXPECT_FALSE(QFileInfo::exists(myServer.path("maps/willow-copy")))
      << "stored without its extension";

  // Open on Robot, with its map filter, lists both.
  myDirDialogRuns = 0;
  QStringList listed;
  RyQDirDialog::setExecHook([&listed](RyQDirDialog *dialog) {
    RyQDirData *data = dialog->getDirData();
    if (data != nullptr && data->path() == "maps" && data->refreshAndWait(5000)) {
      QTableWidget *table = dialog->getDirBox()->fileTable();
      for (int row = 0; row < table->rowCount(); ++row)
        if (!table->isRowHidden(row) && table->item(row, 0) != nullptr)
          listed << table->item(row, 0)->text();
    }
    return int(QDialog::Rejected);
  });
  EXPECT_TRUE(myActions->openFileOnRobot(myServer.name()));
  EXPECT_TRUE(listed.contains("willow-copy.map")) << listed.join(", ").toStdString();
  EXPECT_TRUE(listed.contains("plan.map")) << listed.join(", ").toStdString();
  EXPECT_TRUE(listed.contains("Кухня → A.map")) << listed.join(", ").toStdString();
}

// A file that appears on the robot after its folder was listed is asked
// about before Save on Robot replaces it: the folder is listed again first.
TEST_F(KwERobotFilesTest, SaveOnRobotAsksAboutAFileThatAppearedAfterTheListing)
{
  start();
  KwEEditMapWindow *window = openLocalMap(myMain.get(), myDir.filePath("local.map"));
  ASSERT_NE(window, nullptr);
  renameGoal(window, "G1", "Desk");
  const QByteArray theirs = "someone else's map\n";
  RyQDirDialog::setExecHook([this, theirs](RyQDirDialog *dialog) {
    if (++myDirDialogRuns > 1)
      return int(QDialog::Rejected);
    RyQDirData *data = dialog->getDirData();
    EXPECT_TRUE(kweWaitFor([data] { return data->isInitialized() && data->contains("maps"); }));
    data->cd("maps");
    EXPECT_TRUE(kweWaitFor([data] { return data->path() == "maps" && data->contains("small.map"); }));
    // Whatever listing was still under way has ended: the folder is shown
    // whole.
    EXPECT_TRUE(data->refreshAndWait(5000));
    EXPECT_FALSE(data->contains("late.map"));
    // Someone else puts a file of that name there meanwhile.
    EXPECT_TRUE(myServer.write("maps/late.map", theirs));
    dialog->setFileName("late.map");
    dialog->getAcceptButton()->click();
    return dialog->result();
  });
  myBoxes.answers = {1}; // "No": the dialog comes back, and is cancelled
  myBoxes.texts.clear();
  runWithLogin(&KwEActionsRobotServer::handleSaveAsRemoteFile, KwEActionsRobotServer::SAVE_TASK,
               "ann", "secret");
  ASSERT_EQ(myBoxes.texts.size(), 1) << myBoxes.texts.join("\n").toStdString();
  EXPECT_EQ(myBoxes.texts[0], QString("The file late.map already exists on %1.\n\nDo you want "
                                      "to replace the existing file?")
                                  .arg(myServer.name()));
  EXPECT_EQ(myDirDialogRuns, 2);
  EXPECT_EQ(myServer.read("maps/late.map"), theirs);
  EXPECT_FALSE(window->isRemoteFile());
}

// The same for an upload in the Download/Upload window: the robot's folder
// is listed again, and a file that appeared in it is asked about.
TEST_F(KwERobotFilesTest, AnUploadAsksAboutAFileThatAppearedAfterTheListing)
{
  start();
  const QString local = myDir.filePath("local");
  ASSERT_TRUE(QDir().mkpath(local));
  prefs()->setLocalPathName(local);
  {
    QFile up(QDir(local).filePath("up.map"));
    ASSERT_TRUE(up.open(QIODevice::WriteOnly));
    up.write(kweSmallMapText());
  }
  runWithLogin(&KwEActionsRobotServer::handleTransferFiles, KwEActionsRobotServer::TRANSFER_TASK,
               "ann", "secret");
  auto *dialog = qobject_cast<KwEFileTransferDialog *>(myActions->findTransferDialog(myServer.name()));
  ASSERT_NE(dialog, nullptr);
  RyQDirData *robotData = dialog->dirBox(0)->getDirData();
  RyQDirData *localData = dialog->dirBox(1)->getDirData();
  ASSERT_TRUE(kweWaitFor([localData] { return localData->contains("up.map"); }));
  ASSERT_TRUE(kweWaitFor([robotData] { return robotData->contains("maps"); }));
  robotData->cd("maps");
  ASSERT_TRUE(kweWaitFor([robotData] { return robotData->path() == "maps" && robotData->contains("small.map"); }));
  ASSERT_TRUE(robotData->refreshAndWait(5000)) << "the folder's listing did not end";
  ASSERT_FALSE(robotData->contains("up.map"));

  const QByteArray theirs = "someone else's map\n";
  ASSERT_TRUE(myServer.write("maps/up.map", theirs));
  QStringList asked;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&asked] {
    for (QWidget *widget : QApplication::topLevelWidgets())
      if (auto *confirm = qobject_cast<KwEFileTransferConfirmDialog *>(widget))
        if (confirm->isVisible()) {
          asked << confirm->windowTitle();
          confirm->cancelButton()->click();
        }
  });
  answer.start(20);
  dialog->dirBox(1)->setAllSelected(true, false);
  ASSERT_TRUE(dialog->transferButton(1)->isEnabled());
  dialog->transferButton(1)->click();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].endsWith("Confirm File Overwrite")) << asked[0].toStdString();
  EXPECT_TRUE(robotData->contains("up.map")) << "the listing shown is the new one";
  for (int i = 0; i < 10; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(myServer.read("maps/up.map"), theirs);
}
