#ifndef KWEACTIONSTESTSUPPORT_H
#define KWEACTIONSTESTSUPPORT_H

// Shared by the action-set tests: a main window with real map edit windows
// on a copy of a building's map, answers for message boxes and file
// choosers, and waiting for the reader and writer threads.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <memory>

#include "KwEEditMapWindow.h"
#include "KwEEditMapWindowUserPrefs.h"
#include "KwEImageUserPrefs.h"
#include "KwEFileDialog.h"
#include "KwEMainWindow.h"
#include "RyQEnv.h"
#include "RyQMessageBox.h"
#include "RyQUserPrefs.h"

inline bool kweWaitFor(const std::function<bool()> &condition)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 30000)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
  }
  return true;
}

inline QByteArray kweReadFile(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Records every message box and answers it with the next answer (the
/// last one repeats); -1 closes the box through its frame.
struct KwEBoxAnswers {
  QStringList texts;
  QList<int> answers{0};
  KwEBoxAnswers()
  {
    RyQMessageBox::setAnswerHook([this](RyQMessageBox *box) {
      texts.append(box->text());
      return answers.size() > 1 ? answers.takeFirst() : answers.first();
    });
  }
  ~KwEBoxAnswers() { RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook()); }
};

/// Answers every file chooser with the paths and filter given, and
/// records what was asked.
struct KwEDialogAnswers {
  QList<KwEFileDialog::Request> requests;
  KwEFileDialog::Answer answer;
  KwEDialogAnswers()
  {
    KwEFileDialog::setAnswerHook([this](const KwEFileDialog::Request &request) {
      requests.append(request);
      return answer;
    });
  }
  ~KwEDialogAnswers() { KwEFileDialog::setAnswerHook(KwEFileDialog::AnswerHook()); }
};

/// The main window, with its table of action sets open to tests.
class KwETestMainWindow : public KwEMainWindow
{
public:
  void setActionSet(int index, QObject *set) { myActionSets[index] = set; }
};

/// A main window with a copy of a building's map in a private directory.
class KwEActionsMapTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const char *mapsDir = std::getenv("RY_MAPS_DIR");
    if (mapsDir == nullptr)
      GTEST_SKIP() << "RY_MAPS_DIR is not set";
    ASSERT_TRUE(myDir.isValid());
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, myDir.filePath("settings"));
    RyQEnv::getIt()->setSettingsPath(QString());
    myWasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_NATIVE, QString());
    myMapsDir = QString::fromLocal8Bit(mapsDir);
    myPath = copyMap("intel-lab.map", myDir.path());
    myMain = std::make_unique<KwETestMainWindow>();
    myMain->resize(800, 600);
    myMain->show();
  }

  void TearDown() override
  {
    for (QPointer<KwEEditMapWindow> &window : myWindows)
      delete window.data();
    myMain.reset();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (RyQEnv::getIt() != nullptr)
      RyQEnv::getIt()->setAutoDeleteMapData(myWasAutoDelete);
  }

  /// A copy of a map of $RY_MAPS_DIR in the directory; its path.
  QString copyMap(const QString &name, const QString &dir)
  {
    const QString path = QDir(dir).filePath(name);
    EXPECT_TRUE(QFile::copy(myMapsDir + "/" + name, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
  }

  /// Opens the file in a map edit window of the main window's workspace
  /// and waits until it has been read; the window becomes the active one.
  KwEEditMapWindow *open(const QString &path, bool isNewFile = false)
  {
    auto *window = new KwEEditMapWindow(path, nullptr, nullptr, isNewFile);
    myWindows.append(window);
    bool isRead = isNewFile;
    const QMetaObject::Connection reads =
        QObject::connect(window, &KwEEditWindow::canDrawChanged, [&isRead] { isRead = true; });
    myMain->addEditWindow(window);
    window->ensurePolished();
    QPointer<KwEEditMapWindow> guard(window);
    EXPECT_TRUE(kweWaitFor([&] { return isRead || guard.isNull(); }));
    QObject::disconnect(reads);
    return guard.data();
  }

  /// Makes the window the active one of the workspace.
  void activate(KwEEditWindow *window)
  {
    for (QMdiSubWindow *sub : myMain->getWorkspace()->subWindowList())
      if (sub->widget() == window)
        myMain->getWorkspace()->setActiveSubWindow(sub);
  }

  QTemporaryDir myDir{QDir::tempPath() + "/kwe-actions-XXXXXX"};
  QString myMapsDir;
  QString myPath;
  std::unique_ptr<KwETestMainWindow> myMain;
  QList<QPointer<KwEEditMapWindow>> myWindows;
  bool myWasAutoDelete = false;
};

#endif
