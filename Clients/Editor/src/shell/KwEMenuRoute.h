#ifndef KWEMENUROUTE_H
#define KWEMENUROUTE_H

#include "KwEMainPopupMenu.h"

/// The Routes menu: shows and hides the route builder, the robot pane
/// ("Mini-Scoutview") and the schedule builder of the active map window.
class KwEMenuRoute : public KwEMainPopupMenu
{
  Q_OBJECT
public:
  KwEMenuRoute(KwEMainWindow *parent, const char *name);
  ~KwEMenuRoute() override;
};

#endif
