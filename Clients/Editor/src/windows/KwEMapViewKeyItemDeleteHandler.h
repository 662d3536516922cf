#ifndef KWEMAPVIEWKEYITEMDELETEHANDLER_H
#define KWEMAPVIEWKEYITEMDELETEHANDLER_H

#include <QPointer>

#include "RyQMapViewKeyHandler.h"

class KwEEditMapWindow;
class RyQMapView;

/// Deletes the selected map objects with one key (Delete, no modifier)
/// through the map window, which asks about objects that tasks refer to
/// and makes the deletion one undo step.
class KwEMapViewKeyItemDeleteHandler : public RyQMapViewKeyHandler
{
  Q_OBJECT
public:
  /// Key and state are the stored values (RyQKeys); both must match
  /// exactly.
  KwEMapViewKeyItemDeleteHandler(KwEEditMapWindow *mapWindow, RyQMapView *view, int key,
                                 int state);
  ~KwEMapViewKeyItemDeleteHandler() override;

public slots:
  void handleKeyPressed(const QString &text, int state, int key) override;

protected:
  QPointer<KwEEditMapWindow> myMapWindow;
  QPointer<RyQMapView> myMapViewPtr;
  int myKey;
  int myState;
};

#endif
