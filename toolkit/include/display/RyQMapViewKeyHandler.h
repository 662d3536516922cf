#ifndef RYQMAPVIEWKEYHANDLER_H
#define RYQMAPVIEWKEYHANDLER_H

#include <QString>

#include "RyQMapViewHandler.h"

class RyQMapView;

/// The base of the handlers that act on a view's keys.  Keys and states
/// are the stored (Qt 3) values the view's key signals carry.
class RyQMapViewKeyHandler : public RyQMapViewHandler
{
  Q_OBJECT

public:
  explicit RyQMapViewKeyHandler(QObject *parent = nullptr, const char *name = nullptr);
  ~RyQMapViewKeyHandler() override;

  /// Connects the view's key signals to this handler; connecting twice
  /// delivers each key twice.
  virtual void connectView(RyQMapView *mapView);
  /// Removes every connection from the view to this handler.
  virtual void disconnectView(RyQMapView *mapView);

public slots:
  virtual void handleKeyPressed(const QString &text, int state, int key);
  virtual void handleKeyReleased(const QString &text, int state, int key);
};

#endif // RYQMAPVIEWKEYHANDLER_H
