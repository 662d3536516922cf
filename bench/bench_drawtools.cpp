// Opening a map of many kinds of its own with the main window's draw tools
// attached: the time from opening the file until the map is shown and the
// Draw Tools bar offers every kind in its Advanced Points menu, for maps
// of 2,000 and 10,000 point kinds.  The tools are attached to the window
// while its map is read (as when the window is activated again during the
// read), so they follow the types as the read registers them.  The goal is
// linear time: ten thousand kinds in at most six times the time of two
// thousand (five times, and a margin), as when the tools follow the types
// once per read, not once per type.
//
// Run with bench/run.sh bench_drawtools (release build, offscreen platform).
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMetaObject>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchSupport.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEToolBarDraw.h"
#include "RyQEnv.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQUserPrefs.h"

namespace {

const int RUNS = 3;
const int POINT_KIND = 2; // the Draw Tools bar's Advanced Points button

/// Runs the events posted so far, and those they post in turn, to the end.
void drain()
{
  for (int round = 0; round < 3; ++round) {
    bool isReached = false;
    QMetaObject::invokeMethod(
        qApp, [&isReached] { isReached = true; }, Qt::QueuedConnection);
    RyBench::waitFor([&isReached] { return isReached; });
  }
}

/// A small map with kindCount point kinds of its own and one object of the
/// last kind.
QByteArray mapText(int kindCount)
{
  QByteArray text = "2D-Map\nMinPos: 0 0\nMaxPos: 10000 10000\nNumPoints: 2\nResolution: 10\n";
  for (int i = 1; i <= kindCount; ++i)
    text += "MapInfo: LocationType Name=K" + QByteArray::number(i) + " Color0=0x0080ff\n";
  text += "Vizev: K" + QByteArray::number(kindCount) + " 5000 5000 0.000000 \"\" ICON \"Last\"\n";
  text += "DATA\n0 0\n10000 10000\n";
  return text;
}

class Main : public KwEMainWindow
{
public:
  Main() { init(); }
};

/// Milliseconds from opening the file until the map is shown with its last
/// kind's object and the tools offer every kind, and until everything the
/// open set off is through.
double openMs(Main *main, const QString &path, int kindCount)
{
  QElapsedTimer timer;
  timer.start();
  main->addEditWindow(path);
  auto *window = qobject_cast<KwEEditMapWindow *>(main->activeEditWindow());
  if (window == nullptr || window->map() == nullptr) {
    std::fprintf(stderr, "bench_drawtools: cannot open %s\n", qPrintable(path));
    std::exit(1);
  }
  // The tools are told of the window again once its map data is there,
  // while the file is still being read.
  QObject::connect(window->map(), &RyQMap::mapDataSet, main,
                   [main] { main->notifyActiveWindowObservers(); });
  auto *draw = qobject_cast<KwEToolBarDraw *>(main->getToolBar(1));
  const QString last = QStringLiteral("K%1").arg(kindCount);
  const bool isShown = RyBench::waitFor([&] {
    QMenu *menu = draw != nullptr ? draw->kindMenu(POINT_KIND) : nullptr;
    return window->mapData() != nullptr && window->mapData()->isInitialized() &&
           !window->map()->itemsOfType(last).isEmpty() && menu != nullptr &&
           menu->actions().size() >= kindCount;
  }, 3600000);
  if (!isShown) {
    std::fprintf(stderr, "bench_drawtools: %s was not shown with its kinds\n", qPrintable(path));
    std::exit(1);
  }
  drain();
  const double ms = timer.nsecsElapsed() / 1e6;
  delete window;
  drain();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return ms;
}

} // namespace

int main(int argc, char **argv)
{
  QApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid())
    return 1;
  // Settings of its own, so that nothing of the user's is read or changed.
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QDir(dir.path()).filePath("settings"));
  RyQEnv::getIt()->setSettingsPath(QString());
  RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_NATIVE, QString());
  RyQEnv::getIt()->setAutoDeleteMapData(true);

  auto *main = new Main();
  main->resize(1200, 900);
  main->show();
  QCoreApplication::processEvents();

  // The counts of kinds may be given (for a profile of one of them).
  std::vector<int> kindCounts;
  for (int i = 1; i < argc; ++i)
    if (std::atoi(argv[i]) > 0)
      kindCounts.push_back(std::atoi(argv[i]));
  if (kindCounts.empty())
    kindCounts = {2000, 10000};
  std::vector<std::pair<int, double>> figures;
  for (int kindCount : kindCounts) {
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kinds%1.map").arg(kindCount));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(mapText(kindCount)) < 0)
      return 1;
    file.close();
    std::vector<double> runs;
    for (int run = 0; run < RUNS; ++run) {
      runs.push_back(openMs(main, path, kindCount));
      std::printf("  %5d kinds, run %d: %.1f ms\n", kindCount, run + 1, runs.back());
      std::fflush(stdout);
    }
    const double ms = RyBench::median(runs);
    figures.emplace_back(kindCount, ms);
    std::printf("open with the draw tools attached, %5d kinds: %9.1f ms (median of %d)\n",
                kindCount, ms, RUNS);
  }
  if (figures.size() == 2 && figures[0].first == 2000 && figures[1].first == 10000) {
    const double ratio = figures[1].second / figures[0].second;
    std::printf("10,000 kinds take %.2f x the time of 2,000 (linear: 5 x; goal at most 6 x): %s\n",
                ratio, ratio <= 6.0 ? "within the goal" : "OVER THE GOAL");
  }
  delete main;
  QCoreApplication::processEvents();
  return 0;
}
