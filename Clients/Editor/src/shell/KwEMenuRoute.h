#ifndef KWEMENUROUTE_H
#define KWEMENUROUTE_H

#include "KwEMainPopupMenu.h"

/// The Routes menu: shows and hides the route builder, the robot pane
/// ("Mini-Scoutview") and the schedule builder of the active map window,
/// and downloads a robot's tasks into it.
class KwEMenuRoute : public KwEMainPopupMenu
{
  Q_OBJECT
public:
  KwEMenuRoute(KwEMainWindow *parent, const char *name);
  ~KwEMenuRoute() override;

  /// The "&Download Robot Tasks" submenu; null without robot-server actions.
  QMenu *downloadMenu() const { return myDownloadMenu; }

public slots:
  /// The download is offered over map windows only.
  virtual void handleEditWindowActivated(QWidget *window);

private:
  QMenu *myDownloadMenu = nullptr;
};

#endif
