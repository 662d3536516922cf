// The map insert actions: what is enabled at each step of an insert, the
// rotation relayed between the degrees box and the inserter, and which
// chosen files join the recent files.

#include "KwEActionsMapInsert.h"
#include "KwEActionsTestSupport.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEMapInsertData.h"
#include "KwEMapInsertRegion.h"
#include "KwEMapInserter.h"
#include "KwEUndoStack.h"
#include "RyQMapData.h"
#include "RyQAction.h"
#include "RyQRectData.h"

namespace {

/// The main window's place of the insert tools.
constexpr int INSERT_TOOLS = 4;

class KwEActionsMapInsertTest : public KwEActionsMapTest
{
protected:
  void SetUp() override
  {
    KwEActionsMapTest::SetUp();
    if (!isSetUp())
      return;
    set = std::make_unique<KwEActionsMapInsert>(myMain.get());
    // The insert tools show while an insert is under way.
    myMain->setActionSet(KwEMainWindow::MAP_INSERT_ACTIONS, set.get());
    myMain->makeToolBars();
    QObject::connect(set.get(), &KwEActionsMapInsert::inProgressChanged,
                     [this](bool on) { progress.append(on); });
    QObject::connect(set.get(), &KwEActionsMapInsert::mapInsertRotationChanged,
                     [this](double degrees) { rotations.append(degrees); });
    actions = {set->getInsertMapAction(),    set->getCommitAction(),
               set->getCancelAction(),       set->getHelpAction(),
               set->getLockAction(),         set->getCreateRegionAction(),
               set->getClearRegionAction(),  set->getRotateLeftAction(),
               set->getRotateRightAction()};
  }

  void TearDown() override
  {
    if (myMain)
      myMain->setActionSet(KwEMainWindow::MAP_INSERT_ACTIONS, nullptr);
    set.reset();
    KwEActionsMapTest::TearDown();
  }

  /// The names of the enabled actions, by their keys' order in the list.
  QStringList enabled()
  {
    static const char *const names[] = {"insertMap", "commit", "cancel", "help", "lock",
                                        "region", "reset", "left", "right"};
    QStringList result;
    for (int i = 0; i < actions.size(); ++i)
      if (actions.at(i)->isEnabled())
        result << names[i];
    return result;
  }

  /// Chooses the file through Insert Map and waits until it is placed.
  void insert(KwEEditMapWindow *window, const QString &path)
  {
    KwEDialogAnswers dialogs;
    dialogs.answer.paths = QStringList{path};
    set->getInsertMapAction()->trigger();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests.first().filter, "Maps (*.map)");
    ASSERT_TRUE(kweWaitFor([&] {
      return window->mapInserter()->state() == KwEMapInserter::INSERTING;
    }));
  }

  std::unique_ptr<KwEActionsMapInsert> set;
  QList<RyQAction *> actions;
  QList<bool> progress;
  QList<double> rotations;
};

} // namespace

TEST_F(KwEActionsMapInsertTest, EachStepOfAnInsertEnablesItsActions)
{
  if (!isSetUp())
    return;
  EXPECT_TRUE(enabled().isEmpty()) << "no window";
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(enabled(), QStringList{"insertMap"});
  EXPECT_EQ(set->mapInserter(), nullptr) << "activating a window makes no inserter";

  insert(window, kweCopyMap("mit-csail.map", myDir.path()));
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_TRUE(progress.last());
  EXPECT_EQ(enabled(),
            QStringList({"commit", "cancel", "help", "lock", "region", "left", "right"}));
  QToolBar *tools = myMain->getToolBar(INSERT_TOOLS);
  ASSERT_NE(tools, nullptr);
  EXPECT_FALSE(tools->isHidden()) << "the insert tools show while it is under way";

  set->getLockAction()->trigger();
  EXPECT_TRUE(set->isInsertLocked());
  EXPECT_EQ(enabled(), QStringList({"commit", "cancel", "help", "lock", "region"}))
      << "a locked insert does not turn";
  set->getLockAction()->trigger();

  set->getCreateRegionAction()->trigger();
  EXPECT_EQ(enabled(), QStringList({"cancel", "help", "region"}))
      << "no commit without a region; drawing it locks the insert";
  auto *rect = new RyQRectData();
  rect->setGlobalCorners(QPoint(10000, 10000), QPoint(20000, 20000));
  window->mapData()->addObject(KwEMapInserter::REGION_TYPE, rect, true, true);
  ASSERT_TRUE(kweWaitFor([&] { return enabled().contains("reset"); }));
  EXPECT_EQ(enabled(), QStringList({"commit", "cancel", "help", "region", "reset"}));
  set->getClearRegionAction()->trigger();
  EXPECT_EQ(enabled(), QStringList({"cancel", "help", "region"}));

  set->getCancelAction()->trigger();
  EXPECT_EQ(enabled(), QStringList{"insertMap"});
  EXPECT_FALSE(progress.last());
  EXPECT_TRUE(tools->isHidden());
}

TEST_F(KwEActionsMapInsertTest, TheDegreesBoxAndTheButtonsTurnTheInsert)
{
  if (!isSetUp())
    return;
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  insert(window, kweCopyMap("mit-csail.map", myDir.path()));
  KwEMapInserter *inserter = window->mapInserter();

  set->rotateMapInsertTo(450, true);
  EXPECT_NEAR(inserter->mapInsertRotation(), 90, 1e-9);
  set->rotateMapInsertTo(90.05, true);
  EXPECT_NEAR(inserter->mapInsertRotation(), 90, 1e-9) << "too small a change";
  set->rotateMapInsertTo(90.09, true);
  EXPECT_NEAR(inserter->mapInsertRotation(), 90.09, 1e-9);

  // A button's turn reaches the box; the box's echo turns nothing more.
  rotations.clear();
  QObject::connect(set.get(), &KwEActionsMapInsert::mapInsertRotationChanged, set.get(),
                   [this](double degrees) { set->rotateMapInsertTo(degrees, true); });
  set->getRotateRightAction()->trigger();
  EXPECT_NEAR(inserter->mapInsertRotation(), 0.09, 1e-9) << "a quarter turn clockwise";
  ASSERT_FALSE(rotations.isEmpty());
  EXPECT_NEAR(rotations.last(), 0.09, 1e-9);
  set->getRotateLeftAction()->trigger();
  EXPECT_NEAR(inserter->mapInsertRotation(), 90.09, 1e-9);
  EXPECT_EQ(window->undoStack()->undoDescription(), "Rotate Map Insert");

  set->getCommitAction()->trigger();
  ASSERT_TRUE(kweWaitFor([&] { return inserter->state() == KwEMapInserter::NO_INSERT; }));
  EXPECT_EQ(enabled(), QStringList{"insertMap"});
  EXPECT_EQ(window->undoStack()->undoDescription(), "Merge inserted map");
}

// Insert Map follows the rule of File > Open: a file that cannot be read
// is reported, inserts nothing and stays out of the recent files; a map
// that was read and placed joins them.
TEST_F(KwEActionsMapInsertTest, OnlyAFileThatWasReadJoinsTheRecentFiles)
{
  if (!isSetUp())
    return;
  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  history->setCurrent(myPath);
  const QStringList recent = history->getHistory();

  // The files of no map, and one that is not there.
  QList<KwEUnreadableFile> cases = kweUnreadableFiles();
  cases.append({"missing", QByteArray()});
  KwEBoxAnswers boxes;
  for (const KwEUnreadableFile &c : cases) {
    SCOPED_TRACE(c.name);
    const QString path =
        QDir(myDir.path()).filePath(QString("%1 \"ins\u00e9rt\".map").arg(c.name));
    if (QString(c.name) != "missing") {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.content);
    }
    boxes.texts.clear();
    KwEDialogAnswers dialogs;
    dialogs.answer.paths = QStringList{path};
    set->getInsertMapAction()->trigger();
    ASSERT_TRUE(kweWaitFor([&] { return !boxes.texts.isEmpty(); })) << "the user is told";
    EXPECT_TRUE(boxes.texts.first().contains("could not be inserted"))
        << boxes.texts.first().toStdString();
    EXPECT_EQ(window->mapInserter()->state(), KwEMapInserter::NO_INSERT);
    EXPECT_EQ(history->getCurrent(), myPath);
    EXPECT_EQ(history->getHistory(), recent);
  }

  // A person goes on with a map that reads: it is placed and joins them,
  // and stays there after Cancel.
  const QString good = kweCopyMap("mit-csail.map", myDir.path());
  insert(window, good);
  EXPECT_EQ(history->getCurrent(), good);
  EXPECT_EQ(history->getHistory().value(0), myPath);
  set->getCancelAction()->trigger();
  EXPECT_EQ(window->mapInserter()->state(), KwEMapInserter::NO_INSERT);
  EXPECT_EQ(history->getCurrent(), good);
}
