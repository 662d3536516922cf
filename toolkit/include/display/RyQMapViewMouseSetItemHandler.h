#ifndef RYQMAPVIEWMOUSESETITEMHANDLER_H
#define RYQMAPVIEWMOUSESETITEMHANDLER_H

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <memory>

#include "RyQMapViewMouseHandler.h"

class RyQMapCoordItem;
class RyQMapCoordItemUpdater;

/// Places one item (the updater's) with a mouse drag: the press with the
/// trigger button and state starts placing at the pointer, moves drive
/// the updater, and the release finishes the mark (handleMarkFinished)
/// or, when released outside the view, hides it.  While placing, the item
/// wears the updater's editing style 1, or style 2 while the pointer is
/// outside the view; style 0 afterwards.  markCompleted(bool) ends every
/// placing.
class RyQMapViewMouseSetItemHandler : public RyQMapViewMouseHandler
{
  Q_OBJECT

public:
  /// Button and state are the stored values (RyQKeys).
  RyQMapViewMouseSetItemHandler(RyQMapView *view, int triggerButton, int triggerState,
                                QObject *parent = nullptr, const char *name = nullptr);
  ~RyQMapViewMouseSetItemHandler() override;

  /// What a finished mark does; the result is reported by markCompleted.
  virtual bool handleMarkFinished(RyQMapCoordItem *item) = 0;
  /// Hides the item; true.
  virtual bool hideMark(RyQMapCoordItem *item);
  virtual bool isTrigger(int state, int button);
  /// The handler takes the updater over and deletes it (and any updater
  /// it had before) when it goes.
  virtual void setUpdater(RyQMapCoordItemUpdater *updater);
  /// Drives an updater that stays its owner's (an item's handles keep
  /// theirs): the handler never deletes it.  The owner lends it only while
  /// it lives; none ends the loan.
  void setBorrowedUpdater(RyQMapCoordItemUpdater *updater);
  virtual void updateMark(QPoint position, int state, int button, bool isFinished);
  /// For the trigger button: clears the map's selection and, when asked,
  /// the view's focus item.
  virtual void clearMapSelection(QPoint position, int button, bool isClearingFocus);
  /// The view; null once it is deleted.
  virtual RyQMapView *mapView();
  /// The map point of the gesture's first and last screen points;
  /// subclasses may snap them.
  virtual QPointF toStartPoint(QPoint position);
  virtual QPointF toMovePoint(QPoint position);

  RyQMapCoordItemUpdater *updater() const { return myUpdater.get(); }
  bool isStarted() const { return myIsStarted; }
  bool isOutside() const { return myIsOutside; }

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;
  void handleMouseReleased(QPoint position, int state, int button) override;
  void handleMouseMoved(QPoint position, int state, int button) override;
  void handleMouseDoubleClicked(QPoint position, int state, int button) override;
  void handleMouseLeft() override;

signals:
  void markCompleted(bool result);

protected:
  /// Gives the item the updater's editing style (0 normal, 1 placing,
  /// 2 outside the view), when both preference sets exist.
  void applyEditStyle(RyQMapCoordItem *item, int style);
  /// Ends a drag whose item went meanwhile, as a failed mark.
  void endWithoutItem();

  QPointer<RyQMapView> myMapViewPtr;
  int myTriggerButton;
  int myTriggerState;
  bool myIsStarted;
  bool myIsOutside;
  QPoint myPressPoint;
  QPointF myStartPoint;
  /// Deletes the updater unless it is borrowed.
  struct UpdaterDeleter
  {
    UpdaterDeleter() : myIsOwned(true) {}
    bool myIsOwned;
    void operator()(RyQMapCoordItemUpdater *updater) const;
  };
  std::unique_ptr<RyQMapCoordItemUpdater, UpdaterDeleter> myUpdater;
};

#endif // RYQMAPVIEWMOUSESETITEMHANDLER_H
