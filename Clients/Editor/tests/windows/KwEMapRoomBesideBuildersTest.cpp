// The map beside both builders, with the real builders: its view keeps at
// least a third of the map window, maximised or restored, wide or narrow,
// and when the map is opened again with its builders; every control of a
// builder stays in reach, beside the map or through the builder's scroll
// bar, at its full size; a builder's heading is never covered by its close
// button; and every Alt letter of the main window, menus and builders
// together, belongs to one control only.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeWidget>

#include "KwEEditMapWindowUserPrefs.h"
#include "KwEMainSplitterPane.h"
#include "KwEMapEditSupport.h"
#include "RyQEnv.h"
#include "RyQInfoSectionFactories.h"

namespace
{

class KwEMapRoomBesideBuildersTest : public KwEMapEditTest
{
protected:
  /// Schedules among the map's features and a route, so that both
  /// builders have their lists to show.
  QByteArray mapText() const override
  {
    return kweSmallMapText().replace("LINES\n", "MetaInfo: Feature \"Name=Schedules\"\n"
                                                "RouteInfo: Route \"Patrol\"\n"
                                                "RouteInfo: Route \"Quick\"\n"
                                                "LINES\n");
  }

  void SetUp() override
  {
    RyQInfoSectionFactories::registerAll();
    // The buttons as the program shows them, with their icons.
    const QString icons = qEnvironmentVariable("RY_ICONS_DIR");
    if (!icons.isEmpty())
      RyQEnv::getIt()->setIconPath(icons + "/");
    KwEMapEditTest::SetUp();
    // Tool bars without labels, so that they leave the main window free to
    // be as narrow as the cases make it.
    if (myMain != nullptr)
      myMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }

  QMdiSubWindow *subWindow() const { return myMain->getWorkspace()->currentSubWindow(); }

  /// Makes the map window the given width, maximised in the workspace (the
  /// main window sized to it) or restored.
  void fitWindow(bool isMaximised, int width)
  {
    QMdiSubWindow *sub = subWindow();
    ASSERT_NE(sub, nullptr);
    for (int round = 0; round < 3 && window->width() != width; ++round)
    {
      if (isMaximised)
      {
        sub->showMaximized();
        myMain->resize(myMain->width() + width - window->width(), 700);
      }
      else
      {
        sub->showNormal();
        sub->move(0, 0);
        sub->resize(sub->width() + width - window->width(), 500);
      }
      settle();
    }
    ASSERT_EQ(window->width(), width) << "the main window is " << myMain->width() << " wide";
    // The map's room is shared out once the splitter has its new width.
    settle();
  }

  ::testing::AssertionResult isMapUsable() const
  {
    const KwEMapView *shown = qobject_cast<KwEMapView *>(window->mapView());
    if (shown == nullptr || !shown->isVisible())
      return ::testing::AssertionFailure() << "no map view is shown";
    if (shown->width() * 3 < window->width())
      return ::testing::AssertionFailure() << "the map view is " << shown->width()
                                           << " pixels wide in a window of " << window->width();
    return ::testing::AssertionSuccess();
  }

  /// Every button, choice and list shown in the builder has its full
  /// width and can be brought into sight in the pane: it lies inside the
  /// pane, or the pane's scroll area shows it once scrolled to.
  ::testing::AssertionResult areControlsInReach(int paneIndex) const
  {
    auto *pane = qobject_cast<KwEMainSplitterPane *>(window->getPane(paneIndex));
    if (pane == nullptr || !pane->isVisible())
      return ::testing::AssertionFailure() << "the builder " << paneIndex << " is not shown";
    if (pane->width() < 50)
      return ::testing::AssertionFailure() << "the builder is folded to " << pane->width();
    QScrollArea *area = pane->scrollArea();
    int controls = 0;
    for (QWidget *control : pane->findChildren<QWidget *>())
    {
      const bool isControl = qobject_cast<QAbstractButton *>(control) != nullptr ||
                             qobject_cast<QComboBox *>(control) != nullptr ||
                             qobject_cast<QTreeWidget *>(control) != nullptr;
      if (!isControl || !control->isVisibleTo(pane))
        continue;
      ++controls;
      const QString name = QString("%1 \"%2\"")
                             .arg(control->metaObject()->className(),
                                  qobject_cast<QAbstractButton *>(control) != nullptr
                                    ? qobject_cast<QAbstractButton *>(control)->text()
                                    : control->objectName());
      // (The scroll buttons of a tab bar are the bar's to size.)
      const bool isTabScroller = qobject_cast<QTabBar *>(control->parentWidget()) != nullptr;
      if (!isTabScroller && control->width() < control->minimumSizeHint().width())
        return ::testing::AssertionFailure()
               << qPrintable(name) << " is squeezed to " << control->width() << " of "
               << control->minimumSizeHint().width() << " pixels";
      // Where the pane shows its controls: beside its scroll bars.
      QWidget *shown = area != nullptr ? area->viewport() : pane;
      if (area != nullptr)
        area->ensureWidgetVisible(control, 0, 0);
      const QRect inPane(control->mapTo(shown, QPoint(0, 0)), control->size());
      // A list wider than the pane shows its start; a button shows whole.
      const bool isSeen = qobject_cast<QTreeWidget *>(control) != nullptr
                            ? shown->rect().contains(inPane.topLeft()) && inPane.width() > 0
                            : shown->rect().contains(inPane);
      if (!isSeen)
        return ::testing::AssertionFailure()
               << qPrintable(name) << " at " << inPane.x() << "," << inPane.y() << " "
               << inPane.width() << "x" << inPane.height() << " cannot be brought into the pane "
               << shown->width() << "x" << shown->height();
    }
    if (area != nullptr)
    {
      area->horizontalScrollBar()->setValue(0);
      area->verticalScrollBar()->setValue(0);
    }
    if (controls < 4)
      return ::testing::AssertionFailure() << "only " << controls << " controls are shown";
    return ::testing::AssertionSuccess();
  }

  void showBothBuilders()
  {
    // As the Routes menu shows them: the file's preferences remember them.
    window->userPrefs()->setRoutePaneVisible(true);
    window->userPrefs()->setSchedulePaneVisible(true);
    window->setPaneVisible(KwEEditMapWindow::ROUTES_PANE, true);
    window->setPaneVisible(KwEEditMapWindow::SCHEDULES_PANE, true);
    settle();
  }
};

} // namespace

TEST_F(KwEMapRoomBesideBuildersTest, TheMapKeepsAThirdOfItsWindowAndTheBuildersTheirControls)
{
  showBothBuilders();
  struct Case
  {
    const char *what;
    bool isMaximised;
    int width;
    /// Room enough for the map's third and every control of both
    /// builders: no scroll bar.
    bool isRoomy;
  };
  const Case cases[] = {
    {"maximised, 1000 pixels", true, 1000, true},
    {"restored, 746 pixels", false, 746, false},
    {"maximised, 746 pixels", true, 746, false},
    {"restored, 500 pixels", false, 500, false},
    {"restored, 1000 pixels", false, 1000, true},
    {"restored, 1600 pixels", false, 1600, true},
    {"maximised again, 1000 pixels", true, 1000, true},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    fitWindow(c.isMaximised, c.width);
    EXPECT_TRUE(isMapUsable());
    for (int index : {int(KwEEditMapWindow::ROUTES_PANE), int(KwEEditMapWindow::SCHEDULES_PANE)})
    {
      EXPECT_TRUE(areControlsInReach(index));
      auto *pane = qobject_cast<KwEMainSplitterPane *>(window->getPane(index));
      ASSERT_NE(pane, nullptr);
      ASSERT_NE(pane->scrollArea(), nullptr);
      if (c.isRoomy)
      {
        EXPECT_FALSE(pane->scrollArea()->horizontalScrollBar()->isVisible())
          << "the builder " << index << " is " << pane->width() << " pixels wide for "
          << pane->leastWidthOfControls();
      }
    }
  }
}

TEST_F(KwEMapRoomBesideBuildersTest, TheMapKeepsAThirdWhenOpenedAgainWithItsBuilders)
{
  showBothBuilders();
  for (bool isMaximised : {true, false})
  {
    SCOPED_TRACE(isMaximised ? "maximised" : "restored");
    fitWindow(isMaximised, 746);
    // File > Close, then the same map opened again: its window comes back
    // with both builders, before it takes its size in the workspace.
    ASSERT_TRUE(subWindow()->close());
    settle();
    ASSERT_EQ(myMain->activeEditWindow(), nullptr);
    myMain->addEditWindow(myPath);
    window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(kweWaitFor([this] {
      return window->isPaneVisible(KwEEditMapWindow::ROUTES_PANE) &&
             window->isPaneVisible(KwEEditMapWindow::SCHEDULES_PANE);
    })) << "the builders did not come back";
    view = qobject_cast<KwEMapView *>(window->mapView());
    map = window->map();
    data = window->mapData();
    manager = window->modeManager();
    stack = window->undoStack();
    // At the size it opens with, and made 746 pixels wide again.
    EXPECT_TRUE(kweWaitFor([this] { return bool(isMapUsable()); })) << isMapUsable().message();
    fitWindow(isMaximised, 746);
    EXPECT_TRUE(isMapUsable());
    EXPECT_TRUE(areControlsInReach(KwEEditMapWindow::ROUTES_PANE));
    EXPECT_TRUE(areControlsInReach(KwEEditMapWindow::SCHEDULES_PANE));
  }
}

// However narrow the builders, the heading over each builder's lists is
// drawn whole beside the builder's close button, never under it.
TEST_F(KwEMapRoomBesideBuildersTest, NoHeadingIsCoveredByTheCloseButton)
{
  showBothBuilders();
  for (const auto &[isMaximised, width] : {std::pair{true, 1000}, std::pair{false, 746},
                                           std::pair{true, 746}, std::pair{false, 500}})
  {
    SCOPED_TRACE(QString("%1, %2 pixels").arg(isMaximised ? "maximised" : "restored").arg(width)
                   .toStdString());
    fitWindow(isMaximised, width);
    for (int index : {int(KwEEditMapWindow::ROUTES_PANE), int(KwEEditMapWindow::SCHEDULES_PANE)})
    {
      auto *pane = qobject_cast<KwEMainSplitterPane *>(window->getPane(index));
      ASSERT_NE(pane, nullptr);
      auto *close = pane->findChild<QAbstractButton *>("closeButton");
      ASSERT_NE(close, nullptr);
      const QList<QLabel *> titles = pane->findChildren<QLabel *>("paneTitle");
      ASSERT_EQ(titles.size(), 2);
      for (QLabel *title : titles)
      {
        // Where the label draws its text, in the pane.
        const QRect text = QStyle::alignedRect(
          title->layoutDirection(), title->alignment(),
          title->fontMetrics().size(Qt::TextShowMnemonic, title->text()), title->contentsRect());
        const QRect drawn(title->mapTo(pane, text.topLeft()), text.size());
        const QRect button(close->mapTo(pane, QPoint(0, 0)), close->size());
        EXPECT_FALSE(drawn.intersects(button))
          << "the close button of builder " << index << " covers "
          << (drawn & button).width() << " pixels of \"" << title->text().toStdString() << "\"";
        EXPECT_GE(title->width(), text.width()) << title->text().toStdString() << " is cut";
      }
    }
  }
}

// With both builders shown, each Alt letter of the main window opens one
// menu or brings up one tab or button: a letter taken twice would do the
// one only every other time it is pressed.
TEST_F(KwEMapRoomBesideBuildersTest, EveryAltLetterBesideTheBuildersBelongsToOneControl)
{
  showBothBuilders();
  QMap<QKeySequence, QStringList> owners;
  const auto take = [&owners](const QString &text, const QString &what) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (!key.isEmpty())
      owners[key] << QString("%1 \"%2\"").arg(what, text);
  };
  for (QAction *menu : myMain->menuBar()->actions())
    if (menu->isVisible())
      take(menu->text(), "the menu");
  for (QWidget *widget : myMain->findChildren<QWidget *>())
  {
    if (!widget->isVisible())
      continue;
    if (auto *bar = qobject_cast<QTabBar *>(widget))
    {
      for (int tab = 0; tab < bar->count(); ++tab)
        if (bar->isTabEnabled(tab))
          take(bar->tabText(tab), "the tab");
    }
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
      take(button->text(), "the button");
    else if (auto *label = qobject_cast<QLabel *>(widget); label != nullptr && label->buddy())
      take(label->text(), "the label");
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
      take(group->title(), "the group");
  }
  ASSERT_GE(owners.size(), 18) << "the menus and the builders' tabs are not all there";
  for (auto it = owners.constBegin(); it != owners.constEnd(); ++it)
    EXPECT_EQ(it.value().size(), 1)
      << it.key().toString().toStdString() << " is taken by " << it.value().join(", ").toStdString();
}
