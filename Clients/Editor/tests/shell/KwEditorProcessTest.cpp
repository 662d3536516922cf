// The editor run as a program: it starts on the offscreen platform with a
// map and an argument it does not know, closes itself through the ordinary
// close sequence, and leaves its settings behind.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "KwEFirstMapPaintReport.h"

namespace
{
QString editorProgram()
{
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString &candidate : {dir + "/Varevez3", dir + "/../Varevez3"})
  {
    if (QFileInfo(candidate).isExecutable())
      return QDir::cleanPath(candidate);
  }
  return QString();
}

QString mapFile()
{
  const QString dir = qEnvironmentVariable("RY_MAPS_DIR", "/work/shared/maps");
  return dir + "/intel-lab.map";
}

struct EditorRun
{
  int exitCode = -1;
  bool finished = false;
  QString out;
  QString err;
  QString log;
};

EditorRun runEditor(const QString &home, const QStringList &arguments)
{
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", home + "/config");
  env.insert("TMPDIR", home + "/tmp");
  env.insert("KW_EDITOR_QUIT_AFTER_MSECS", "100");
  // The program's log goes to the standard streams, so that the test can
  // follow its close sequence.
  {
    QSettings current(home + "/config/varevez.org/Varevez3.conf", QSettings::NativeFormat);
    current.setValue("Logging/type", "StdErr");
  }
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(home);
  process.start(editorProgram(), arguments);
  EditorRun run;
  // A guard against a program that never ends, not a measure of speed.
  run.finished = process.waitForFinished(120000);
  if (!run.finished)
  {
    process.kill();
    process.waitForFinished();
  }
  run.exitCode = process.exitCode();
  run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(process.readAllStandardError());
  run.log = run.out + run.err;
  return run;
}
} // namespace

TEST(KwEditorProcess, StartsWithAMapReportsUnknownArgumentsAndShutsDownInOrder)
{
  ASSERT_FALSE(editorProgram().isEmpty()) << "the editor program was not built";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  ASSERT_TRUE(QDir().mkpath(home.filePath("tmp")));
  // Settings left under the former domain only.
  {
    QSettings former(home.filePath("config/varevez.net/Varevez3.conf"), QSettings::NativeFormat);
    former.setValue("MainWindow/Dimensions/x", 40);
    former.setValue("MainWindow/LookAndFeel/isSnap", true);
  }

  const EditorRun run = runEditor(home.path(), {mapFile(), "--no-such-option"});
  ASSERT_TRUE(run.finished) << qPrintable(run.err);
  EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
  EXPECT_TRUE(run.out.contains("Varevez3: unrecognized command line option --no-such-option"))
    << qPrintable(run.out);
  // The map opened in a map edit window, and only the map.
  EXPECT_TRUE(run.log.contains("KwEMainWindow::addEditWindow() KwEEditMapWindow window for " +
                               mapFile()))
    << qPrintable(run.log);
  EXPECT_EQ(run.log.count("KwEMainWindow::addEditWindow() "), 1) << qPrintable(run.log);
  // Start-up timing is reported only when asked for.
  EXPECT_FALSE(run.out.contains("first map paint")) << qPrintable(run.out);
  // The close sequence ended through the environment's report, not the
  // ten-second time-out.
  EXPECT_TRUE(run.log.contains("KwEMainWindow::handleEnvShutdownComplete()")) << qPrintable(run.log);
  EXPECT_TRUE(run.log.contains("KwEMainWindow::closeEvent() calling super"));
  EXPECT_FALSE(run.log.contains("KwEMainWindow::handleShutdownTimeout()"));

  // The settings were read from the former domain and saved under the
  // current one.
  QSettings current(home.filePath("config/varevez.org/Varevez3.conf"), QSettings::NativeFormat);
  EXPECT_TRUE(current.contains("MainWindow/Dimensions/width"));
  EXPECT_EQ(current.value("MainWindow/LookAndFeel/isSnap").toString(), "true");
}

TEST(KwEditorProcess, AFirstArgumentThatNamesNothingOpensNothing)
{
  ASSERT_FALSE(editorProgram().isEmpty()) << "the editor program was not built";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  ASSERT_TRUE(QDir().mkpath(home.filePath("tmp")));
  const EditorRun run = runEditor(home.path(), {home.filePath("missing.map")});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
  // A file that is not there is no command line option: it is reported
  // as missing (the user is told in a box, as File > Open tells it).
  EXPECT_TRUE(run.log.contains("KwEditorMain cannot find the file " + home.filePath("missing.map")))
    << qPrintable(run.log);
  EXPECT_FALSE(run.log.contains("unrecognized command line option")) << qPrintable(run.log);
  EXPECT_FALSE(run.out.contains(": unrecognized command line option")) << qPrintable(run.out);
  EXPECT_FALSE(run.log.contains("KwEMainWindow::addEditWindow() ")) << qPrintable(run.log);
}

// Asked for it, the program prints the moment its view first painted the
// map's points, once, on the clock the caller reads too.
TEST(KwEditorProcess, ReportsTheFirstPaintOfTheMapWhenAskedFor)
{
  ASSERT_FALSE(editorProgram().isEmpty()) << "the editor program was not built";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  env.insert("KW_EDITOR_REPORT_FIRST_MAP_PAINT", "1");
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(home.path());
  const double startMs = KwEFirstMapPaintReport::monotonicMsecs();
  process.start(editorProgram(), {mapFile()});
  ASSERT_TRUE(process.waitForStarted());
  QByteArray out;
  // Until the line is there, with a guard against a program that never
  // paints; then a little longer, to see that it comes once.
  QElapsedTimer waited;
  waited.start();
  while (!out.contains(" ms\n") && waited.elapsed() < 120000 &&
         process.state() == QProcess::Running)
  {
    process.waitForReadyRead(50);
    out += process.readAllStandardOutput();
  }
  const double reportedBy = KwEFirstMapPaintReport::monotonicMsecs();
  process.waitForReadyRead(300);
  out += process.readAllStandardOutput();
  process.kill();
  process.waitForFinished();
  out += process.readAllStandardOutput();

  ASSERT_EQ(out.count("first map paint at "), 1) << out.constData();
  const int at = out.indexOf("first map paint at ") + int(sizeof("first map paint at ")) - 1;
  bool ok = false;
  const double paintMs = out.mid(at, out.indexOf(" ms", at) - at).toDouble(&ok);
  ASSERT_TRUE(ok) << out.constData();
  EXPECT_GT(paintMs, startMs);
  EXPECT_LE(paintMs, reportedBy);
}
