#include "KwEActionsWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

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

namespace {

/// The workspace cascades its windows at the size they ask for, and an
/// edit window asks for none (its map takes the room it is given): each
/// would shrink to a bare title bar.  They take the room the cascade
/// leaves instead, from the corner of the last one to the far corner of
/// the workspace, and at least half the workspace each way.
void keepUsableSizes(QMdiArea *workspace)
{
  QList<QMdiSubWindow *> windows;
  for (QMdiSubWindow *window : workspace->subWindowList())
    if (window->isVisible() && !window->isMinimized())
      windows << window;
  const QSize area = workspace->viewport()->size();
  QPoint last(0, 0);
  for (QMdiSubWindow *window : windows)
    last = QPoint(std::max(last.x(), window->x()), std::max(last.y(), window->y()));
  const QSize size(std::max(area.width() - last.x(), area.width() / 2),
                   std::max(area.height() - last.y(), area.height() / 2));
  for (QMdiSubWindow *window : windows)
    window->resize(size.expandedTo(window->minimumSizeHint()));
}

} // namespace

void KwEActionsWindow::arrange(bool isCascade)
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (mainWindow == nullptr || mainWindow->getWorkspace() == nullptr)
    return;
  if (isCascade) {
    mainWindow->getWorkspace()->cascadeSubWindows();
    keepUsableSizes(mainWindow->getWorkspace());
  } else {
    mainWindow->getWorkspace()->tileSubWindows();
  }
  mainWindow->userPrefs()->setEditMaximized(false);
}
