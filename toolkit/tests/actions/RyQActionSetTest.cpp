// The action-set factories: icons, texts, keys, toggles and connections,
// and who owns the actions.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

#include "RyQAction.h"
#include "RyQActionPlusInt.h"
#include "RyQActionPlusString.h"
#include "RyQActionSet.h"
#include "RyQTestEnv.h"

namespace {

/// A set that makes one action of each factory and counts its slots.
class TestSet : public RyQActionSet
{
  Q_OBJECT
public:
  using RyQActionSet::RyQActionSet;
  using RyQActionSet::createAction;
  using RyQActionSet::createActionPlusString;
  using RyQActionSet::createToggleAction;
  using RyQActionSet::createToggleActionPlusInt;
  using RyQActionSet::createToggleActionPlusString;

  int plain = 0;
  // One entry per call of a value or toggle slot, in call order, so a single list comparison
  // checks order and arguments together.
  QStringList events;

public slots:
  void handlePlain() { ++plain; }
  void handleString(const QString &value) { events << "string " + value; }
  // QString::arg writes a bool as a number, so switching on logs "toggle 1" and switching off logs
  // "toggle 0".
  void handleToggle(bool on) { events << QString("toggle %1").arg(on); }
  void handleToggleString(bool on, const QString &value)
  {
    events << QString("toggle %1 %2").arg(on).arg(value);
  }
  void handleToggleInt(bool on, int value) { events << QString("toggle %1 %2").arg(on).arg(value); }
};

/// An icon directory with "window/window_tile.png" and its "on" image.
class IconDir
{
public:
  IconDir()
  {
    QDir root(myDir.path());
    // QImage::save creates no folders, so both must exist before the images are written.
    root.mkpath("window/on");
    save("window/window_tile.png", 4);
    // The side differs from the 4 pixels of the normal image, so a pixmap's width tells which of
    // the two files it came from.
    save("window/on/on_window_tile.png", 9);
  }
  QString path() const { return myDir.path() + "/"; }

private:
  void save(const QString &relative, int side)
  {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    image.save(myDir.path() + "/" + relative, "PNG");
  }
  // Removes the folder and its images when the fixture goes, so they must not be needed after
  // that.
  QTemporaryDir myDir{QDir::tempPath() + "/ryq-action-icons-XXXXXX"};
};

// QIcon does not scale a picture up: asked for 9x9, an icon holding just the 4 pixel image returns
// a pixmap 4 wide, and the width check fails. A width of 9 therefore means that the "on" file was
// loaded.
bool hasOnImage(const QIcon &icon)
{
  return !icon.pixmap(QSize(9, 9), QIcon::Normal, QIcon::On).isNull() &&
         icon.pixmap(QSize(9, 9), QIcon::Normal, QIcon::On).width() == 9;
}

class ActionSetTest : public ::testing::Test
{
protected:
  // Must run before a factory is called, since the icon files are looked up under this path.
  void SetUp() override { myEnv.setIconPath(myIcons.path()); }

  RyQTestEnv myEnv;
  IconDir myIcons;
  // Declared last and so destroyed first: the actions it owns go while the environment and the
  // icon folder still exist.
  QObject myOwner;
};

} // namespace

TEST_F(ActionSetTest, FactoriesMakeTheActionTheirWay)
{
  auto *set = new TestSet(&myOwner);

  RyQAction *tile = set->createAction("window_tile.png", "window/", "&Tile", "Tile",
                                      SLOT(handlePlain()), "/tile");
  EXPECT_EQ(&myOwner, tile->parent()) << "the set's parent owns the action";
  EXPECT_EQ("/tile", tile->objectName());
  EXPECT_EQ("/tile", tile->key());
  EXPECT_EQ("&Tile", tile->text());
  EXPECT_EQ("Tile", tile->toolTip());
  EXPECT_FALSE(tile->isToggleAction());
  EXPECT_FALSE(tile->icon().isNull());
  // The "on" file lies in the folder here too, but a plain action does not load it.
  EXPECT_FALSE(hasOnImage(tile->icon()));
  tile->trigger();
  EXPECT_EQ(1, set->plain);

  RyQActionPlusString *pick = set->createActionPlusString(
      "Goal", "window_tile.png", "window/", "Goal", "Pick", SLOT(handleString(QString)), "/pick");
  EXPECT_FALSE(pick->isToggleAction());
  EXPECT_TRUE(hasOnImage(pick->icon())) << "value actions load the on image";
  pick->trigger();

  RyQAction *snap = set->createToggleAction("window_tile.png", "window/", "Snap", "Snap",
                                            SLOT(handleToggle(bool)), "/snap");
  EXPECT_TRUE(snap->isToggleAction());
  EXPECT_TRUE(hasOnImage(snap->icon()));
  snap->setToggleToolTips("Stop snapping", "Snap to axis");
  // The action starts off, so this trigger switches it on and brings up the first of the two tips.
  snap->trigger();
  EXPECT_EQ("Stop snapping", snap->toolTip());

  RyQActionPlusString *camera = set->createToggleActionPlusString(
      "front", "", "", "Front", "Front camera", SLOT(handleToggleString(bool, QString)), "/front");
  EXPECT_TRUE(camera->icon().isNull()) << "no file and no folder: no picture";
  camera->trigger();

  RyQActionPlusInt *size = set->createToggleActionPlusInt(
      50, "", "", "50 mm", "", SLOT(handleToggleInt(bool, int)), "/size");
  size->trigger();

  // The tile's trigger is missing here because handlePlain() counts instead of logging. The other
  // four actions were triggered once each, and each toggle went from off to on.
  EXPECT_EQ((QStringList{"string Goal", "toggle 1", "toggle 1 front", "toggle 1 50"}),
            set->events);

  // A plain action never switches tips; one without slot still signals.
  RyQAction *quiet = set->createAction("", "", "Quiet", "Quiet", nullptr, "/quiet");
  quiet->setToggleToolTips("on", "off");
  EXPECT_EQ("off", quiet->toolTip());
  bool fired = false;
  QObject::connect(quiet, &QAction::triggered, [&] { fired = true; });
  quiet->trigger();
  EXPECT_TRUE(fired);
  EXPECT_EQ("off", quiet->toolTip());

  // The set goes; its actions stay with their parent.
  QPointer<RyQAction> guard(tile);
  delete set;
  // Stops the test here if the action went with the set, as the next line dereferences the guard.
  ASSERT_FALSE(guard.isNull());
  // Qt dropped the connection to the set's slot when the set was destroyed, so this trigger must
  // run without reaching it.
  guard->trigger();
}

#include "RyQActionSetTest.moc"
