// The map's own kinds of objects (the types its MapInfo section declares)
// met as a person meets them: drawn in their type's colours and shape,
// picked, moved, reshaped and turned by their handles, opened in their
// properties, added with the draw tools' sub-types, duplicated, cut, undone
// and redone, and saved and reopened.  One table over a type of every
// keyword and every shape.

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QPaintEvent>
#include <QRegion>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <memory>

#include "KwEActionsDraw.h"
#include "KwECmdMapItemMove.h"
#include "KwECmdMapPoseSetType.h"
#include "KwEEditBoxMapItem.h"
#include "KwEEditDialogMapItem.h"
#include "RyQComboBox.h"
#include "KwEMapEditSupport.h"
#include "KwEMapErrorDialog.h"
#include "KwEMapInsertData.h"
#include "KwEMapInserter.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEMapRectDecorator.h"
#include "KwEMapViewMousePopupHandler.h"
#include "KwEMenuMap.h"
#include "KwEToolBarDraw.h"
#include "RyQActionPlusString.h"
#include "RyQActionsMap.h"
#include "RyQLineData.h"
#include "RyQMapLegendBox.h"
#include "RyQMapItemProxy.h"
#include "RyQMapPose.h"
#include "RyQMapKindsFixture.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"
#include "RyQTestWarnings.h"

namespace {

/// Whether a pixel within the radius of the point has the colour (each
/// channel within 12).
bool hasColorNear(const QImage &image, const QPoint &point, const QColor &color, int radius)
{
  for (int y = point.y() - radius; y <= point.y() + radius; ++y)
    for (int x = point.x() - radius; x <= point.x() + radius; ++x) {
      if (!image.rect().contains(x, y))
        continue;
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) <= 12 && std::abs(c.green() - color.green()) <= 12 &&
          std::abs(c.blue() - color.blue()) <= 12)
        return true;
    }
  return false;
}

class KwEMapOwnKindsTest : public KwEMapEditTest
{
protected:
  QByteArray mapText() const override { return ryqOwnKindsMapText(); }
  QString readyType() const override { return QStringLiteral("Pickup"); }

  void TearDown() override
  {
    KwEEditDialogMapItem::setExecHook(KwEEditDialogMapItem::ExecHook());
    KwEMapEditTest::TearDown();
    // No broken precondition on any road.
    for (const QString &warning : myWarnings.warnings())
      EXPECT_FALSE(warning.startsWith("ASSERT")) << warning.toStdString();
  }

  /// A map point on the object: a pose's point, a quarter along a line (a
  /// measuring line writes its length in its middle), a rectangle's middle.
  static QPoint spotOf(const QPolygon &points)
  {
    if (points.size() == 2)
      return points[0] + (points[1] - points[0]) / 4;
    if (points.size() == 4)
      return (points[0] + points[2]) / 2;
    return points.value(0);
  }
  QPoint spotOf(const RyQOwnKind &kind) { return spotOf(object(kind.name)->getPoints()); }
  QPoint screenOf(const QPoint &mapPoint) { return at(mapPoint.x(), mapPoint.y()); }
  /// Where a person takes the object to move it: a line or an area at its
  /// spot, a point by its symbol beside the heading handle in its middle,
  /// a label by its text.
  QPoint grabOf(const RyQOwnKind &kind)
  {
    RyQCoordDataSubject *subject = object(kind.name);
    if (subject->getPoints().size() != 1)
      return screenOf(spotOf(kind));
    if (QByteArray(kind.shape) == "Label") {
      auto *label = qobject_cast<RyQMapPose *>(itemOf(subject)->realItem());
      view->grab(); // the label is laid out where it is drawn
      if (label->isLabelInScreenCoords()) {
        const RyQRect text = label->screenLabelRect();
        return QPoint(int((text.left() + text.right()) / 2), int((text.top() + text.bottom()) / 2));
      }
      const RyQRect text = label->labelRect();
      return at((text.left() + text.right()) / 2, (text.top() + text.bottom()) / 2);
    }
    return screenOf(spotOf(kind)) + QPoint(7, 0);
  }
  /// The map's item that shows the object.
  RyQMapCoordItem *itemOf(RyQCoordDataSubject *subject)
  {
    for (RyQMapItem *item : map->itemsOfType(subject->getType()))
      if (auto *coord = qobject_cast<RyQMapCoordItem *>(item))
        if (coord->subject() == subject)
          return coord;
    return nullptr;
  }

  /// The dialog opens on the object: a name typed where one is asked for
  /// (a name of its own unless the test gives one), then OK.
  void answerDialogs()
  {
    KwEEditDialogMapItem::setExecHook([this](KwEEditDialogMapItem *dialog) {
      ++myDialogs;
      myDialogSubject = dialog->subject() != nullptr ? dialog->subject()->getMapObjectName()
                                                     : QString();
      if (myIsCancelling) {
        dialog->reject();
        return dialog->result();
      }
      if (!myName.isEmpty())
        dialog->nameEdit()->setText(myName);
      dialog->accept();
      return dialog->result();
    });
  }

  /// The map file's text as saved.
  QByteArray savedText() const
  {
    QFile file(myPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  RyQTestWarnings myWarnings;
  int myDialogs = 0;
  QString myDialogSubject;
  QString myName;
  bool myIsCancelling = false;
};

} // namespace

TEST_F(KwEMapOwnKindsTest, EveryKindIsDrawnInItsTypesColoursWhereItLies)
{
  RyQMapPrototypeMgr *types = data->getPrototypeMgr();
  const QImage image = view->grab().toImage();
  RyQMapLegendBox legend(window, nullptr, "legend", Qt::WindowFlags(), false);
  for (const RyQOwnKind &kind : ryqOwnKinds()) {
    SCOPED_TRACE(kind.name);
    // In the legend, under its family, with its icon.
    const QList<QTreeWidgetItem *> entries =
        legend.listView()->findItems(kind.type, Qt::MatchRecursive | Qt::MatchExactly);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_FALSE(entries.first()->icon(0).isNull());
    ASSERT_NE(entries.first()->parent(), nullptr);
    EXPECT_EQ(entries.first()->parent()->text(0),
              types->parentPluralDisplay(types->parentType(kind.type)));
    ASSERT_NE(object(kind.name), nullptr);
    EXPECT_EQ(object(kind.name)->getType(), kind.type);
    // On the map, as its item: the type's proxy over its shape.
    const QList<RyQMapItem *> items = map->itemsOfType(kind.type);
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items.first()->isVisible());
    auto *proxy = qobject_cast<RyQMapItemProxy *>(items.first());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->userPrefs()->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR), kind.color);
    // Its colour where it lies; a label is written a little beside it.
    const int radius = QByteArray(kind.shape) == "Label" ? 25 : 10;
    EXPECT_TRUE(hasColorNear(image, screenOf(spotOf(kind)), kind.color, radius));
    // Its icon, in the legend and the draw tools' menus, in its colour too.
    const QImage icon = types->pixmap(kind.type).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(hasColorNear(icon, QPoint(10, 10), kind.color, 9));
  }
  // Nowhere else: the place of nothing shows none of them.
  for (const RyQOwnKind &kind : ryqOwnKinds())
    EXPECT_FALSE(hasColorNear(image, at(9500, 9500), kind.color, 4)) << kind.name;
}

TEST_F(KwEMapOwnKindsTest, EveryKindIsPickedMovedAndOpenedAsTheBuiltInKindsAre)
{
  myIsCancelling = true;
  answerDialogs();
  for (const RyQOwnKind &kind : ryqOwnKinds()) {
    SCOPED_TRACE(kind.name);
    stack->clear();
    const QPoint spot = screenOf(spotOf(kind));
    click(spot);
    ASSERT_EQ(selectedNames(), QStringList{kind.name});

    const QPolygon before = object(kind.name)->getPoints();
    const QPoint grab = grabOf(kind);
    drag(grab, grab + QPoint(10, -5));
    const QPolygon after = object(kind.name)->getPoints();
    ASSERT_EQ(after.size(), before.size());
    const QPoint offset = after[0] - before[0];
    EXPECT_NEAR(offset.x(), 200, 25) << stack->undoDescriptions().join(", ").toStdString();
    EXPECT_NEAR(offset.y(), 100, 25);
    for (int i = 0; i < after.size(); ++i)
      EXPECT_EQ(after[i], before[i] + offset) << i;
    EXPECT_EQ(stack->undoDescriptions().size(), 1);
    stack->undo();
    settle();
    EXPECT_EQ(object(kind.name)->getPoints(), before);
    stack->redo();
    settle();
    EXPECT_EQ(object(kind.name)->getPoints(), after);

    // A double-click opens its properties.
    myDialogs = 0;
    doubleClick(screenOf(spotOf(kind)));
    EXPECT_EQ(myDialogs, 1);
    EXPECT_EQ(myDialogSubject, kind.name);
    key(Qt::Key_Space);
  }
}

TEST_F(KwEMapOwnKindsTest, HandlesReshapeAndTurnTheKindsThatHaveThem)
{
  // A line's end.
  auto *fence = qobject_cast<RyQLineData *>(object("FE1"));
  ASSERT_NE(fence, nullptr);
  click(screenOf(spotOf(fence->getPoints())));
  ASSERT_EQ(selectedNames(), QStringList{"FE1"});
  const QPoint end = fence->getEndPoint();
  drag(screenOf(end), screenOf(end) + QPoint(0, -20));
  EXPECT_EQ(fence->getStartPoint(), QPoint(1000, 4000));
  EXPECT_NEAR(fence->getEndPoint().y(), 4400, 25);
  EXPECT_EQ(stack->undoDescriptions(), QStringList{"Resize FE1"});
  stack->undo();
  settle();
  EXPECT_EQ(fence->getEndPoint(), end);

  // An area's corner, then its turn by the arrow of its handles.
  for (const char *name : {"SL1", "OW1"}) {
    SCOPED_TRACE(name);
    stack->clear();
    auto *area = qobject_cast<RyQRectData *>(object(name));
    ASSERT_NE(area, nullptr);
    click(screenOf(spotOf(area->getPoints())));
    ASSERT_EQ(selectedNames(), QStringList{name});
    const QPoint corner = area->getCorner(2);
    drag(screenOf(corner), screenOf(corner) + QPoint(10, -10));
    EXPECT_NEAR(area->getCorner(2).x(), corner.x() + 200, 25);
    EXPECT_NEAR(area->getCorner(2).y(), corner.y() + 200, 25);
    EXPECT_EQ(stack->undoDescriptions(), QStringList{QString("Resize %1").arg(name)});

    view->grab(); // the handles are placed where they are drawn
    KwEMapRectDecorator *decorator = nullptr;
    for (KwEMapCoordItemDecorator *each : view->decorators())
      if (auto *rect = qobject_cast<KwEMapRectDecorator *>(each))
        if (rect->isVisible())
          decorator = rect;
    ASSERT_NE(decorator, nullptr);
    const QRect head = decorator->rotationHandleRect();
    ASSERT_TRUE(head.isValid());
    const QPoint centre = decorator->rotationCenter();
    const QPoint from = screenOf(head.center());
    // A quarter turn about the centre, to the left.
    const QPoint arm = head.center() - centre;
    const QPoint to = screenOf(centre + QPoint(-arm.y(), arm.x()));
    drag(from, to, 12);
    EXPECT_NEAR(std::fmod(area->getRotation() + 360, 360), 90, 3);
    ASSERT_EQ(stack->undoDescriptions().size(), 2);
    stack->undo();
    settle();
    EXPECT_NEAR(area->getRotation(), 0, 1e-9);
    stack->redo();
    settle();
    EXPECT_NEAR(std::fmod(area->getRotation() + 360, 360), 90, 3);
    key(Qt::Key_Space);
  }
}

TEST_F(KwEMapOwnKindsTest, EachSubTypeIsAddedWithItsToolAndTheNameItAsks)
{
  answerDialogs();
  auto *draw = qobject_cast<KwEToolBarDraw *>(myMain->getToolBar(1));
  ASSERT_NE(draw, nullptr);
  auto *drawActions = qobject_cast<KwEActionsDraw *>(myMain->getActionSet(3));
  ASSERT_NE(drawActions, nullptr);
  struct Tool {
    int kind;             // the tool bar's sub-type menu, or 0 for a draw tool
    const char *parent;   // the draw tool's type
  };
  const std::map<QByteArray, Tool> tools = {{"GoalType", {0, "Goal"}},
                                            {"DockType", {0, "Dock"}},
                                            {"LocationType", {2, "Location"}},
                                            {"BoundaryType", {3, "Boundary"}},
                                            {"SectorType", {4, "Sector"}}};
  int added = 0;
  for (const RyQOwnKind &kind : ryqOwnKinds()) {
    SCOPED_TRACE(kind.type);
    const Tool &tool = tools.at(kind.keyword);
    if (tool.kind == 0) {
      // Goals and docks have no menu: their tool draws the first sub-type.
      if (data->getPrototypeMgr()->subTypes(tool.parent).value(0) != kind.type)
        continue;
      RyQActionPlusString *action = drawActions->getDrawItemAction(tool.parent);
      ASSERT_NE(action, nullptr);
      action->setOn(true);
    } else {
      QMenu *menu = draw->kindMenu(tool.kind);
      ASSERT_NE(menu, nullptr);
      EXPECT_TRUE(menu->isEnabled());
      QAction *entry = nullptr;
      for (QAction *each : menu->actions())
        if (each->text() == kind.type)
          entry = each;
      ASSERT_NE(entry, nullptr);
      EXPECT_FALSE(entry->icon().isNull());
      entry->trigger();
      settle();
      EXPECT_TRUE(entry->isChecked());
    }
    ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
    EXPECT_EQ(manager->getActiveSubType(), tool.parent);

    stack->clear();
    myDialogs = 0;
    myName = QString("New %1 %2").arg(kind.type).arg(++added);
    const int before = static_cast<int>(data->objects(kind.type, true).size());
    // A pose is placed by a click, a line or an area drawn by a drag.
    const QPoint from = at(1500, 9000);
    const QPoint to = kind.points.size() == 1 ? from : from + QPoint(60, -30);
    drag(from, to, 6);
    const QList<RyQCoordDataSubject *> objects = data->objects(kind.type, true);
    ASSERT_EQ(objects.size(), before + 1);
    RyQCoordDataSubject *made = objects.last();
    const bool isNamed = made->isNameRequired();
    EXPECT_EQ(myDialogs, isNamed ? 1 : 0);
    if (isNamed) {
      EXPECT_EQ(made->getMapObjectName(), myName);
    }
    EXPECT_NEAR(made->getPoint(0).x(), kind.points.size() == 4 ? 1500 : 1500, 25);
    ASSERT_EQ(stack->undoDescriptions().size(), 1);
    const QPolygon points = made->getPoints();
    // It is drawn on the map as its type says.
    auto *proxy = qobject_cast<RyQMapItemProxy *>(itemOf(made));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->userPrefs()->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR), kind.color);
    stack->undo();
    settle();
    EXPECT_EQ(data->objects(kind.type, true).size(), before);
    stack->redo();
    settle();
    ASSERT_EQ(data->objects(kind.type, true).size(), before + 1);
    EXPECT_EQ(data->objects(kind.type, true).last()->getPoints(), points);
    stack->undo();
    settle();
    manager->activate(KwEMapViewModeManager::SELECT_MODE);
  }
  EXPECT_GE(added, 12);
}

TEST_F(KwEMapOwnKindsTest, EveryKindIsDuplicatedCutAndDeletedAndComesBack)
{
  auto *popup = qobject_cast<KwEMapViewMousePopupHandler *>(
      manager->handler(KwEMapViewModeManager::POPUP_HANDLER));
  ASSERT_NE(popup, nullptr);
  for (const RyQOwnKind &kind : ryqOwnKinds()) {
    SCOPED_TRACE(kind.name);
    stack->clear();
    RyQCoordDataSubject *original = object(kind.name);
    const QPolygon points = original->getPoints();
    click(screenOf(spotOf(kind)), Qt::RightButton);
    ASSERT_TRUE(popup->menu()->isVisible());
    popup->entry(2)->trigger(); // Duplicate
    settle();
    const QString copyName = QString("%1_Copy").arg(kind.name);
    RyQCoordDataSubject *copy = object(copyName);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getType(), kind.type);
    auto *proxy = qobject_cast<RyQMapItemProxy *>(itemOf(copy));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->userPrefs()->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR), kind.color);
    stack->undo();
    settle();
    EXPECT_EQ(object(copyName), nullptr);
    stack->redo();
    settle();
    EXPECT_NE(object(copyName), nullptr);

    click(screenOf(spotOf(kind)), Qt::RightButton);
    ASSERT_TRUE(popup->menu()->isVisible());
    popup->entry(3)->trigger(); // Cut
    settle();
    EXPECT_EQ(object(kind.name), nullptr);
    EXPECT_TRUE(map->itemsOfType(kind.type).size() == 1);
    stack->undo();
    settle();
    ASSERT_NE(object(kind.name), nullptr);
    EXPECT_EQ(object(kind.name)->getPoints(), points);
    EXPECT_EQ(map->itemsOfType(kind.type).size(), 2);
    stack->redo();
    settle();
    EXPECT_EQ(object(kind.name), nullptr);
    stack->undo();
    stack->undo();
    settle();
    EXPECT_EQ(object(copyName), nullptr);
    EXPECT_EQ(map->itemsOfType(kind.type).size(), 1);

    // Picked and deleted with the key, and back with an undo.
    stack->clear();
    click(grabOf(kind));
    ASSERT_EQ(selectedNames(), QStringList{kind.name});
    key(Qt::Key_Delete);
    settle();
    EXPECT_EQ(object(kind.name), nullptr);
    EXPECT_TRUE(map->itemsOfType(kind.type).isEmpty());
    stack->undo();
    settle();
    ASSERT_NE(object(kind.name), nullptr);
    EXPECT_EQ(object(kind.name)->getPoints(), points);
    auto *back = qobject_cast<RyQMapItemProxy *>(itemOf(object(kind.name)));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->userPrefs()->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR), kind.color);
    key(Qt::Key_Space); // nothing selected for the next kind
  }
}

TEST_F(KwEMapOwnKindsTest, MovedKindsAreReopenedWhereTheyWereLeftAndDrawnAsBefore)
{
  std::map<QString, QPolygon> shown;
  for (const RyQOwnKind &kind : ryqOwnKinds()) {
    const QPoint grab = grabOf(kind);
    click(grab);
    drag(grab, grab + QPoint(5, 5));
    shown[kind.name] = object(kind.name)->getPoints();
    EXPECT_NE(shown[kind.name].value(0), kind.points.front()) << kind.name;
  }
  key(Qt::Key_Space);
  ASSERT_TRUE(window->saveAndWait());
  myMain.reset();
  settle();

  myMain = std::make_unique<Main>();
  myMain->resize(1200, 900);
  myMain->show();
  myMain->addEditWindow(myPath);
  window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(kweWaitFor([this] {
    return window->mapData() != nullptr && window->mapData()->isInitialized() &&
           window->map() != nullptr && !window->map()->itemsOfType("Pickup").isEmpty();
  }));
  data = window->mapData();
  map = window->map();
  stack = window->undoStack();
  EXPECT_TRUE(window->mapData()->getPrototypeMgr() != nullptr);
  for (const RyQOwnKind &kind : ryqOwnKinds()) {
    SCOPED_TRACE(kind.name);
    RyQCoordDataSubject *subject = object(kind.name);
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(subject->getType(), kind.type);
    EXPECT_EQ(subject->getPoints(), shown[kind.name]);
    auto *proxy = qobject_cast<RyQMapItemProxy *>(itemOf(subject));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->userPrefs()->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR), kind.color);
    EXPECT_EQ(data->getPrototypeMgr()->parentType(kind.type),
              QString(kind.keyword).chopped(4));
  }
}

TEST_F(KwEMapOwnKindsTest, ATypeChangeRedrawsTheObjectInItsNewTypesShapeAndColours)
{
  auto *spot = qobject_cast<RyQPoseData *>(object("SP1"));
  ASSERT_NE(spot, nullptr);
  auto *proxy = qobject_cast<RyQMapItemProxy *>(itemOf(spot));
  ASSERT_NE(proxy, nullptr);
  auto shapeOf = [](RyQMapItemProxy *item) {
    auto *pose = qobject_cast<RyQMapPose *>(item->realItem());
    return pose != nullptr ? pose->shapeId() : QString();
  };
  EXPECT_EQ(shapeOf(proxy), "HBars");
  const QColor spotColor = ryqOwnKinds()[3].color;
  const QColor markColor = ryqOwnKinds()[4].color;
  stack->push(new KwECmdMapPoseSetType(map, spot, "Mark"));
  settle();
  EXPECT_EQ(itemOf(spot), proxy);
  EXPECT_EQ(shapeOf(proxy), "Plain");
  EXPECT_EQ(proxy->realItem()->userPrefs()->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR),
            markColor);
  const QPoint where = screenOf(spot->getPoint(0));
  EXPECT_TRUE(hasColorNear(view->grab().toImage(), where, markColor, 3));
  stack->undo();
  settle();
  EXPECT_EQ(shapeOf(proxy), "HBars");
  EXPECT_TRUE(hasColorNear(view->grab().toImage(), where, spotColor, 10));
  EXPECT_FALSE(hasColorNear(view->grab().toImage(), where, markColor, 10));
}

// The type changed in the object's properties, opened with a double-click
// as a person does: the pointer then goes on over the map and the object is
// picked and moved as its new type, with no broken precondition on the way.
TEST_F(KwEMapOwnKindsTest, AfterATypeChangeInThePropertiesThePointerGoesOnQuietly)
{
  struct Change {
    const char *name;
    const char *to;
  };
  for (const Change &change : {Change{"SP1", "Mark"}, Change{"M1", "Spot"}}) {
    SCOPED_TRACE(change.name);
    int dialogs = 0;
    KwEEditDialogMapItem::setExecHook([&](KwEEditDialogMapItem *dialog) {
      ++dialogs;
      KwEEditBoxMapItem *box = dialog->currentBox();
      if (box != nullptr && box->typeCombo() != nullptr) {
        const int index = box->typeCombo()->findText(change.to);
        box->typeCombo()->setCurrentIndex(index);
        emit box->typeCombo()->activated(index);
      }
      dialog->handleOk();
      return dialog->result();
    });
    RyQCoordDataSubject *subject = object(change.name);
    ASSERT_NE(subject, nullptr);
    const QPoint where = screenOf(subject->getPoint(0));
    doubleClick(where);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(subject->getType(), change.to);
    for (int step = 0; step <= 10; ++step)
      hover(where + QPoint(step * 6, step * 3));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    settle();
    // Picked and moved as its new type.
    const QPoint before = subject->getPoint(0);
    click(where + QPoint(7, 0));
    ASSERT_EQ(selectedNames(), QStringList{change.name});
    drag(where + QPoint(7, 0), where + QPoint(17, 0));
    EXPECT_NEAR(subject->getPoint(0).x() - before.x(), 200, 25);
    key(Qt::Key_Space);
    for (const QString &warning : myWarnings.warnings())
      ASSERT_FALSE(warning.startsWith("ASSERT")) << warning.toStdString();
  }
}

namespace {
/// The map with kinds of its own that are map data, one of each
/// visibility, and one that is never shown.
class KwEMapOwnDataKindsTest : public KwEMapOwnKindsTest
{
protected:
  QByteArray mapText() const override
  {
    QByteArray text = ryqOwnKindsMapText();
    text.replace("DATA\n",
                 "MapInfo: SectorType Name=Shade IsData=1 Vis=DefaultOff Color0=0x303030\n"
                 "MapInfo: BoundaryType Name=Seam IsData=1 Color0=0x505000\n"
                 "MapInfo: LocationType Name=Beacon IsData=1 Vis=AlwaysOn NameRequired=0\n"
                 "MapInfo: LocationType Name=Ghost Vis=AlwaysOff NameRequired=0\n"
                 "MapInfo: LocationType Name=Spare Vis=DefaultOff NameRequired=0\n"
                 "Vizev: Shade 8000 6000 0.000000 \"\" ICON \"SH1\" 7500 5500 8500 6500\n"
                 "Vizev: Seam 7250 7000 0.000000 \"\" ICON \"SE1\" 6500 7000 8000 7000\n"
                 "Vizev: Beacon 9000 9000 0.000000 \"\" ICON \"BE1\"\n"
                 "Vizev: Ghost 9000 8000 0.000000 \"\" ICON \"GH1\"\n"
                 "Vizev: Spare 8500 9000 0.000000 \"\" ICON \"SA1\"\n"
                 "DATA\n");
    return text;
  }
};
} // namespace

TEST_F(KwEMapOwnDataKindsTest, MapDataEntriesShowAndHideTheKindsTheUserMayHide)
{
  auto *mapActions = qobject_cast<RyQActionsMap *>(myMain->getActionSet(4));
  ASSERT_NE(mapActions, nullptr);
  auto isShown = [this](const char *name) {
    RyQMapCoordItem *item = itemOf(object(name));
    return item != nullptr && item->isVisible();
  };
  // As their visibility says, before anyone chose.
  EXPECT_FALSE(isShown("SH1"));
  EXPECT_TRUE(isShown("SE1"));
  EXPECT_TRUE(isShown("BE1"));
  EXPECT_FALSE(isShown("GH1"));
  EXPECT_FALSE(isShown("SA1"));
  // The Data menu offers the kinds of map data the user may hide, and a
  // kind hidden until the user shows it (there is no other way to see
  // it); the map's other kinds are always drawn, as the built-in ones.
  auto *mapMenu = qobject_cast<KwEMenuMap *>(myMain->getMenu(2));
  ASSERT_NE(mapMenu, nullptr);
  emit mapMenu->dataMenu()->aboutToShow();
  QStringList entries;
  for (QAction *entry : mapMenu->dataMenu()->actions())
    if (entry->text().endsWith(" Items"))
      entries << entry->text();
  EXPECT_EQ(entries, QStringList({"Shade Items", "Seam Items", "Spare Items"}))
      << qPrintable(entries.join('|'));
  // The user's entries show and hide the objects.
  for (const char *type : {"Shade", "Seam", "Spare"}) {
    SCOPED_TRACE(type);
    RyQActionPlusString *entry = mapActions->getShowDataItemAction(type);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QString("%1 Items").arg(type));
    const QByteArray kind(type);
    const char *name = kind == "Shade" ? "SH1" : kind == "Seam" ? "SE1" : "SA1";
    const bool wasOn = entry->isOn();
    EXPECT_EQ(wasOn, isShown(name));
    entry->setOn(!wasOn);
    settle();
    EXPECT_EQ(isShown(name), !wasOn);
    entry->setOn(wasOn);
    settle();
    EXPECT_EQ(isShown(name), wasOn);
  }
  // Shown, the hidden kind's new objects are drawn too.
  RyQActionPlusString *spare = mapActions->getShowDataItemAction("Spare");
  spare->setOn(true);
  settle();
  EXPECT_TRUE(isShown("SA1"));
  EXPECT_TRUE(data->getPrototypeMgr()->itemPrototype("Spare")->isVisible());
  // A kind that is never shown is offered by no draw tool either.
  auto *draw = qobject_cast<KwEToolBarDraw *>(myMain->getToolBar(1));
  ASSERT_NE(draw, nullptr);
  for (QAction *entry : draw->kindMenu(2)->actions())
    EXPECT_NE(entry->text(), "Ghost");
}

// Map > Data torn off follows the map: a kind taken from the map leaves it,
// and once the map is closed it lists no kind; an entry of a kind the
// shown map lacks, chosen all the same, shows and hides nothing and breaks
// no precondition (the fixture checks the log).  The map opened again
// offers its kinds again.
TEST_F(KwEMapOwnDataKindsTest, ATornOffDataMenuKeepsNoEntryOfAKindTheMapLacks)
{
  auto *mapActions = qobject_cast<RyQActionsMap *>(myMain->getActionSet(4));
  auto *mapMenu = qobject_cast<KwEMenuMap *>(myMain->getMenu(2));
  ASSERT_NE(mapActions, nullptr);
  ASSERT_NE(mapMenu, nullptr);
  QMenu *dataMenu = mapMenu->dataMenu();
  const auto items = [dataMenu] {
    QStringList texts;
    for (QAction *entry : dataMenu->actions())
      if (entry->text().endsWith(" Items"))
        texts << entry->text();
    return texts;
  };
  emit dataMenu->aboutToShow();
  dataMenu->showTearOffMenu(QPoint(0, 0));
  settle();
  ASSERT_TRUE(dataMenu->isTearOffMenuVisible());
  ASSERT_EQ(items(), QStringList({"Shade Items", "Seam Items", "Spare Items"}));
  RyQActionPlusString *spare = mapActions->getShowDataItemAction("Spare");
  RyQActionPlusString *shade = mapActions->getShowDataItemAction("Shade");

  // The kind taken from the map (as an undo of the insert that brought it
  // takes it): its entry goes, and chosen all the same it does nothing.
  ASSERT_TRUE(data->getPrototypeMgr()->unregisterType("Spare"));
  settle();
  EXPECT_EQ(items(), QStringList({"Shade Items", "Seam Items"}));
  spare->trigger();
  settle();

  // The map closed: no kind is left, and the entries kept elsewhere do
  // nothing.
  stack->clear();
  stack->setClean();
  ASSERT_TRUE(myMain->getWorkspace()->currentSubWindow()->close());
  settle();
  ASSERT_EQ(myMain->activeEditWindow(), nullptr);
  EXPECT_TRUE(items().isEmpty()) << items().join(", ").toStdString();
  EXPECT_FALSE(mapMenu->dataMenu()->menuAction()->isEnabled());
  shade->trigger();
  spare->trigger();
  settle();

  // Opened again: its kinds are back (the one taken was only taken from
  // the closed window's map).
  myMain->addEditWindow(myPath);
  window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(kweWaitFor([&] { return items().size() == 3; }))
    << items().join(", ").toStdString();
  view = qobject_cast<KwEMapView *>(window->mapView());
  map = window->map();
  data = window->mapData();
  manager = window->modeManager();
  stack = window->undoStack();
  EXPECT_TRUE(mapMenu->dataMenu()->menuAction()->isEnabled());
}

// A kind hidden until the user shows it is no tool's while it is hidden:
// what a person places is always seen, and hiding the kind again takes its
// tool away.
TEST_F(KwEMapOwnDataKindsTest, AKindHiddenInTheViewIsPlacedOnlyWhileItIsShown)
{
  answerDialogs();
  auto *mapActions = qobject_cast<RyQActionsMap *>(myMain->getActionSet(4));
  ASSERT_NE(mapActions, nullptr);
  auto *draw = qobject_cast<KwEToolBarDraw *>(myMain->getToolBar(1));
  ASSERT_NE(draw, nullptr);
  auto entryOf = [&](const QString &type) -> QAction * {
    for (QAction *entry : draw->kindMenu(2)->actions())
      if (entry->text() == type)
        return entry;
    return nullptr;
  };
  EXPECT_NE(entryOf("Spot"), nullptr);
  EXPECT_EQ(entryOf("Spare"), nullptr);
  EXPECT_EQ(entryOf("Ghost"), nullptr);

  RyQActionPlusString *spare = mapActions->getShowDataItemAction("Spare");
  ASSERT_NE(spare, nullptr);
  spare->setOn(true);
  settle();
  QAction *entry = entryOf("Spare");
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  settle();
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  const int before = static_cast<int>(data->objects("Spare", true).size());
  click(at(1500, 9000));
  ASSERT_EQ(data->objects("Spare", true).size(), before + 1);
  RyQCoordDataSubject *made = data->objects("Spare", true).last();
  ASSERT_NE(itemOf(made), nullptr);
  EXPECT_TRUE(itemOf(made)->isVisible());
  stack->undo();
  settle();
  stack->redo();
  settle();
  ASSERT_EQ(data->objects("Spare", true).size(), before + 1);
  made = data->objects("Spare", true).last();
  ASSERT_NE(itemOf(made), nullptr);
  EXPECT_TRUE(itemOf(made)->isVisible());

  // Hidden again while its tool is on: the entry and the tool go.
  spare->setOn(false);
  settle();
  EXPECT_EQ(entryOf("Spare"), nullptr);
  EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  EXPECT_NE(entryOf("Spot"), nullptr);
}

namespace {
/// Kinds of every keyword that the file hides until the user shows them,
/// and no other kind of the goal or dock family.
class KwEMapHiddenKindsTest : public KwEMapOwnKindsTest
{
protected:
  QByteArray mapText() const override
  {
    return "2D-Map\nMinPos: 0 0\nMaxPos: 10000 10000\nNumPoints: 2\nResolution: 10\n"
           "MapInfo: GoalType Name=Pickup Vis=DefaultOff Color0=0xc00000\n"
           "MapInfo: DockType Name=Bay Vis=DefaultOff Color0=0x00c000\n"
           "MapInfo: LocationType Name=Secret Vis=DefaultOff Color0=0x0000ff\n"
           "MapInfo: BoundaryType Name=Seam Vis=DefaultOff NameRequired=1 Color0=0xc0c000\n"
           "MapInfo: SectorType Name=Shade Vis=DefaultOff NameRequired=1 Color0=0xc000c0\n"
           "Vizev: Pickup 1000 8000 0.000000 \"\" ICON \"PK1\"\n"
           "Vizev: Bay 2500 8000 90.000000 \"\" ICON \"BY1\"\n"
           "Vizev: Secret 4000 8000 0.000000 \"\" ICON \"H1\"\n"
           "Vizev: Seam 2000 4000 0.000000 \"\" ICON \"SE1\" 1000 4000 3000 4000\n"
           "Vizev: Shade 2000 2000 0.000000 \"\" ICON \"SH1\" 1000 1000 3000 3000\n"
           "Vizev: ForbiddenLine 7000 6000 0.000000 \"\" ICON \"FL1\" 6000 6000 8000 6000\n"
           "DATA\n0 0\n10000 10000\n";
  }
  QString readyType() const override { return QStringLiteral("ForbiddenLine"); }
};
} // namespace

// A kind the file hides is placed only while it is shown, by the tool of
// its family: the goal and dock tools, and the advanced kinds' buttons,
// which show only while the map offers a kind of theirs.  Hidden again
// while its tool draws, the kind leaves the tools at once and the drawing
// ends: a click places nothing, and the tool cannot be taken up again
// until the kind is shown.
TEST_F(KwEMapHiddenKindsTest, AHiddenKindLeavesTheToolsAtOnceAndNothingIsPlacedUnseen)
{
  answerDialogs();
  auto *mapActions = qobject_cast<RyQActionsMap *>(myMain->getActionSet(4));
  ASSERT_NE(mapActions, nullptr);
  auto *draw = qobject_cast<KwEToolBarDraw *>(myMain->getToolBar(1));
  ASSERT_NE(draw, nullptr);
  auto *drawActions = qobject_cast<KwEActionsDraw *>(myMain->getActionSet(3));
  ASSERT_NE(drawActions, nullptr);
  struct Case {
    const char *type;
    const char *tool; // the draw tool's type
    int kind;         // the tool bar's button of the kind, or 0 for none
    bool isPose;
  };
  const Case cases[] = {{"Pickup", "Goal", 0, true},      {"Bay", "Dock", 0, true},
                        {"Secret", "Location", 2, true},  {"Seam", "Boundary", 3, false},
                        {"Shade", "Sector", 4, false}};
  int added = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    RyQActionPlusString *tool = drawActions->getDrawItemAction(c.tool);
    ASSERT_NE(tool, nullptr);
    RyQActionPlusString *shown = mapActions->getShowDataItemAction(c.type);
    ASSERT_NE(shown, nullptr);
    auto entryOf = [&]() -> QAction * {
      if (c.kind == 0)
        return nullptr;
      for (QAction *entry : draw->kindMenu(c.kind)->actions())
        if (entry->text() == c.type)
          return entry;
      return nullptr;
    };
    auto isButtonShown = [&] {
      return c.kind != 0 && draw->isButtonVisible(draw->indexOfButton(draw->kindButton(c.kind)));
    };
    const QPoint from = at(5000, 3000);
    const QPoint to = c.isPose ? from : from + QPoint(60, -30);
    auto count = [&] { return static_cast<int>(data->objects(c.type, true).size()); };
    const int before = count();
    // Hidden, the kind has no tool: its tool cannot be taken up (as a press
    // of its button or its key would), and the map takes no object of it.
    auto expectNoTool = [&](const char *when, int expected) {
      SCOPED_TRACE(when);
      EXPECT_FALSE(tool->isEnabled());
      EXPECT_FALSE(isButtonShown());
      EXPECT_EQ(entryOf(), nullptr);
      tool->trigger();
      settle();
      EXPECT_FALSE(tool->isOn());
      EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
      // Away from the object placed, which a drag would move.
      drag(from + QPoint(0, 80), to + QPoint(0, 80), 6);
      EXPECT_EQ(count(), expected);
    };
    stack->clear();
    expectNoTool("before it is shown", before);

    shown->setOn(true);
    settle();
    EXPECT_TRUE(tool->isEnabled());
    EXPECT_EQ(isButtonShown(), c.kind != 0);
    if (c.kind != 0) {
      ASSERT_NE(entryOf(), nullptr);
      EXPECT_TRUE(entryOf()->isChecked());
    }
    tool->trigger(); // the button, or its key
    settle();
    ASSERT_TRUE(tool->isOn());
    ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
    EXPECT_EQ(manager->resolveAddItemType(c.tool), c.type);
    myName = QString("Placed%1").arg(++added);
    drag(from, to, 6);
    ASSERT_EQ(count(), before + 1);
    RyQCoordDataSubject *made = data->objects(c.type, true).last();
    ASSERT_NE(itemOf(made), nullptr);
    EXPECT_TRUE(itemOf(made)->isVisible());

    // Hidden again while its tool draws.
    shown->setOn(false);
    settle();
    EXPECT_FALSE(tool->isOn());
    EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
    EXPECT_TRUE(manager->isActive(KwEMapViewModeManager::SELECT_MODE));
    expectNoTool("hidden again", before + 1);
    // Undo and redo take and give back the one object placed.
    stack->undo();
    settle();
    EXPECT_EQ(count(), before);
    stack->redo();
    settle();
    EXPECT_EQ(count(), before + 1);
    expectNoTool("after undo and redo", before + 1);

    // Shown once more, the tool is there again.
    shown->setOn(true);
    settle();
    EXPECT_TRUE(tool->isEnabled());
    EXPECT_EQ(isButtonShown(), c.kind != 0);
    shown->setOn(false);
    settle();
  }
  // Saved and opened again: each placed object once, hidden as its kind.
  ASSERT_TRUE(window->saveAndWait());
  const QByteArray text = savedText();
  ASSERT_FALSE(text.isEmpty());
  for (int i = 1; i <= added; ++i)
    EXPECT_EQ(text.count(QString("\"Placed%1\"").arg(i).toLatin1()), 1) << i;
}

namespace {
/// Two goal kinds, both hidden until the user shows them.
class KwEMapHiddenGoalKindsTest : public KwEMapOwnKindsTest
{
protected:
  QByteArray mapText() const override
  {
    return "2D-Map\nMinPos: 0 0\nMaxPos: 10000 10000\nNumPoints: 2\nResolution: 10\n"
           "MapInfo: GoalType Name=Pickup Vis=DefaultOff Color0=0xc00000\n"
           "MapInfo: GoalType Name=Drop Vis=DefaultOff Color0=0x00a000\n"
           "Vizev: Pickup 1000 8000 0.000000 \"\" ICON \"PK1\"\n"
           "Vizev: Drop 2500 8000 0.000000 \"\" ICON \"DR1\"\n"
           "Vizev: ForbiddenLine 7000 6000 0.000000 \"\" ICON \"FL1\" 6000 6000 8000 6000\n"
           "DATA\n0 0\n10000 10000\n";
  }
  QString readyType() const override { return QStringLiteral("ForbiddenLine"); }
};
} // namespace

// The goal tool draws the first goal kind that is shown, not a hidden one
// before it.  Hidden while the tool draws it, a kind stops the tool even
// though another is shown; taken up again, the tool draws that one.
TEST_F(KwEMapHiddenGoalKindsTest, TheGoalToolDrawsOnlyAKindThatIsShown)
{
  answerDialogs();
  auto *mapActions = qobject_cast<RyQActionsMap *>(myMain->getActionSet(4));
  ASSERT_NE(mapActions, nullptr);
  auto *drawActions = qobject_cast<KwEActionsDraw *>(myMain->getActionSet(3));
  ASSERT_NE(drawActions, nullptr);
  RyQActionPlusString *tool = drawActions->getDrawItemAction("Goal");
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(data->getPrototypeMgr()->subTypes("Goal"), QStringList({"Pickup", "Drop"}));
  RyQActionPlusString *pickup = mapActions->getShowDataItemAction("Pickup");
  RyQActionPlusString *drop = mapActions->getShowDataItemAction("Drop");
  ASSERT_NE(pickup, nullptr);
  ASSERT_NE(drop, nullptr);
  int placed = 0;
  auto place = [&]() -> RyQCoordDataSubject * {
    myName = QString("Placed%1").arg(++placed);
    click(at(5000, 1000 + 1000 * placed));
    return object(myName);
  };
  EXPECT_FALSE(tool->isEnabled());

  drop->setOn(true);
  settle();
  ASSERT_TRUE(tool->isEnabled());
  tool->trigger();
  settle();
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  RyQCoordDataSubject *first = place();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getType(), "Drop");
  EXPECT_TRUE(itemOf(first)->isVisible());

  // Pickup shown, then Drop hidden while the tool draws Drop.
  pickup->setOn(true);
  settle();
  EXPECT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  drop->setOn(false);
  settle();
  EXPECT_FALSE(tool->isOn());
  EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  EXPECT_TRUE(tool->isEnabled());
  tool->trigger();
  settle();
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  RyQCoordDataSubject *second = place();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getType(), "Pickup");
  EXPECT_TRUE(itemOf(second)->isVisible());
  stack->undo();
  settle();
  EXPECT_EQ(object("Placed2"), nullptr);
  stack->redo();
  settle();
  ASSERT_NE(object("Placed2"), nullptr);
  EXPECT_EQ(object("Placed2")->getType(), "Pickup");
}

namespace {
/// The goal and dock kinds defined by lines of their own names.
class KwEMapOwnGoalAndDockTest : public KwEMapOwnKindsTest
{
protected:
  QByteArray mapText() const override
  {
    return "2D-Map\nMinPos: 0 0\nMaxPos: 10000 10000\nNumPoints: 2\nResolution: 10\n"
           "MapInfo: GoalType \"Name=Goal\" \"Color0=0xff0000\" \"Heading=Required\"\n"
           "MapInfo: DockType \"Name=Dock\" \"Color0=0x00c000\" \"Shape=Triangle\"\n"
           "Vizev: Goal 2000 8000 30.000000 \"\" ICON \"G1\"\n"
           "Vizev: Dock 6000 8000 90.000000 \"\" ICON \"D1\"\n"
           "DATA\n0 0\n10000 10000\n";
  }
  QString readyType() const override { return QStringLiteral("Goal"); }
};
} // namespace

// A map whose GoalType line named Goal and DockType line named Dock say
// more than the built-in kinds: it opens without a box, its goal and dock
// are drawn in the lines' colours, the goal tool places a goal of that
// kind, whose heading the kind requires, and the map saved and opened
// again keeps both kinds as the lines said.
TEST_F(KwEMapOwnGoalAndDockTest, TheLinesOfTheBuiltInNamesMakeTheMapsGoalAndDock)
{
  answerDialogs();
  settle();
  EXPECT_EQ(window->findChild<KwEMapErrorDialog *>(), nullptr);
  const QImage image = view->grab().toImage();
  struct Kind
  {
    const char *name;
    QPoint at;
    QColor color;
  };
  for (const Kind &kind : {Kind{"G1", QPoint(2000, 8000), QColor(255, 0, 0)},
                           Kind{"D1", QPoint(6000, 8000), QColor(0, 0xc0, 0)}}) {
    SCOPED_TRACE(kind.name);
    ASSERT_NE(object(kind.name), nullptr);
    EXPECT_TRUE(hasColorNear(image, screenOf(kind.at), kind.color, 10));
  }
  auto *goal = qobject_cast<RyQPoseData *>(object("G1"));
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->headingMode(), 0);
  EXPECT_NEAR(goal->heading(), 30, 1e-9);

  auto *drawActions = qobject_cast<KwEActionsDraw *>(myMain->getActionSet(3));
  ASSERT_NE(drawActions, nullptr);
  drawActions->getDrawItemAction("Goal")->trigger();
  settle();
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  myName = "G2";
  click(at(4000, 4000));
  auto *placed = qobject_cast<RyQPoseData *>(object("G2"));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->getType(), "Goal");
  EXPECT_EQ(placed->headingMode(), 0);
  stack->undo();
  settle();
  EXPECT_EQ(object("G2"), nullptr);
  stack->redo();
  settle();
  ASSERT_NE(object("G2"), nullptr);
  manager->activate(KwEMapViewModeManager::SELECT_MODE);
  ASSERT_TRUE(window->saveAndWait());

  const QByteArray text = savedText();
  ASSERT_FALSE(text.isEmpty());
  EXPECT_TRUE(text.contains("\"Name=Goal\""));
  EXPECT_TRUE(text.contains("\"Color0=0xff0000\""));
  EXPECT_TRUE(text.contains("\"Heading=Required\""));
  EXPECT_TRUE(text.contains("\"Shape=Triangle\""));
  EXPECT_TRUE(text.contains("Vizev: Goal 2000 8000 30.000000 \"\" ICON \"G1\"\n"));
  EXPECT_TRUE(text.contains("\"G2\""));
}

namespace {
/// The map with two thousand point kinds of its own, more than a menu's
/// column on any screen holds.
class KwEMapManyKindsTest : public KwEMapOwnKindsTest
{
protected:
  static constexpr int KIND_COUNT = 2000;
  QByteArray mapText() const override
  {
    QByteArray lines;
    for (int i = 1; i <= KIND_COUNT; ++i)
      lines += "MapInfo: LocationType Name=K" + QByteArray::number(i) + " Color0=0x0080ff\n";
    QByteArray text = ryqOwnKindsMapText();
    text.replace("DATA\n", lines + "DATA\n");
    return text;
  }
};
} // namespace

// The sub-type menu of thousands of kinds stays on the screen and scrolls:
// the last kind is reached with the keys, as the first.
TEST_F(KwEMapManyKindsTest, EverySubTypeOfAVeryLongMenuCanBeReached)
{
  answerDialogs();
  auto *draw = qobject_cast<KwEToolBarDraw *>(myMain->getToolBar(1));
  ASSERT_NE(draw, nullptr);
  QMenu *menu = draw->kindMenu(2);
  ASSERT_NE(menu, nullptr);
  ASSERT_GT(menu->actions().size(), KIND_COUNT);
  const QRect screen = myMain->screen()->availableGeometry();
  menu->popup(screen.topLeft());
  ASSERT_TRUE(kweWaitFor([menu] { return menu->isVisible(); }));
  // One column within the screen, not columns past its edge.
  EXPECT_LE(menu->width(), screen.width() / 2);
  EXPECT_LE(menu->height(), screen.height());
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QCoreApplication::sendEvent(menu, &end);
  settle();
  QAction *last = menu->actions().last();
  ASSERT_EQ(last->text(), QString("K%1").arg(KIND_COUNT));
  EXPECT_EQ(menu->activeAction(), last);
  EXPECT_TRUE(menu->rect().contains(menu->actionGeometry(last)));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(menu, &enter);
  settle();
  EXPECT_FALSE(menu->isVisible());
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  EXPECT_EQ(manager->getSubType("Location"), QString("K%1").arg(KIND_COUNT));
  myName = "LAST";
  click(at(1500, 9000));
  ASSERT_NE(object("LAST"), nullptr);
  EXPECT_EQ(object("LAST")->getType(), QString("K%1").arg(KIND_COUNT));
}

namespace {
/// Notes the areas of the view that are painted again.
class PaintedAreas : public QObject
{
public:
  explicit PaintedAreas(QWidget *view) { view->installEventFilter(this); }
  QRegion region;

protected:
  bool eventFilter(QObject *, QEvent *event) override
  {
    if (event->type() == QEvent::Paint)
      region += static_cast<QPaintEvent *>(event)->region();
    return false;
  }
};

/// The map's kinds with labels of every sort: a text label and a point
/// in a font of fixed size (drawn the same size on the screen at every
/// zoom), and the label kind in a font that scales with the map.
class KwEMapOwnLabelsTest : public KwEMapOwnKindsTest
{
protected:
  QByteArray mapText() const override
  {
    QByteArray text = ryqOwnKindsMapText();
    text.replace("DATA\n",
                 "MapInfo: LocationType Name=Tag Shape=Label FtFix=1 FtSize=12 "
                 "Color0=0x8000c0\n"
                 "MapInfo: LocationType Name=Post FtFix=1 FtSize=12 Color0=0x008040\n"
                 "Vizev: Tag 3000 2000 0.000000 \"\" ICON \"A tag with a long text\"\n"
                 "Vizev: Post 6000 2000 0.000000 \"\" ICON \"A post with a long name\"\n"
                 "DATA\n");
    return text;
  }
};
} // namespace

// A moved object's label is painted over where it was, and drawn whole
// where it went, whatever its font: no trace of it stays behind, none of it
// is cut off.
TEST_F(KwEMapOwnLabelsTest, AMovedLabelIsWipedWhereItWasAndDrawnWholeWhereItGoes)
{
  for (const char *name : {"A tag with a long text", "A post with a long name", "SG1"}) {
    SCOPED_TRACE(name);
    RyQCoordDataSubject *subject = object(name);
    ASSERT_NE(subject, nullptr);
    auto *pose = qobject_cast<RyQMapPose *>(itemOf(subject)->realItem());
    ASSERT_NE(pose, nullptr);
    // Where the label is on the screen as last drawn.
    auto labelArea = [&] {
      QRect area;
      if (pose->isLabelInScreenCoords()) {
        const RyQRect r = pose->screenLabelRect();
        area = QRect(QPoint(int(r.left()), int(r.top())), QPoint(int(r.right()), int(r.bottom())));
      } else {
        const RyQRect r = pose->labelRect();
        area = QRect(at(r.left(), r.top()), at(r.right(), r.bottom())).normalized();
      }
      return area.intersected(view->rect());
    };
    view->repaint();
    settle();
    ASSERT_TRUE(pose->isLabelVisible());
    const QRect before = labelArea();
    ASSERT_GT(before.width(), 20);
    PaintedAreas painted(view);
    stack->push(new KwECmdMapItemMove(map, subject, 0, -3000));
    // The map gathers some of its repaints for a moment.
    auto isPainted = [&](const QRect &area) {
      return painted.region.intersected(area) == QRegion(area);
    };
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000 && !(isPainted(before) && isPainted(labelArea())))
    {
      QEventLoop loop;
      QTimer::singleShot(20, &loop, &QEventLoop::quit);
      loop.exec();
    }
    const QRect after = labelArea();
    EXPECT_TRUE(isPainted(before)) << "label was at " << before.x() << "," << before.y() << " "
                                   << before.width() << "x" << before.height();
    EXPECT_NE(after, before);
    EXPECT_TRUE(isPainted(after)) << "label is at " << after.x() << "," << after.y() << " "
                                  << after.width() << "x" << after.height();
  }
}

namespace {
/// The small map with one point kind and one line kind of its own; the
/// map inserted into it brings a point kind and an area kind more, both
/// map data (the kinds an insert merges), which the tools offer since the
/// user asked for the adding of map data.
class KwEMapKindBatchesTest : public KwEMapOwnKindsTest
{
protected:
  QByteArray mapText() const override
  {
    QByteArray text = kweSmallMapText();
    text.replace("LINES\n", "MapInfo: LocationType Name=Spot Color0=0x0080ff\n"
                            "MapInfo: BoundaryType Name=Lane Color0=0x008000\n"
                            "Vizev: Spot 3000 6000 0.000000 \"\" ICON \"S1\"\n"
                            "LINES\n");
    return text;
  }
  QString readyType() const override { return QStringLiteral("Spot"); }

  static QByteArray insertedText()
  {
    return "2D-Map\nMinPos: 0 0\nMaxPos: 2000 2000\nNumPoints: 2\nResolution: 100\n"
           "MapInfo: LocationType Name=Kiosk IsData=1 Color0=0xff8000\n"
           "MapInfo: SectorType Name=Plaza IsData=1 Color0=0x8000ff\n"
           "Vizev: Kiosk 500 500 0.000000 \"\" ICON \"K1\"\n"
           "Vizev: Plaza 1500 1500 0.000000 \"\" ICON \"P1\" 1000 1000 2000 2000\n"
           "DATA\n0 0\n2000 2000\n";
  }

  KwEToolBarDraw *drawTools() { return qobject_cast<KwEToolBarDraw *>(myMain->getToolBar(1)); }
  /// The kinds a button's menu lists, sorted (they come in the order the
  /// map registered them).
  QStringList entries(int kind)
  {
    QStringList texts;
    for (QAction *entry : drawTools()->kindMenu(kind)->actions())
      texts << entry->text();
    texts.sort();
    return texts;
  }
  bool isButtonShown(int kind)
  {
    KwEToolBarDraw *draw = drawTools();
    return !draw->isButtonHiddenByApp(draw->indexOfButton(draw->kindButton(kind)));
  }
  /// The tools offer the kinds: points, lines, and areas (none: no button).
  void expectKinds(const QStringList &points, const QStringList &lines, const QStringList &areas)
  {
    EXPECT_EQ(entries(2), points);
    EXPECT_EQ(entries(3), lines);
    EXPECT_EQ(entries(4), areas);
    EXPECT_EQ(isButtonShown(2), !points.isEmpty());
    EXPECT_EQ(isButtonShown(4), !areas.isEmpty());
  }
  /// Picks the kind in the menu of the button.
  void choose(int kind, const QString &type)
  {
    for (QAction *entry : drawTools()->kindMenu(kind)->actions())
      if (entry->text() == type)
        entry->trigger();
    settle();
  }
};
} // namespace

// The tools follow the kinds each batch of them brings, whenever it comes:
// the map's own as it is read; those of a map inserted, gone with the
// insert's undo and back with its redo; a kind of them drawn with its
// tool, and nothing of a kind that went; and all of them again when the
// saved map is opened anew, with the tools attached to the new window
// while its file is read.
TEST_F(KwEMapKindBatchesTest, TheToolsFollowTheKindsOfEachReadInsertUndoAndRedo)
{
  answerDialogs();
  ASSERT_NE(drawTools(), nullptr);
  {
    std::unique_ptr<QSettings> settings(RyQEnv::getIt()->createSettings());
    settings->setValue("MainWindow/Advanced/isAddDataItems", true);
  }
  myMain->userPrefs()->readState();
  ASSERT_TRUE(myMain->userPrefs()->isAddDataItems());
  myMain->userPrefs()->notifyObservers();
  settle();
  expectKinds({"Spot"}, {"Lane"}, {});

  const QString insertPath = QDir(myDir.path()).filePath("kinds.map");
  QFile file(insertPath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(insertedText());
  file.close();
  KwEMapInserter *inserter = window->mapInserter();
  ASSERT_NE(inserter, nullptr);
  KwEBoxAnswers answers;
  auto insert = [&] {
    bool isMerged = false;
    const QMetaObject::Connection done =
        QObject::connect(inserter, &KwEMapInserter::insertComplete, [&] { isMerged = true; });
    inserter->startInsert(insertPath);
    EXPECT_TRUE(kweWaitFor([&] { return inserter->state() == KwEMapInserter::INSERTING; }));
    // Beside the open map's objects.
    KwEMapInsertData *placed = inserter->mapInsertData();
    placed->moveBy(6000 - placed->offsetX(), -placed->offsetY());
    inserter->mergeInsert();
    EXPECT_TRUE(kweWaitFor([&] { return isMerged; }));
    QObject::disconnect(done);
    settle();
  };
  insert();
  ASSERT_NE(object("K1"), nullptr);
  {
    SCOPED_TRACE("inserted");
    expectKinds({"Kiosk", "Spot"}, {"Lane"}, {"Plaza"});
  }

  // The kind the insert brought is drawn with the points' tool.
  choose(2, "Kiosk");
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  EXPECT_EQ(manager->resolveAddItemType("Location"), QString("Kiosk"));
  myName = "Placed kiosk";
  click(at(1500, 9000));
  ASSERT_NE(object("Placed kiosk"), nullptr);
  EXPECT_EQ(object("Placed kiosk")->getType(), QString("Kiosk"));

  auto undoBoth = [&](const char *when) {
    SCOPED_TRACE(when);
    stack->undo();
    settle();
    EXPECT_EQ(object("Placed kiosk"), nullptr);
    stack->undo();
    settle();
    EXPECT_EQ(object("K1"), nullptr);
    expectKinds({"Spot"}, {"Lane"}, {});
    EXPECT_EQ(data->getPrototypeMgr()->itemPrototype("Kiosk"), nullptr);
    EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
    EXPECT_TRUE(manager->isActive(KwEMapViewModeManager::SELECT_MODE));
  };
  undoBoth("undone");
  stack->redo();
  settle();
  stack->redo();
  settle();
  {
    SCOPED_TRACE("redone");
    expectKinds({"Kiosk", "Spot"}, {"Lane"}, {"Plaza"});
    ASSERT_NE(object("Placed kiosk"), nullptr);
    EXPECT_EQ(object("Placed kiosk")->getType(), QString("Kiosk"));
  }

  // Undone again while the tool draws the kind: the drawing ends, as for
  // a kind hidden, and a click places nothing.
  choose(2, "Kiosk");
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  undoBoth("undone again");
  myName = "After the undo";
  click(at(4500, 7000));
  EXPECT_EQ(object("After the undo"), nullptr);
  EXPECT_TRUE(data->objects("Kiosk", true).isEmpty());
  // The tool taken up again draws the kind that is left.
  choose(2, "Spot");
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  EXPECT_EQ(manager->resolveAddItemType("Location"), QString("Spot"));
  click(at(4500, 7000));
  ASSERT_NE(object("After the undo"), nullptr);
  EXPECT_EQ(object("After the undo")->getType(), QString("Spot"));

  // Inserted once more, saved, and opened anew in a window of its own.
  insert();
  {
    SCOPED_TRACE("inserted again");
    expectKinds({"Kiosk", "Spot"}, {"Lane"}, {"Plaza"});
  }
  manager->activate(KwEMapViewModeManager::SELECT_MODE);
  const QString savedPath = QDir(myDir.path()).filePath("saved.map");
  ASSERT_TRUE(window->saveAsAndWait(savedPath, "", "", "Map (*.map)"));
  settle();
  // A copy of it, so that it opens in a window of its own.
  const QString copyPath = QDir(myDir.path()).filePath("copy.map");
  ASSERT_TRUE(QFile::copy(savedPath, copyPath));
  myMain->addEditWindow(copyPath);
  auto *reopened = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
  ASSERT_NE(reopened, nullptr);
  ASSERT_NE(reopened, window);
  if (reopened->mapData() != nullptr)
    myMain->notifyActiveWindowObservers();
  else
    QObject::connect(reopened->map(), &RyQMap::mapDataSet, myMain.get(),
                     [this] { myMain->notifyActiveWindowObservers(); });
  ASSERT_TRUE(kweWaitFor([&] {
    return reopened->mapData() != nullptr && reopened->mapData()->isInitialized() &&
           !reopened->map()->itemsOfType("Kiosk").isEmpty();
  }));
  settle();
  {
    SCOPED_TRACE("reopened");
    expectKinds({"Kiosk", "Spot"}, {"Lane"}, {"Plaza"});
  }
  for (const char *name : {"K1", "After the undo"})
    ASSERT_NE(reopened->mapData()->findObject(name, true), nullptr) << name;
  EXPECT_EQ(reopened->mapData()->findObject("K1", true)->getType(), QString("Kiosk"));
  EXPECT_EQ(reopened->mapData()->findObject("After the undo", true)->getType(),
            QString("Spot"));
}
