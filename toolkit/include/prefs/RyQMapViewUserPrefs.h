#ifndef RYQMAPVIEWUSERPREFS_H
#define RYQMAPVIEWUSERPREFS_H

#include <QString>
#include <map>
#include <memory>
#include <string>

#include "RyQUserPrefs.h"

class RyQMapPrototypeMgr;

/// The preferences of a map view (group "/MapViewPrefs"): robot centring,
/// directional mode and the two rotations, the zoom limits, the grid, the
/// origin, scan points and lines, and the user's choices per map layer,
/// scan type and map item type.
///
/// The display switches and rotations emit prefsChanged() and then
/// dataChanged() when they change.
class RyQMapViewUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  /// An empty group means "/MapViewPrefs".  A persistent set reads its
  /// state at once and saves it when the application is about to quit.
  RyQMapViewUserPrefs(const QString &group = QString(), bool isPersistent = false,
                      QObject *parent = nullptr, const char *name = nullptr);
  ~RyQMapViewUserPrefs() override;

  virtual bool isCenterRobot();
  virtual bool isShowGrid();
  virtual bool isShowOrigin();
  /// The stored choice, or true.
  virtual bool isShowScanType(const QString &scanType);
  virtual bool isShowPoints();
  virtual bool isShowLines();
  /// The stored choice, or true.
  virtual bool isShowMapLayer(int layer);
  /// The type's visibility class decides first (with a registry); then the
  /// stored choice, or the class's default.
  virtual bool isShowMapItem(const QString &type, RyQMapPrototypeMgr *prototypeMgr);
  virtual bool isDirectional();
  virtual double getUserDegreesRotated();
  virtual double getDirectionalDegreesRotated();
  virtual double getMinZoom();
  virtual double getMaxZoom();
  virtual int getGridSize();

  /// Stores the choice and shows or hides the type's item prototype.
  virtual void setShowMapItem(const QString &type, bool isShown,
                              RyQMapPrototypeMgr *prototypeMgr);

  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  virtual void setCenterRobot(bool isCenterRobot);
  virtual void setShowGrid(bool isShowGrid);
  virtual void setShowOrigin(bool isShowOrigin);
  virtual void setShowScanType(const QString &scanType, bool isShown);
  virtual void setShowPoints(bool isShowPoints);
  virtual void setShowLines(bool isShowLines);
  virtual void setShowMapLayer(int layer, bool isShown);
  virtual void setUserDegreesRotated(double degrees);
  virtual void setDirectional(bool isDirectional);
  virtual void setDirectionalDegreesRotated(double degrees);
  virtual bool setMinZoom(double zoom);
  virtual bool setMaxZoom(double zoom);
  virtual void setGridSize(int mm);

signals:
  void dataChanged();

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

private:
  /// Emits prefsChanged() and then dataChanged().
  void notifyBoth();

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
  std::map<int, bool> myLayerVisibility;
  std::map<std::string, bool> myScanTypeVisibility;
  std::map<std::string, bool> myMapItemVisibility;
};

#endif // RYQMAPVIEWUSERPREFS_H
