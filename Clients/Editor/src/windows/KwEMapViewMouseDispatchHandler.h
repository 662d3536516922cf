#ifndef KWEMAPVIEWMOUSEDISPATCHHANDLER_H
#define KWEMAPVIEWMOUSEDISPATCHHANDLER_H

#include "RyQMapViewMouseHandler.h"

/// A mouse handler that chooses, on each press, one of its sub-handlers to
/// take the press, and passes it every later mouse event until the next
/// press.  The sub-handlers are never connected to the view themselves.
class KwEMapViewMouseDispatchHandler : public RyQMapViewMouseHandler
{
  Q_OBJECT
public:
  explicit KwEMapViewMouseDispatchHandler(QObject *parent = nullptr, const char *name = nullptr);
  ~KwEMapViewMouseDispatchHandler() override;

  /// The sub-handler chosen by the last press, or none.
  RyQMapViewMouseHandler *currentHandler() const { return myCurrentHandler; }

public slots:
  void handleMouseReleased(QPoint position, int state, int button) override;
  void handleMouseMoved(QPoint position, int state, int button) override;
  void handleMouseDoubleClicked(QPoint position, int state, int button) override;
  void handleMouseLeft() override;
  void handleMouseEntered() override;

protected:
  RyQMapViewMouseHandler *myCurrentHandler = nullptr;
};

#endif
