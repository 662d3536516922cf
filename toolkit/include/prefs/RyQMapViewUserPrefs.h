#ifndef RYQMAPVIEWUSERPREFS_H
#define RYQMAPVIEWUSERPREFS_H

#include <QString>
#include <memory>

#include "RyQUserPrefs.h"

class RyQMapPrototypeMgr;
class RyQMapViewUserPrefsPrivate;

/// The preferences of a map view, in the group "/MapViewPrefs" by default:
/// whether it keeps the robot centred, directional mode, the user's and
/// the directional rotation, the zoom limits, the grid spacing, whether
/// the grid, the origin, the scan points and the scan lines are shown, and
/// the user's choice of visibility per map layer, scan type and map item
/// type.
///
/// An item type's visibility depends on its class in a prototype
/// registry: always shown, never shown, or shown as the user chose with a
/// default of shown or hidden.
///
/// Besides prefsChanged(), the display switches and rotations announce
/// themselves with dataChanged().
class RyQMapViewUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  /// An empty group becomes "/MapViewPrefs".  A persistent set reads its
  /// group and saves it when the application quits.
  RyQMapViewUserPrefs(const QString &group = QString(), bool isPersistent = false,
                      QObject *parent = nullptr, const char *name = nullptr);
  ~RyQMapViewUserPrefs() override;

  virtual bool isCenterRobot();
  virtual bool isShowGrid();
  virtual bool isShowOrigin();
  /// The user's choice, or true when there is none.
  virtual bool isShowScanType(const QString &scanType);
  virtual bool isShowPoints();
  virtual bool isShowLines();
  /// The user's choice, or true when there is none.
  virtual bool isShowMapLayer(int layer);
  /// Decided by the type's visibility class in the registry when one is
  /// given; without a registry the user's choice, or true.
  virtual bool isShowMapItem(const QString &type, RyQMapPrototypeMgr *prototypeMgr);
  virtual bool isDirectional();
  virtual double getUserDegreesRotated();
  virtual double getDirectionalDegreesRotated();
  virtual double getMinZoom();
  virtual double getMaxZoom();
  /// In millimetres.
  virtual int getGridSize();

  /// Stores the user's choice for the type and shows or hides the type's
  /// item prototype in the registry; emits prefsChanged() when the answer
  /// of isShowMapItem was not already the choice.
  virtual void setShowMapItem(const QString &type, bool isShow,
                              RyQMapPrototypeMgr *prototypeMgr);

  /// Takes every value and all three tables; emits prefsChanged() and
  /// dataChanged().
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  // "On a change": an equal value does nothing.  Unless said otherwise a
  // change emits prefsChanged() and then dataChanged().
  virtual void setCenterRobot(bool isCenterRobot);
  virtual void setShowGrid(bool isShowGrid);
  virtual void setShowOrigin(bool isShowOrigin);
  /// prefsChanged() only, when the answer changes.
  virtual void setShowScanType(const QString &scanType, bool isShow);
  virtual void setShowPoints(bool isShowPoints);
  virtual void setShowLines(bool isShowLines);
  /// prefsChanged() on every call.
  virtual void setShowMapLayer(int layer, bool isShow);
  /// A negative rotation is refused.
  virtual void setUserDegreesRotated(double degrees);
  virtual void setDirectional(bool isDirectional);
  virtual void setDirectionalDegreesRotated(double degrees);
  /// Accepts 1e-7 to 0.1; no signal.
  virtual bool setMinZoom(double zoom);
  /// Accepts 0.1 to 1000; no signal.
  virtual bool setMaxZoom(double zoom);
  /// A size of 0 or less is refused; prefsChanged() only.
  virtual void setGridSize(int mm);

signals:
  void dataChanged();

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  /// prefsChanged() and then dataChanged().
  void emitChanged();

  QString myGroup;
  bool myIsCenterRobot;
  bool myIsShowGrid;
  bool myIsShowOrigin;
  bool myIsShowPoints;
  bool myIsShowLines;
  double myUserDegreesRotated;
  double myDirectionalDegreesRotated;
  bool myIsDirectional;
  double myMinZoom;
  double myMaxZoom;
  int myGridSize;
  std::unique_ptr<RyQMapViewUserPrefsPrivate> myImpl;
};

#endif // RYQMAPVIEWUSERPREFS_H
