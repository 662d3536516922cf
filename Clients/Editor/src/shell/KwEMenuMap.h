#ifndef KWEMENUMAP_H
#define KWEMENUMAP_H

#include <QPointer>

#include "KwEMainPopupMenu.h"

class QMenu;
class KwEActionsMap;

/// The Map menu: fit, grid and origin, the Data sub-menu that lists what
/// the active map holds (scan types, points and lines, object types) each
/// time it opens, the Rotate sub-menu and the legend.
class KwEMenuMap : public KwEMainPopupMenu
{
  Q_OBJECT
public:
  KwEMenuMap(KwEMainWindow *parent, const char *name);
  ~KwEMenuMap() override;

  QMenu *dataMenu() const { return myMapDataPopupMenu; }
  QMenu *rotateMenu() const { return myRotatePopupMenu; }

public slots:
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleMapDataPopupAboutToShow();

private:
  QPointer<KwEActionsMap> myMapActions;
  QMenu *myMapDataPopupMenu;
  QMenu *myRotatePopupMenu;
};

#endif
