// The File actions on real map edit windows: new and open, save in place
// and under other names (maps and pictures), the questions before a file
// is replaced, and saves that fail.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <unistd.h>

#include "KwEActionsFile.h"
#include "KwEActionsRobotServer.h"
#include "KwEActionsTestSupport.h"
#include "KwECmdMapItemAdd.h"
#include "KwECmdMapItemRename.h"
#include "KwEFileFormats.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEImagePrefsDialog.h"
#include "KwEMenuFile.h"
#include "KwEUndoStack.h"
#include "RyQAction.h"
#include "RyQCoordDataSubject.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"

namespace {

/// A main window that records what the File actions ask it to open.
class RecordingMainWindow : public KwEMainWindow
{
public:
  using KwEMainWindow::addEditWindow;
  using KwEMainWindow::addNewEditWindow;
  void addEditWindow(const QString &path) override { opened.append(path); }
  void addNewEditWindow(const QString &format) override { created.append(format); }
  QStringList opened;
  QStringList created;
};

class KwEActionsFileTest : public KwEActionsMapTest
{
protected:
  void SetUp() override
  {
    KwEActionsMapTest::SetUp();
    if (IsSkipped())
      return;
    myActions = new KwEActionsFile(myMain.get());
  }

  static QString mapFilter()
  {
    return KwEFileFormats::getIt()->addFilter(KwEFileFormats::MAP, QString());
  }

  KwEActionsFile *myActions = nullptr;
};

} // namespace

TEST(KwEActionsFileAlone, NewAndOpenGoThroughTheMainWindow)
{
  RecordingMainWindow main;
  auto *actions = new KwEActionsFile(&main);
  KwEDialogAnswers dialogs;

  // Nothing open: only New, Open and Exit work.
  EXPECT_FALSE(actions->getCloseAction()->isEnabled());
  EXPECT_FALSE(actions->getSaveAction()->isEnabled());
  EXPECT_FALSE(actions->getSaveAsAction()->isEnabled());
  EXPECT_TRUE(actions->getNewAction()->isEnabled());
  EXPECT_TRUE(actions->getOpenAction()->isEnabled());
  EXPECT_TRUE(actions->getExitAction()->isEnabled());
  EXPECT_EQ(actions->getSaveAction()->icon().cacheKey(), actions->saveIconSet().cacheKey());
  EXPECT_EQ(actions->getNewAction(), actions->getNewAction());
  EXPECT_EQ("/saveAs", actions->getSaveAsAction()->key());

  actions->getNewAction()->trigger();
  EXPECT_EQ(main.created, QStringList{"Map"});

  // Several files: one window each, in the chooser's order; a cancelled
  // chooser opens nothing.
  dialogs.answer.paths = QStringList{"/maps/b.map", "", "/maps/a.map"};
  actions->getOpenAction()->trigger();
  EXPECT_EQ(main.opened, (QStringList{"/maps/b.map", "/maps/a.map"}));
  ASSERT_EQ(dialogs.requests.size(), 1);
  EXPECT_EQ(dialogs.requests[0].kind, KwEFileDialog::Request::OPEN_FILES);
  // Every kind of file that opens (scan logs too), and every file.
  EXPECT_EQ(dialogs.requests[0].filter, "Map (*.map);;Scan Log (*.2d);;All Files (*)");
  EXPECT_EQ(dialogs.requests[0].name, "open_file_dialog");
  EXPECT_EQ(dialogs.requests[0].caption,
            QString("Open %1 File(s)").arg(RyQEnv::getIt()->getAppName()));
  dialogs.answer.paths.clear();
  actions->getOpenAction()->trigger();
  EXPECT_EQ(main.opened.size(), 2);
}

TEST_F(KwEActionsFileTest, SaveWritesTheEditAndTheWindowIsCleanAgain)
{
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(myActions->getCloseAction()->isEnabled());
  EXPECT_TRUE(myActions->getSaveAction()->isEnabled());
  EXPECT_TRUE(myActions->getSaveAsAction()->isEnabled());

  renameGoal(window, "G1", "Lobby");
  EXPECT_TRUE(window->windowTitle().endsWith("*"));
  myActions->getSaveAction()->trigger();
  EXPECT_FALSE(window->windowTitle().endsWith("*"));
  EXPECT_TRUE(window->undoStack()->isClean());
  EXPECT_TRUE(kweReadFile(myPath).contains("\"Lobby\""));

  // Read back in a fresh window: the edit is there.
  const QString copy = myDir.filePath("again.map");
  ASSERT_TRUE(QFile::copy(myPath, copy));
  KwEEditMapWindow *again = open(copy);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->mapData()->findObject("Lobby", true), nullptr);
  EXPECT_EQ(again->mapData()->findObject("G1", true), nullptr);
}

TEST_F(KwEActionsFileTest, SaveAsWritesMapsAndPictures)
{
  KwEImagePrefsDialog::setExecHook(
      [](KwEImagePrefsDialog *) { return static_cast<int>(QDialog::Accepted); });
  KwEDialogAnswers dialogs;
  KwEBoxAnswers boxes;
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  renameGoal(window, "G1", "Lobby");

  // A map: the extension is added, the window moves to the new file, and
  // the old file keeps what it had.
  const QByteArray original = kweReadFile(myPath);
  dialogs.answer = {QStringList{myDir.filePath("copy")}, mapFilter()};
  myActions->getSaveAsAction()->trigger();
  const QString copy = myDir.filePath("copy.map");
  EXPECT_TRUE(kweReadFile(copy).contains("\"Lobby\""));
  EXPECT_EQ(window->getFilePathName(), copy);
  EXPECT_FALSE(window->windowTitle().endsWith("*"));
  EXPECT_EQ(kweReadFile(myPath), original);
  ASSERT_EQ(dialogs.requests.size(), 1);
  EXPECT_EQ(dialogs.requests[0].kind, KwEFileDialog::Request::SAVE_FILE);
  EXPECT_EQ(dialogs.requests[0].name, "save_file_dialog");
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();

  KwEEditMapWindow *again = open(copy);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->mapData()->findObject("Lobby", true), nullptr);
  delete again;

  // A picture of the map.  PNG only: it is built into Qt, while loading
  // the JPEG plugin too makes LeakSanitizer's exit scan of this executable
  // crash on the dynamic thread-local storage (the window's own tests write
  // JPEG pictures).
  activate(window);
  for (const QString &format : {KwEFileFormats::PNG}) {
    KwEFileFormats *formats = KwEFileFormats::getIt();
    if (!formats->canWriteImage(format))
      continue;
    const QString base = myDir.filePath("picture-" + format);
    dialogs.answer = {QStringList{base}, formats->addFilter(format, QString())};
    EXPECT_TRUE(myActions->saveEditWindowAs(window)) << format.toStdString();
    const QStringList written =
        QDir(myDir.path()).entryList(QStringList{"picture-" + format + "*"}, QDir::Files);
    ASSERT_EQ(written.size(), 1) << format.toStdString();
    QImage image(myDir.filePath(written.first()));
    EXPECT_FALSE(image.isNull()) << format.toStdString();
    EXPECT_GT(image.width(), 10);
  }
  EXPECT_EQ(window->getFilePathName(), copy) << "a picture does not become the window's file";
  KwEImagePrefsDialog::setExecHook(KwEImagePrefsDialog::ExecHook());
}

TEST_F(KwEActionsFileTest, SaveAsAsksBeforeReplacingAndRefusesOpenFiles)
{
  KwEDialogAnswers dialogs;
  KwEBoxAnswers boxes;
  const QString other = kweCopyMap("mit-csail.map", myDir.path());
  const QByteArray otherBytes = kweReadFile(other);
  KwEEditMapWindow *otherWindow = open(other);
  ASSERT_NE(otherWindow, nullptr);
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  renameGoal(window, "G1", "Lobby");

  // Onto a file another window has open: refused, nothing written.
  dialogs.answer = {QStringList{other}, mapFilter()};
  EXPECT_FALSE(myActions->saveEditWindowAs(window));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], QString("The file %1 is already open\nand cannot be saved.\n\n"
                                    "Please close the file and then try again.")
                                .arg(other));
  EXPECT_EQ(kweReadFile(other), otherBytes);

  // Onto an existing file: "No", and closing the box, keep it; "Yes"
  // replaces it.
  const QString existing = myDir.filePath("existing.map");
  ASSERT_TRUE(QFile::copy(other, existing));
  dialogs.answer = {QStringList{existing}, mapFilter()};
  const struct {
    int answer;
    bool isReplaced;
  } cases[] = {{1, false}, {-1, false}, {0, true}};
  for (const auto &c : cases) {
    boxes.texts.clear();
    boxes.answers = {c.answer};
    EXPECT_EQ(myActions->saveEditWindowAs(window), c.isReplaced) << c.answer;
    ASSERT_EQ(boxes.texts.size(), 1) << c.answer;
    EXPECT_TRUE(boxes.texts[0].startsWith(QString("The file %1 already exists.").arg(existing)));
    EXPECT_EQ(kweReadFile(existing).contains("\"Lobby\""), c.isReplaced) << c.answer;
    EXPECT_EQ(window->getFilePathName(), c.isReplaced ? existing : myPath) << c.answer;
  }

  // Onto its own file: saved in place without a question.
  renameGoal(window, "Lobby", "Hall");
  boxes.texts.clear();
  dialogs.answer = {QStringList{existing}, mapFilter()};
  EXPECT_TRUE(myActions->saveEditWindowAs(window));
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_TRUE(kweReadFile(existing).contains("\"Hall\""));

  // A cancelled chooser saves nothing.
  renameGoal(window, "Hall", "Atrium");
  dialogs.answer = {};
  EXPECT_FALSE(myActions->saveEditWindowAs(window));
  EXPECT_TRUE(window->windowTitle().endsWith("*"));
}

TEST_F(KwEActionsFileTest, FailedSavesKeepTheChangesAndTheOldFile)
{
  KwEDialogAnswers dialogs;
  KwEBoxAnswers boxes;
  const QString dir = myDir.filePath("floor");
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString path = kweCopyMap("intel-lab.map", dir);
  const QByteArray original = kweReadFile(path);
  KwEEditMapWindow *window = open(path);
  ASSERT_NE(window, nullptr);
  renameGoal(window, "G1", "Lobby");

  // Save As into a place that cannot be written: the window keeps its
  // name and file, and the recent files stay as they were.
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  history->setCurrent(path);
  const QStringList recent = history->getHistory();
  const QString failed = myDir.filePath("missing/copy.map");
  dialogs.answer = {QStringList{failed}, mapFilter()};
  EXPECT_FALSE(myActions->saveEditWindowAs(window));
  EXPECT_FALSE(boxes.texts.isEmpty()) << "the user is told";
  EXPECT_EQ(window->windowTitle(), "intel-lab.map*");
  EXPECT_EQ(window->getFilePathName(), path);
  EXPECT_EQ(history->getCurrent(), path);
  EXPECT_EQ(history->getHistory(), recent);
  EXPECT_EQ(history->getFilePrefs(failed), nullptr);
  EXPECT_TRUE(myMain->isEditWindowOpen(path));
  EXPECT_FALSE(myMain->isEditWindowOpen(failed));
  EXPECT_FALSE(window->undoStack()->isClean());
  EXPECT_FALSE(QFileInfo::exists(failed));
  EXPECT_EQ(kweReadFile(path), original);
  // The map still belongs to its own file: a save goes there.
  renameGoal(window, "Lobby", "Entrance");
  EXPECT_TRUE(myActions->saveEditWindow(window));
  EXPECT_TRUE(kweReadFile(path).contains("\"Entrance\""));
  EXPECT_FALSE(QFileInfo::exists(failed));
  const QByteArray saved = kweReadFile(path);

  // Save in place after the file's folder went away: no success, the
  // changes stay, the file that was moved aside is untouched.
  activate(window);
  window->setSavedFilePathName(path);
  renameGoal(window, "Entrance", "Hall");
  const QString moved = myDir.filePath("moved");
  ASSERT_TRUE(QDir().rename(dir, moved));
  boxes.texts.clear();
  EXPECT_FALSE(myActions->saveEditWindow(window));
  EXPECT_FALSE(boxes.texts.isEmpty());
  EXPECT_FALSE(window->undoStack()->isClean());
  EXPECT_EQ(kweReadFile(QDir(moved).filePath("intel-lab.map")), saved);
}

// A Save As that cannot be written names the file it tried to write and
// gives the system's reason, for maps (written in the background) and for
// pictures alike.
TEST_F(KwEActionsFileTest, AFailedSaveAsNamesTheFileAndTheReason)
{
  KwEImagePrefsDialog::setExecHook(
      [](KwEImagePrefsDialog *) { return static_cast<int>(QDialog::Accepted); });
  KwEDialogAnswers dialogs;
  KwEBoxAnswers boxes;
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  renameGoal(window, "G1", "Lobby");
  const QByteArray original = kweReadFile(myPath);

  const QString plainFile = myDir.filePath("plain");
  ASSERT_TRUE(writeBytes(plainFile, "not a folder"));
  const QString readOnly = myDir.filePath("read-only");
  ASSERT_TRUE(QDir().mkpath(readOnly));
  ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  KwEFileFormats *formats = KwEFileFormats::getIt();
  struct Case {
    const char *name;
    QString target;
    QString format;
    QString reason;
  };
  const Case cases[] = {
      {"missing folder", myDir.filePath("missing/cut-saved.map"), KwEFileFormats::MAP,
       "No such file or directory"},
      {"a file where the folder should be", plainFile + "/cut-saved.map", KwEFileFormats::MAP,
       "Not a directory"},
      {"read-only folder", readOnly + "/cut-saved.map", KwEFileFormats::MAP, "Permission denied"},
      {"picture in a missing folder", myDir.filePath("missing/cut-saved.png"),
       KwEFileFormats::PNG, "No such file or directory"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A superuser writes into a read-only folder all the same.
    if (c.reason == "Permission denied" && geteuid() == 0)
      continue;
    if (c.format == KwEFileFormats::PNG && !formats->canWriteImage(c.format))
      continue;
    boxes.texts.clear();
    dialogs.answer = {QStringList{c.target}, formats->addFilter(c.format, QString())};
    EXPECT_FALSE(myActions->saveEditWindowAs(window));
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
    EXPECT_EQ(boxes.texts[0],
              QString("An error occurred while attempting to save cut-saved.%1.\n\n"
                      "The file %2 could not be written: %3.")
                  .arg(c.format == KwEFileFormats::PNG ? "png" : "map", c.target, c.reason));
    EXPECT_FALSE(QFileInfo::exists(c.target));
    // The window goes on with its own file and its changes.
    EXPECT_EQ(window->getFilePathName(), myPath);
    EXPECT_EQ(window->windowTitle(), "intel-lab.map*");
  }
  QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
  EXPECT_EQ(kweReadFile(myPath), original);
  // Saved where it can be, the map is written as ever.
  boxes.texts.clear();
  const QString copy = myDir.filePath("cut-saved.map");
  dialogs.answer = {QStringList{copy}, mapFilter()};
  EXPECT_TRUE(myActions->saveEditWindowAs(window));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  EXPECT_TRUE(kweReadFile(copy).contains("\"Lobby\""));
  KwEImagePrefsDialog::setExecHook(KwEImagePrefsDialog::ExecHook());
}

// Only a file that opened joins the recent files: one that cannot be read
// as a map is reported, its window closes, and the recent files stay as
// they were.
TEST_F(KwEActionsFileTest, OnlyFilesThatOpenedJoinTheRecentFiles)
{
  KwEDialogAnswers dialogs;
  KwEBoxAnswers boxes;
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  dialogs.answer.paths = QStringList{myPath};
  myActions->getOpenAction()->trigger();
  ASSERT_TRUE(kweWaitFor([&] { return history->getCurrent() == myPath; }))
      << "a map that opened is the current file";
  ASSERT_TRUE(kweWaitFor([&] {
    return myMain->activeEditWindow() != nullptr && myMain->activeEditWindow()->canDraw();
  }));
  const QStringList recent = history->getHistory();

  for (const KwEUnreadableFile &c : kweUnreadableFiles()) {
    SCOPED_TRACE(c.name);
    const QString path = myDir.filePath(QString("%1.map").arg(QString(c.name).replace(' ', '-')));
    ASSERT_TRUE(writeBytes(path, c.content));
    boxes.texts.clear();
    dialogs.answer.paths = QStringList{path};
    myActions->getOpenAction()->trigger();
    ASSERT_TRUE(kweWaitFor([&] { return !boxes.texts.isEmpty() && !myMain->isEditWindowOpen(path); }));
    EXPECT_TRUE(boxes.texts[0].startsWith("An error occurred while opening")) << boxes.texts[0].toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(history->getCurrent(), myPath);
    EXPECT_EQ(history->getHistory(), recent);
  }

  // A person goes on: another map opens and joins them.
  const QString other = myDir.filePath("other.map");
  ASSERT_TRUE(QFile::copy(myPath, other));
  dialogs.answer.paths = QStringList{other};
  myActions->getOpenAction()->trigger();
  ASSERT_TRUE(kweWaitFor([&] { return history->getCurrent() == other; }));
  EXPECT_EQ(history->getHistory().value(0), myPath);
}

TEST_F(KwEActionsFileTest, ANewMapIsSavedThroughSaveAsAndNeverReportedSavedWhenItWasNot)
{
  KwEDialogAnswers dialogs;
  KwEBoxAnswers boxes;
  myActions->getNewAction()->trigger();
  QPointer<KwEEditMapWindow> window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
  ASSERT_NE(window, nullptr) << "New opens a map window";
  myWindows.append(window);
  ASSERT_TRUE(kweWaitFor([&] { return window->mapData() != nullptr; }));
  EXPECT_TRUE(myActions->getSaveAction()->isEnabled());
  EXPECT_FALSE(window->hasFile());

  // Cancelled, then refused by the file system: not saved either time.
  dialogs.answer = {};
  EXPECT_FALSE(myActions->saveEditWindow(window));
  ASSERT_EQ(dialogs.requests.size(), 1);
  EXPECT_EQ(dialogs.requests[0].kind, KwEFileDialog::Request::SAVE_FILE);
  dialogs.answer = {QStringList{myDir.filePath("missing/new")}, mapFilter()};
  EXPECT_FALSE(myActions->saveEditWindow(window));
  EXPECT_FALSE(window->hasFile());

  dialogs.answer = {QStringList{myDir.filePath("new")}, mapFilter()};
  EXPECT_TRUE(myActions->saveEditWindow(window));
  EXPECT_TRUE(QFileInfo::exists(myDir.filePath("new.map")));
  EXPECT_TRUE(window->hasFile());
}

TEST_F(KwEActionsFileTest, ARobotFileThatCannotBeUploadedStaysChanged)
{
  KwEDialogAnswers dialogs;
  KwEBoxAnswers boxes;
  myMain->recordRemoteFile("robot1", "/maps/intel-lab.map", myPath);
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isRemoteFile());
  renameGoal(window, "G1", "Lobby");

  // Without the robot-server set the save is refused, not taken for an
  // upload.
  EXPECT_FALSE(myActions->saveEditWindow(window));
  EXPECT_TRUE(window->windowTitle().endsWith("*"));

  // With it: the robot cannot be reached, the user is told and offered a
  // local copy (declined here); the window still counts as changed.
  myMain->setActionSet(0, myActions);
  myMain->setActionSet(1, new KwEActionsRobotServer(myMain.get()));
  renameGoal(window, "Lobby", "Hall");
  EXPECT_FALSE(myActions->saveEditWindow(window));
  EXPECT_FALSE(window->undoStack()->isClean());
  EXPECT_TRUE(window->windowTitle().endsWith("*"));
  ASSERT_FALSE(boxes.texts.isEmpty());
  EXPECT_EQ(boxes.texts.last(), "The connection to robot1 has been lost.\n\nPlease save a copy "
                                "of intel-lab.map on the local computer.");
  ASSERT_EQ(dialogs.requests.size(), 1) << "a local copy was offered";
  EXPECT_EQ(dialogs.requests[0].kind, KwEFileDialog::Request::SAVE_FILE);
}

TEST_F(KwEActionsFileTest, ARobotFileWhoseLocalSaveFailsIsNotUploaded)
{
  KwEDialogAnswers dialogs;
  KwEBoxAnswers boxes;
  const QString dir = myDir.filePath("robotcopy");
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString path = kweCopyMap("intel-lab.map", dir);
  myMain->recordRemoteFile("robot1", "/maps/intel-lab.map", path);
  myMain->setActionSet(0, myActions);
  myMain->setActionSet(1, new KwEActionsRobotServer(myMain.get()));
  KwEEditMapWindow *window = open(path);
  ASSERT_NE(window, nullptr);
  renameGoal(window, "G1", "Lobby");

  ASSERT_TRUE(QDir().rename(dir, myDir.filePath("gone")));
  EXPECT_FALSE(myActions->saveEditWindow(window));
  EXPECT_FALSE(window->undoStack()->isClean());
  ASSERT_FALSE(boxes.texts.isEmpty()) << "the failed save is told";
  for (const QString &text : boxes.texts)
    EXPECT_FALSE(text.contains("connection")) << "no upload was tried: " << text.toStdString();
  EXPECT_TRUE(dialogs.requests.isEmpty());
}

TEST_F(KwEActionsFileTest, CloseAsksAboutUnsavedChanges)
{
  KwEBoxAnswers boxes;
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  QPointer<KwEEditMapWindow> guard(window);
  renameGoal(window, "G1", "Lobby");

  boxes.answers = {2}; // "Cancel"
  myActions->getCloseAction()->trigger();
  ASSERT_FALSE(guard.isNull());
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "Save changes to intel-lab.map?");

  boxes.answers = {1}; // "No"
  myActions->getCloseAction()->trigger();
  EXPECT_TRUE(kweWaitFor([&] { return guard.isNull() || !guard->isVisible(); }));
  EXPECT_FALSE(kweReadFile(myPath).contains("\"Lobby\"")) << "nothing was saved";
}

namespace {

/// The names of the files in the folder.
QStringList filesIn(const QString &dir)
{
  return QDir(dir).entryList(QDir::Files, QDir::Name);
}

/// The lines of the file that begin with the text.
QStringList linesStartingWith(const QString &path, const QString &start)
{
  QStringList found;
  for (const QString &line : QString::fromUtf8(kweReadFile(path)).split('\n'))
    if (line.startsWith(start))
      found.append(line);
  return found;
}

/// The file's lines of the sections a save writes besides the objects and
/// the scan data.
QStringList infoLines(const QString &path)
{
  QStringList found;
  for (const char *section : {"MapInfo:", "TaskInfo:", "RouteInfo:", "SchedTaskInfo:",
                              "SchedInfo:", "MetaInfo:", "RedavUzov:"})
    found += linesStartingWith(path, section);
  return found;
}

/// Whether the window shows its file's map, read and built.
bool isShown(KwEEditMapWindow *window)
{
  return window != nullptr && window->mapData() != nullptr &&
         window->mapData()->isInitialized() && window->map() != nullptr &&
         !window->map()->isSleeping();
}

} // namespace

// Files of any name, letters outside ASCII and quotes included, are
// written under their own names: Save writes the file that was opened, Save
// As the file named, each reopens from the recent files with the edit, and
// no other file appears beside them.
TEST_F(KwEActionsFileTest, FilesOfAnyNameAreSavedUnderThatNameAndReopenFromTheRecentFiles)
{
  struct Case {
    const char *name;   ///< UTF-8
    const char *saveAs; ///< UTF-8, without the extension the filter adds
  };
  const Case cases[] = {
      {"K\xC3\xA4rtchen mit Leerzeichen \xC3\xA9.map", "\xC3\x9C" "bersicht \xC3\xB8"},
      {"\xE5\x9C\xB0\xE5\x9B\xBE \xE2\x9C\x93.map", "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0"},
      {"\"dq\" map.map", "it's \"quoted\""},
  };
  KwEDialogAnswers dialogs;
  KwEBoxAnswers boxes;
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  KwEMenuFile menu(myMain.get(), "fileMenu");
  int index = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString dir = myDir.filePath(QString("case%1").arg(++index));
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString name = QString::fromUtf8(c.name);
    const QString path = QDir(dir).filePath(name);
    ASSERT_TRUE(QFile::copy(myPath, path));

    dialogs.answer.paths = QStringList{path};
    myActions->getOpenAction()->trigger();
    ASSERT_TRUE(kweWaitFor([&] { return history->getCurrent() == path; }));
    QPointer<KwEEditMapWindow> window =
        qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(kweWaitFor([&] { return isShown(window); }));
    EXPECT_EQ(window->windowTitle(), name);

    renameGoal(window, "G1", "Lobby");
    myActions->getSaveAction()->trigger();
    EXPECT_TRUE(window->undoStack()->isClean());
    EXPECT_EQ(filesIn(dir), QStringList{name});
    EXPECT_EQ(linesStartingWith(path, "Vizev: Goal").filter("\"Lobby\"").size(), 1);
    EXPECT_EQ(window->getFilePathName(), path);

    // Save As under another such name; the window follows it.
    const QString other = QDir(dir).filePath(QString::fromUtf8(c.saveAs) + ".map");
    renameGoal(window, "G2", "Kitchen");
    dialogs.answer = {QStringList{QDir(dir).filePath(QString::fromUtf8(c.saveAs))}, mapFilter()};
    myActions->getSaveAsAction()->trigger();
    ASSERT_TRUE(kweWaitFor([&] { return window->getFilePathName() == other; }));
    QStringList both{name, QFileInfo(other).fileName()};
    both.sort();
    EXPECT_EQ(filesIn(dir), both);
    EXPECT_EQ(linesStartingWith(other, "Vizev: Goal").filter("\"Kitchen\"").size(), 1);
    EXPECT_EQ(linesStartingWith(path, "Vizev: Goal").filter("\"Kitchen\"").size(), 0);
    EXPECT_EQ(history->getCurrent(), other);

    // Closed, then opened again from the recent files: the edits are there.
    myActions->getCloseAction()->trigger();
    ASSERT_TRUE(kweWaitFor([&] { return window.isNull(); }));
    emit menu.aboutToShow();
    const QList<QAction *> recent = menu.recentFileActions();
    ASSERT_GE(recent.size(), 2);
    EXPECT_TRUE(recent[0]->text().endsWith(other)) << recent[0]->text().toStdString();
    EXPECT_TRUE(recent[1]->text().endsWith(path)) << recent[1]->text().toStdString();
    recent[1]->trigger();
    ASSERT_TRUE(kweWaitFor([&] {
      auto *again = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
      return again != nullptr && again->getFilePathName() == path && isShown(again);
    }));
    auto *again = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    myWindows.append(again);
    EXPECT_NE(again->mapData()->findObject("Lobby", true), nullptr);
    EXPECT_EQ(again->mapData()->findObject("G1", true), nullptr);
    EXPECT_EQ(filesIn(dir), both);
    myActions->getCloseAction()->trigger();
    ASSERT_TRUE(kweWaitFor([&] { return myMain->activeEditWindow() == nullptr; }));
  }
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
}

// A map closed and opened again at once, before the map data of the
// closed window has been deleted, holds each object once: in the new
// window, in the file its next save writes, and the file opens in that one
// window only.
TEST_F(KwEActionsFileTest, AMapClosedAndOpenedAgainAtOnceHoldsEachObjectOnce)
{
  KwEDialogAnswers dialogs;
  KwEBoxAnswers boxes;
  const int goals = linesStartingWith(myPath, "Vizev: Goal").size();
  ASSERT_GT(goals, 1);
  dialogs.answer.paths = QStringList{myPath};
  myActions->getOpenAction()->trigger();
  QPointer<KwEEditMapWindow> first;
  ASSERT_TRUE(kweWaitFor([&] {
    first = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    return isShown(first);
  }));
  QPointer<RyQMapData> oldData = first->mapData();

  // Closed: the window goes with the deferred deletions; the events it
  // posted (the map data's deletion, its notice to the main window) wait.
  myActions->getCloseAction()->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(first.isNull());
  myActions->getOpenAction()->trigger();
  QPointer<KwEEditMapWindow> second;
  ASSERT_TRUE(kweWaitFor([&] {
    second = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    return isShown(second);
  }));
  myWindows.append(second);
  QCoreApplication::sendPostedEvents(nullptr, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(oldData.isNull()) << "the closed window's map data goes";
  ASSERT_NE(second->mapData(), nullptr);
  EXPECT_EQ(second->mapData()->objects("Goal", true).size(), goals);

  renameGoal(second, "G1", "Lobby");
  myActions->getSaveAction()->trigger();
  EXPECT_TRUE(second->undoStack()->isClean());
  EXPECT_EQ(linesStartingWith(myPath, "Vizev: Goal").size(), goals);
  EXPECT_EQ(linesStartingWith(myPath, "Vizev: Goal").filter("\"Lobby\"").size(), 1);

  // Opened once more, the file is in its one window.
  myActions->getOpenAction()->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(myMain->getWorkspace()->subWindowList().size(), 1);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
}

// The first save of a new map writes every section as any later save
// does (the meta info's rotation and its features, the routes' every-goal
// lists, the current schedules), and the later saves keep them as they are.
TEST_F(KwEActionsFileTest, ANewMapsFirstSaveWritesWhatLaterSavesWrite)
{
  // The program's start-up registers the writers of the info sections.
  RyQInfoSectionFactories::registerAll();
  struct Unregister {
    ~Unregister() { RyQInfoSectionFactories::unregisterAll(); }
  } unregister;
  KwEDialogAnswers dialogs;
  KwEBoxAnswers boxes;
  myActions->getNewAction()->trigger();
  QPointer<KwEEditMapWindow> window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
  ASSERT_NE(window, nullptr);
  myWindows.append(window);
  ASSERT_TRUE(kweWaitFor([&] { return window->mapData() != nullptr; }));
  addGoal(window, "First", 1000, 1000);

  const QString path = myDir.filePath("new.map");
  dialogs.answer = {QStringList{myDir.filePath("new")}, mapFilter()};
  ASSERT_TRUE(myActions->saveEditWindow(window));
  const QStringList first = infoLines(path);
  EXPECT_TRUE(first.contains("MetaInfo: Rotation \"Value=0\"")) << first.join("\n").toStdString();
  EXPECT_TRUE(first.contains("MetaInfo: Feature \"Name=changeprocessing\""));
  EXPECT_EQ(first.filter(QRegularExpression("^RouteInfo: Every(Before|After) ")).size(), 2);
  EXPECT_EQ(first.filter(QRegularExpression("^SchedInfo: Current ")).size(), 7);
  EXPECT_EQ(linesStartingWith(path, "Vizev: Goal").size(), 1);

  // A second save, then one after the map was opened again: the same
  // sections.
  addGoal(window, "Second", 2000, 1000);
  ASSERT_TRUE(myActions->saveEditWindow(window));
  EXPECT_EQ(infoLines(path), first);
  EXPECT_EQ(linesStartingWith(path, "Vizev: Goal").size(), 2);
  myActions->getCloseAction()->trigger();
  ASSERT_TRUE(kweWaitFor([&] { return window.isNull(); }));
  KwEEditMapWindow *again = open(path);
  ASSERT_NE(again, nullptr);
  addGoal(again, "Third", 3000, 1000);
  ASSERT_TRUE(myActions->saveEditWindow(again));
  EXPECT_EQ(infoLines(path), first);
  EXPECT_EQ(linesStartingWith(path, "Vizev: Goal").size(), 3);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
}
