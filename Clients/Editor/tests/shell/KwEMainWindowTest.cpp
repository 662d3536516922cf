// The main window's records of open and remote files, its checks of the
// files it is asked to open, and its close sequence.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include "KwEFileHistoryUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEShellTestStore.h"
#include "RyQMessageBox.h"
#include "RyQTestEnv.h"

namespace
{
class TestMainWindow : public KwEMainWindow
{
public:
  TestMainWindow() { init(); }
};

void touch(const QString &path)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
}
} // namespace

using KwEMainWindowTest = KwEShellTestStore;

TEST_F(KwEMainWindowTest, RemoteFileRecordsFindAndForgetLocalCopies)
{
  TestMainWindow window;
  const QString local = myDir.filePath("copy.map");
  touch(local);
  window.recordRemoteFile("robot1", "maps/a.map", local);
  window.recordRemoteFile("robot2", "maps/b.map", myDir.filePath("other.map"));

  EXPECT_TRUE(window.isTempFile(local));
  EXPECT_EQ(window.getRobotName(local), "robot1");
  EXPECT_EQ(window.getRemoteFilePath(local), "maps/a.map");
  EXPECT_EQ(window.findLocalFilePath("robot1", "maps/a.map"), local);
  EXPECT_TRUE(window.findLocalFilePath("robot2", "maps/a.map").isNull());
  EXPECT_TRUE(window.findLocalFilePath("robot1", "maps/b.map").isNull());

  window.removeTempFile(local);
  EXPECT_FALSE(window.isTempFile(local));
  EXPECT_TRUE(window.getRobotName(local).isNull());
  EXPECT_TRUE(window.findLocalFilePath("robot1", "maps/a.map").isNull());
  EXPECT_FALSE(QFileInfo::exists(local));

  // A path that was never recorded is not deleted.
  const QString stranger = myDir.filePath("stranger.map");
  touch(stranger);
  window.removeTempFile(stranger);
  EXPECT_TRUE(QFileInfo::exists(stranger));
}

TEST_F(KwEMainWindowTest, NamesAndPathsCompareAsRobotsReportThem)
{
  TestMainWindow window;
  EXPECT_EQ(window.stripNameSuffix("Map1__1700000000.map"), "Map1");
  EXPECT_EQ(window.stripNameSuffix("__x.map"), "__x.map");
  EXPECT_EQ(window.stripNameSuffix("plain.map"), "plain.map");
  EXPECT_EQ(window.toRemoteFilePath("a/b.map"), "a/b.map");

  EXPECT_TRUE(isSamePath("/maps/a.map", "maps/a.map"));
  EXPECT_TRUE(isSamePath("maps/a.map", "maps/a.map"));
  EXPECT_FALSE(isSamePath("maps/a.map", "/maps/a.map"));
  EXPECT_FALSE(isSamePath("", ""));
  EXPECT_FALSE(isSamePath("/a.map", "A.map"));
  // Names of letters outside ASCII: the same name matches, another does
  // not, whatever their 8-bit forms would have in common.
  const QString hall = QString::fromUtf8("/maps/\xE5\x9C\xB0\xE5\x9B\xBE.map");
  const QString lab = QString::fromUtf8("maps/\xD0\x9A\xD0\xB0.map");
  EXPECT_TRUE(isSamePath(hall, hall.mid(1)));
  EXPECT_FALSE(isSamePath(hall, lab));
  EXPECT_TRUE(isSamePath(QString::fromUtf8("/K\xC3\xA4rtchen.map"), QString::fromUtf8("K\xC3\xA4rtchen.map")));
}

TEST_F(KwEMainWindowTest, FilesThatCannotBeOpenedAreReportedAndLeaveTheHistory)
{
  TestMainWindow window;
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  const QString absent = myDir.filePath("absent.map");
  const QString upper = myDir.filePath("UPPER.MAP");
  touch(upper);
  history->setCurrent(absent);
  history->setCurrent(upper);
  history->setCurrent("elsewhere.map");

  int boxes = 0;
  RyQMessageBox::setAnswerHook([&](RyQMessageBox *) {
    ++boxes;
    return 0;
  });
  window.addEditWindow(absent);
  window.addEditWindow(upper);
  RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());

  EXPECT_EQ(boxes, 2);
  EXPECT_FALSE(history->getHistory().contains(absent));
  EXPECT_FALSE(history->getHistory().contains(upper));
  EXPECT_FALSE(window.isEditWindowOpen(absent));
  EXPECT_FALSE(window.isEditWindowOpen(upper));
}

// A name too long to read (a mistyped command line) is told with its
// beginning and its end, in a box that fits on the screen.
TEST_F(KwEMainWindowTest, AVeryLongMissingNameIsShownShortened)
{
  TestMainWindow window;
  const QString name = "/maps/" + QString(5000, QLatin1Char('n')) + ".map";
  QStringList texts;
  RyQMessageBox::setAnswerHook([&](RyQMessageBox *box) {
    texts.append(box->text());
    return 0;
  });
  window.addEditWindow(name);
  RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].startsWith("The file /maps/nnn")) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].endsWith("nnnn.map does not exist."))
    << texts[0].toStdString();
  EXPECT_LT(texts[0].size(), 260);
}

TEST_F(KwEMainWindowTest, LocalCopyDirectoryIsPrivate)
{
  const QString dir = KwEMainWindow::localCopyDirectory();
  ASSERT_FALSE(dir.isEmpty());
  EXPECT_EQ(KwEMainWindow::localCopyDirectory(), dir);
  struct stat info;
  ASSERT_EQ(lstat(QFile::encodeName(dir).constData(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, geteuid());
}

TEST_F(KwEMainWindowTest, ClosingShutsTheEnvironmentDownBeforeTheWindowCloses)
{
  // An environment of its own, which the shutdown leaves shut down: the
  // program's stays as the next tests need it.
  RyQTestEnv env;
  TestMainWindow window;
  window.show();
  EXPECT_TRUE(window.isVisible());

  // The first close starts the shutdown and keeps the window open.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isShutdownStarted());
  EXPECT_TRUE(window.isVisible());
  QTimer *timer = window.findChild<QTimer *>("shutdownTimer");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(timer->interval(), KwEMainWindow::SHUTDOWN_TIMEOUT_MSECS);

  // A close while the shutdown runs changes nothing.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());

  // The environment reports the end of its shutdown through the event loop.
  for (int i = 0; i < 100 && window.isVisible(); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(window.isShutdownComplete());
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(timer->isActive());
}

TEST_F(KwEMainWindowTest, ShutdownTimeoutClosesTheWindowAnyway)
{
  RyQTestEnv env;
  TestMainWindow window;
  window.show();
  EXPECT_FALSE(window.close());
  QTimer *timer = window.findChild<QTimer *>("shutdownTimer");
  ASSERT_NE(timer, nullptr);
  // The time-out stands for an environment that never reports completion.
  window.handleShutdownTimeout();
  EXPECT_TRUE(window.isShutdownComplete());
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(timer->isActive());
}
