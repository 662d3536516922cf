// The editor program: names the application and its settings, finds the
// icons, starts the log, reads the command line, shows the main window and
// runs the event loop until the main window has closed for good.
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

#include "KwEEditorStartup.h"
#include "KwEFileFormats.h"
#include "KwEFirstMapPaintReport.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEMapViewModeFilter.h"
#include "KwERobotWatcher.h"
#include "KwEStateFileWriter.h"
#include "KwEToolkitInitializer.h"
#include "RyQApplication.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQXDisplay.h"
#include "RyTestNameService.h"

int main(int argc, char **argv)
{
  RyQApplication app(argc, argv);
  // Start-up timing: reports when the map's points are first on screen.
  if (!qgetenv(KwEEditorStartup::FIRST_MAP_PAINT_ENV).isEmpty())
    app.installEventFilter(new KwEFirstMapPaintReport(&app));

  const QStringList arguments = app.arguments();
  const QString programPath = argc > 0 ? RyQ::fromStdPath(argv[0]) : QString();
  const QString appName = KwEEditorStartup::appNameFromProgramPath(programPath);

  RyQEnv *env = RyQEnv::getIt();
  env->setOrganization(QString::fromLatin1(KwEEditorStartup::ORGANIZATION));
  env->setAppName(appName);
  env->setAppVersion(QCoreApplication::translate("KwEditorMain", KwEEditorStartup::VERSION));

  KwEEditorStartup::checkLegacySettings(
    QString::fromLatin1(KwEEditorStartup::FORMER_ORGANIZATION));

  const QString iconDir =
    KwEEditorStartup::findDefaultIconPath(QCoreApplication::applicationDirPath(), appName);
  if (!iconDir.isEmpty())
  {
    qDebug("KwEEditorMain setting default icon path = %s", qUtf8Printable(iconDir));
    env->setDefaultIconPath(iconDir);
  }
  else
  {
    qDebug("KwEditorMain could not determine default icon path");
  }
  const QPixmap windowIcon(env->iconPath() + QStringLiteral("editor_logo.png"));

  // Made before any map opens: it registers the map file's info sections,
  // so that every map reads and writes its tasks, routes, schedules and
  // meta data.
  KwEToolkitInitializer::getIt();

  env->setAutoDeleteMapData(true);
  env->getLogUserPrefs();
  // A test seam, off unless a test sets its variable: host names under
  // ".test" resolve as the test says; every other name, and every name in
  // a normal run, goes to the system's resolver.
  RyTestNameService::installFromEnvironment();

  QTranslator qtTranslator;
  if (qtTranslator.load(QStringLiteral("qt_") + QLocale::system().name(), QStringLiteral(".")))
    app.installTranslator(&qtTranslator);
  QTranslator appTranslator;
  if (appTranslator.load(QStringLiteral("%1_%2").arg(appName, QLocale::system().name()),
                         QStringLiteral(".")))
    app.installTranslator(&appTranslator);

  QStringList ignored;
  QString missing;
  const QString file =
    KwEEditorStartup::fileToOpen(arguments.mid(1), &ignored, &missing);
  for (const QString &argument : ignored)
  {
    const QByteArray line = QStringLiteral("%1: unrecognized command line option %2")
                              .arg(appName, argument)
                              .toLocal8Bit();
    std::fputs(line.constData(), stdout);
    qDebug("%s", line.constData());
  }
  std::fflush(stdout);
  if (!missing.isEmpty())
    qDebug("KwEditorMain cannot find the file %s", qUtf8Printable(missing));

  KwEMainWindow *mainBox = KwEMainWindow::getIt();
  if (mainBox == nullptr)
  {
    qWarning("ASSERT: \"%s\" in %s (%d)", "mainBox", __FILE__, __LINE__);
    return 1;
  }
  mainBox->setWindowIcon(windowIcon);
  mainBox->setWindowTitle(QCoreApplication::translate("KwEditorMain", "%1").arg(appName));
  // A map opens before the window shows; any other file, and a name that
  // names nothing, once the main window is up to carry the messages about
  // it (the file is opened or refused as File > Open would).
  QString later = missing;
  KwEFileFormats *formats = KwEFileFormats::getIt();
  if (!file.isEmpty() && formats != nullptr &&
      formats->getOpenFormatOf(file) == KwEFileFormats::MAP)
    mainBox->addEditWindow(file);
  else if (!file.isEmpty())
    later = file;
  app.setMainWidget(mainBox);
  KwEMainWindowUserPrefs *prefs = mainBox->userPrefs();
  if (prefs != nullptr && prefs->isMaximized())
    mainBox->showMaximized();
  else
    mainBox->show();
  mainBox->raise();
  // The program the user started takes the keyboard as its window shows,
  // so that keys typed at once (Alt+F) reach it: at once where the display
  // shows the window already (nobody else gives it the keyboard there),
  // else through the window manager as it shows the window.
  if (!RyQXDisplay::giveKeyboardIfShown(mainBox))
    mainBox->activateWindow();

  // Tests that drive the program from outside read where its widgets are.
  KwEStateFileWriter::startIfAsked(mainBox);
  // A robot to watch on the map, named in the environment.
  KwERobotWatcher::startIfAsked(mainBox);

  if (!later.isEmpty())
    QTimer::singleShot(0, mainBox, [mainBox, later] { mainBox->addEditWindow(later); });

  // A scripted run closes the window through the ordinary close sequence.
  const QByteArray quitAfter = qgetenv(KwEEditorStartup::QUIT_AFTER_ENV);
  if (!quitAfter.isEmpty())
  {
    bool ok = false;
    const int msecs = quitAfter.toInt(&ok);
    if (ok && msecs >= 0)
      QTimer::singleShot(msecs, mainBox, &QWidget::close);
  }

  // Shift (zoom) and Control (snap, robot control) work as temporary view
  // modes wherever the keyboard focus is.
  KwEMapViewModeFilter modeFilter;
  app.installEventFilter(&modeFilter);

  return app.exec();
}
