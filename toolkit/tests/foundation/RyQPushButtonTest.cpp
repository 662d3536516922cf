// Buttons, check boxes, radio buttons and labels with named icons that
// follow the icon directory, and buttons that follow one robot command.

#include <gtest/gtest.h>

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RyQCheckBox.h"
#include "RyQLabel.h"
#include "RyQPushButton.h"
#include "RyQRadioButton.h"
#include "RyQRobotCommander.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQTestIconDirs.h"
#include "RyQToolButton.h"

namespace {

/// The side of the image a widget shows; -1 for none.
int shownSide(QWidget *widget)
{
  // QLabel is not a QAbstractButton, so it needs its own branch. A widget that is neither falls
  // through to -1, as does one without an image.
  if (auto *label = qobject_cast<QLabel *>(widget))
    return label->pixmap().isNull() ? -1 : label->pixmap().width();
  auto *button = qobject_cast<QAbstractButton *>(widget);
  if (button == nullptr || button->icon().isNull())
    return -1;
  // The icon images are told apart by their width, so the first available size is enough to say
  // which file was loaded.
  const QList<QSize> sizes = button->icon().availableSizes();
  return sizes.isEmpty() ? -1 : sizes.first().width();
}

/// A widget of each kind, with its named setPixmap.
struct Kind
{
  const char *name;
  std::function<QWidget *()> make;
  // Each entry casts the QWidget down with static_cast, which checks nothing. The widget passed in
  // must therefore come from make of the same entry.
  std::function<void(QWidget *, const QString &, const QString &)> setNamed;
};

std::vector<Kind> kinds()
{
  return {
      {"push button", [] { return new RyQPushButton; },
       [](QWidget *w, const QString &f, const QString &r) {
         static_cast<RyQPushButton *>(w)->setPixmap(f, r);
       }},
      {"tool button", [] { return new RyQToolButton; },
       [](QWidget *w, const QString &f, const QString &r) {
         static_cast<RyQToolButton *>(w)->setPixmap(f, r);
       }},
      {"check box", [] { return new RyQCheckBox; },
       [](QWidget *w, const QString &f, const QString &r) {
         static_cast<RyQCheckBox *>(w)->setPixmap(f, r);
       }},
      {"radio button", [] { return new RyQRadioButton; },
       [](QWidget *w, const QString &f, const QString &r) {
         static_cast<RyQRadioButton *>(w)->setPixmap(f, r);
       }},
      {"label", [] { return new RyQLabel; },
       [](QWidget *w, const QString &f, const QString &r) {
         static_cast<RyQLabel *>(w)->setPixmap(f, r);
       }},
  };
}

/// Counts how often the icon directory reaches it.
class CountingButton : public RyQPushButton
{
public:
  // Counts the call, then lets the base class reload. The base comes back through the virtual
  // setIconSet and setPixmap, so myCalls shows what a refresh loads and in which order.
  void refreshPixmaps() override
  {
    ++myRefreshCount;
    RyQPushButton::refreshPixmaps();
  }
  void setPixmap(const QString &fileName, const QString &relPathName) override
  {
    myCalls.push_back("pixmap " + fileName.toStdString());
    RyQPushButton::setPixmap(fileName, relPathName);
  }
  void setIconSet(const QString &fileName, const QString &relPathName,
                  bool withOnState) override
  {
    myCalls.push_back("icon " + fileName.toStdString());
    RyQPushButton::setIconSet(fileName, relPathName, withOnState);
  }
  using RyQPushButton::setIconSet;
  using RyQPushButton::setPixmap;

  int myRefreshCount = 0;
  std::vector<std::string> myCalls;
};

/// A commander whose commands a test enables and disables.
class FakeCommander : public RyQRobotCommander
{
public:
  using RyQRobotCommander::RyQRobotCommander;
  bool isCommandAvailable(int) override { return true; }
  // One command at most is enabled. The initial -1 matches none of the commands used here, so a
  // new commander reports them all as disabled.
  bool isCommandEnabled(int commandType) override { return commandType == myEnabledCommand; }
  bool sendCommand(int, const QString &) override { return false; }
  void announce(int commandType, bool isEnabled)
  {
    // Sends the signal without changing myEnabledCommand. A button that follows the announcement
    // must take the state from the signal, since asking isCommandEnabled() could give a different
    // answer.
    emit commandEnabledChanged(myRobotId, commandType, isEnabled);
  }
  // receivers() is protected in QObject, so the count is offered here. The text inside SIGNAL must
  // keep matching the signal's signature, or the connections are not found.
  int enabledReceivers() { return receivers(SIGNAL(commandEnabledChanged(int,int,bool))); }

  int myEnabledCommand = -1;
};

class ButtonTest : public ::testing::Test
{
protected:
  /// A registered robot with a commander.
  FakeCommander *addRobot()
  {
    const int robotId = myEnv.getNextRobotId();
    auto *toolkit = new RyQFakeToolkit(robotId);
    myToolkits.emplace_back(toolkit);
    // The toolkit has to be registered under its robot id before a button binds, because
    // bindRobotCommand() is given only that id and has to find the commander from it.
    RyQRobotToolkit::setIt(toolkit);
    myCommanders.emplace_back(new FakeCommander(robotId));
    // The toolkit gets a plain pointer; the commander stays owned by myCommanders.
    toolkit->myCommander = myCommanders.back().get();
    return myCommanders.back().get();
  }

  void TearDown() override
  {
    myCommanders.clear();
    for (QPointer<RyQRobotToolkit> &toolkit : myToolkits)
    {
      // A QPointer turns null when its object is destroyed, so a toolkit that is already gone is
      // skipped here. If removeToolkit() destroys it, the delete below gets null and does nothing;
      // otherwise the delete frees it.
      if (toolkit)
        myEnv.removeToolkit(toolkit->robotId());
      delete toolkit.data();
    }
  }

  RyQTestEnv myEnv;
  RyQTestIconDirs myIcons;
  std::vector<QPointer<RyQRobotToolkit>> myToolkits;
  std::vector<std::unique_ptr<FakeCommander>> myCommanders;
};

} // namespace

TEST_F(ButtonTest, NamedPixmapsFollowTheIconDirectory)
{
  for (const Kind &kind : kinds())
  {
    myEnv.setIconPath(myIcons.path(1));
    std::unique_ptr<QWidget> widget(kind.make());
    kind.setNamed(widget.get(), QStringLiteral("a.png"), QStringLiteral("test/"));
    EXPECT_EQ(RyQTestIconDirs::side("a", 1), shownSide(widget.get())) << kind.name;

    // Other names on the same widget; the new directory loads those.
    kind.setNamed(widget.get(), QStringLiteral("b.png"), QStringLiteral("test/"));
    // Nothing is called on the widget itself. The change of directory alone must make it reload,
    // and with the latest name, b.png, not a.png.
    myEnv.setIconPath(myIcons.path(2));
    EXPECT_EQ(RyQTestIconDirs::side("b", 2), shownSide(widget.get())) << kind.name;

    // A ready pixmap does not clear the names.
    QPixmap ready(3, 3);
    // A new QPixmap has undefined contents until it is filled.
    ready.fill(Qt::green);
    // QWidget has no setPixmap, so the method is called by name through the meta-object. Each
    // class must keep a setPixmap(QPixmap) that can be invoked this way; if none is found, the
    // widget keeps its old image and the check for width 3 fails.
    QMetaObject::invokeMethod(widget.get(), "setPixmap", Q_ARG(QPixmap, ready));
    EXPECT_EQ(3, shownSide(widget.get())) << kind.name;
    // The ready pixmap is replaced again by b.png, because the stored names outlive it.
    myEnv.setIconPath(myIcons.path(1));
    EXPECT_EQ(RyQTestIconDirs::side("b", 1), shownSide(widget.get())) << kind.name;
  }
}

TEST_F(ButtonTest, OnlyTheFirstNameConnectsToTheIconDirectory)
{
  myEnv.setIconPath(myIcons.path(1));
  CountingButton button;
  button.setPixmap(QStringLiteral("a.png"), QStringLiteral("test/"));
  button.setPixmap(QStringLiteral("b.png"), QStringLiteral("test/"));
  button.setIconSet(QStringLiteral("c.png"), QStringLiteral("test/"), true);

  // Drops the three calls made by the setup, so that only those made by the refresh remain.
  button.myCalls.clear();
  myEnv.setIconPath(myIcons.path(2));
  // Three names were set, but a connection for each would give a count of 3. One refresh reloads
  // both the icon and the pixmap.
  EXPECT_EQ(1, button.myRefreshCount);
  // The icon set first, the pixmap second.
  EXPECT_EQ((std::vector<std::string>{"icon c.png", "pixmap b.png"}), button.myCalls);
}

TEST_F(ButtonTest, ALabelNeverNamedIgnoresARefresh)
{
  RyQLabel label;
  QPixmap ready(7, 7);
  ready.fill(Qt::blue);
  label.setPixmap(ready);
  // Called directly, since a label without a name has nothing to reload. The 7 pixel image must
  // survive and not be replaced by an empty one.
  label.refreshPixmaps();
  EXPECT_EQ(7, shownSide(&label));
}

TEST_F(ButtonTest, APushButtonIsEnabledOnlyWhenAskedAndItsCommandAllows)
{
  FakeCommander *commander = addRobot();
  RyQPushButton button;
  // The spy is attached before binding so that it also sees the first flip, from enabled to
  // disabled.
  RyQSignalSpy changes(&button, &RyQPushButton::enabledChanged);

  button.bindRobotCommand(commander->robotId(), 5);
  EXPECT_FALSE(button.isEnabled()) << "command 5 is disabled";
  ASSERT_EQ(1, changes.size());

  // The button keeps the program's wish apart from the command's state and is enabled only when
  // both allow it. Here the wish turns false first, so the later announcement that command 5 is
  // enabled changes nothing visible and the count stays at 1.
  button.setEnabled(false);
  commander->announce(5, true);
  EXPECT_FALSE(button.isEnabled()) << "the program asked for disabled";
  button.setEnabled(true);
  EXPECT_TRUE(button.isEnabled());
  EXPECT_EQ(2, changes.size());

  commander->announce(5, false);
  // The wish was already true and the command is disabled, so the button stays disabled and no
  // fourth change is announced.
  button.setEnabled(true);
  EXPECT_FALSE(button.isEnabled());
  EXPECT_EQ(3, changes.size()) << "only flips of the visible state are announced";

  // Other commands and other robots do not count.
  button.handleCommandEnabledChanged(commander->robotId(), 6, true);
  // The handler is called directly with a foreign robot id. It must compare both the id and the
  // command, as one commander signals for many commands.
  button.handleCommandEnabledChanged(commander->robotId() + 100, 5, true);
  EXPECT_FALSE(button.isEnabled());
  EXPECT_EQ(3, changes.size());
}

TEST_F(ButtonTest, WithoutACommanderAToolButtonIsDisabledAndAPushButtonUnchanged)
{
  RyQPushButton push;
  RyQToolButton tool;
  // No robot has been added yet, so no commander is found for id 0. The two classes differ here:
  // the push button keeps its state, while the tool button turns itself off.
  push.bindRobotCommand(0, 5);
  tool.bindRobotCommand(0, 5);
  EXPECT_TRUE(push.isEnabled());
  EXPECT_FALSE(tool.isEnabled());

  // A tool button enabled by the program stays off until its command is.
  tool.setEnabled(true);
  EXPECT_FALSE(tool.isEnabled());
  FakeCommander *commander = addRobot();
  // Set before binding because nothing is announced afterwards: bindRobotCommand() has to read the
  // current state itself.
  commander->myEnabledCommand = 5;
  tool.bindRobotCommand(commander->robotId(), 5);
  EXPECT_TRUE(tool.isEnabled());
}

TEST_F(ButtonTest, BindingAgainListensToTheNewRobotOnly)
{
  FakeCommander *first = addRobot();
  FakeCommander *second = addRobot();
  RyQPushButton button;
  button.bindRobotCommand(first->robotId(), 3);
  EXPECT_EQ(1, first->enabledReceivers());

  button.bindRobotCommand(second->robotId(), 3);
  // A connection left behind would keep the first robot's announcements coming to a button that
  // now belongs to the second.
  EXPECT_EQ(0, first->enabledReceivers());
  EXPECT_EQ(1, second->enabledReceivers());

  // Binding to the same robot again keeps one connection.
  button.bindRobotCommand(second->robotId(), 4);
  EXPECT_EQ(1, second->enabledReceivers());
  // The second binding also replaced command 3 by 4, so this announcement enables the button.
  second->announce(4, true);
  EXPECT_TRUE(button.isEnabled());
}
