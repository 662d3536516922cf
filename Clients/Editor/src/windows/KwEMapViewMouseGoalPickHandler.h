#ifndef KWEMAPVIEWMOUSEGOALPICKHANDLER_H
#define KWEMAPVIEWMOUSEGOALPICKHANDLER_H

#include <QPointer>

#include "KwEMapViewMouseItemPickHandler.h"
#include "RyQGoalData.h"
#include "RyQMapCoordItem.h"

class KwEEditMapWindow;

/// Lets the user choose a goal with the mouse: the goal under the mouse is
/// highlighted, and a click (or, in double-click mode, a double-click) on
/// it makes the editor's map view announce the goal's name.  The
/// selection is left alone.
class KwEMapViewMouseGoalPickHandler : public KwEMapViewMouseItemPickHandler
{
  Q_OBJECT
public:
  KwEMapViewMouseGoalPickHandler(KwEEditMapWindow *mapWindow, RyQMapView *view, int button,
                                 int state);
  ~KwEMapViewMouseGoalPickHandler() override;

  virtual bool isSingleClick();
  RyQGoalData *goal() const { return myGoalPtr.data(); }

public slots:
  virtual void setSingleClick(bool isSingleClick);
  void handleMouseMoved(QPoint position, int state, int button) override;
  void handleMousePressed(QPoint position, int state, int button) override;
  void handleMouseReleased(QPoint position, int state, int button) override;
  void handleMouseDoubleClicked(QPoint position, int state, int button) override;

protected:
  void emitGoalPicked();

  QPointer<KwEEditMapWindow> myMapWindow;
  bool myIsSingleClick = true;
  bool myIsPressed = false;
  QPointer<RyQGoalData> myGoalPtr;
  QPointer<RyQMapCoordItem> myGoalItemPtr;
};

#endif
