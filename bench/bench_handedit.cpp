// Hand editing speed on the dense real map (1.7 million points): the frame
// time of one eraser stroke of 50 brush steps and of one drag of a selected
// goal across the view, at "fit to window" and at 1:1.  A frame is one
// mouse event: the handler's work (commands pushed, points erased) and the
// repaint of the area it touched, in a 1024 x 768 view.  The goal is 16 ms.
//
// Run with bench/run.sh bench_handedit (release build, offscreen platform).
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "KwEEditMapWindow.h"
#include "KwEMapViewModeManager.h"
#include "KwEUndoStack.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapView.h"

namespace {

const double FRAME_GOAL_MS = 16.0;

/// Counts the view's paints, so that a frame is known to include one.
class PaintCounter : public QObject
{
public:
  bool eventFilter(QObject *, QEvent *event) override
  {
    if (event->type() == QEvent::Paint)
      ++paints;
    return false;
  }
  int paints = 0;
};
PaintCounter ourPaints;

void settle()
{
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void sendMouse(RyQMapView *view, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(pos), view->mapToGlobal(QPointF(pos)), button, buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(view, &event);
}

/// Presses at the first point, moves through the others and releases at
/// the last; the time of each move, with its repaint, in milliseconds.
std::vector<double> stroke(RyQMapView *view, const std::vector<QPoint> &path)
{
  std::vector<double> frames;
  sendMouse(view, QEvent::MouseMove, path.front(), Qt::NoButton);
  sendMouse(view, QEvent::MouseButtonPress, path.front(), Qt::LeftButton);
  settle();
  for (size_t i = 1; i < path.size(); ++i) {
    QElapsedTimer timer;
    timer.start();
    sendMouse(view, QEvent::MouseMove, path[i], Qt::LeftButton);
    settle();
    frames.push_back(timer.nsecsElapsed() / 1e6);
  }
  sendMouse(view, QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
  settle();
  return frames;
}

void report(const char *what, std::vector<double> frames, int paints)
{
  std::sort(frames.begin(), frames.end());
  const double median = frames[frames.size() / 2];
  const double worst = frames.back();
  std::printf("%-40s frames %3zu (%3d painted)  median %6.2f ms  worst %6.2f ms  %s\n", what,
              frames.size(), paints, median, worst,
              worst <= FRAME_GOAL_MS ? "within 16 ms" : "OVER 16 ms");
}

/// A straight path of n + 1 points from a to b.
std::vector<QPoint> line(QPoint a, QPoint b, int n)
{
  std::vector<QPoint> path;
  for (int i = 0; i <= n; ++i)
    path.push_back(a + (b - a) * i / n);
  return path;
}

} // namespace

int main(int argc, char **argv)
{
  QApplication app(argc, argv);
  const char *dir = std::getenv("RY_MAPS_DIR");
  const QString path =
      QString::fromLocal8Bit(dir != nullptr ? dir : "../shared/maps") + "/utexas-gdc-3f-dense.map";
  RyQEnv::getIt()->setAutoDeleteMapData(true);

  auto *window = new KwEEditMapWindow(path);
  window->resize(1100, 850);
  window->show();
  window->polish();
  QElapsedTimer load;
  load.start();
  while ((window->map() == nullptr || window->map()->itemsOfType("Goal").isEmpty()) &&
         load.elapsed() < 300000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  RyQMapView *view = window->mapView();
  RyQMapData *data = window->mapData();
  KwEMapViewModeManager *manager = window->modeManager();
  if (view == nullptr || data == nullptr || manager == nullptr) {
    std::fprintf(stderr, "bench_handedit: cannot open %s\n", qPrintable(path));
    return 1;
  }
  view->installEventFilter(&ourPaints);
  view->resize(1024, 768);
  QResizeEvent resize(QSize(1024, 768), view->size());
  QCoreApplication::sendEvent(view, &resize);
  settle();
  std::printf("%s: %d points, opened in %lld ms\n", qPrintable(path), data->pointCount(""),
              static_cast<long long>(load.elapsed()));

  const RyQRect bounds = window->map()->boundingRect(RyQ::NULL_LAYER_ID);
  view->moveAround(bounds, 1.0);
  const double fitZoom = view->zoom();
  const QPointF fitCenter = view->center();
  // A wall: the map's middle point in the order of the file.
  const QPolygon points = data->points("");
  const QPoint wall = points.at(points.size() / 2);
  RyQCoordDataSubject *goal = data->findObject("G1", true);
  const QPoint goalPoint = goal != nullptr ? goal->getPoint(0) : QPoint();

  struct Case {
    const char *name;
    double zoom;
    int eraserSize;
  };
  const Case cases[] = {{"fit to window", fitZoom, 500}, {"1:1", 1.0, 50}};
  for (const Case &c : cases) {
    // Eraser: 50 brush steps, each a quarter of the square, along x
    // through the wall.
    view->setZoom(c.zoom == fitZoom ? fitCenter : QPointF(wall), c.zoom);
    settle();
    manager->activate(KwEMapViewModeManager::ERASE_POINTS_MODE);
    manager->setEraserSize(c.eraserSize);
    const double step = c.eraserSize / 4.0;
    const QPointF from = view->mapToScreen(QPointF(wall.x() - 25 * step, wall.y()));
    const QPointF to = view->mapToScreen(QPointF(wall.x() + 25 * step, wall.y()));
    const int before = KwEUndoStack::getIt()->undoDescriptions().size();
    ourPaints.paints = 0;
    const std::vector<double> erase =
        stroke(view, line(from.toPoint(), to.toPoint(), 50));
    char title[96];
    std::snprintf(title, sizeof title, "eraser stroke, %d mm, at %s", c.eraserSize, c.name);
    report(title, erase, ourPaints.paints);
    const int shown = data->pointCount("");
    window->map()->processChanges();
    std::printf("  %d points erased\n", shown - data->pointCount(""));
    if (KwEUndoStack::getIt()->undoDescriptions().size() != before + 1)
      std::printf("  (the stroke left %d undo steps)\n",
                  static_cast<int>(KwEUndoStack::getIt()->undoDescriptions().size() - before));
    KwEUndoStack::getIt()->undo();
    settle();

    // A selected goal dragged across the view in 50 moves.
    manager->activate(KwEMapViewModeManager::SELECT_MODE);
    view->setZoom(c.zoom == fitZoom ? fitCenter : QPointF(goalPoint), c.zoom);
    settle();
    const QPoint start = view->mapToScreen(QPointF(goalPoint)).toPoint();
    sendMouse(view, QEvent::MouseMove, start + QPoint(0, -3), Qt::NoButton);
    sendMouse(view, QEvent::MouseButtonPress, start + QPoint(0, -3), Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, start + QPoint(0, -3), Qt::NoButton);
    settle();
    const QPoint end(c.zoom == fitZoom ? 1000 : 20, start.y());
    ourPaints.paints = 0;
    const std::vector<double> move = stroke(view, line(start + QPoint(0, -3), end, 50));
    std::snprintf(title, sizeof title, "goal drag across the view at %s", c.name);
    report(title, move, ourPaints.paints);
    if (goal != nullptr)
      std::printf("  goal moved to (%d, %d)\n", goal->getPoint(0).x(), goal->getPoint(0).y());
    KwEUndoStack::getIt()->undo();
    settle();
  }
  KwEUndoStack::getIt()->clear();
  delete window;
  settle();
  return 0;
}
