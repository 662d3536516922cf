#include "KwEActionsMap.h"

#include <QMainWindow>
#include <QStatusBar>

#include "KwECmdMapSetDefaultRotation.h"
#include "KwEEditMapWindow.h"
#include "KwEFileFormats.h"
#include "KwEMainWindow.h"
#include "KwEUndoStack.h"
#include "RyQAction.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapView.h"

KwEActionsMap::KwEActionsMap(int robotId, RyQHasMapView *mapViewHolder, QObject *parent,
                             bool usePrefs, bool followCurrentRobot)
  : RyQActionsMap(robotId, mapViewHolder, parent, usePrefs, followCurrentRobot),
    mySaveRotationAction(nullptr),
    myIsSaveRotationAllowed(false)
{
}

KwEActionsMap::~KwEActionsMap() = default;

RyQAction *KwEActionsMap::getSaveRotationAction()
{
  if (mySaveRotationAction == nullptr)
  {
    mySaveRotationAction =
      createAction(QString(), QStringLiteral("map/"), tr("Save as Default"),
                   tr("Saves the current map rotation as the default for display"),
                   SLOT(handleSaveRotation()), QStringLiteral("/saveRotation"));
    mySaveRotationAction->setEnabled(myIsSaveRotationAllowed);
  }
  return mySaveRotationAction;
}

void KwEActionsMap::handleWindowActivated(QWidget *window)
{
  RyQActionsMap::handleWindowActivated(window);
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window);
  myIsSaveRotationAllowed =
    mapWindow != nullptr && mapWindow->getFileFormat() == KwEFileFormats::MAP;
  if (mySaveRotationAction != nullptr)
    mySaveRotationAction->setEnabled(myIsSaveRotationAllowed);
}

void KwEActionsMap::handleSaveRotation()
{
  RyQMapView *view = mapView();
  if (!RYQ_ASSERT((mapView() != NULL) && (mapView()->map() != NULL) &&
                  (mapView()->mapData() != NULL)))
    return;
  const double degrees = view->rotation();
  KwEUndoStack::getIt()->push(new KwECmdMapSetDefaultRotation(view->map(), degrees));
  handleResetRotation();
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (mainWindow != nullptr && mainWindow->statusBar() != nullptr)
    mainWindow->statusBar()->showMessage(tr("Saved map rotation"), 2000);
}
