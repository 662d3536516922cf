// The main window follows the active edit window: after a window closes
// (by File > Close, or because its file could not be read) the next one
// becomes active, the caption names it, and the File actions work on it;
// with none left, Close, Save and Save As are off.

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "KwEActionsFile.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEShellTestStore.h"
#include "KwETestSupport.h"
#include "RyQAction.h"
#include "RyQMap.h"
#include "RyQMapData.h"

namespace
{
class ActiveMainWindow : public KwEMainWindow
{
public:
  ActiveMainWindow() { init(); }
};

/// A small map with one goal, written to path.
void writeSmallMap(const QString &path, const QString &goal)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QString("2D-Map\nMinPos: 0 0\nMaxPos: 1000 1000\nNumPoints: 2\nResolution: 10\n"
                     "Vizev: Goal 500 500 0.0 \"\" ICON \"%1\"\nDATA\n0 0\n1000 1000\n")
               .arg(goal)
               .toUtf8());
}
} // namespace

class KwEMainWindowActiveWindowTest : public KwEShellTestStore
{
protected:
  void SetUp() override
  {
    KwEShellTestStore::SetUp();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    myMain = std::make_unique<ActiveMainWindow>();
    myMain->setWindowTitle(APP_NAME);
    myMain->resize(900, 700);
    myMain->show();
    myFileActions = qobject_cast<KwEActionsFile *>(myMain->getActionSet(0));
    ASSERT_NE(myFileActions, nullptr);
  }

  void TearDown() override
  {
    myMain.reset();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    KwEShellTestStore::TearDown();
  }

  /// Opens a small map named name through the main window and waits until
  /// its map is built.
  KwEEditMapWindow *open(const QString &name)
  {
    const QString path = myDir.filePath(name);
    writeSmallMap(path, name.section('.', 0, 0));
    myMain->addEditWindow(path);
    auto *window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    if (window == nullptr)
      return nullptr;
    QPointer<KwEEditMapWindow> guard(window);
    EXPECT_TRUE(kweWaitFor([&] {
      return guard.isNull() || (guard->mapData() != nullptr && guard->mapData()->isInitialized() &&
                                myMain->findChild<QMdiSubWindow *>() != nullptr && !guard->isSaving());
    }));
    return guard.data();
  }

  std::unique_ptr<ActiveMainWindow> myMain;
  KwEActionsFile *myFileActions = nullptr;
};

// A maximised window that goes, whether the user closed it or its file
// could not be read, leaves the one before it active, and named in the
// caption; the last one leaves nothing to close or save.
TEST_F(KwEMainWindowActiveWindowTest, AfterTheActiveMaximisedWindowGoesTheNextIsActive)
{
  enum How { CLOSED_BY_USER, FILE_NOT_READ };
  for (How how : {CLOSED_BY_USER, FILE_NOT_READ}) {
    SCOPED_TRACE(how == CLOSED_BY_USER ? "closed by File > Close" : "file not read");
    KwEBoxAnswers boxes;
    myMain->userPrefs()->setEditMaximized(true);
    QPointer<KwEEditMapWindow> first = open("first.map");
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(myMain->windowTitle().toStdString(), "ShellTest - [first.map]");
    if (how == CLOSED_BY_USER) {
      QPointer<KwEEditMapWindow> second = open("second.map");
      ASSERT_FALSE(second.isNull());
      ASSERT_EQ(myMain->activeEditWindow(), second.data());
      EXPECT_EQ(myMain->windowTitle().toStdString(), "ShellTest - [second.map]");
      myFileActions->getCloseAction()->trigger();
      ASSERT_TRUE(kweWaitFor([&] { return second.isNull(); }));
    } else {
      // Not a map at all: the reader gives up, the user is told, and the
      // window closes itself.
      const QString bad = myDir.filePath("bad.map");
      QFile file(bad);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("not a map\n");
      file.close();
      myMain->addEditWindow(bad);
      ASSERT_TRUE(kweWaitFor([&] { return myMain->getWorkspace()->subWindowList().size() == 1; }));
      EXPECT_EQ(boxes.texts.size(), 1);
    }
    EXPECT_EQ(myMain->getWorkspace()->subWindowList().size(), 1);
    EXPECT_EQ(myMain->activeEditWindow(), first.data());
    EXPECT_TRUE(first->parentWidget()->isMaximized());
    EXPECT_EQ(myMain->windowTitle().toStdString(), "ShellTest - [first.map]");
    EXPECT_TRUE(myFileActions->getCloseAction()->isEnabled());
    EXPECT_TRUE(myFileActions->getSaveAction()->isEnabled());
    EXPECT_TRUE(myFileActions->getSaveAsAction()->isEnabled());

    myFileActions->getCloseAction()->trigger();
    ASSERT_TRUE(kweWaitFor([&] { return first.isNull(); }));
    EXPECT_TRUE(myMain->getWorkspace()->subWindowList().isEmpty());
    EXPECT_EQ(myMain->activeEditWindow(), nullptr);
    EXPECT_EQ(myMain->windowTitle().toStdString(), "ShellTest");
    EXPECT_FALSE(myFileActions->getCloseAction()->isEnabled());
    EXPECT_FALSE(myFileActions->getSaveAction()->isEnabled());
    EXPECT_FALSE(myFileActions->getSaveAsAction()->isEnabled());
  }
}
