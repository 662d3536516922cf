#ifndef KWEMAPVIEWMOUSEMARQUISSELECTHANDLER_H
#define KWEMAPVIEWMOUSEMARQUISSELECTHANDLER_H

#include <QPointer>
#include <memory>

#include "KwEMapMarquisRect.h"
#include "RyQMapViewMouseSetItemHandler.h"

class RyQMapItemEditorUserPrefs;
class RyQMapItemUserPrefs;
class RyQRectData;

/// Selects the map items inside a rectangle dragged over the map (a
/// marquee).  The press clears the selection; while the rectangle is
/// dragged the selection follows it; the release hides it and keeps the
/// selection.  A drag begun with Control held also takes the data lines
/// and the map-data items.
class KwEMapViewMouseMarquisSelectHandler : public RyQMapViewMouseSetItemHandler
{
  Q_OBJECT
public:
  KwEMapViewMouseMarquisSelectHandler(RyQMapView *view, int button, int state,
                                      QObject *parent = nullptr, const char *name = nullptr);
  /// Takes the marquee off the map.
  ~KwEMapViewMouseMarquisSelectHandler() override;

  bool handleMarkFinished(RyQMapCoordItem *item) override;

  KwEMapMarquisRect *marquee() const { return myMarquisPtr.data(); }
  bool isIncludeDataItems() const { return myIsIncludeDataItems; }

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;
  void handleMouseDoubleClicked(QPoint position, int state, int button) override;
  void handleMouseMoved(QPoint position, int state, int button) override;
  virtual void handleDataChanged();

protected:
  bool myIsIncludeDataItems = false;
  std::unique_ptr<RyQRectData> myRectData;
  QPointer<RyQRectData> myRectDataPtr;
  QPointer<KwEMapMarquisRect> myMarquisPtr;
  RyQMapItemUserPrefs *myItemPrefs = nullptr;
  RyQMapItemEditorUserPrefs *myEditorPrefs = nullptr;
};

#endif
