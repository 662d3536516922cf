// A map edit window on a real building's map: reading, editing through
// commands, saving in place and under other names, the close prompt, and
// pictures of the map.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "KwEActionsFile.h"
#include "KwECommand.h"
#include "KwECmdMapItemAdd.h"
#include "KwECmdMapItemDelete.h"
#include "KwECmdMapItemMove.h"
#include "KwECmdMapItemRename.h"
#include "KwEEditMapWindow.h"
#include "KwEEditMapWindowUserPrefs.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEFileDialog.h"
#include "KwEFileFormats.h"
#include "KwEImagePrefsDialog.h"
#include "KwEImageUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEUndoStack.h"
#include "QtUndoManager.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMessageBox.h"
#include "RyQUserPrefs.h"
#include "KwETestSupport.h"

namespace {

// A main window that can hand out a file action set, as the program's does.
class FileActionsMain : public KwEMainWindow
{
public:
  QObject *getActionSet(int index) override
  {
    return (index == 0 && myHasFileActions) ? &myFileActions : KwEMainWindow::getActionSet(index);
  }
  bool myHasFileActions = false;
  KwEActionsFile myFileActions{nullptr};
};

// Marks the map changed and does nothing else.
class ChangeCmd : public KwECommand
{
public:
  ChangeCmd() : KwECommand("Change", false, 1) {}
};

class KwEEditMapWindowFileTest : public KwEMapCopyTest
{
protected:
  KwEEditMapWindowFileTest() : KwEMapCopyTest("mapwin-XXXXXX") {}

  void SetUp() override
  {
    KwEMapCopyTest::SetUp();
    if (!isSetUp())
      return;
    ASSERT_FALSE(HasFailure());
    myOriginal = kweReadFile(myPath);
  }

  void TearDown() override
  {
    delete myWindow;
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    KwEMapCopyTest::TearDown();
  }

  /// Opens the map file in a window and waits until it has been read.
  KwEEditMapWindow *open(const QString &path, bool isNewFile = false)
  {
    myWindow = new KwEEditMapWindow(path, nullptr, nullptr, isNewFile);
    QObject::connect(myWindow.data(), &KwEEditWindow::canDrawChanged, [this] { ++myReads; });
    // The main window's active window, as the program's menus find it.
    myMain->addEditWindow(myWindow);
    myWindow->ensurePolished();
    EXPECT_TRUE(kweWaitFor([this] { return myReads > 0 || myWindow.isNull(); }));
    return myWindow;
  }

  bool waitForSave()
  {
    return kweWaitFor([this] { return myWindow.isNull() || !myWindow->isSaving(); });
  }

  std::unique_ptr<FileActionsMain> myMain = std::make_unique<FileActionsMain>();
  QByteArray myOriginal;
  QPointer<KwEEditMapWindow> myWindow;
  int myReads = 0;
};

TEST_F(KwEEditMapWindowFileTest, EditsUndoAndSaveInPlace)
{
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  RyQMapData *data = window->mapData();
  ASSERT_NE(data, nullptr);
  EXPECT_NE(window->getLocalRobotId(), 0);
  EXPECT_EQ(window->windowTitle(), "intel-lab.map");
  RyQCoordDataSubject *g1 = data->findObject("G1", true);
  RyQCoordDataSubject *g2 = data->findObject("G2", true);
  ASSERT_NE(g1, nullptr);
  ASSERT_NE(g2, nullptr);
  const QPoint start = g1->getPoint(0);

  KwEUndoStack *stack = window->undoStack();
  RyQCoordDataSubject *added = g1->clone();
  added->setMapObjectName("Dock7");
  stack->push(new KwECmdMapItemAdd(window->map(), added));
  stack->push(new KwECmdMapItemRename(window->map(), g1, "Lobby"));
  stack->push(new KwECmdMapItemMove(window->map(), g1, 100, 0));
  stack->push(new KwECmdMapItemMove(window->map(), g1, 100, 50));
  stack->push(new KwECmdMapItemDelete(window->map(), {g2}));
  EXPECT_EQ(stack->undoDescriptions(), (QStringList{"Add Dock7 to map", "Rename G1",
                                                    "Move Lobby", "Delete G2 from map"}));
  EXPECT_EQ(window->windowTitle(), "intel-lab.map*");
  EXPECT_EQ(g1->getPoint(0), start + QPoint(200, 50));

  stack->undo(3);
  EXPECT_EQ(g1->getPoint(0), start);
  EXPECT_EQ(g1->getMapObjectName(), "G1");
  EXPECT_EQ(data->findObject("G2", true), g2);
  EXPECT_EQ(stack->redoDescription(), "Rename G1");
  EXPECT_EQ(window->windowTitle(), "intel-lab.map*");
  // The Edit menu works through the undo kit's manager, on the window's stack.
  QtUndoManager *manager = QtUndoManager::manager();
  ASSERT_EQ(manager->stackOf(window), stack->getStack());
  manager->handleFocusChanged(nullptr, window->mapView());
  EXPECT_EQ(manager->undoDescription(), "Undo Add Dock7 to map");
  manager->undo(1);
  EXPECT_EQ(window->windowTitle(), "intel-lab.map");
  EXPECT_EQ(manager->redoDescription(), "Redo Add Dock7 to map");
  EXPECT_EQ(data->findObject("Dock7", true), nullptr);
  stack->redo(4);
  EXPECT_EQ(window->windowTitle(), "intel-lab.map*");
  EXPECT_NE(data->findObject("Dock7", true), nullptr);

  int saveStates = 0;
  QObject::connect(window, &KwEEditWindow::canSaveChanged, [&](bool) { ++saveStates; });
  EXPECT_TRUE(window->saveAndWait());
  EXPECT_EQ(saveStates, 2); // off while saving, on again
  EXPECT_TRUE(window->canSave());
  EXPECT_EQ(window->windowTitle(), "intel-lab.map");
  EXPECT_FALSE(stack->canUndo());
  EXPECT_TRUE(stack->isClean());

  const QByteArray saved = kweReadFile(myPath);
  EXPECT_TRUE(saved.contains("\"Lobby\""));
  EXPECT_TRUE(saved.contains("\"Dock7\""));
  EXPECT_FALSE(saved.contains("\"G2\""));
  EXPECT_TRUE(saved.contains("\"G3\""));
}

TEST_F(KwEEditMapWindowFileTest, FailedSaveIsReportedAndKeepsTheOldFile)
{
  KwEBoxAnswers answers;
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  RyQCoordDataSubject *g1 = window->mapData()->findObject("G1", true);
  ASSERT_NE(g1, nullptr);
  window->undoStack()->push(new KwECmdMapItemRename(window->map(), g1, "Lobby"));

  const QString target = myDir.filePath("missing/intel-lab.map");
  EXPECT_FALSE(window->saveAsAndWait(target, "", "",
                                     KwEFileFormats::getIt()->addFilter(KwEFileFormats::MAP, "")));
  ASSERT_FALSE(myWindow.isNull());
  ASSERT_EQ(answers.texts.size(), 1);
  // The box names the file that was not written, and why.
  EXPECT_EQ(answers.texts[0],
            QString("An error occurred while attempting to save intel-lab.map.\n\nThe file %1 "
                    "could not be written: No such file or directory.")
                .arg(target));
  EXPECT_TRUE(window->windowTitle().endsWith("*"));
  EXPECT_TRUE(window->undoStack()->canUndo());
  EXPECT_TRUE(window->canSave());
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_EQ(kweReadFile(myPath), myOriginal);
  // The window stays with its file, and so do the view's preferences.
  EXPECT_EQ(window->getFilePathName(), myPath);
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  EXPECT_EQ(history->getFilePrefs(target), nullptr);
  EXPECT_EQ(history->getFilePrefs(myPath), window->userPrefs());
  // Once a Save As succeeds, the view's preferences go on with the new
  // name and the old file keeps a copy.
  const QString copy = myDir.filePath("copy.map");
  EXPECT_TRUE(window->saveAsAndWait(copy, "", "",
                                    KwEFileFormats::getIt()->addFilter(KwEFileFormats::MAP, "")));
  EXPECT_EQ(window->getFilePathName(), copy);
  EXPECT_EQ(history->getFilePrefs(copy), window->userPrefs());
  RyQUserPrefs *oldPrefs = history->getFilePrefs(myPath);
  EXPECT_NE(qobject_cast<KwEEditMapWindowUserPrefs *>(oldPrefs), nullptr);
  EXPECT_NE(oldPrefs, window->userPrefs());
  answers.texts.clear();

  // A file format the window does not write fails at once.
  EXPECT_EQ(window->saveAs(myDir.filePath("x.dxf"), "", "", "DXF (*.dxf)"), 2);
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_EQ(answers.texts[0],
            "An error occurred while attempting to save x.dxf.\n\nThe file format was not "
            "recognized.");
}

TEST_F(KwEEditMapWindowFileTest, UnreadableFileIsReportedAndClosesTheWindow)
{
  KwEBoxAnswers answers;
  const QString path = myDir.filePath("<b>absent<i>.map");
  open(path);
  EXPECT_TRUE(kweWaitFor([this] { return myWindow.isNull(); }));
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].startsWith("An error occurred while opening \"<b>absent<i>.map\"."))
      << answers.texts[0].toStdString();
  EXPECT_TRUE(answers.texts[0].endsWith(".)"));
}

// The close prompt: "Yes" saves and closes once the save has ended, "No"
// closes without saving, "Cancel" keeps the window; a failed save after
// "Yes" keeps the window open and modified.
TEST_F(KwEEditMapWindowFileTest, ClosePromptAnswers)
{
  struct Case {
    const char *name;
    int answer;
    bool isWritable;
    bool isClosed;
    bool isSaved;
  };
  const Case cases[] = {
      {"yes", 0, true, true, true},
      {"no", 1, true, true, false},
      {"cancel", 2, true, false, false},
      {"yes, save fails", 0, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QDir(myPath).removeRecursively();
    QFile::remove(myPath);
    ASSERT_EQ(kweCopyMap("intel-lab.map", myDir.path()), myPath);
    KwEBoxAnswers answers;
    answers.answers = {c.answer};
    myReads = 0;
    KwEEditMapWindow *window = open(myPath);
    ASSERT_NE(window, nullptr);
    RyQCoordDataSubject *g1 = window->mapData()->findObject("G1", true);
    ASSERT_NE(g1, nullptr);
    window->undoStack()->push(new KwECmdMapItemRename(window->map(), g1, "Lobby"));
    if (!c.isWritable) { // a folder has taken the file's place
      ASSERT_TRUE(QFile::remove(myPath));
      ASSERT_TRUE(QDir().mkdir(myPath));
    }
    ASSERT_TRUE(waitForSave());
    answers.texts.clear();

    window->close();
    ASSERT_TRUE(waitForSave());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_GE(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].startsWith("Save changes to "));
    EXPECT_EQ(myWindow.isNull(), c.isClosed);
    EXPECT_EQ(kweReadFile(myPath).contains("\"Lobby\""), c.isSaved);
    if (!c.isWritable) {
      ASSERT_EQ(answers.texts.size(), 2);
      EXPECT_EQ(answers.texts[1],
                QString("An error occurred while attempting to save intel-lab.map.\n\nThe file "
                        "%1 could not be written: Is a directory.")
                    .arg(myPath));
      EXPECT_TRUE(myWindow->windowTitle().endsWith("*"));
    }
    if (myWindow) {
      // Answered "No" this time, the window goes without a save.
      answers.answers = {1};
      myWindow->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(myWindow.isNull());
    }
  }
}

// With the program's file actions, "Yes" saves at once (asking for a name
// for a new map) and the window closes in the same call; a name refused in
// the dialog keeps the window, and a later save does not close it.
TEST_F(KwEEditMapWindowFileTest, ClosePromptSavesThroughTheFileActions)
{
  myMain->myHasFileActions = true;
  KwEBoxAnswers answers;
  answers.answers = {0};
  QStringList chosen;
  KwEFileDialog::setAnswerHook([&](const KwEFileDialog::Request &) {
    KwEFileDialog::Answer answer;
    answer.paths = chosen;
    answer.selectedFilter = KwEFileFormats::getIt()->addFilter(KwEFileFormats::MAP, "");
    return answer;
  });

  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  RyQCoordDataSubject *g1 = window->mapData()->findObject("G1", true);
  ASSERT_NE(g1, nullptr);
  window->undoStack()->push(new KwECmdMapItemRename(window->map(), g1, "Lobby"));
  EXPECT_TRUE(window->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(myWindow.isNull());
  EXPECT_TRUE(kweReadFile(myPath).contains("\"Lobby\""));

  myReads = 0;
  window = open(myDir.filePath("Map2__1700000000.map"), true);
  ASSERT_NE(window, nullptr);
  window->undoStack()->push(new ChangeCmd);
  EXPECT_FALSE(window->close()); // the name was refused
  EXPECT_FALSE(window->isCloseAfterSave());
  EXPECT_TRUE(window->windowTitle().endsWith("*"));

  chosen = QStringList{myDir.filePath("hall.map")};
  EXPECT_TRUE(window->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(myWindow.isNull());
  EXPECT_TRUE(QFile::exists(myDir.filePath("hall.map")));
  EXPECT_FALSE(QFile::exists(myDir.filePath("Map2__1700000000.map")));
  KwEFileDialog::setAnswerHook(KwEFileDialog::AnswerHook());
}

// Pictures of the map: the file name gets the scale, the picture has the
// size that the resolution gives, and the map's points are drawn on it.
TEST_F(KwEEditMapWindowFileTest, PicturesWithScaledNames)
{
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(kweWaitFor([window] {
    return window->map()->hasPoints() && window->map()->tileBuilder() == nullptr;
  }));
  KwEImageUserPrefs *prefs = window->imageUserPrefs();
  KwEImagePrefsDialog::setExecHook([](KwEImagePrefsDialog *dialog) {
    dialog->resolutionField()->setValue(100);
    dialog->scaleInNameCheckBox()->setChecked(true);
    return static_cast<int>(QDialog::Accepted);
  });
  KwEFileFormats *ff = KwEFileFormats::getIt();
  // The picture holds every scan point too: the file's header gives
  // their extent.
  RyQRect rect = window->map()->boundingRect(RyQ::NULL_LAYER_ID);
  for (const QByteArray &line : kweReadFile(myPath).split('\n')) {
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() == 3 && (words[0] == "MinPos:" || words[0] == "MaxPos:")) {
      const double x = words[1].toDouble();
      const double y = words[2].toDouble();
      rect = rect.unite(RyQRect(x, y, x, y));
    }
  }
  const int width = static_cast<int>(std::round((rect.right() - rect.left() + 1) / 100.0)) + 1;
  const int height = static_cast<int>(std::round((rect.bottom() - rect.top() + 1) / 100.0)) + 1;
  const QString scale =
      QString::number(100 * std::trunc((rect.right() - rect.left()) / 100 + 1), 'f', 6)
          .replace('.', '_');

  for (const QString &format : {KwEFileFormats::PNG, KwEFileFormats::JPEG}) {
    SCOPED_TRACE(format.toStdString());
    const QString filter = ff->addFilter(format, "");
    EXPECT_TRUE(window->prepareSaveAs(myDir.filePath("plan"), filter));
    EXPECT_EQ(prefs->getJpegResolution(), 100);
    const QString name = window->adjustSaveFileName(myDir.filePath("plan"), filter);
    EXPECT_EQ(name, myDir.filePath("plan_" + scale + ff->getExtension(format)));
    // Saving again under that name does not add the scale twice.
    EXPECT_EQ(window->adjustSaveFileName(name, filter), name);
    EXPECT_TRUE(window->saveAsAndWait(name, "", "", filter));

    QImage image(name);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), width);
    EXPECT_EQ(image.height(), height);
    // A map is mostly white: compressed, a PNG takes far less than a byte a
    // pixel (written raw, three or four).
    if (format == KwEFileFormats::PNG)
    {
      EXPECT_LT(QFileInfo(name).size(), qint64(width) * height / 4) << "compressed";
    }
    int dark = 0;
    int light = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        (qGray(image.pixel(x, y)) < 128 ? dark : light)++;
    EXPECT_GT(dark, 100);
    EXPECT_GT(light, dark);
    EXPECT_GT(qGray(image.pixel(0, 0)), 200);
  }
  EXPECT_EQ(window->windowTitle(), "intel-lab.map");

  // A view turned by a quarter gives a picture turned the same way.
  window->mapView()->userPrefs()->setUserDegreesRotated(90);
  ASSERT_EQ(static_cast<int>(window->mapView()->rotation()), 90);
  const QString pngFilter = ff->addFilter(KwEFileFormats::PNG, "");
  EXPECT_TRUE(window->prepareSaveAs(myDir.filePath("turned"), pngFilter));
  EXPECT_TRUE(prefs->isLandscape());
  const QString turned = window->adjustSaveFileName(myDir.filePath("turned"), pngFilter);
  EXPECT_EQ(window->saveImage(turned, "PNG"), 0);
  QImage turnedImage(turned);
  EXPECT_EQ(turnedImage.width(), height);
  EXPECT_EQ(turnedImage.height(), width);
  int turnedDark = 0;
  for (int y = 0; y < turnedImage.height(); ++y)
    for (int x = 0; x < turnedImage.width(); ++x)
      turnedDark += qGray(turnedImage.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(turnedDark, 100);
  window->mapView()->userPrefs()->setUserDegreesRotated(0);
  prefs->setLandscape(false);

  // A picture too large to make asks for other settings and writes nothing.
  prefs->setJpegResolution(1);
  const QString tooLarge = myDir.filePath("huge.png");
  for (int answer : {0, 1}) {
    KwEBoxAnswers answers;
    answers.answers = {answer};
    EXPECT_EQ(window->saveImage(tooLarge, "PNG"), answer == 0 ? 1 : 2);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].startsWith("There is not enough memory available to save\nan image"));
    EXPECT_FALSE(QFile::exists(tooLarge));
  }

  // "Cancel" in the settings stops the export before it starts.
  KwEImagePrefsDialog::setExecHook(
      [](KwEImagePrefsDialog *) { return static_cast<int>(QDialog::Rejected); });
  EXPECT_FALSE(window->prepareSaveAs(myDir.filePath("plan"), ff->addFilter(KwEFileFormats::PNG, "")));
  KwEImagePrefsDialog::setExecHook(KwEImagePrefsDialog::ExecHook());
  prefs->setJpegResolution(50);
  prefs->setIncludeScaleInName(false);
}

} // namespace
