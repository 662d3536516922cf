/*
 * Fills a two-column tree with the item types known to a map, to a robot and to that robot's
 * parent, with a top-level section for each. The map section hangs on a chain: the view leads to
 * its map, the map to its data, and the data to its prototype registry, with a signal at each step
 * to start again from there. The robot sections depend on the robot id alone and are rebuilt apart
 * from the map. Both paths end in addTypes(), which sorts the types into groups.
 */
#include "RyQMapLegendBox.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQHasMapView.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQMapView.h"
#include "RyQRobotData.h"
#include "RyQRobotToolkit.h"

namespace {

// Room left beside the widest type name.
constexpr int TYPE_COLUMN_MARGIN = 6;

} // namespace

RyQMapLegendBox::RyQMapLegendBox(RyQHasMapView *mapViewHolder, QWidget *parent,
                                 const char *name, Qt::WindowFlags flags,
                                 bool followCurrentRobot)
  : QWidget(parent, flags),
    myRobotId(0),
    myListView(nullptr),
    myTypeColumn(-1),
    myDescriptionColumn(-1),
    myMapItem(nullptr),
    myRobotItem(nullptr),
    myServerItem(nullptr)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  QVBoxLayout *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  myListView = new QTreeWidget(this);
  myListView->setObjectName("iconList");
  myListView->setColumnCount(2);
  myTypeColumn = 0;
  myDescriptionColumn = 1;
  myListView->setHeaderLabels({tr("Type"), tr("Description")});
  myListView->header()->setStretchLastSection(true);
  myListView->setIconSize(QSize(20, 20));
  layout->addWidget(myListView);

  // The tree and its column numbers must be set up by now, because setMapView() and setRobotId()
  // can both fill the list at once.
  if (mapViewHolder != nullptr)
    setMapView(mapViewHolder->getMapView());
  RyQEnv *env = RyQEnv::getIt();
  if (followCurrentRobot && env != nullptr)
    env->addRobotIdListener(this);
  // The robot sections are filled once here even when robot changes are not followed. Without an
  // environment the id is 0.
  setRobotId(env != nullptr ? env->getCurrentRobotId() : 0);
}

RyQMapLegendBox::~RyQMapLegendBox() = default;

int RyQMapLegendBox::robotId() { return myRobotId; }

void RyQMapLegendBox::handleWindowActivated(QWidget *window)
{
  // A window that holds no map view passes null on, so activating it clears the map section
  // instead of leaving the previous map's types.
  RyQHasMapView *holder = dynamic_cast<RyQHasMapView *>(window);
  setMapView(holder != nullptr ? holder->getMapView() : nullptr);
}

void RyQMapLegendBox::setMapView(QObject *view)
{
  // An object of another class casts to null and is handled as no view at all.
  RyQMapView *mapView = qobject_cast<RyQMapView *>(view);
  // Following no view again still lets go of a map whose view is gone.
  if (mapView == myMapViewPtr.data() && (mapView != nullptr || myMapPtr.isNull()))
    return;
  // Without this, a later mapSet from the old view would still make the legend reload.
  if (myMapViewPtr)
    disconnect(myMapViewPtr.data(), nullptr, this, nullptr);
  myMapViewPtr = mapView;
  if (mapView != nullptr)
    connect(mapView, &RyQMapView::mapSet, this, &RyQMapLegendBox::handleMapSet);
  handleMapSet();
}

void RyQMapLegendBox::handleMapSet()
{
  // The data and the registry are reached through the old map, so their connections have to be cut
  // before myMapPtr is replaced.
  if (myMapPtr) {
    disconnect(myMapPtr.data(), nullptr, this, nullptr);
    if (RyQMapData *mapData = myMapPtr->mapData()) {
      disconnect(mapData, nullptr, this, nullptr);
      if (RyQMapPrototypeMgr *protoMgr = mapData->getPrototypeMgr())
        disconnect(protoMgr, nullptr, this, nullptr);
    }
  }
  myMapPtr = myMapViewPtr ? myMapViewPtr->map() : nullptr;
  if (myMapPtr)
    connect(myMapPtr.data(), &RyQMap::mapDataSet, this, &RyQMapLegendBox::handleMapDataSet);
  // Called for a null map too, so that the chain runs to its end and the old section is removed.
  handleMapDataSet();
}

void RyQMapLegendBox::handleMapDataSet()
{
  RyQMapData *mapData = myMapPtr ? myMapPtr->mapData() : nullptr;
  // The unique connection keeps a repeated call for the same data from making the slot run twice
  // for one signal.
  if (mapData != nullptr)
    connect(mapData, &QObject::destroyed, this, &RyQMapLegendBox::handleMapDataInitialized,
            Qt::UniqueConnection);
  // The destroyed notification is connected apart: connecting both to one
  // slot in one call would leave only the second.
  if (mapData != nullptr &&
      !mapData->connectInitialized(this, SLOT(handleMapDataInitialized()))) {
    // Until the map data is ready the legend shows no other map's types.
    delete myMapItem;
    myMapItem = nullptr;
    return;
  }
  handleMapDataInitialized();
}

// Runs directly when the data is ready at once, and otherwise as a slot when it becomes ready or
// is destroyed. It therefore looks the data up again and accepts null, which leaves the legend
// without a map section.
void RyQMapLegendBox::handleMapDataInitialized()
{
  RyQMapData *mapData = myMapPtr ? myMapPtr->mapData() : nullptr;
  if (mapData != nullptr && mapData->getPrototypeMgr() != nullptr)
    connect(mapData->getPrototypeMgr(), &RyQMapPrototypeMgr::registeredTypesChanged, this,
            &RyQMapLegendBox::handleRegisteredTypeChange, Qt::UniqueConnection);
  rebuildMapSection();
}

void RyQMapLegendBox::handleRegisteredTypeChange()
{
  // Only the map's registry is followed; the robot sections stay as they
  // are and are rebuilt with the next robot change.
  rebuildMapSection();
}

void RyQMapLegendBox::setRobotId(int robotId)
{
  // Stored first, since the rebuild reads the id from the field. An unchanged id is not filtered
  // out, so setting it again refreshes the sections.
  myRobotId = robotId;
  rebuildRobotSections();
}

QTreeWidgetItem *RyQMapLegendBox::addTopEntry(const QString &text)
{
  // Building the item with the tree as its parent appends it at the end, which keeps robot
  // sections below the map's.
  QTreeWidgetItem *entry = new QTreeWidgetItem(myListView);
  entry->setText(myTypeColumn, text);
  entry->setExpanded(true);
  return entry;
}

void RyQMapLegendBox::rebuildMapSection()
{
  if (!RYQ_ASSERT(myListView != NULL))
    return;
  // Deleting an item also deletes its children and takes it out of the tree. The pointer is
  // cleared because the early return below would otherwise leave it dangling for the next rebuild
  // to delete again.
  delete myMapItem;
  myMapItem = nullptr;
  // Without a map (its window was closed, none is active) or before its
  // data came, the legend has no map section; that is no fault.
  RyQMapData *mapData = myMapPtr ? myMapPtr->mapData() : nullptr;
  if (mapData == nullptr)
    return;
  // Shows just the last part of the id: "site/floor1" becomes "floor1".
  const QString name = QFileInfo(mapData->mapId().toQString()).fileName();
  // The map's section comes first.
  myMapItem = new QTreeWidgetItem();
  myListView->insertTopLevelItem(0, myMapItem);
  myMapItem->setText(myTypeColumn, tr("Map %1").arg(name));
  myMapItem->setExpanded(true);
  addTypes(mapData->getPrototypeMgr(), myMapItem);
}

// Removes both sections before the first early return, so a robot without data shows neither. The
// server section is added only for a parent id other than 0, and a failed check on the parent
// leaves the robot section in place.
void RyQMapLegendBox::rebuildRobotSections()
{
  if (!RYQ_ASSERT(myListView != NULL))
    return;
  delete myRobotItem;
  myRobotItem = nullptr;
  delete myServerItem;
  myServerItem = nullptr;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  if (toolkit->getRobotData() == nullptr)
    return;
  RyQMapPrototypeMgr *protoMgr = toolkit->getPrototypeMgr();
  if (!RYQ_ASSERT(protoMgr != NULL))
    return;
  myRobotItem = addTopEntry(tr("Robot %1").arg(toolkit->getRobotName()));
  addTypes(protoMgr, myRobotItem);
  const int parentId = toolkit->getParentRobotId();
  if (parentId == 0)
    return;
  RyQRobotToolkit *parentToolkit = RyQRobotToolkit::getIt(parentId);
  if (!RYQ_ASSERT(parentToolkit != NULL))
    return;
  RyQMapPrototypeMgr *parentProtoMgr = parentToolkit->getPrototypeMgr();
  if (!RYQ_ASSERT(parentProtoMgr != NULL))
    return;
  myServerItem = addTopEntry(tr("Server %1").arg(parentToolkit->getRobotName()));
  addTypes(parentProtoMgr, myServerItem);
}

// Adds the registry's types below parentItem in up to two levels. A type with sub-types becomes a
// group holding them, a type with neither sub-types nor a parent gets a plain entry, and a type
// that only has a parent is listed through that parent's group. In a registry where no type has
// relations, the entries sit directly under parentItem.
void RyQMapLegendBox::addTypes(RyQMapPrototypeMgr *protoMgr, QTreeWidgetItem *parentItem)
{
  if (!RYQ_ASSERT((myListView != NULL) && (protoMgr != NULL) && (parentItem != NULL)))
    return;
  QStringList types = protoMgr->registeredTypes();
  // Read before entries are added, for comparison with the fitted width at the end.
  const int oldWidth = myListView->columnWidth(myTypeColumn);

  bool isGrouped = false;
  for (const QString &type : types)
    if (!protoMgr->subTypes(type).isEmpty() || !protoMgr->parentType(type).isEmpty()) {
      isGrouped = true;
      break;
    }
  QTreeWidgetItem *others = nullptr;
  if (isGrouped) {
    // Created ahead of the groups, so it stands first in the section, and it stays even if no
    // entry lands in it.
    others = new QTreeWidgetItem(parentItem);
    others->setText(myTypeColumn, tr("Others"));
  }

  const auto addEntry = [&](QTreeWidgetItem *under, const QString &type) {
    QTreeWidgetItem *entry = new QTreeWidgetItem(under);
    const QString display = protoMgr->toDisplay(type);
    // A type without a display name is shown by its raw name, so no row is left blank.
    entry->setText(myTypeColumn, display.isEmpty() ? type : display);
    const QPixmap icon = protoMgr->pixmap(type);
    if (!icon.isNull())
      entry->setIcon(myTypeColumn, QIcon(icon));
    entry->setText(myDescriptionColumn, protoMgr->description(type));
  };

  // The list grows while it is walked: a sub-type brings in its parent.
  for (int i = 0; i < types.size(); ++i) {
    // A copy, not a reference, because the append below may move the list's storage.
    const QString type = types.at(i);
    if (protoMgr->visibility(type) == RyQMapPrototypeMgr::AlwaysOff)
      continue;
    const QStringList subTypes = protoMgr->subTypes(type);
    const QString parentType = protoMgr->parentType(type);
    if (!subTypes.isEmpty()) {
      // The group row appears even when each of its sub-types is switched off; those are only left
      // out below it.
      QTreeWidgetItem *group = new QTreeWidgetItem(parentItem);
      const QString plural = protoMgr->parentPluralDisplay(type);
      group->setText(myTypeColumn, plural.isEmpty() ? type : plural);
      for (const QString &subType : subTypes)
        if (protoMgr->visibility(subType) != RyQMapPrototypeMgr::AlwaysOff)
          addEntry(group, subType);
      group->setExpanded(true);
    } else if (parentType.isEmpty()) {
      addEntry(others != nullptr ? others : parentItem, type);
    } else if (!types.contains(parentType)) {
      // With the list holding only "a", whose parent "P" is missing, "P" is appended and reached
      // on a later pass, where its sub-types put "a" under it. The contains() test keeps a second
      // child of "P" from adding the group twice.
      types.append(parentType);
    }
  }
  if (others != nullptr)
    others->setExpanded(true);

  // The column never ends up narrower than before. From an old width of 100, a fitted width of 120
  // gives 126, while a fitted width of 90 puts 100 back.
  myListView->resizeColumnToContents(myTypeColumn);
  const int newWidth = myListView->columnWidth(myTypeColumn);
  myListView->setColumnWidth(myTypeColumn,
                             newWidth > oldWidth ? newWidth + TYPE_COLUMN_MARGIN : oldWidth);
  // Each fill moves the current row and the scroll position back to the top entry.
  if (QTreeWidgetItem *first = myListView->topLevelItem(0)) {
    myListView->setCurrentItem(first);
    myListView->scrollToItem(first);
  }
}
