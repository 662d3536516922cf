#ifndef KWEMAPVIEWMOUSEITEMADDEDITHANDLER_H
#define KWEMAPVIEWMOUSEITEMADDEDITHANDLER_H

#include <QPointer>
#include <QString>
#include <memory>

#include "KwEMapViewMouseDispatchHandler.h"

class KwEMapViewMouseItemAddHandler;
class KwEMapViewMouseItemMoveHandler;
class KwEMapViewMouseItemResizeHandler;
class RyQMapView;

/// The mouse of ADD_ITEM_MODE: a press on a handle of the one selected
/// object reshapes it, a press on that object moves it, and any other
/// press draws a new object of the mode's type.  A press that begins the
/// next line of a chain (near the end of the line just drawn) draws, even
/// on that line's handle.
class KwEMapViewMouseItemAddEditHandler : public KwEMapViewMouseDispatchHandler
{
  Q_OBJECT
public:
  KwEMapViewMouseItemAddEditHandler(const QString &type, RyQMapView *view, int button, int state,
                                    int resizeSecondState);
  ~KwEMapViewMouseItemAddEditHandler() override;

  KwEMapViewMouseItemAddHandler *addHandler() const { return myAddHandler.get(); }

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;

protected:
  QPointer<RyQMapView> myMapViewPtr;
  int myButton;
  int myState;
  std::unique_ptr<KwEMapViewMouseItemResizeHandler> myResizeHandler;
  std::unique_ptr<KwEMapViewMouseItemMoveHandler> myMoveHandler;
  std::unique_ptr<KwEMapViewMouseItemAddHandler> myAddHandler;
};

#endif
