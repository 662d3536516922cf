#ifndef KWEMAPINSERTER_H
#define KWEMAPINSERTER_H

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPolygon>
#include <QRegion>
#include <QStringList>
#include <map>

#include "RyQRect.h"
#include "RyQWMatrix.h"

class KwEMapInsertBackground;
class KwEMapInsertData;
class KwEMapInsertItem;
class KwEMapInsertRegion;
class KwEUndoStack;
class RyQCoordDataSubject;
class RyQMap;
class RyQMapData;
class RyQMapItemUserPrefs;
class RyQMapPrototypeMgr;
class RyQMapView;
class RyQRectData;

/// Inserts a second map file into the map open in a map edit window.
///
/// The inserted map is loaded (or found, when another window has it open),
/// shown over the open map by three items (background, the map itself, the
/// region), moved and turned by the user through its placement, and may be
/// limited to a region drawn as rectangles.  Merging replaces, inside the
/// region (or the whole placed map), the open map's scan points and objects
/// by the inserted map's, as one undo step on the window's own stack;
/// objects that cross the region's border are cut (lines) or kept whole
/// (poses, rectangles).  While the map is being placed the window uses the
/// inserter's own undo stack, which is dropped when the insert ends.
///
/// GUI thread only.
class KwEMapInserter : public QObject
{
  Q_OBJECT

public:
  enum InsertState
  {
    NO_INSERT = 0,
    INSERTING = 1,
    REGION_EMPTY = 2,
    REGION_DEFINED = 3,
    COMMITTING = 4
  };

  /// The object type of the rectangles that make the region.
  static const char *const REGION_TYPE;

  using PointTable = std::map<QString, QPolygon>;
  using SubjectList = QList<RyQCoordDataSubject *>;

  KwEMapInserter(RyQMapView *mapView, QObject *parent);
  ~KwEMapInserter() override;

  /// The inserter's own stack, made on first call.
  virtual KwEUndoStack *undoStack();
  virtual KwEMapInsertData *mapInsertData();
  virtual int state();
  virtual bool isInsertLocked();
  virtual bool isCreateRegion();
  virtual double mapInsertRotation();
  bool isInsertWholeMap() const { return myIsInsertWholeMap; }
  KwEMapInsertItem *insertItem() const;
  KwEMapInsertBackground *backgroundItem() const;
  KwEMapInsertRegion *regionItem() const;

  // ---- The merge computation (nothing of the open map changes here but
  // ---- the registration of object types it lacks) ------------------------
  /// Rotation 0, 90, 180 or 270: every edge stays upright.
  virtual void findMergeChanges(PointTable &pointsToRemove, PointTable &pointsToAdd,
                                SubjectList &objectsToRemove, SubjectList &objectsToAdd);
  /// Any other rotation with the whole map: the open map is tested in the
  /// inserted map's frame, where its bounds are upright.
  virtual void findMergeChangesRotated(PointTable &pointsToRemove, PointTable &pointsToAdd,
                                       SubjectList &objectsToRemove, SubjectList &objectsToAdd);
  /// Any other rotation with region rectangles: the region is the turned
  /// bounds clipped to each rectangle, as polygons.
  virtual void findMergeChangesComplex(PointTable &pointsToRemove, PointTable &pointsToAdd,
                                       SubjectList &objectsToRemove, SubjectList &objectsToAdd);
  /// True when every array is empty (an empty table too).
  virtual bool isPointSetEmpty(const PointTable &points);
  /// The region of an upright insert: the inserted map's bounds mapped
  /// through boundsMatrix (a turn by whole quarters), intersected, unless
  /// the whole map is inserted, with the region rectangles mapped through
  /// rectMatrix (a shift).  Empty without inserted map data.
  virtual QRegion createInsertRegion(const RyQWMatrix &rectMatrix,
                                     const RyQWMatrix &boundsMatrix, RyQMapData *insertMapData);
  /// The turned bounds of the inserted map clipped to each region
  /// rectangle; those that keep an area.
  virtual QList<QPolygon> createInsertPolygons(const RyQWMatrix &boundsMatrix,
                                               RyQMapData *insertMapData);
  /// ret[i] for every check[i] inside the region, in order.
  virtual QPolygon findPointsInRegion(const QPolygon &pointsToCheck,
                                      const QPolygon &pointsToReturn, const QRegion &region);
  /// The same for a region made of polygons (even-odd rule).
  virtual QPolygon findPointsInRegion(const QPolygon &pointsToCheck,
                                      const QPolygon &pointsToReturn,
                                      const QList<QPolygon> &polygons);

  /// Object changes for a region of upright rectangles in a region frame:
  /// m maps the open map into it, n the inserted map.
  virtual void findObjectChanges(const SubjectList &openObjects,
                                 const SubjectList &insertObjects, const QRegion &region,
                                 const QList<QRect> &rects, const RyQWMatrix &m,
                                 const RyQWMatrix &n, SubjectList &objectsToAdd,
                                 SubjectList &objectsToRemove);
  /// The same for a region of polygons whose bounds are regionBounds.
  virtual void findObjectChangesComplex(const SubjectList &openObjects,
                                        const SubjectList &insertObjects,
                                        const RyQRect &regionBounds,
                                        const QList<QPolygon> &polygons, const RyQWMatrix &m,
                                        const RyQWMatrix &n, SubjectList &objectsToAdd,
                                        SubjectList &objectsToRemove);

  // Pieces of the open map against one rectangle or polygon: a piece that
  // goes is put on gone, pieces cut from it on added.
  virtual void checkClipping(RyQCoordDataSubject *data, RyQCoordDataSubject *rotatedData,
                             const RyQWMatrix &m, const RyQWMatrix &mInverse,
                             const RyQRect &rect, SubjectList &added, SubjectList &gone);
  virtual void checkPoseClipping(RyQCoordDataSubject *data, RyQCoordDataSubject *rotatedData,
                                 const RyQWMatrix &m, const RyQWMatrix &mInverse,
                                 const RyQRect &rect, SubjectList &added, SubjectList &gone);
  virtual void checkLineClipping(RyQCoordDataSubject *data, RyQCoordDataSubject *rotatedData,
                                 const RyQWMatrix &m, const RyQWMatrix &mInverse,
                                 const RyQRect &rect, SubjectList &added, SubjectList &gone);
  virtual void checkRectClipping(RyQCoordDataSubject *data, RyQCoordDataSubject *rotatedData,
                                 const RyQWMatrix &m, const RyQWMatrix &mInverse,
                                 const RyQRect &rect, SubjectList &added, SubjectList &gone);
  // Inserted objects against one rectangle or polygon: what is kept goes on
  // kept; true when no further rectangle or polygon need be tried.
  virtual bool checkInsertClipping(RyQCoordDataSubject *insertData, const RyQRect &rect,
                                   SubjectList &kept);
  virtual bool checkInsertPoseClipping(RyQCoordDataSubject *insertData, const RyQRect &rect,
                                       SubjectList &kept);
  virtual bool checkInsertLineClipping(RyQCoordDataSubject *insertData, const RyQRect &rect,
                                       SubjectList &kept);
  virtual bool checkInsertRectClipping(RyQCoordDataSubject *insertData, const RyQRect &rect,
                                       SubjectList &kept);
  virtual void checkClippingComplex(RyQCoordDataSubject *data, RyQCoordDataSubject *rotatedData,
                                    const RyQWMatrix &m, const RyQWMatrix &mInverse,
                                    const QPolygon &poly, SubjectList &added, SubjectList &gone);
  virtual void checkPoseClippingComplex(RyQCoordDataSubject *data,
                                        RyQCoordDataSubject *rotatedData, const RyQWMatrix &m,
                                        const RyQWMatrix &mInverse, const QPolygon &poly,
                                        SubjectList &added, SubjectList &gone);
  virtual void checkLineClippingComplex(RyQCoordDataSubject *data,
                                        RyQCoordDataSubject *rotatedData, const RyQWMatrix &m,
                                        const RyQWMatrix &mInverse, const QPolygon &poly,
                                        SubjectList &added, SubjectList &gone);
  virtual void checkRectClippingComplex(RyQCoordDataSubject *data,
                                        RyQCoordDataSubject *rotatedData, const RyQWMatrix &m,
                                        const RyQWMatrix &mInverse, const QPolygon &poly,
                                        SubjectList &added, SubjectList &gone);
  virtual bool checkInsertClippingComplex(RyQCoordDataSubject *insertData, const QPolygon &poly,
                                          SubjectList &kept);
  virtual bool checkInsertPoseClippingComplex(RyQCoordDataSubject *insertData,
                                              const QPolygon &poly, SubjectList &kept);
  virtual bool checkInsertLineClippingComplex(RyQCoordDataSubject *insertData,
                                              const QPolygon &poly, SubjectList &kept);
  virtual bool checkInsertRectClippingComplex(RyQCoordDataSubject *insertData,
                                              const QPolygon &poly, SubjectList &kept);

  /// The registered types of the manager that are map-data items.
  static QStringList getDataObjectTypes(RyQMapPrototypeMgr *mgr);
  /// The open map's types, then each inserted type the open map lacks,
  /// registered on the open map (undoably) when its prototypes exist, and
  /// each inserted type the open map has but does not take as map data.
  /// A type the open map has keeps the open map's definition.
  QStringList determineDataObjectTypesToMerge(RyQMapPrototypeMgr *openMgr,
                                              RyQMapPrototypeMgr *insertMgr,
                                              const QStringList &openTypes,
                                              const QStringList &insertTypes);

public slots:
  /// Begins inserting the map file; any insert in progress ends first.
  virtual void startInsert(const QString &fileName);
  /// Merges the placed map into the open map as one undo step.
  virtual void mergeInsert();
  /// Ends the insert without changing the open map.
  virtual void cancelInsert();
  virtual void setInsertLocked(bool isLocked);
  virtual void setCreateRegion(bool isOn);
  virtual void clearRegion();
  /// Turns the placed map by the angle (degrees, counter-clockwise); the
  /// flag makes the turn one undo step of its own.
  virtual void rotateInsert(double angle, bool isMacro);
  virtual void setMapInsertRotation(double rotation);
  virtual void handleInsertDataLoaded();
  virtual void handleInsertDataInitialized();
  /// The end of reading a file loaded for the insert: a failure ends the
  /// insert and tells the user why.
  virtual void handleInsertDataReadComplete(bool isSuccess, const QString &errorText);
  virtual void handleMapObjectAdded(const QString &type, int objectId);
  virtual void handleMapObjectRemoved(const QString &type, int objectId);
  virtual void handleMapItemsCreated();

signals:
  void dataChanged();
  void insertComplete();
  void insertCancelled();
  /// The file chosen for the insert was read and is placed over the open
  /// map (a file that cannot be read never gets here).
  void insertFileRead(const QString &fileName);

protected:
  void customEvent(QEvent *event) override;
  virtual void setState(int state);
  virtual void setCreateRegionFlag(bool isOn);
  virtual void setInsertWholeMap(bool isWhole);
  virtual void resetInsert();
  virtual void registerRegionType();

private:
  /// Sets the wait cursor and counts it, so that each is restored once.
  void setWaitCursor();
  void restoreWaitCursor();
  /// Ends an insert that cannot go on: the insert is cancelled, every
  /// wait cursor it set is restored, and the user is told why when a
  /// reason is given.
  void abortInsert(const QString &reason);
  /// The object types of the inserted map whose objects could not be
  /// merged under their names: the open map gives the name to another
  /// kind of object, keeps it inactive, or has it in other letter case.
  /// Each entry names the type and says why; none when the maps agree.
  QStringList findTypeClashes(RyQMapPrototypeMgr *openMgr, RyQMapPrototypeMgr *insertMgr);
  /// The reason an insert with these clashes is refused.
  QString typeClashReason(const QStringList &clashes);
  /// Shuts down the toolkit that loaded the inserted map under the robot
  /// id and deletes that map data.
  static void releaseLoaded(int robotId);
  /// Makes the three items, hidden, on the open map.
  void createItems();
  /// The region rectangles, normalised, as integer rectangles.
  QList<QRect> regionRects();
  /// The inserted map's points of each scan type in the open map's
  /// coordinates, reduced to the open map's resolution.
  PointTable insertedPoints(const RyQWMatrix &k, bool isReduced);
  /// Object changes of every type to merge.
  void findAllObjectChanges(const QRegion *region, const QList<QRect> &rects,
                            const QList<QPolygon> *polygons, const RyQWMatrix &m,
                            const RyQWMatrix &n, SubjectList &objectsToAdd,
                            SubjectList &objectsToRemove);
  struct Shape;
  void findObjectChangesIn(const SubjectList &openObjects, const SubjectList &insertObjects,
                           const RyQRect &regionBounds, const QList<Shape> &shapes,
                           const RyQWMatrix &m, const RyQWMatrix &n, SubjectList &objectsToAdd,
                           SubjectList &objectsToRemove);
  /// Joins a clipped inserted line to the piece of the same line kept last,
  /// or keeps it; false either way.
  bool joinOrKeep(RyQCoordDataSubject *clone, const QPoint &start, const QPoint &end,
                  SubjectList &kept);
  /// Cuts an open map line at the clipped points (both in the region frame).
  void cutLine(RyQCoordDataSubject *data, const QPointF &s0, const QPointF &e0,
               const QPointF &s1, const QPointF &e1, const RyQWMatrix &mInverse,
               SubjectList &added, SubjectList &gone);

  QPointer<RyQMapView> myMapViewPtr;
  QPointer<RyQMap> myMapPtr;
  int myState = NO_INSERT;
  bool myIsInsertWholeMap = false;
  bool myIsInsertLocked = false;
  QPointer<KwEUndoStack> myUndoStack;
  int myRobotId = 0;
  bool myIsOwnToolkit = true;
  KwEMapInsertData *myInsertData = nullptr;
  // The items live on the open map, which deletes them when it goes.
  QPointer<KwEMapInsertBackground> myBackgroundItem;
  QPointer<KwEMapInsertItem> myInsertItem;
  QPointer<KwEMapInsertRegion> myRegionItem;
  QList<QPointer<RyQRectData>> myRegionRects;
  bool myIsCreateRegion = false;
  QPointer<RyQMapItemUserPrefs> myRegionPrefs;
  QColor myInsertColor;
  QColor myRegionModeColor;
  double myRotation = 0;
  /// A start is waiting for the inserted map data.
  bool myIsAwaitingData = false;
  /// The file loaded for the insert has been read successfully.
  bool myIsReadOk = false;
  QString myFileName;
  int myWaitCursorCount = 0;
};

#endif
