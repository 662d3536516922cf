#ifndef KWEMAPVIEWKEYITEMDESELECTHANDLER_H
#define KWEMAPVIEWKEYITEMDESELECTHANDLER_H

#include <QPointer>

#include "RyQMapViewKeyHandler.h"

class RyQMapView;

/// Clears the map's selection with one key (Space, no modifier).
class KwEMapViewKeyItemDeselectHandler : public RyQMapViewKeyHandler
{
  Q_OBJECT
public:
  /// Key and state are the stored values (RyQKeys); both must match
  /// exactly.
  KwEMapViewKeyItemDeselectHandler(RyQMapView *view, int key, int state);
  ~KwEMapViewKeyItemDeselectHandler() override;

public slots:
  void handleKeyPressed(const QString &text, int state, int key) override;

protected:
  QPointer<RyQMapView> myMapViewPtr;
  int myKey;
  int myState;
};

#endif
