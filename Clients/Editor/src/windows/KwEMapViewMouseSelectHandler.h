#ifndef KWEMAPVIEWMOUSESELECTHANDLER_H
#define KWEMAPVIEWMOUSESELECTHANDLER_H

#include <QPointer>
#include <memory>

#include "KwEMapViewMouseDispatchHandler.h"

class KwEMapViewMouseItemMoveHandler;
class KwEMapViewMouseItemResizeHandler;
class KwEMapViewMouseMarquisSelectHandler;
class RyQMapView;

/// Decides on each press whether the press resizes or turns the selected
/// object through a handle, moves the selection, or draws a marquee, and
/// passes that press and every later mouse event to the chosen
/// sub-handler.  Without the marquee (map insertion) only handles and
/// already selected items react.
class KwEMapViewMouseSelectHandler : public KwEMapViewMouseDispatchHandler
{
  Q_OBJECT
public:
  KwEMapViewMouseSelectHandler(RyQMapView *view, bool hasMarquee, int button, int state,
                               int resizeSecondState, QObject *parent = nullptr,
                               const char *name = nullptr);
  ~KwEMapViewMouseSelectHandler() override;

  KwEMapViewMouseItemResizeHandler *resizeHandler() const { return myResizeHandler.get(); }
  KwEMapViewMouseItemMoveHandler *moveHandler() const { return myMoveHandler.get(); }
  KwEMapViewMouseMarquisSelectHandler *marquisHandler() const { return myMarquisHandler.get(); }

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;

protected:
  QPointer<RyQMapView> myMapViewPtr;
  bool myHasMarquee;
  int myButton;
  int myState;
  std::unique_ptr<KwEMapViewMouseItemResizeHandler> myResizeHandler;
  std::unique_ptr<KwEMapViewMouseItemMoveHandler> myMoveHandler;
  std::unique_ptr<KwEMapViewMouseMarquisSelectHandler> myMarquisHandler;
};

#endif
