// The inserter as the window's user meets it: starting, placing, the
// region, cancelling and merging, and what a failed start leaves.

#include "KwEInsertSupport.h"
#include "KwEMapInsertItem.h"
#include "KwEMapInsertItemRotator.h"
#include "KwEMapInsertRegion.h"
#include "KwEMapViewModeManager.h"
#include "RyQMapTile.h"
#include "RyQRectData.h"

namespace {

/// A room of a test map: its name and place.
struct Room {
  QString name;
  QPoint at;
};

/// A map of a 10 m square of scan points 500 mm apart, with rooms: poses
/// of an object type of the map's own that is map data, so that the
/// insert takes them.
QByteArray squareMapWith(const QList<Room> &rooms)
{
  QByteArray points;
  int count = 0;
  for (int x = 0; x <= 10000; x += 500)
    for (int y = 0; y <= 10000; y += 500) {
      points += QByteArray::number(x) + ' ' + QByteArray::number(y) + '\n';
      ++count;
    }
  QByteArray objects;
  for (const Room &room : rooms)
    objects += "Vizev: Room " + QByteArray::number(room.at.x()) + ' ' +
               QByteArray::number(room.at.y()) + " 0.0 \"\" ICON \"" + room.name.toLatin1() +
               "\"\n";
  return "2D-Map\nMinPos: 0 0\nMaxPos: 10000 10000\nNumPoints: " + QByteArray::number(count) +
         "\nResolution: 100\nMapInfo: GoalType Name=Room IsData=1\n" + objects + "DATA\n" +
         points;
}

/// Rooms in a row from (1000, 1000), 1 m apart.
QByteArray squareMap(const QStringList &names)
{
  QList<Room> rooms;
  int at = 1000;
  for (const QString &name : names) {
    rooms.append({name, QPoint(at, 1000)});
    at += 1000;
  }
  return squareMapWith(rooms);
}

bool writeFile(const QString &path, const QByteArray &text)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

class KwEMapInserterTest : public KwEInsertTest
{
protected:
  void SetUp() override
  {
    KwEInsertTest::SetUp();
    myOpenPath = myDir.filePath("open.map");
    myInsertPath = myDir.filePath("insert.map");
    ASSERT_TRUE(writeFile(myOpenPath, squareMap({"G1", "G1_1", "Lobby"})));
    ASSERT_TRUE(writeFile(myInsertPath, squareMap({"G1"})));
    openMap(myOpenPath);
    if (HasFatalFailure())
      return;
    window->mapView()->setZoom(QPointF(5000, 5000), 0.05);
    myOriginal = KwEMapContent::of(window->mapData());
  }

  /// Draws a region rectangle as the add-item mode does.
  void drawRegionRect(const QPoint &a, const QPoint &b)
  {
    auto *rect = new RyQRectData();
    rect->setGlobalCorners(a, b);
    window->mapData()->addObject(KwEMapInserter::REGION_TYPE, rect, true, true);
    settle();
  }

  /// The window's tiles are those a map building all tiles from its data
  /// makes: the same cells, points and bounds, in the same order.
  void expectTilesAsBuilt()
  {
    RyQMap built(window->mapData(), nullptr, nullptr, false, RyQMap::CREATE_TILES);
    const RyQMap::ItemList *shown = window->map()->layerItems(-70);
    const RyQMap::ItemList *fresh = built.layerItems(-70);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(shown->size(), fresh->size());
    for (int i = 0; i < shown->size(); ++i) {
      auto *a = dynamic_cast<RyQMapTile *>(shown->at(i));
      auto *b = dynamic_cast<RyQMapTile *>(fresh->at(i));
      ASSERT_TRUE(a != nullptr && b != nullptr);
      EXPECT_EQ(a->gridRect(), b->gridRect()) << i;
      EXPECT_EQ(a->points(), b->points()) << i;
      EXPECT_EQ(a->boundingRect(), b->boundingRect()) << i;
    }
  }

  QString myOpenPath;
  QString myInsertPath;
  KwEMapContent myOriginal;
};

} // namespace

TEST_F(KwEMapInserterTest, PlacingAMapAndCancellingLeavesTheMapAsItWas)
{
  RyQMapView *view = window->mapView();
  KwEMapViewModeManager *modes = window->modeManager();
  view->setLineTypeVisible(0, true);
  view->setLineTypeVisible(4, false);
  int cancelled = 0;
  QObject::connect(inserter, &KwEMapInserter::insertCancelled, [&] { ++cancelled; });
  startInsert(myInsertPath);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone once placed";
  EXPECT_TRUE(window->isInserting());
  EXPECT_FALSE(window->canDraw());
  EXPECT_FALSE(window->canSave());
  EXPECT_TRUE(modes->isActive(KwEMapViewModeManager::MAP_INSERT_MODE));
  EXPECT_FALSE(view->isLineTypeVisible(0));
  EXPECT_TRUE(view->isLineTypeVisible(4));
  // The placed map is centred in the view and is the one selected item.
  const RyQRect placed = inserter->mapInsertData()->getBoundingRect();
  EXPECT_NEAR((placed.left() + placed.right()) / 2, 5000, 30);
  EXPECT_NEAR((placed.top() + placed.bottom()) / 2, 5000, 30);
  ASSERT_EQ(window->map()->selectedCount(), 1);
  EXPECT_EQ(window->map()->selectedItems()->first(), inserter->insertItem());
  const RyQNullableString loaded = inserter->mapInsertData()->mapData()->mapId();
  EXPECT_NE(RyQEnv::getIt()->getMapData(loaded), nullptr);

  // Placing is undone on the inserter's stack.
  EXPECT_EQ(window->undoStack(), inserter->undoStack());
  inserter->rotateInsert(0, true);
  EXPECT_FALSE(inserter->undoStack()->canUndo()) << "a turn by nothing is no step";
  inserter->rotateInsert(90, true);
  inserter->rotateInsert(90, true);
  EXPECT_EQ(inserter->mapInsertRotation(), 180);
  window->undoStack()->undo();
  EXPECT_EQ(inserter->mapInsertRotation(), 90) << "each quarter turn is its own step";

  inserter->cancelInsert();
  settle();
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(inserter->state(), KwEMapInserter::NO_INSERT);
  EXPECT_FALSE(window->isInserting());
  EXPECT_TRUE(window->canDraw());
  EXPECT_TRUE(view->isLineTypeVisible(0));
  EXPECT_FALSE(view->isLineTypeVisible(4));
  EXPECT_TRUE(modes->isActive(KwEMapViewModeManager::SELECT_MODE));
  EXPECT_FALSE(inserter->insertItem()->isVisible());
  EXPECT_FALSE(window->undoStack()->canUndo());
  EXPECT_EQ(RyQEnv::getIt()->getMapData(loaded), nullptr) << "the map loaded for it goes";
  EXPECT_TRUE(KwEMapContent::of(window->mapData()) == myOriginal);
}

TEST_F(KwEMapInserterTest, AFileThatCannotBeReadChangesNothingAndSaysWhy)
{
  KwEBoxAnswers answers;
  int cancelled = 0;
  QObject::connect(inserter, &KwEMapInserter::insertCancelled, [&] { ++cancelled; });
  const QString missing = myDir.filePath("missing.map");
  inserter->startInsert(missing);
  ASSERT_TRUE(kweWaitFor([&] { return !answers.texts.isEmpty(); }));
  settle();
  EXPECT_TRUE(answers.texts.first().contains("missing.map")) << qPrintable(answers.texts.first());
  EXPECT_EQ(inserter->state(), KwEMapInserter::NO_INSERT);
  EXPECT_GE(cancelled, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(window->canDraw());
  EXPECT_EQ(RyQEnv::getIt()->getMapData(RyQNullableString(missing)), nullptr);
  EXPECT_TRUE(KwEMapContent::of(window->mapData()) == myOriginal);

  // A file that is not a map at all.
  const QString junk = myDir.filePath("junk.map");
  ASSERT_TRUE(writeFile(junk, "this is not a map\n"));
  answers.texts.clear();
  inserter->startInsert(junk);
  ASSERT_TRUE(kweWaitFor([&] { return !answers.texts.isEmpty(); }));
  settle();
  EXPECT_EQ(inserter->state(), KwEMapInserter::NO_INSERT);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(KwEMapContent::of(window->mapData()) == myOriginal);

  // The inserter works afterwards.
  startInsert(myInsertPath);
  inserter->cancelInsert();
}

TEST_F(KwEMapInserterTest, MapDataThatNoRobotUsesIsLoadedAfresh)
{
  // Map data known to the environment under the file's name, without a
  // robot: there is no robot whose toolkit could hand it over.
  RyQMapData *stale = RyQEnv::getIt()->createMapData(RyQNullableString(myInsertPath), nullptr);
  ASSERT_NE(stale, nullptr);
  ASSERT_EQ(stale->robotIdCount(), 0);
  startInsert(myInsertPath);
  EXPECT_NE(inserter->mapInsertData()->mapData()->findObject("G1", true), nullptr);
  inserter->cancelInsert();
  settle();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(KwEMapInserterTest, AMapOpenInAnotherWindowIsUsedAndKept)
{
  myMain->addEditWindow(myInsertPath);
  auto *other = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, window);
  ASSERT_TRUE(kweWaitFor([&] { return other->mapData() != nullptr && other->mapData()->isInitialized(); }));
  RyQMapData *shared = other->mapData();
  for (QMdiSubWindow *sub : myMain->getWorkspace()->subWindowList())
    if (sub->widget() == window)
      myMain->getWorkspace()->setActiveSubWindow(sub);
  settle();
  startInsert(myInsertPath);
  EXPECT_EQ(inserter->mapInsertData()->mapData(), shared);
  inserter->cancelInsert();
  settle();
  EXPECT_EQ(RyQEnv::getIt()->getMapData(RyQNullableString(myInsertPath)), shared);
  EXPECT_EQ(other->mapData(), shared);
}

TEST_F(KwEMapInserterTest, TheRegionIsDrawnUndoneAndNeverKept)
{
  startInsert(myInsertPath);
  inserter->setCreateRegion(true);
  EXPECT_EQ(inserter->state(), KwEMapInserter::REGION_EMPTY);
  EXPECT_TRUE(inserter->isInsertLocked());
  EXPECT_FALSE(inserter->isInsertWholeMap());
  EXPECT_TRUE(window->modeManager()->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
  drawRegionRect(QPoint(4000, 4000), QPoint(6000, 6000));
  EXPECT_EQ(inserter->state(), KwEMapInserter::REGION_DEFINED);
  ASSERT_EQ(inserter->regionItem()->rectList().size(), 1);
  EXPECT_TRUE(window->map()->itemsOfType(KwEMapInserter::REGION_TYPE).isEmpty())
      << "only the region item draws the rectangle";

  inserter->clearRegion();
  EXPECT_EQ(inserter->state(), KwEMapInserter::REGION_EMPTY);
  window->undoStack()->undo();
  settle();
  EXPECT_EQ(inserter->state(), KwEMapInserter::REGION_DEFINED) << "Reset is undone";

  // Turned off, region creation leaves the region in force.
  inserter->setCreateRegion(false);
  EXPECT_EQ(inserter->state(), KwEMapInserter::REGION_DEFINED);
  EXPECT_FALSE(inserter->isInsertWholeMap());
  EXPECT_TRUE(window->modeManager()->isActive(KwEMapViewModeManager::MAP_INSERT_MODE));
  merge();
  EXPECT_TRUE(window->mapData()->objects(KwEMapInserter::REGION_TYPE, true).isEmpty());
  // The region (4000..6000) of the centred insert replaced just that part.
  const QPolygon points = window->mapData()->points("");
  for (const QPoint &p : points) {
    if (p.x() < 4000 || p.x() > 6000 || p.y() < 4000 || p.y() > 6000)
    {
      EXPECT_TRUE(p.x() % 500 == 0 && p.y() % 500 == 0) << p.x() << "," << p.y();
    }
  }
  expectTilesAsBuilt();
  // The map's extent now holds its items, so undo and redo keep the grid:
  // only the region's tiles are built again, and the tiles are those a
  // whole build makes.  The tile of the corner point lies far from it.
  RyQMapItem *cornerTile = window->map()->layerItems(-70)->first();
  window->undoStack()->undo();
  settle();
  EXPECT_TRUE(KwEMapContent::of(window->mapData()) == myOriginal);
  EXPECT_TRUE(window->map()->layerItems(-70)->contains(cornerTile));
  expectTilesAsBuilt();
  window->undoStack()->redo();
  settle();
  EXPECT_TRUE(window->map()->layerItems(-70)->contains(cornerTile));
  expectTilesAsBuilt();
  window->undoStack()->undo();
  settle();
  EXPECT_TRUE(KwEMapContent::of(window->mapData()) == myOriginal);
}

// A region rectangle drawn with the mouse is one step named by its kind,
// as is the reset that takes it away: region rectangles have no names.
TEST_F(KwEMapInserterTest, RegionStepsAreNamedByTheirKind)
{
  startInsert(myInsertPath);
  inserter->setCreateRegion(true);
  RyQMapView *view = window->mapView();
  auto send = [view](QEvent::Type type, const QPointF &mapPoint, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
    const QPointF at = view->mapToScreen(mapPoint);
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
  };
  send(QEvent::MouseButtonPress, QPointF(4000, 4000), Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 4; ++i)
    send(QEvent::MouseMove, QPointF(4000 + 500 * i, 4000 + 500 * i), Qt::NoButton,
         Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPointF(6000, 6000), Qt::LeftButton, Qt::NoButton);
  settle();
  ASSERT_EQ(inserter->state(), KwEMapInserter::REGION_DEFINED);
  EXPECT_EQ(window->undoStack()->undoDescriptions(),
            QStringList{"Add Map Insert Region to map"});
  inserter->clearRegion();
  EXPECT_EQ(window->undoStack()->undoDescription(), "Delete Map Insert Region from map");
}

TEST_F(KwEMapInserterTest, MergingNothingLeavesNoStep)
{
  int complete = 0;
  QObject::connect(inserter, &KwEMapInserter::insertComplete, [&] { ++complete; });
  startInsert(myInsertPath);
  inserter->setCreateRegion(true);
  // A region far from the placed map: nothing lies in it.
  drawRegionRect(QPoint(90000, 90000), QPoint(91000, 91000));
  inserter->setCreateRegion(false);
  inserter->mergeInsert();
  settle();
  EXPECT_EQ(complete, 1);
  EXPECT_EQ(inserter->state(), KwEMapInserter::NO_INSERT);
  EXPECT_FALSE(window->undoStack()->canUndo());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(KwEMapContent::of(window->mapData()) == myOriginal);
}

TEST_F(KwEMapInserterTest, InsertedNamesStayUniqueThroughUndoAndRedo)
{
  KwEBoxAnswers answers;
  startInsert(myInsertPath);
  // Placed beside the open map, so that nothing of it is replaced.
  KwEMapInsertData *placement = inserter->mapInsertData();
  placement->moveBy(20000 - placement->offsetX(), -placement->offsetY());
  merge();
  RyQMapData *data = window->mapData();
  ASSERT_NE(data->findObject("G1_2", true), nullptr);
  EXPECT_EQ(data->findObject("G1_2", true)->getPoint(0), QPoint(21000, 1000));
  EXPECT_NE(data->findObject("G1", true), nullptr);
  EXPECT_NE(data->findObject("G1_1", true), nullptr);
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts.first().contains("renamed"));
  window->undoStack()->undo();
  settle();
  EXPECT_EQ(data->findObject("G1_2", true), nullptr);
  window->undoStack()->redo();
  settle();
  EXPECT_NE(data->findObject("G1_2", true), nullptr) << "a redo keeps the name given first";
  EXPECT_EQ(data->findObject("G1_3", true), nullptr);
}

TEST_F(KwEMapInserterTest, TheRotationHandleTurnsThePlacedMapInOneStep)
{
  startInsert(myInsertPath);
  KwEMapInsertItemRotator rotator;
  rotator.setMapItem(inserter->insertItem());
  const RyQRect b = inserter->insertItem()->boundingRect();
  const QPointF centre(b.left() + (b.right() - b.left() + 1) / 2,
                       b.top() + (b.bottom() - b.top() + 1) / 2);
  const double zoom = window->mapView()->zoom();
  rotator.startEdit(centre + QPointF(3000, 0), zoom);
  rotator.moveTo(centre + QPointF(3000, 3000), zoom);
  EXPECT_NEAR(inserter->mapInsertRotation(), 45, 0.5);
  rotator.moveTo(centre + QPointF(0, 3000), zoom);
  // Within 7 pixels of the centre the mouse turns nothing.
  rotator.moveTo(centre + QPointF(-3 / zoom, 0), zoom);
  rotator.endEdit();
  EXPECT_NEAR(inserter->mapInsertRotation(), 90, 0.5);
  window->undoStack()->undo();
  EXPECT_NEAR(inserter->mapInsertRotation(), 0, 1e-9) << "the whole drag is one step";
  EXPECT_FALSE(window->undoStack()->canUndo());
  inserter->cancelInsert();
}

TEST_F(KwEMapInserterTest, AnObjectAtTheOriginIsReplacedLikeAnyOther)
{
  // Both maps have a room at (0, 0), whose bounds are the null rectangle.
  // The inserted map is placed with its origin on the open map's, so the
  // inserted "Home" takes the place of the open map's "Home" and keeps its
  // name; the open map's room elsewhere goes only when the insert covers it.
  const QString openPath = myDir.filePath("origin-open.map");
  const QString insertPath = myDir.filePath("origin-insert.map");
  ASSERT_TRUE(writeFile(openPath, squareMapWith({{"Home", QPoint(0, 0)}, {"Lobby", QPoint(3000, 3000)}})));
  ASSERT_TRUE(writeFile(insertPath, squareMapWith({{"Home", QPoint(0, 0)}, {"Hall", QPoint(6000, 6000)}})));
  struct Case {
    const char *what;
    double rotation;
    QRect region; ///< none: the whole map
    QStringList names;
  };
  const Case cases[] = {
    {"whole map", 0, QRect(), {"Hall", "Home"}},
    {"whole map turned 30 degrees", 30, QRect(), {"Hall", "Home"}},
    {"region around the origin", 0, QRect(QPoint(-1000, -1000), QPoint(1000, 1000)), {"Home", "Lobby"}},
    {"region with the origin on its corner", 0, QRect(QPoint(0, 0), QPoint(2000, 2000)), {"Home", "Lobby"}},
    {"region around the origin, turned a quarter", 90, QRect(QPoint(-1000, -1000), QPoint(1000, 1000)), {"Home", "Lobby"}},
  };
  myMain.reset();
  settle();
  openMap(openPath);
  ASSERT_FALSE(HasFatalFailure());
  RyQMapData *data = window->mapData();
  RyQCoordDataSubject *openHome = data->findObject("Home", true);
  ASSERT_NE(openHome, nullptr);
  auto namesOfRooms = [data] {
    QStringList names;
    for (RyQCoordDataSubject *room : data->objects("Room", true))
      names.append(room->getMapObjectName());
    names.sort();
    return names;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    KwEBoxAnswers answers;
    startInsert(insertPath);
    ASSERT_FALSE(HasFatalFailure());
    if (c.rotation != 0)
      inserter->rotateInsert(c.rotation, true);
    KwEMapInsertData *placement = inserter->mapInsertData();
    placement->moveBy(-placement->offsetX(), -placement->offsetY());
    if (!c.region.isNull()) {
      inserter->setCreateRegion(true);
      drawRegionRect(c.region.topLeft(), c.region.bottomRight());
      inserter->setCreateRegion(false);
    }
    merge();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(namesOfRooms(), c.names);
    RyQCoordDataSubject *home = data->findObject("Home", true);
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home, openHome) << "the inserted room took the open map's place";
    EXPECT_EQ(home->getPoint(0), QPoint(0, 0));
    EXPECT_TRUE(answers.texts.isEmpty()) << "nothing was renamed";

    // Undone, the open map's rooms are back as they were; redone, the
    // inserted one again.
    window->undoStack()->undo();
    settle();
    EXPECT_EQ(data->findObject("Home", true), openHome);
    EXPECT_EQ(namesOfRooms(), QStringList({"Home", "Lobby"}));
    window->undoStack()->redo();
    settle();
    EXPECT_EQ(namesOfRooms(), c.names);
    EXPECT_NE(data->findObject("Home", true), openHome);
    window->undoStack()->undo();
    settle();
    ASSERT_EQ(data->findObject("Home", true), openHome);
  }
}

// While a map is placed, the open map's scan points keep the points' own
// colour (black) and the placed map's are blue over its pale blue
// background; after Cancel nothing is blue any more.
TEST_F(KwEMapInserterTest, ThePlacedMapIsBlueOverTheOpenMapsOwnPoints)
{
  RyQMapView *view = window->mapView();
  const auto colourNear = [view](const QImage &image, const QPointF &mapPoint,
                                 const QColor &wanted) {
    const QPoint at = view->mapToScreen(mapPoint).toPoint();
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (image.valid(at + QPoint(dx, dy)) &&
            QColor(image.pixel(at + QPoint(dx, dy))) == wanted)
          return true;
    return false;
  };
  const auto picture = [view] {
    return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const QColor black(0, 0, 0);
  const QColor blue(0, 0, 255);
  const QColor background(200, 200, 250);

  startInsert(myInsertPath);
  // The placed map is centred on its extent, which holds its rooms' labels
  // too: it is moved so that its points lie half a point spacing off the
  // open map's, and no placed point covers an open one.
  KwEMapInsertData *placedData = inserter->mapInsertData();
  const auto offGrid = [](double at) {
    const int inGrid = ((static_cast<int>(std::lround(at)) % 500) + 500) % 500;
    return 250 - inGrid;
  };
  placedData->moveBy(offGrid(placedData->transform().dx()),
                     offGrid(placedData->transform().dy()));
  settle();
  const RyQWMatrix placing = placedData->transform();
  ASSERT_EQ(offGrid(placing.dx()), 0);
  ASSERT_EQ(offGrid(placing.dy()), 0);
  const QPointF placedAt[] = {placing.map(QPointF(2000, 2000)), placing.map(QPointF(5000, 7500))};
  const QPointF between = placing.map(QPointF(1875, 2125));
  QImage shot = picture();
  for (const QPointF &own : {QPointF(2000, 2000), QPointF(5000, 7500), QPointF(8000, 3000)}) {
    EXPECT_TRUE(colourNear(shot, own, black)) << own.x() << "," << own.y();
    EXPECT_FALSE(colourNear(shot, own, blue)) << own.x() << "," << own.y();
  }
  for (const QPointF &placed : placedAt)
    EXPECT_TRUE(colourNear(shot, placed, blue)) << placed.x() << "," << placed.y();
  EXPECT_TRUE(colourNear(shot, between, background)) << "between the points";

  inserter->cancelInsert();
  settle();
  shot = picture();
  EXPECT_TRUE(colourNear(shot, QPointF(2000, 2000), black));
  EXPECT_FALSE(colourNear(shot, placedAt[0], blue));
  EXPECT_FALSE(colourNear(shot, between, background));
}
