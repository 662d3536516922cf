#ifndef RYQMAPVIEWKEYPANHANDLER_H
#define RYQMAPVIEWKEYPANHANDLER_H

#include "RyQMapViewKeyHandler.h"

/// Pans the view by 5 % of its extent per key press.  A held key pans at
/// every auto-repeat but is announced once when pressed and once when
/// released.  Directions are the view's: 0 right, 1 up, 2 left, 3 down.
class RyQMapViewKeyPanHandler : public RyQMapViewKeyHandler
{
  Q_OBJECT

public:
  RyQMapViewKeyPanHandler(RyQMapView *view, int upKey, int upState, int downKey, int downState,
                          int rightKey, int rightState, int leftKey, int leftState,
                          int stateMask);
  ~RyQMapViewKeyPanHandler() override;

  virtual void forwardKeyPressed(QObject *source, const QString &text, int state, int key);

public slots:
  void handleKeyPressed(const QString &text, int state, int key) override;
  void handleKeyReleased(const QString &text, int state, int key) override;

signals:
  void panDirectionKeyPressed(int direction);
  void panDirectionKeyReleased(int direction);

protected:
  /// The direction of the key (and state when checked), -1 for none.
  int directionOf(int key, int state, bool isStateChecked) const;
  bool isAutoRepeat();

  RyQMapView *myView;
  int myStateMask;
  int myUpKey;
  int myUpState;
  int myDownKey;
  int myDownState;
  int myRightKey;
  int myRightState;
  int myLeftKey;
  int myLeftState;
  bool myIsPressed[4];
};

#endif // RYQMAPVIEWKEYPANHANDLER_H
