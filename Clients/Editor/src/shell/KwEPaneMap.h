#ifndef KWEPANEMAP_H
#define KWEPANEMAP_H

#include <QPointer>

#include "KwEMainSplitterPane.h"

class QSplitter;
class RyQMap;
class RyQMapView;
class RyQMapViewShowInitialHandler;

/// The pane of an edit map window that shows the map: the window's map
/// view in a vertical splitter.  Once the map data is first ready the pane
/// fits the whole map into the view, and again when the view is first
/// shown at a usable size (a view that is still hidden or tiny when the
/// data arrives would otherwise keep showing an empty corner of the map).
class KwEPaneMap : public KwEMainSplitterPane
{
  Q_OBJECT
public:
  /// The edit window should be an edit map window; without one the pane
  /// stays empty.
  KwEPaneMap(KwEEditWindow *editWindow, QWidget *parent = nullptr,
             const char *name = "Map Pane", Qt::WindowFlags flags = Qt::WindowFlags(),
             bool isDetailsVisible = true);
  ~KwEPaneMap() override;

  virtual void setMap(RyQMap *map);
  virtual QString getTitle();
  virtual QString getIconDirectory();
  virtual QString getIconFile();
  virtual RyQMapView *mapView();
  /// The handler that fits the map when the view is first shown; none
  /// before the map data was first ready.
  RyQMapViewShowInitialHandler *showInitialHandler() { return myShowInitialHandler; }

public slots:
  virtual void setDetailsVisible(bool isVisible);
  void setInitialFocus() override;
  virtual void handleMapDataSet();
  virtual void handleMapDataInit();

protected:
  QSplitter *mySplitter = nullptr;
  QPointer<RyQMapView> myMapView;
  RyQMapViewShowInitialHandler *myShowInitialHandler = nullptr;
  bool myIsFirstMapDataInit = true;
};

#endif
