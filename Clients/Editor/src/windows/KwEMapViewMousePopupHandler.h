#ifndef KWEMAPVIEWMOUSEPOPUPHANDLER_H
#define KWEMAPVIEWMOUSEPOPUPHANDLER_H

#include <QPoint>
#include <QPointer>

#include "KwEMapViewMouseItemPickHandler.h"
#include "RyQMapCoordItem.h"
#include "RyQPopupMenu.h"

class KwEEditMapWindow;
class QAction;
class RyQMapData;

/// The context menu of a map item under a right click: edit its
/// properties, duplicate it (the copy gets a free name that its line in the
/// map file holds with its description, and lands in the middle of the
/// view), cut it and, when the preferences ask for it, show
/// or hide the items whose descriptions carry the same tags.  A right drag
/// of more than 2 pixels (which pans the view) opens no menu.
class KwEMapViewMousePopupHandler : public KwEMapViewMouseItemPickHandler
{
  Q_OBJECT
public:
  KwEMapViewMousePopupHandler(KwEEditMapWindow *mapWindow, RyQMapView *view, int button,
                              int state);
  ~KwEMapViewMousePopupHandler() override;

  /// Hides the menu and forgets the picked item.
  virtual void hideMenu();
  /// Shows (true) or hides the other items whose descriptions contain a
  /// tag of the picked item's description; beeps when nothing changes.
  virtual void showMatchItems(bool isShow);

  RyQPopupMenu *menu() const { return myPopupMenuPtr.data(); }
  RyQMapCoordItem *pickedItem() const { return myPickedItemPtr.data(); }
  /// The menu entry of an id (1 Properties, 2 Duplicate, 3 Cut, 4 Show
  /// Matches, 5 Hide Matches), or none when it was not made.
  QAction *entry(int id) const;

  /// A name for a copy of an object named name that no object of the map
  /// has: "name_Copy", else "name_Copy_0", "name_Copy_1" and so on.  With
  /// maxLength not negative the name is cut short where the whole would be
  /// longer ("nam_Copy"), since the copy's line in the map file holds no
  /// more; the result is longer only when maxLength leaves no room for the
  /// ending itself.
  static QString copyName(RyQMapData *mapData, const QString &name, int maxLength = -1);

public slots:
  virtual void handlePropertiesItem();
  virtual void handleDuplicateItem();
  virtual void handleCutItem();
  virtual void handleShowMatchItems();
  virtual void handleHideMatchItems();
  void handleMousePressed(QPoint position, int state, int button) override;
  void handleMouseMoved(QPoint position, int state, int button) override;
  void handleMouseReleased(QPoint position, int state, int button) override;

protected:
  QPointer<KwEEditMapWindow> myMapWindow;
  QPointer<RyQPopupMenu> myPopupMenuPtr;
  QAction *myEntries[6] = {};
  bool myIsArmed = false;
  QPoint myPressPosition;
  QPointer<RyQMapCoordItem> myPickedItemPtr;
};

#endif
