#ifndef KWEMAPEDITSUPPORT_H
#define KWEMAPEDITSUPPORT_H

// A small map opened in the main window's edit window, shown offscreen at
// a known zoom, and mouse and key input sent to its view as a person's
// would arrive: for the tests of the view's editing handlers.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapView.h"
#include "KwEMapViewModeManager.h"
#include "KwETestSupport.h"
#include "KwEUndoStack.h"
#include "RyQCoordDataSubject.h"
#include "RyQMap.h"
#include "RyQMapData.h"

/// The map: three goals, a forbidden line and area, one data line along
/// y = 9000, and a patch of scan points 100 mm apart over x 6000..7000,
/// y 7500..8500 (121 points).
inline QByteArray kweSmallMapText()
{
  QByteArray points;
  int count = 0;
  for (int x = 6000; x <= 7000; x += 100)
    for (int y = 7500; y <= 8500; y += 100) {
      points += QByteArray::number(x) + ' ' + QByteArray::number(y) + '\n';
      ++count;
    }
  return "2D-Map\n"
         "MinPos: 6000 7500\n"
         "MaxPos: 7000 8500\n"
         "NumPoints: " +
         QByteArray::number(count) +
         "\n"
         "PointsAreSorted: true\n"
         "Resolution: 100\n"
         "LineMinPos: 1000 9000\n"
         "LineMaxPos: 9000 9000\n"
         "NumLines: 1\n"
         "LinesAreSorted: true\n"
         "Vizev: Goal 2000 2000 0.000000 \"\" ICON \"G1\"\n"
         "Vizev: Goal 4000 2000 90.000000 \"\" ICON \"G2\"\n"
         "Vizev: Goal 2000 4000 0.000000 \"\" ICON \"G3\"\n"
         "Vizev: ForbiddenLine 6000 5000 0.000000 \"\" ICON \"FL1\" 5000 5000 7000 5000\n"
         "Vizev: ForbiddenArea 8000 3000 0.000000 \"\" ICON \"FA1\" 7500 2500 8500 3500\n"
         "LINES\n"
         "1000 9000 9000 9000\n"
         "DATA\n" +
         points;
}

/// The lines of a map file, its bytes taken as Latin-1 letters.
inline QStringList kweFileLines(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).split('\n')
                                        : QStringList();
}

/// An edit window, polished but not shown, on a map of the text written to
/// path, once its map was read; null when either failed.
inline KwEEditMapWindow *kweReadMapWindow(const QString &path, const QByteArray &text)
{
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
    return nullptr;
  file.close();
  auto *window = new KwEEditMapWindow(path);
  bool isRead = false;
  const QMetaObject::Connection reads =
      QObject::connect(window, &KwEEditWindow::canDrawChanged, [&isRead] { isRead = true; });
  window->polish();
  const bool isInTime = kweWaitFor([&] { return isRead; });
  QObject::disconnect(reads);
  if (!isInTime)
    delete window;
  return isInTime ? window : nullptr;
}

/// A test on the small map in a shown main window; the view shows map
/// point (5000, 5000) in its middle at 20 mm per pixel.
class KwEMapEditTest : public ::testing::Test
{
protected:
  static constexpr double ZOOM = 0.05;

  /// The map the test opens.
  virtual QByteArray mapText() const { return kweSmallMapText(); }
  /// A type the map has objects of: the map is ready once they are drawn.
  virtual QString readyType() const { return QStringLiteral("Goal"); }

  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    myWasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    myPath = QDir(myDir.path()).filePath("hand.map");
    QFile file(myPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mapText());
    file.close();
    myMain = std::make_unique<Main>();
    myMain->resize(1200, 900);
    myMain->show();
    myMain->addEditWindow(myPath);
    window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(kweWaitFor([this] {
      return window->mapData() != nullptr && window->mapData()->isInitialized() &&
             window->map() != nullptr && !window->map()->itemsOfType(readyType()).isEmpty();
    }));
    if (QMdiSubWindow *sub = myMain->getWorkspace()->currentSubWindow())
      sub->showMaximized();
    settle();
    view = qobject_cast<KwEMapView *>(window->mapView());
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->width(), 500);
    ASSERT_GT(view->height(), 500);
    view->setZoom(QPointF(5000, 5000), ZOOM);
    map = window->map();
    data = window->mapData();
    manager = window->modeManager();
    ASSERT_NE(manager, nullptr);
    stack = window->undoStack();
    ASSERT_EQ(KwEUndoStack::getIt(), stack);
    settle();
  }

  void TearDown() override
  {
    if (stack != nullptr) {
      stack->clear();
      stack->setClean();
    }
    myMain.reset();
    settle();
    RyQEnv::getIt()->setAutoDeleteMapData(myWasAutoDelete);
  }

  static void settle()
  {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  /// The view pixel that shows the map point.
  QPoint at(double x, double y) const
  {
    const QPointF p = view->mapToScreen(QPointF(x, y));
    return QPoint(qRound(p.x()), qRound(p.y()));
  }

  void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
             Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    QMouseEvent event(type, QPointF(pos), view->mapToGlobal(QPointF(pos)), button, buttons,
                      modifiers);
    QCoreApplication::sendEvent(view, &event);
  }
  void press(const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    mouse(QEvent::MouseButtonPress, pos, button, button, modifiers);
  }
  void moveHeld(const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    mouse(QEvent::MouseMove, pos, Qt::NoButton, button, modifiers);
  }
  void hover(const QPoint &pos) { mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
  void release(const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    mouse(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers);
  }
  void click(const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    press(pos, button, modifiers);
    release(pos, button, modifiers);
    settle();
  }
  /// A drag in steps straight from one point to another.
  void drag(const QPoint &from, const QPoint &to, int steps = 8,
            Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    hover(from);
    press(from, button, modifiers);
    for (int i = 1; i <= steps; ++i)
      moveHeld(from + (to - from) * i / steps, button, modifiers);
    release(to, button, modifiers);
    settle();
  }
  void doubleClick(const QPoint &pos)
  {
    click(pos);
    mouse(QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    release(pos);
    settle();
  }
  void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    QKeyEvent pressEvent(QEvent::KeyPress, qtKey, modifiers);
    QCoreApplication::sendEvent(view, &pressEvent);
    QKeyEvent releaseEvent(QEvent::KeyRelease, qtKey, modifiers);
    QCoreApplication::sendEvent(view, &releaseEvent);
    settle();
  }

  RyQCoordDataSubject *object(const QString &name) { return data->findObject(name, true); }
  QPoint pointOf(const QString &name)
  {
    RyQCoordDataSubject *subject = object(name);
    return subject != nullptr ? subject->getPoint(0) : QPoint();
  }
  QStringList selectedNames()
  {
    QStringList names;
    for (RyQCoordDataSubject *subject : *map->selectedSubjects())
      names.append(subject != nullptr ? subject->getMapObjectName() : QString());
    names.sort();
    return names;
  }

  class Main : public KwEMainWindow
  {
  public:
    Main() { init(); }
  };

  QTemporaryDir myDir{QDir::tempPath() + "/handedit-XXXXXX"};
  QString myPath;
  bool myWasAutoDelete = false;
  std::unique_ptr<Main> myMain;
  KwEEditMapWindow *window = nullptr;
  KwEMapView *view = nullptr;
  RyQMap *map = nullptr;
  RyQMapData *data = nullptr;
  KwEMapViewModeManager *manager = nullptr;
  KwEUndoStack *stack = nullptr;
};

#endif
