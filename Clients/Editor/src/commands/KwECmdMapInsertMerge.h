#ifndef KWECMDMAPINSERTMERGE_H
#define KWECMDMAPINSERTMERGE_H

#include <QList>
#include <QPointer>
#include <QPolygon>
#include <QSet>
#include <QStringList>
#include <map>
#include <utility>

#include "KwECmdMapInsert.h"

class RyQCoordDataSubject;
class RyQMap;
class RyQMapData;

/// Merges an inserted map into the open map: adds the scan types the open
/// map lacks, changes the scan points of each type, takes out the objects
/// that the insert replaces and puts in the inserted ones; undo takes all
/// of it back.  The map is told of all point changes at once and repainted
/// once.
///
/// Objects that are out of the map when the command goes are deleted with
/// it: the removed ones after a redo, the added ones after an undo.
class KwECmdMapInsertMerge : public KwECmdMapInsert
{
  Q_OBJECT
public:
  using PointTable = std::map<QString, QPolygon>;

  KwECmdMapInsertMerge(RyQMap *targetMap, const QStringList &insertScanTypes,
                       const PointTable &pointsToAdd, const PointTable &pointsToRemove,
                       const QList<RyQCoordDataSubject *> &objectsToAdd,
                       const QList<RyQCoordDataSubject *> &objectsToRemove);
  ~KwECmdMapInsertMerge() override;

  void doRedo() override;
  void undo() override;

  /// Whether the first redo renamed inserted objects to keep names unique.
  virtual bool hasRenamedObjects();
  /// Gives the object the first free name "<name>_<n>", n = 1, 2, ...:
  /// free in the map and among the names given to the objects coming in.
  virtual void makeNameUnique(RyQCoordDataSubject *data, RyQMapData *mapData);

  QStringList scanTypes() const { return myScanTypes; }
  QStringList addedScanTypes() const { return myAddedScanTypes; }

private:
  /// Changes the points of every scan type, adding one table and removing
  /// the other; returns the points-changed bits.
  int changePoints(const PointTable &added, const PointTable &removed);
  /// Processes pending events, clears the selection and switches the
  /// map's repainting on or off.
  void quiet(bool isQuiet);

  QPointer<RyQMap> myTargetMapPtr;
  QStringList myScanTypes;
  QStringList myAddedScanTypes;
  PointTable myPointsToAdd;
  PointTable myPointsToRemove;
  QList<QPointer<RyQCoordDataSubject>> myObjectsToAdd;
  QList<QPointer<RyQCoordDataSubject>> myObjectsToRemove;
  /// The open map's bounds of each scan type before the merge: adding
  /// points widens them, and undo puts them back.
  std::map<QString, std::pair<QPoint, QPoint>> myBoundsBefore;
  /// Names given to objects coming in, while the first redo names them.
  QSet<QString> myNamesGiven;
  bool myIsNamesResolved = false;
  bool myIsNameChanged = false;
  bool myIsDone = false;
};

#endif
