#ifndef KWEMAPVIEWMODEMANAGER_H
#define KWEMAPVIEWMODEMANAGER_H

#include <QCursor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "RyQHasModifiableRobotId.h"

class KwEEditMapWindow;
class KwEMapViewMouseItemAddEditHandler;
class RyQMapViewWheelZoomHandler;
#include "RyQMapView.h"

/// Decides, per map edit window, what mouse and keys do in its map view.
///
/// Fifteen modes: 0 to 3 are display modes (how the view moves), 4 to 14
/// action modes (what a click does).  At most one action mode is active;
/// when none is left SELECT_MODE comes on, and when no display mode is
/// left NORMAL_MODE comes on.  Only enabled modes (available and allowed)
/// can be switched on.  A new manager starts in NORMAL_MODE and
/// SELECT_MODE.  The view handlers of each mode are connected when the mode
/// comes on and disconnected when it goes; a handler that does not exist is
/// skipped.
///
/// Each handler fills one role (HandlerRole).  The manager remembers for
/// every role whether the active modes want it connected, so a handler put
/// in its role later (setHandler) is connected at once when its modes are
/// on.  The wheel zoom handler is connected for the manager's whole life.
class KwEMapViewModeManager : public QObject, public RyQHasModifiableRobotId
{
  Q_OBJECT
public:
  enum ModeType {
    NO_DISPLAY_MODE = 0,
    NORMAL_MODE = 1,
    TRACKING_ROBOT_MODE = 2,
    ZOOM_MODE = 3,
    NO_ACTION_MODE = 4,
    SELECT_MODE = 5,
    ADD_ITEM_MODE = 6,
    ERASE_POINTS_MODE = 7,
    MAP_INSERT_MODE = 8,
    SCAN_IMPORT_MODE = 9,
    GOAL_PICK_MODE = 10,
    GO_TO_GOAL_MODE = 11,
    GO_TO_POINT_MODE = 12,
    LOC_TO_POINT_EXTENDED_MODE = 13,
    ROBOT_CONTROL_MODE = 14,
    MODE_COUNT = 15
  };
  Q_ENUM(ModeType)

  /// The places of the view handlers that the modes connect.
  enum HandlerRole {
    MOUSE_PAN_HANDLER,
    MOUSE_ZOOM_HANDLER,
    KEY_PAN_HANDLER,
    KEY_ZOOM_HANDLER,
    ITEM_EDIT_HANDLER,        ///< may edit any item under a double-click
    SECOND_ITEM_EDIT_HANDLER, ///< only a selected item
    ITEM_FOCUS_HANDLER,       ///< follows the select mode
    SECOND_ITEM_FOCUS_HANDLER,
    POPUP_HANDLER,
    SELECT_HANDLER,           ///< with marquee selection
    SECOND_SELECT_HANDLER,    ///< without
    GOAL_DRAG_HANDLER,
    GOAL_PICK_HANDLER,
    ERASE_HANDLER,
    KEY_ITEM_DELETE_HANDLER,
    KEY_ITEM_DESELECT_HANDLER,
    GO_TO_HANDLER,
    MODIFIER_GO_TO_HANDLER,
    LOCALIZE_HANDLER,
    HANDLER_ROLE_COUNT
  };

  explicit KwEMapViewModeManager(KwEEditMapWindow *mapWindow);
  ~KwEMapViewModeManager() override;

  /// The mode manager of the active map edit window, or none.
  static KwEMapViewModeManager *getActive();
  /// The mode's name; empty for a value outside the table.
  static QString getModeTypeName(int mode);

  virtual RyQMapView *mapView();
  virtual bool isActive(ModeType mode);
  virtual bool isAvailable(ModeType mode);
  virtual bool isEnabled(ModeType mode);
  virtual bool isSnap();
  virtual bool isSnappableInProgress();
  virtual QString getActiveSubType();
  virtual QString getSubType(const QString &parentType);
  /// The type the add-item mode of a tool's type places: the sub-type
  /// recorded for it, else the type itself when it has an item, else its
  /// first sub-type.
  virtual QString resolveAddItemType(const QString &type);
  virtual const QCursor *getActiveCursor();
  virtual const QCursor *getRotateCursor();
  int robotId() override;

  /// Puts the handler (owned from now on) in its role, replacing and
  /// deleting the one there; connected to the view at once when the active
  /// modes want the role connected.  The handler class needs connectView
  /// and disconnectView with the map view.
  template <class Handler>
  void setHandler(HandlerRole role, std::unique_ptr<Handler> handler)
  {
    Handler *raw = handler.get();
    HandlerAccess access;
    if (raw != nullptr) {
      access.connectView = [raw](RyQMapView *view) { raw->connectView(view); };
      access.disconnectView = [raw](RyQMapView *view) { raw->disconnectView(view); };
    }
    installHandler(role, std::unique_ptr<QObject>(handler.release()), access);
  }
  /// The handler in the role, or none.
  QObject *handler(HandlerRole role) const;
  /// Whether the active modes want the role's handler connected.
  bool isHandlerWanted(HandlerRole role) const;
  /// The add-item handler of the type (made on first use and kept).
  virtual KwEMapViewMouseItemAddEditHandler *getAddItemHandler(const QString &type);
  /// The add-item handler connected in ADD_ITEM_MODE, or none.
  KwEMapViewMouseItemAddEditHandler *addItemHandler() const { return myAddItemHandler; }
  /// The wheel zoom handler, connected while the manager lives.
  RyQMapViewWheelZoomHandler *wheelZoomHandler() const { return myWheelZoomHandler.get(); }

public slots:
  void activate(KwEMapViewModeManager::ModeType mode) { activate(mode, QString()); }
  virtual void activate(KwEMapViewModeManager::ModeType mode, const QString &subType);
  void deactivate(KwEMapViewModeManager::ModeType mode) { deactivate(mode, QString()); }
  virtual void deactivate(KwEMapViewModeManager::ModeType mode, const QString &subType);
  virtual void setSnap(bool isSnap);
  virtual void setSnappableInProgress(bool isInProgress);
  void setActiveSubType(const QString &parentType, const QString &subType)
  {
    setActiveSubType(parentType, subType, true);
  }
  virtual void setActiveSubType(const QString &parentType, const QString &subType,
                                bool onlyForActiveType);
  virtual void setEraserSize(int size);
  void setRobotId(int robotId) override;
  virtual void setEnabled(KwEMapViewModeManager::ModeType mode, bool isEnabled);

signals:
  void enabledChanged(int mode, bool isEnabled);
  void activeChanged(int mode, bool isActive);
  void selectModeChanged(bool isOn);
  void addItemModeChanged(const QString &subType, bool isOn);
  void erasePointsModeChanged(bool isOn);
  void goalPickModeChanged(bool isOn);
  void robotModeChanged(int mode, bool isOn);
  void snapChanged(bool isSnap);

protected:
  virtual void switchMode(bool on, ModeType mode, const QString &subType);
  virtual void setActive(ModeType mode, bool isActive);
  virtual const QCursor *getAddItemCursor(const QString &type);
  virtual void deactivateActionModesExcept(ModeType mode, ModeType otherMode);
  virtual void updateCursor();
  /// Connects (again, so that it receives the view's input after the
  /// handlers connected before it) or disconnects the role's handler; a
  /// missing handler is skipped.
  void connectHandler(HandlerRole role);
  void disconnectHandler(HandlerRole role);
  virtual void createHandlers();

private:
  struct HandlerAccess {
    std::function<void(RyQMapView *)> connectView;
    std::function<void(RyQMapView *)> disconnectView;
  };
  void installHandler(HandlerRole role, std::unique_ptr<QObject> handler,
                      const HandlerAccess &access);

  struct SubTypeInfo {
    QString subType;
    QStringList list1;
    QStringList list2;
  };
  std::unique_ptr<QCursor> loadCursor(const QString &image, const QString &mask, int x, int y,
                                      bool isPixmap);

  QPointer<KwEEditMapWindow> myMapWindow;
  QPointer<RyQMapView> myMapView;
  bool myActive[MODE_COUNT];
  bool myAvailable[MODE_COUNT];
  bool myUserEnabled[MODE_COUNT];
  int myRobotId;
  bool myIsSnap = false;
  bool myIsSnappableInProgress = false;
  QString myActiveSubType;
  QHash<QString, SubTypeInfo> mySubTypes;
  std::unique_ptr<QCursor> myEraserCursor;
  std::unique_ptr<QCursor> myKeyZoomCursor;
  std::unique_ptr<QCursor> myRotateCursor;
  std::unique_ptr<QCursor> myGoalPickCursor;
  std::unique_ptr<QCursor> myGoToGoalCursor;
  std::unique_ptr<QCursor> myGoToPointCursor;
  std::unique_ptr<QCursor> myLocalizeCursor;
  std::unique_ptr<QCursor> myRobotControlCursor;
  std::unique_ptr<QCursor> myDefaultCursor;
  QHash<QString, std::shared_ptr<QCursor>> myInsertCursors;
  const QCursor *myActiveCursor = nullptr;
  std::unique_ptr<RyQMapViewWheelZoomHandler> myWheelZoomHandler;
  std::unique_ptr<QObject> myHandlers[HANDLER_ROLE_COUNT];
  HandlerAccess myHandlerAccess[HANDLER_ROLE_COUNT];
  bool myIsHandlerWanted[HANDLER_ROLE_COUNT] = {};
  std::map<QString, std::unique_ptr<KwEMapViewMouseItemAddEditHandler>> myAddItemHandlers;
  KwEMapViewMouseItemAddEditHandler *myAddItemHandler = nullptr;
};

#endif
