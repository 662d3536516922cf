#ifndef KWEMENUMAP_H
#define KWEMENUMAP_H

#include <QPointer>

#include "KwEMainPopupMenu.h"

class QMenu;
class KwEActionsMap;
class RyQMap;
class RyQMapData;
class RyQMapPrototypeMgr;

/// The Map menu: fit, grid and origin, the Data sub-menu that lists what
/// the active map holds (scan types, points and lines, object types) each
/// time it opens, the Rotate sub-menu and the legend.  Data can be chosen
/// only while the active map holds something to show or hide.  A Data
/// menu torn off follows the active map: it is filled again when another
/// map becomes the active one (or none is left) and when the map's points
/// or kinds change.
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
  /// Fills the Data sub-menu with the entries of the active map.
  void fillDataMenu();
  /// Data can be chosen while the active map has entries for it.
  void updateDataEntry();
  /// Data and a torn-off Data menu follow the map now shown.
  void followShownMap();
  /// Follows the changes of the active map's points and kinds.
  void watchMapData(RyQMapData *data);
  /// A change of the active map: a torn-off Data menu is filled again.
  void handleShownMapChanged();
  /// The kinds of the map that Data shows or hides, in registration order.
  static QStringList shownItemTypes(RyQMapData *data);
  /// Whether the map holds anything Data shows or hides.
  static bool hasDataToShow(RyQMapData *data);

  QPointer<KwEActionsMap> myMapActions;
  QMenu *myMapDataPopupMenu;
  QMenu *myRotatePopupMenu;
  QPointer<RyQMapData> myWatchedData;
  QPointer<RyQMapPrototypeMgr> myWatchedTypes;
  /// The active map while it is being read.
  QPointer<RyQMap> myLoadingMap;
};

#endif
