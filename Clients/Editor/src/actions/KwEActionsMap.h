#ifndef KWEACTIONSMAP_H
#define KWEACTIONSMAP_H

#include "RyQActionsMap.h"

/// The editor's map actions: the toolkit's, and "Save as Default", which
/// makes the rotation the map is shown at the map's own, as one undoable
/// step.
class KwEActionsMap : public RyQActionsMap
{
  Q_OBJECT

public:
  KwEActionsMap(int robotId, RyQHasMapView *mapViewHolder, QObject *parent, bool usePrefs,
                bool followCurrentRobot);
  ~KwEActionsMap() override;

  /// Enabled while the active window is a map window that holds a map.
  virtual RyQAction *getSaveRotationAction();

public slots:
  virtual void handleSaveRotation();
  void handleWindowActivated(QWidget *window) override;

private:
  RyQAction *mySaveRotationAction;
  bool myIsSaveRotationAllowed;
};

#endif
