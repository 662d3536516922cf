// The main window follows the active edit window: after a window closes
// (by File > Close, or because its file could not be read) the next one
// becomes active, the caption names it, and the File actions work on it;
// with none left, Close, Save and Save As are off.  The state file that
// tests driving the program from outside read says the same.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTransform>

#include "KwEActionsFile.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEShellTestStore.h"
#include "KwEStateFileWriter.h"
#include "KwETestSupport.h"
#include "RyQAction.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapView.h"

namespace
{
class ActiveMainWindow : public KwEMainWindow
{
public:
  ActiveMainWindow() { init(); }
};

/// The value of the state line that begins with key.
QString stateValue(const QString &text, const QString &key)
{
  for (const QString &line : text.split('\n'))
    if (line.section(' ', 0, 0) == key)
      return line.section(' ', 1);
  return QString();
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
    EXPECT_TRUE(kweWriteSmallMap(path, name.section('.', 0, 0)));
    myMain->addEditWindow(path);
    auto *window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    if (window == nullptr)
      return nullptr;
    QPointer<KwEEditMapWindow> guard(window);
    EXPECT_TRUE(kweWaitFor([&] {
      return guard.isNull() || (guard->mapData() != nullptr && guard->mapData()->isInitialized() &&
                                myMain->findMapBeingLoaded().isEmpty());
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

// Another window of the program taking the keyboard (the floating insert
// or scan tools, a dialog) leaves the edit window the one that the menus
// and tool bars work on.
TEST_F(KwEMainWindowActiveWindowTest, AnotherWindowTakingTheKeyboardLeavesTheEditWindowCurrent)
{
  QPointer<KwEEditMapWindow> window = open("first.map");
  ASSERT_FALSE(window.isNull());
  ASSERT_TRUE(kweWaitFor([&] { return QApplication::activeWindow() == myMain.get(); }));
  QList<QWidget *> told;
  {
    QObject context;
    QObject::connect(myMain.get(), &KwEMainWindow::editWindowActivated, &context,
                     [&told](QWidget *w) { told << w; });
    QWidget tools(myMain.get(), Qt::Tool);
    tools.resize(100, 40);
    tools.show();
    tools.activateWindow();
    ASSERT_TRUE(kweWaitFor([&] { return QApplication::activeWindow() == &tools; }));
    EXPECT_FALSE(told.contains(nullptr));
    EXPECT_EQ(myMain->activeEditWindow(), window.data());
    EXPECT_TRUE(myFileActions->getSaveAction()->isEnabled());
    tools.hide();
    kweWaitFor([] { return true; });
    EXPECT_FALSE(told.contains(nullptr));
    EXPECT_TRUE(myFileActions->getSaveAction()->isEnabled());
  }
}

// The state file tells where the active view is on the screen and where a
// map point is shown, and follows the windows as they come and go.
TEST_F(KwEMainWindowActiveWindowTest, TheStateFileFollowsTheActiveWindow)
{
  const QString path = myDir.filePath("state");
  qputenv(KwEStateFileWriter::STATE_FILE_ENV, path.toLocal8Bit());
  KwEStateFileWriter *writer = KwEStateFileWriter::startIfAsked(myMain.get());
  qunsetenv(KwEStateFileWriter::STATE_FILE_ENV);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(KwEStateFileWriter::startIfAsked(myMain.get()), nullptr) << "off without the variable";
  auto stateText = [&path] { return QString::fromUtf8(kweReadFile(path)); };
  EXPECT_TRUE(kweWaitFor([&] { return stateValue(stateText(), "windows") == "0"; }));
  EXPECT_EQ(stateValue(stateText(), "caption"), "ShellTest");
  EXPECT_EQ(stateValue(stateText(), "modal"), "");
  EXPECT_EQ(stateValue(stateText(), "view"), "- - - -");
  EXPECT_EQ(stateValue(stateText(), "actions"), "0 0 0");

  QPointer<KwEEditMapWindow> window = open("first.map");
  ASSERT_FALSE(window.isNull());
  ASSERT_TRUE(kweWaitFor([&] { return stateValue(stateText(), "ready") == "1"; }));
  const QString text = stateText();
  EXPECT_EQ(stateValue(text, "windows"), "1");
  EXPECT_EQ(stateValue(text, "file"), myDir.filePath("first.map"));
  EXPECT_EQ(stateValue(text, "title"), "first.map");
  EXPECT_EQ(stateValue(text, "actions"), "1 1 1");
  RyQMapView *view = window->mapView();
  ASSERT_NE(view, nullptr);
  const QPoint topLeft = view->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(stateValue(text, "view"), QString("%1 %2 %3 %4")
                                        .arg(topLeft.x())
                                        .arg(topLeft.y())
                                        .arg(view->width())
                                        .arg(view->height()));
  const QStringList m = stateValue(text, "transform").split(' ');
  ASSERT_EQ(m.size(), 6);
  const QTransform transform(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble(),
                             m[4].toDouble(), m[5].toDouble());
  for (const QPointF &point : {QPointF(500, 500), QPointF(0, 0), QPointF(1000, 250)}) {
    const QPointF expected = view->mapToScreen(point) + QPointF(topLeft);
    const QPointF shown = transform.map(point);
    EXPECT_NEAR(shown.x(), expected.x(), 1e-6) << point.x() << "," << point.y();
    EXPECT_NEAR(shown.y(), expected.y(), 1e-6) << point.x() << "," << point.y();
  }
  EXPECT_NEAR(stateValue(text, "zoom").toDouble(), view->zoom(), view->zoom() * 1e-9);

  window->close();
  EXPECT_TRUE(kweWaitFor([&] { return stateValue(stateText(), "windows") == "0"; }));
  EXPECT_EQ(stateValue(stateText(), "file"), "");
  EXPECT_EQ(stateValue(stateText(), "transform"), "- - - - - -");
}
