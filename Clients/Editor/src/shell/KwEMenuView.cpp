/*
 * Builds the View menu once from the main window's view actions: a sub-menu with one entry for
 * each coordinate unit, then the labels action.
 */
#include "KwEMenuView.h"

#include "KwEMainWindow.h"
#include "RyQActionPlusInt.h"
#include "RyQActionsView.h"
#include "RyQGlobal.h"

KwEMenuView::KwEMenuView(KwEMainWindow *parent, const char *name)
  : KwEMainPopupMenu(parent, name)
{
  if (parent == nullptr)
    return;
  auto *viewActions =
    qobject_cast<RyQActionsView *>(parent->getActionSet(KwEMainWindow::VIEW_ACTIONS));
  if (!RYQ_ASSERT(viewActions != NULL))
    return;
  QMenu *units = addMenu(tr("&Units"));
  units->setObjectName(QStringLiteral("unitsMenu"));
  // The kinds count up from 0, and their numeric order is the order of the entries.
  for (int kind = 0; kind < RyQ::COORD_DISPLAY_COUNT; ++kind)
    units->addAction(viewActions->getCoordDisplayAction(kind));
  addAction(viewActions->getShowLabelsAction());
}

KwEMenuView::~KwEMenuView() = default;
