#include "KwEActionsWindow.h"

#include <QMdiArea>

#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "RyQAction.h"

KwEActionsWindow::KwEActionsWindow(QObject *parent) : RyQActionSet(parent) {}

KwEActionsWindow::~KwEActionsWindow() = default;

RyQAction *KwEActionsWindow::getCascadeAction()
{
  if (myCascadeAction.isNull())
    myCascadeAction = createAction(QStringLiteral("window_cascade.png"),
                                   QStringLiteral("window/"), tr("&Cascade"), tr("Cascade"),
                                   SLOT(handleCascade()), QStringLiteral("/cascade"));
  return myCascadeAction;
}

RyQAction *KwEActionsWindow::getTileAction()
{
  if (myTileAction.isNull())
    myTileAction = createAction(QStringLiteral("window_tile.png"), QStringLiteral("window/"),
                                tr("&Tile"), tr("Tile"), SLOT(handleTile()),
                                QStringLiteral("/tile"));
  return myTileAction;
}

void KwEActionsWindow::handleEditWindowActivated(QWidget *) {}

void KwEActionsWindow::handleCascade() { arrange(true); }

void KwEActionsWindow::handleTile() { arrange(false); }

void KwEActionsWindow::arrange(bool isCascade)
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (mainWindow == nullptr || mainWindow->getWorkspace() == nullptr)
    return;
  if (isCascade)
    mainWindow->getWorkspace()->cascadeSubWindows();
  else
    mainWindow->getWorkspace()->tileSubWindows();
  mainWindow->userPrefs()->setEditMaximized(false);
}
