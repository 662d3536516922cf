// Tool bars with buttons that the user and the application hide apart,
// the saved state of the user's choice, and the separators between them.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

#include "RyQEnv.h"
#include "RyQTestWarnings.h"
#include "RyQTool.h"
#include "RyQToolBar.h"
#include "RyQToolButton.h"
#include "RyQUserPrefs.h"

namespace {

const char *const GROUP = "/ToolBar/Test/";

/// A combo box that names itself as a tool.
class ZoomTool : public QComboBox, public RyQTool
{
public:
  QString getText() override { return "Zoom Level"; }
  QPixmap getPixmap() override
  {
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    return pixmap;
  }
};

/// A tool that is not a widget.
class NoWidgetTool : public RyQTool
{
public:
  QString getText() override { return "nothing"; }
  QPixmap getPixmap() override { return QPixmap(); }
};

/// Counts toggles and clicks.
class Receiver : public QObject
{
  Q_OBJECT
public:
  int myClicks = 0;
  QList<bool> myToggles;
public slots:
  void handleClicked() { ++myClicks; }
  void handleToggled(bool isOn) { myToggles.append(isOn); }
};

class ToolBarTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, myDir.filePath("user"));
    RyQEnv *env = RyQEnv::getIt();
    env->setOrganization("example.org");
    env->setAppName("ToolBarTest");
    env->setSettingsFormat(0);
    env->setSettingsScope(0);
    env->setSettingsPath(QString());
    RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_NATIVE, QString());
  }

  /// A tool bar with a plain tool button per text.
  std::unique_ptr<RyQToolBar> makeBar(const QStringList &texts)
  {
    auto bar = std::make_unique<RyQToolBar>(GROUP, &myWindow);
    for (const QString &text : texts)
    {
      auto *button = new QToolButton(bar.get());
      button->setText(text);
      bar->addButton(button);
    }
    return bar;
  }

  QSettings store() { return QSettings("example.org", "ToolBarTest"); }

  QTemporaryDir myDir{QDir::tempPath() + "/ryq-toolbar-XXXXXX"};
  QMainWindow myWindow;
};

} // namespace

TEST_F(ToolBarTest, AButtonShowsOnlyWhenNeitherUserNorApplicationHidesIt)
{
  struct Case
  {
    bool isHiddenByUser;
    bool isHiddenByApp;
    bool isVisible;
  };
  const Case cases[] = {
      {false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
  auto bar = makeBar({"Zoom In"});
  for (const Case &c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.isHiddenByUser << c.isHiddenByApp);
    bar->setButtonHiddenByUser(0, c.isHiddenByUser);
    bar->setButtonHiddenByApp(0, c.isHiddenByApp);
    EXPECT_EQ(c.isVisible, bar->isButtonVisible(0));
    EXPECT_EQ(c.isHiddenByUser, bar->isButtonHiddenByUser(0));
    EXPECT_EQ(c.isHiddenByApp, bar->isButtonHiddenByApp(0));
  }

  // Showing the button directly lasts until one of its flags changes.
  bar->setButtonVisible(0, true);
  EXPECT_TRUE(bar->isButtonVisible(0));
  EXPECT_TRUE(bar->isButtonHiddenByUser(0));
  bar->setButtonHiddenByApp(0, false);
  EXPECT_FALSE(bar->isButtonVisible(0));

  // Enabling is independent of both flags.
  bar->setButtonEnabled(0, false);
  EXPECT_FALSE(bar->isButtonEnabled(0));
  bar->setButtonHiddenByUser(0, false);
  EXPECT_TRUE(bar->isButtonVisible(0));
  EXPECT_FALSE(bar->isButtonEnabled(0));
  bar->setButtonEnabled(0, true);
  bar->setButtonHiddenByApp(0, true);
  EXPECT_TRUE(bar->isButtonEnabled(0));

  // A button disabled before it is added stays disabled.
  auto *disabled = new QToolButton(bar.get());
  disabled->setText("Disabled");
  disabled->setEnabled(false);
  bar->addButton(disabled);
  EXPECT_FALSE(bar->isButtonEnabled(1));
}

TEST_F(ToolBarTest, ShowingAButtonKeepsItsOwnCommandState)
{
  auto bar = std::make_unique<RyQToolBar>(GROUP, &myWindow);
  // A tool button bound to no robot is disabled by its command state.
  QToolButton *button = bar->addButton("dock.png", "robot/", "Dock", QString(), nullptr, nullptr);
  auto *toolButton = qobject_cast<RyQToolButton *>(button);
  ASSERT_NE(nullptr, toolButton);
  toolButton->bindRobotCommand(0, 5);
  ASSERT_FALSE(button->isEnabled());
  bar->setButtonHiddenByUser(0, true);
  bar->setButtonHiddenByUser(0, false);
  EXPECT_FALSE(button->isEnabled());
  bar->setButtonEnabled(0, true);
  EXPECT_FALSE(button->isEnabled()) << "the command still disables it";
  EXPECT_TRUE(toolButton->isEnabledRequested());
}

TEST_F(ToolBarTest, TheUsersHiddenButtonsComeBackByName)
{
  {
    auto bar = makeBar({"Zoom In", "", "Zoom Out", "Pan", "Pan"});
    bar->setButtonHiddenByUser(0, true);
    bar->setButtonHiddenByUser(1, true); // no name: never saved
    bar->setButtonHiddenByUser(3, true);
    bar->setButtonHiddenByUser(4, true);
    bar->setButtonHiddenByApp(2, true); // the application's choice is not saved
    bar->saveState();
    EXPECT_EQ(QString("Zoom In|Pan|Pan"), store().value("ToolBar/Test/HiddenButtons").toString());
    EXPECT_TRUE(store().value("ToolBar/Test/isVisible").toBool());
  }

  auto bar = makeBar({"Zoom In", "", "Zoom Out", "Pan", "Pan", "Extra"});
  bar->setButtonHiddenByUser(1, true);
  bar->setButtonHiddenByUser(2, true); // hidden earlier in this run, not in the saved list
  EXPECT_FALSE(bar->isSavedVisible());
  bar->readState();
  EXPECT_TRUE(bar->isSavedVisible());
  const bool expected[] = {true, true, false, true, true, false};
  for (int i = 0; i < bar->getButtonCount(); ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i], bar->isButtonHiddenByUser(i));
  }
}

TEST_F(ToolBarTest, SavedNamesMatchExactlyAndAHiddenToolBarIsSavedHidden)
{
  store().setValue("ToolBar/Test/HiddenButtons", "zoom in|Nothing Here");
  auto bar = makeBar({"Zoom In"});
  bar->readState();
  EXPECT_FALSE(bar->isButtonHiddenByUser(0));

  bar->hide();
  bar->saveState();
  EXPECT_FALSE(store().value("ToolBar/Test/isVisible").toBool());
}

TEST_F(ToolBarTest, SeparatorsShowOnlyAfterSomethingShown)
{
  struct Case
  {
    const char *name;
    QStringList layout; // "|" is a separator, "-x" a hidden button
    QList<bool> separatorsShown;
  };
  const Case cases[] = {
      {"at the start", {"|", "a", "|", "b"}, {false, true}},
      {"two in a row", {"a", "|", "|", "b"}, {true, false}},
      {"after hidden buttons", {"a", "|", "-b", "-c", "|", "d"}, {true, false}},
      {"all before hidden", {"-a", "|", "b"}, {false}},
      {"at the end", {"a", "|"}, {true}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    auto bar = std::make_unique<RyQToolBar>(GROUP, &myWindow);
    QList<QAction *> separators;
    for (const QString &item : c.layout)
    {
      if (item == "|")
      {
        separators.append(bar->addSeparator());
        continue;
      }
      auto *button = new QToolButton(bar.get());
      button->setText(item);
      bar->addButton(button);
      if (item.startsWith('-'))
        bar->setButtonHiddenByApp(bar->getButtonCount() - 1, true);
    }
    bar->updateSeparators();
    QList<bool> shown;
    for (QAction *separator : separators)
      shown.append(separator->isVisible());
    EXPECT_EQ(c.separatorsShown, shown);
  }
}

TEST_F(ToolBarTest, IndexesOutsideTheButtonsAreReportedAndChangeNothing)
{
  auto bar = makeBar({"a", "b"});
  RyQTestWarnings messages;
  for (int index : {-1, 2})
  {
    SCOPED_TRACE(index);
    bar->setButtonHiddenByUser(index, true);
    bar->setButtonHiddenByApp(index, true);
    bar->setButtonVisible(index, false);
    bar->setButtonCustomizable(index, false);
    EXPECT_FALSE(bar->isButtonVisible(index));
    EXPECT_TRUE(bar->getButtonText(index).isEmpty());
    EXPECT_TRUE(bar->getButtonPixmap(index).isNull());
  }
  EXPECT_EQ(14, messages.assertCount("(index >= 0) && (index < (int) myButtons.count())"));
  EXPECT_TRUE(bar->isButtonVisible(0));
  EXPECT_TRUE(bar->isButtonVisible(1));
  EXPECT_TRUE(bar->isButtonCustomizable(1));
}

TEST_F(ToolBarTest, ToolsAreButtonsToo)
{
  auto bar = makeBar({"a"});
  auto *tool = new ZoomTool();
  bar->addTool(tool);
  EXPECT_EQ(2, bar->getButtonCount());
  EXPECT_EQ(1, bar->indexOfButton(tool));
  EXPECT_EQ(QString("Zoom Level"), bar->getButtonText(1));
  EXPECT_FALSE(bar->getButtonPixmap(1).isNull());
  bar->setButtonHiddenByUser(1, true);
  EXPECT_FALSE(bar->isButtonVisible(1));
  EXPECT_EQ(-1, bar->indexOfButton(nullptr));

  RyQTestWarnings messages;
  NoWidgetTool noWidget;
  bar->addTool(&noWidget);
  bar->addTool(nullptr);
  bar->addButton(static_cast<QToolButton *>(nullptr));
  EXPECT_EQ(2, messages.assertCount("widget != NULL"));
  EXPECT_EQ(1, messages.assertCount("btn != NULL"));
  EXPECT_EQ(2, bar->getButtonCount());
}

TEST_F(ToolBarTest, ButtonsFollowTheToolBarsLabelsAndIconSize)
{
  auto bar = makeBar({"a"});
  auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().first()));
  ASSERT_NE(nullptr, button);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bar->setIconSize(QSize(32, 32));
  EXPECT_EQ(Qt::ToolButtonTextUnderIcon, button->toolButtonStyle());
  EXPECT_EQ(QSize(32, 32), button->iconSize());
}

TEST_F(ToolBarTest, WithoutASettingsGroupNothingIsSavedOrRead)
{
  RyQTestWarnings messages;
  RyQToolBar bar("", &myWindow);
  EXPECT_EQ(1, messages.assertCount("!RyQ::isStringEmpty(mySettingsGroup)"));
  bar.saveState();
  bar.readState();
  EXPECT_EQ(2, messages.assertCount("myUserPrefs != NULL"));
  EXPECT_TRUE(store().allKeys().isEmpty());
}

TEST_F(ToolBarTest, MadeButtonsCarryTheirTextTipAndConnections)
{
  auto bar = std::make_unique<RyQToolBar>(GROUP, &myWindow);
  Receiver receiver;
  QToolButton *plain = bar->addButton("zoom_in.png", "map/", "Zoom In", "Zoom in on the map",
                                      &receiver, SLOT(handleClicked()));
  QToolButton *toggle = bar->addToggleButton("grid.png", "map/", "Grid", QString(), &receiver,
                                             SLOT(handleToggled(bool)));
  QToolButton *repeat =
      bar->addAutoRepeatButton("pan.png", "map/", "Pan", QString(), nullptr, nullptr);
  ASSERT_EQ(3, bar->getButtonCount());
  EXPECT_EQ(QString("Zoom In"), bar->getButtonText(0));
  EXPECT_EQ(QString("Zoom in on the map"), plain->toolTip());
  EXPECT_EQ(QString("Grid"), toggle->toolTip()) << "without a tip the text label serves";
  EXPECT_TRUE(toggle->isCheckable());
  EXPECT_TRUE(repeat->autoRepeat());

  plain->click();
  toggle->click();
  toggle->click();
  EXPECT_EQ(1, receiver.myClicks);
  EXPECT_EQ(QList<bool>({true, false}), receiver.myToggles);
}

// A tool bar too wide for its screen writes its labels on two lines: each
// label of several words breaks at the space that balances its lines, the
// button takes the size a two-line label gives it and no more, its text
// (the action's) stays, and the bar tells how wide it would be with its
// labels on one line.
TEST_F(ToolBarTest, WrappedLabelsGoOnTwoLinesAndKeepTheirText)
{
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::blue);
  const QIcon icon(pixmap);
  auto bar = std::make_unique<RyQToolBar>(GROUP, &myWindow);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bar->setIconSize(QSize(22, 22));
  struct Case
  {
    const char *text;
    const char *shown;
  };
  const Case cases[] = {
    {"Forbidden Area", "Forbidden\nArea"},
    {"Advanced Points", "Advanced\nPoints"},
    {"Fit in &Window", "Fit in\nWindow"},
    {"Select", "Select"},
  };
  QList<QAction *> actions;
  QList<RyQToolButton *> buttons;
  for (const Case &c : cases)
  {
    auto *action = new QAction(icon, c.text, bar.get());
    auto *button = new RyQToolButton(bar.get());
    button->setDefaultAction(action);
    bar->addButton(button);
    actions << action;
    buttons << button;
  }
  QList<QSize> oneLine;
  for (RyQToolButton *button : buttons)
    oneLine << button->sizeHint();
  const int barWidth = bar->sizeHint().width();
  EXPECT_EQ(bar->oneLineWidth(), barWidth);

  bar->setLabelsWrapped(true);
  EXPECT_TRUE(bar->isLabelsWrapped());
  int saved = 0;
  for (int i = 0; i < buttons.size(); ++i)
  {
    SCOPED_TRACE(cases[i].text);
    RyQToolButton *button = buttons.at(i);
    EXPECT_TRUE(button->isLabelWrapped());
    EXPECT_EQ(button->shownLabel(), cases[i].shown);
    EXPECT_EQ(button->text(), actions.at(i)->iconText());
    // Just the size a plain button with that two-line label takes.
    QToolButton plain;
    plain.setIcon(icon);
    plain.setIconSize(QSize(22, 22));
    plain.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    plain.setText(QString::fromUtf8(cases[i].shown));
    EXPECT_EQ(button->sizeHint(), plain.sizeHint());
    if (QString(cases[i].shown).contains('\n')) {
      EXPECT_LT(button->sizeHint().width(), oneLine.at(i).width());
    }
    saved += button->wrappedLabelSaving();
  }
  EXPECT_GT(saved, 0);
  EXPECT_EQ(bar->sizeHint().width(), barWidth - saved);
  EXPECT_EQ(bar->oneLineWidth(), barWidth);

  // A changed action keeps its button wrapped; a button added later is
  // wrapped too; icons only show no label to wrap.
  actions.first()->setText("Forbidden Zone");
  EXPECT_EQ(buttons.first()->shownLabel(), "Forbidden\nZone");
  auto *later = new RyQToolButton(bar.get());
  later->setDefaultAction(new QAction(icon, "Home Area", bar.get()));
  bar->addButton(later);
  EXPECT_EQ(later->shownLabel(), "Home\nArea");
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  EXPECT_EQ(later->shownLabel(), "Home Area");
  EXPECT_EQ(later->wrappedLabelSaving(), 0);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

  bar->setLabelsWrapped(false);
  EXPECT_FALSE(later->isLabelWrapped());
  EXPECT_EQ(buttons.at(1)->sizeHint(), oneLine.at(1));
  EXPECT_EQ(buttons.at(1)->shownLabel(), "Advanced Points");
}

// The icons of one tool bar stand on one line, whether a button's label
// takes one line or two: the bar gives every button its full height (a
// one-line button was drawn in the middle of it, its icon lower by half a
// line), with and without a menu arrow, wrapped or not, and after the
// labels go back to one line.
TEST_F(ToolBarTest, TheIconsOfABarShareALineWithLabelsOnOneOrTwoLines)
{
  QPixmap pixmap(22, 22);
  pixmap.fill(QColor(0, 0, 255));
  const QIcon icon(pixmap);
  auto *bar = new RyQToolBar(GROUP, &myWindow);
  myWindow.addToolBar(bar);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bar->setIconSize(QSize(22, 22));
  QMenu menu;
  menu.addAction("one");
  struct Case
  {
    const char *text;
    bool hasMenu;
  };
  const Case cases[] = {
    {"Select", false}, {"Eraser", true}, {"Goal", false},
    {"Forbidden Line", false}, {"Advanced Points", true},
  };
  QList<RyQToolButton *> buttons;
  for (const Case &c : cases)
  {
    auto *button = new RyQToolButton(bar);
    button->setDefaultAction(new QAction(icon, c.text, bar));
    if (c.hasMenu)
    {
      button->setMenu(&menu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    bar->addButton(button);
    buttons << button;
  }
  myWindow.resize(900, 300);
  myWindow.show();
  // Where the bar shows the top of the button's icon: its first row with
  // the icon's blue.
  const auto iconTop = [bar](QToolButton *button) {
    const QImage image = button->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(0, 0, 255))
          return button->mapTo(bar, QPoint(0, y)).y();
    return -1;
  };
  for (bool isWrapped : {true, false, true})
  {
    SCOPED_TRACE(isWrapped ? "labels on two lines" : "labels on one line");
    bar->setLabelsWrapped(isWrapped);
    QCoreApplication::processEvents();
    const int top = iconTop(buttons.first());
    ASSERT_GE(top, 0) << "no icon is drawn";
    for (int i = 1; i < buttons.size(); ++i)
      EXPECT_EQ(iconTop(buttons.at(i)), top)
        << cases[i].text << " (" << qPrintable(buttons.at(i)->shownLabel().replace('\n', '|'))
        << ") against " << cases[0].text;
  }
}

#include "RyQToolBarTest.moc"
