#ifndef KWEMAPVIEWMOUSEGOALDRAGHANDLER_H
#define KWEMAPVIEWMOUSEGOALDRAGHANDLER_H

#include <QPoint>
#include <QPointer>

#include "KwEMapViewMouseItemPickHandler.h"
#include "RyQGoalData.h"

class KwEEditMapWindow;

/// Drags a goal from the map into a route: a press on a goal followed by
/// a drag with the configured modifier (Control) held starts a copy drag
/// of the goal's task from the map's goal list.  Works only while the
/// window shows its routes pane.
class KwEMapViewMouseGoalDragHandler : public KwEMapViewMouseItemPickHandler
{
  Q_OBJECT
public:
  KwEMapViewMouseGoalDragHandler(KwEEditMapWindow *mapWindow, RyQMapView *view, int button,
                                 int state);
  ~KwEMapViewMouseGoalDragHandler() override;

  /// Starts the drag of the goal's task, when there is a goal.
  virtual void startDrag();

  RyQGoalData *goal() const { return myGoalPtr.data(); }
  bool isDragStarted() const { return myIsDragStarted; }

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;
  void handleMouseMoved(QPoint position, int state, int button) override;
  void handleMouseReleased(QPoint position, int state, int button) override;
  void handleMouseLeft() override;

protected:
  QPointer<KwEEditMapWindow> myMapWindow;
  bool myIsPressed = false;
  QPoint myPressPoint;
  QPointer<RyQGoalData> myGoalPtr;
  bool myIsDragStarted = false;
};

#endif
