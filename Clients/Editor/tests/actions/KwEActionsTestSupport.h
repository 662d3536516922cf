#ifndef KWEACTIONSTESTSUPPORT_H
#define KWEACTIONSTESTSUPPORT_H

// Shared by the action-set tests: a main window with real map edit windows
// on a copy of a building's map, and answers for file choosers.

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

#include "KwECmdMapItemAdd.h"
#include "KwECmdMapItemRename.h"
#include "KwEEditMapWindow.h"
#include "KwEEditMapWindowUserPrefs.h"
#include "KwEImageUserPrefs.h"
#include "KwEFileDialog.h"
#include "KwEMainWindow.h"
#include "KwETestSupport.h"
#include "KwEUndoStack.h"
#include "QtUndoStack.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMessageBox.h"
#include "RyQPoseData.h"
#include "RyQUserPrefs.h"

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

/// A file that cannot be read as a map: its name (a word) and contents.
struct KwEUnreadableFile {
  const char *name;
  QByteArray content;
};

/// Files of every kind that is no map: empty, binary, and text that is no
/// map.
inline QList<KwEUnreadableFile> kweUnreadableFiles()
{
  QByteArray binary;
  for (int i = 0; i < 4096; ++i)
    binary.append(static_cast<char>((i * 7919) & 0xff));
  return {{"empty", QByteArray()},
          {"binary", binary},
          {"not a map", QByteArray("Shopping list\n  bread\n  milk\n")}};
}

/// The main window, with its table of action sets open to tests.
class KwETestMainWindow : public KwEMainWindow
{
public:
  void setActionSet(int index, QObject *set) { myActionSets[index] = set; }
  /// Makes the tool bars of the action sets set so far.
  void makeToolBars() { createToolBars(); }
};

/// A main window with a copy of a building's map in a private directory.
class KwEActionsMapTest : public KwEMapCopyTest
{
protected:
  KwEActionsMapTest() : KwEMapCopyTest("kwe-actions-XXXXXX") {}

  void SetUp() override
  {
    KwEMapCopyTest::SetUp();
    if (!isSetUp())
      return;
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
    KwEMapCopyTest::TearDown();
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

  /// Renames a goal of the window through an undoable command.
  static void renameGoal(KwEEditMapWindow *window, const QString &from, const QString &name)
  {
    RyQCoordDataSubject *goal = window->mapData()->findObject(from, true);
    ASSERT_NE(goal, nullptr);
    window->undoStack()->push(new KwECmdMapItemRename(window->map(), goal, name));
  }

  /// A new goal of the window's map at the point, added as a person's click
  /// adds it.
  static void addGoal(KwEEditMapWindow *window, const QString &name, int x, int y)
  {
    RyQCoordDataSubject *prototype =
      window->mapData()->getPrototypeMgr()->subjectPrototype("Goal");
    ASSERT_NE(prototype, nullptr);
    auto *goal = dynamic_cast<RyQPoseData *>(prototype->clone());
    ASSERT_NE(goal, nullptr);
    goal->setMapObjectName(name);
    goal->setPosition(x, y);
    window->undoStack()->push(new KwECmdMapItemAdd(window->map(), goal));
  }

  static bool writeBytes(const QString &path, const QByteArray &bytes)
  {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }

  std::unique_ptr<KwETestMainWindow> myMain;
  QList<QPointer<KwEEditMapWindow>> myWindows;
};

#endif
