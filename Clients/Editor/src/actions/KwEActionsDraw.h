#ifndef KWEACTIONSDRAW_H
#define KWEACTIONSDRAW_H

#include <QMap>
#include <QPointer>
#include <QString>
#include <memory>

#include "RyQActionSet.h"

class QActionGroup;
class QWidget;
class KwEEditMapWindow;
class KwEMapViewModeManager;
class RyQAction;
class RyQActionPlusInt;
class RyQActionPlusString;
class RyQMapData;
class RyQMapPrototypeMgr;
class RyQMapView;
class RyQMapViewUserPrefs;

/// The drawing tools of map edit windows: select, one draw tool per map
/// object type, the eraser with its sizes, and snapping.
///
/// The tools drive the view-mode manager of the active map edit window,
/// and follow it back: when the manager changes mode, the tools show it.
/// Every action is a toggle action.  The select, draw and eraser tools
/// stand in one non-exclusive group, so that switching from one draw tool
/// to another first switches the new one on and then the old one off,
/// without leaving the add-item mode in between.
class KwEActionsDraw : public RyQActionSet
{
  Q_OBJECT
public:
  /// With a main window as parent the set follows its active edit window.
  explicit KwEActionsDraw(QObject *parent);
  ~KwEActionsDraw() override;

  virtual RyQAction *getSelectAction();
  /// The tool that draws objects of the type; built on the first request.
  virtual RyQActionPlusString *getDrawItemAction(const QString &type);
  virtual RyQAction *getErasePointsAction();
  virtual RyQAction *getSnapAction();
  /// The eraser size in millimetres; none for a size of 0 or less.
  virtual RyQActionPlusInt *getEraserSizeAction(int size);

  /// Whether the draw tools may place objects of the type in a view of the
  /// map data with those preferences: what a tool places must be seen, so a
  /// kind the view does not show (never shown, or hidden until the user
  /// shows it with Map > Data) is not offered, nor a map data type unless
  /// the tools may add map data items, nor a kind the map does not have.
  static bool isTypeOffered(const QString &type, RyQMapData *mapData,
                            RyQMapViewUserPrefs *viewPrefs, bool isAddDataItems);
  /// The type the tool of toolType would place in the active window: the
  /// sub-type last chosen for it, the type itself, or its first sub-type,
  /// the first of them that is offered; null when none is.  Without a map
  /// the tool's own type.
  QString offeredTypeOf(const QString &toolType);

  QActionGroup *drawActionGroup() const { return myDrawActionGroup; }
  QActionGroup *eraserSizeGroup() const { return myEraserSizeGroup; }
  /// The draw-item actions built so far, by type name.
  const QMap<QString, RyQActionPlusString *> &drawItemActions() const
  {
    return myTypeToActionMap;
  }

public slots:
  virtual void handleSelectItem(bool isOn);
  virtual void handleDrawSubtype(bool isOn, const QString &type);
  virtual void handleDrawItem(bool isOn, const QString &type);
  virtual void handleErasePoints(bool isOn);
  virtual void handleEraserSize(bool isOn, int size);
  virtual void handleSnap(bool isOn);
  virtual void handleSelectModeChanged(bool isActive);
  virtual void handleAddItemModeChanged(const QString &type, bool isActive);
  virtual void handleErasePointsModeChanged(bool isActive);
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleCanDrawChanged(bool canDraw);
  virtual void handleMapViewModeChanged(int mode, bool isActive);
  virtual void handleMapViewPrefsChanged();
  /// The active map's items were made, or its types changed: the tools
  /// follow them once the events under way are through.
  virtual void handleMapTypesChanged();
  virtual void handleSnapChanged(bool isSnap);

protected:
  /// Switches a toggle action to the state when it differs.
  static void switchTo(RyQAction *action, bool isOn);
  bool isAnyOtherDrawItemOn(const QString &type) const;
  /// Enables the select, draw and eraser tools and the snap switch.
  void setToolsEnabled(bool isEnabled);
  bool isOffered(const QString &type);
  /// Takes every draw tool whose kinds are all hidden out of use, and ends
  /// the drawing of a kind that is no longer shown.
  void updateOfferedTools(bool canDraw);
  /// Follows the registry of the active window's map data once there is one.
  void followTypes();

  QPointer<RyQMapView> myMapViewPtr;
  QPointer<KwEEditMapWindow> myEditWindowPtr;
  QPointer<KwEMapViewModeManager> myModeManagerPtr;
  std::unique_ptr<RyQMapPrototypeMgr> myPrototypeMgr;
  QActionGroup *myDrawActionGroup;
  RyQAction *mySelectAction;
  QMap<QString, RyQActionPlusString *> myTypeToActionMap;
  RyQAction *myEraserAction;
  QActionGroup *myEraserSizeGroup;
  QMap<int, RyQActionPlusInt *> mySizeToActionMap;
  RyQAction *mySnapAction;
  /// The connections to the active window's manager and view preferences.
  QObject *myPrefsSource;
  /// The active window's map and type registry, whose new items and types
  /// change what the tools offer.
  QPointer<QObject> myMapSource;
  QPointer<QObject> myTypesSource;
  bool myIsTypesUpdatePending = false;
};

#endif
