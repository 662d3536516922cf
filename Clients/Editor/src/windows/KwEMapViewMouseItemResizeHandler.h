#ifndef KWEMAPVIEWMOUSEITEMRESIZEHANDLER_H
#define KWEMAPVIEWMOUSEITEMRESIZEHANDLER_H

#include <QPointer>

#include "RyQMapViewMouseSetItemHandler.h"

class KwEMapCoordItemDecorator;

/// Drags a handle of the selected object's decorator: a press on a handle
/// takes the decorator's updater (a resizer or rotator, which the
/// decorator keeps) and drives it until the release.  While a line's end
/// is dragged the active view-mode manager knows that a snappable drag is
/// in progress.
class KwEMapViewMouseItemResizeHandler : public RyQMapViewMouseSetItemHandler
{
  Q_OBJECT
public:
  /// The press must carry exactly state or secondState.
  KwEMapViewMouseItemResizeHandler(RyQMapView *view, int button, int state, int secondState,
                                   QObject *parent = nullptr, const char *name = nullptr);
  ~KwEMapViewMouseItemResizeHandler() override;

  bool isTrigger(int state, int button) override;
  bool handleMarkFinished(RyQMapCoordItem *item) override;
  bool hideMark(RyQMapCoordItem *item) override;
  void updateMark(QPoint position, int state, int button, bool isFinished) override;
  /// Notes the decorator being dragged (none when a drag ends) and tells
  /// the active mode manager while it is a line's.
  virtual void setDragItem(RyQMapCoordItem *item, bool isOn);

  bool isLineDrag() const { return myIsLineDrag; }

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;
  void handleMouseLeft() override;

protected:
  int mySecondState;
  bool myIsLineDrag = false;
  /// The decorator whose updater is being driven; its updater is its own.
  QPointer<KwEMapCoordItemDecorator> myDecoratorPtr;
};

#endif
