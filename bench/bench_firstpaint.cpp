// Start to first paint: the editor (this build's program) started with the
// dense real map, from the moment the process is started to the moment its
// map view has painted the map's points, measured side by side with the
// robot library's read of the same file.  Five runs, medians reported.
//
// The program reports the moment of its first map paint on the system's
// monotonic clock (asked for through KW_EDITOR_REPORT_FIRST_MAP_PAINT); it
// runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise, with
// settings in a fresh folder, and is stopped once it has reported.
//
// Goal: the map on screen within 500 ms of the start.
// Input: $RY_MAPS_DIR/utexas-gdc-3f-dense.map (1.7 million points).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KwEEditorStartup.h"
#include "KwEFirstMapPaintReport.h"
#include "BenchSupport.h"
#include "RyLog.h"

namespace
{
const int RUNS = 5;
const int TIMEOUT_MS = 120000;

// Milliseconds from starting the editor to its first map paint.
double startToFirstPaintMs(const QString &editor, const QString &map)
{
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(KwEEditorStartup::FIRST_MAP_PAINT_ENV), "1");
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.path() + "/config");
  if (!env.contains("QT_QPA_PLATFORM"))
    env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardErrorFile(QProcess::nullDevice());
  const double startMs = KwEFirstMapPaintReport::monotonicMsecs();
  process.start(editor, {map});
  if (!process.waitForStarted(TIMEOUT_MS))
  {
    std::fprintf(stderr, "cannot start %s\n", qPrintable(editor));
    std::exit(1);
  }
  double paintMs = -1;
  QElapsedTimer waited;
  waited.start();
  QByteArray output;
  while (paintMs < 0 && waited.elapsed() < TIMEOUT_MS && process.state() == QProcess::Running)
  {
    process.waitForReadyRead(100);
    output += process.readAllStandardOutput();
    const QByteArray tag("first map paint at ");
    const int at = output.indexOf(tag);
    const int end = at >= 0 ? output.indexOf(" ms", at) : -1;
    if (end > at)
      paintMs = output.mid(at + tag.size(), end - at - tag.size()).toDouble();
  }
  process.kill();
  process.waitForFinished(TIMEOUT_MS);
  if (paintMs < 0)
  {
    std::fprintf(stderr, "the editor reported no map paint (exit %d):\n%s\n", process.exitCode(),
                 output.constData());
    std::exit(1);
  }
  return paintMs - startMs;
}
} // namespace

int main(int argc, char **argv)
{
  QCoreApplication app(argc, argv);
  RyLog::init(RyLog::StdErr, RyLog::Terse);
  const std::string path = RyBench::mapPath("utexas-gdc-3f-dense.map");
  const QString editor =
      QDir(QCoreApplication::applicationDirPath()).filePath("../Clients/Editor/Varevez3");
  if (!QFileInfo(editor).isExecutable())
  {
    std::fprintf(stderr, "no editor program at %s\n", qPrintable(editor));
    return 1;
  }

  std::vector<double> libraryMs;
  std::vector<double> paintMs;
  for (int run = 0; run < RUNS; ++run)
  {
    // Side by side in each run, alternating which goes first.
    if (run % 2 == 0)
    {
      libraryMs.push_back(RyBench::libraryReadMs(path));
      paintMs.push_back(startToFirstPaintMs(editor, QString::fromLocal8Bit(path.c_str())));
    }
    else
    {
      paintMs.push_back(startToFirstPaintMs(editor, QString::fromLocal8Bit(path.c_str())));
      libraryMs.push_back(RyBench::libraryReadMs(path));
    }
    std::printf("run %d: library read %.1f ms, editor start to first map paint %.1f ms\n",
                run + 1, libraryMs.back(), paintMs.back());
  }
  const double paint = RyBench::median(paintMs);
  std::printf("map: %s\n", path.c_str());
  std::printf("median library read: %.1f ms\n", RyBench::median(libraryMs));
  std::printf("median editor start to first map paint: %.1f ms (%.2fx the library read; "
              "goal <= 500 ms) %s\n",
              paint, paint / RyBench::median(libraryMs), paint <= 500.0 ? "OK" : "MISSED");
  return 0;
}
