#include "KwEMenuRoute.h"

#include "KwEActionsRoute.h"
#include "KwEMainWindow.h"
#include "RyQAction.h"
#include "RyQGlobal.h"

KwEMenuRoute::KwEMenuRoute(KwEMainWindow *parent, const char *name)
  : KwEMainPopupMenu(parent, name)
{
  if (parent == nullptr)
    return;
  auto *routeActions =
    qobject_cast<KwEActionsRoute *>(parent->getActionSet(KwEMainWindow::ROUTE_ACTIONS));
  if (!RYQ_ASSERT(routeActions != NULL))
    return;
  routeActions->getShowTaskEditorAction()->addTo(this);
  routeActions->getShowMiniScoutviewAction()->addTo(this);
  routeActions->getShowScheduleEditorAction()->addTo(this);
}

KwEMenuRoute::~KwEMenuRoute() = default;
