#ifndef KWEEDITMAPWINDOWUSERPREFS_H
#define KWEEDITMAPWINDOWUSERPREFS_H

#include <QList>

#include "RyQMapViewUserPrefs.h"

/// The preferences of one map file as shown in a map edit window: the map
/// view's preferences plus which of the optional panes (routes, robot,
/// schedules) were open and the pane sizes.  The recent-files preferences
/// keep one set per file path, so that a map reopens with its own view.
class KwEEditMapWindowUserPrefs : public RyQMapViewUserPrefs
{
  Q_OBJECT
public:
  KwEEditMapWindowUserPrefs(const QString &group = QString(), bool isReadNow = false,
                            QObject *parent = nullptr, const char *name = nullptr);
  ~KwEEditMapWindowUserPrefs() override;

  virtual bool isRoutePaneVisible();
  virtual bool isRobotPaneVisible();
  virtual bool isSchedPaneVisible();
  virtual QList<int> getPaneSizes();

  /// A full copy from another set of this class; false, changing nothing,
  /// for any other set.
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;

public slots:
  virtual void setRoutePaneVisible(bool isVisible);
  virtual void setRobotPaneVisible(bool isVisible);
  virtual void setSchedulePaneVisible(bool isVisible);
  /// Always notifies, even when the sizes are the same.
  virtual void setPaneSizes(QList<int> sizes);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  bool myIsRoutePaneVisible;
  bool myIsRobotPaneVisible;
  bool myIsSchedPaneVisible;
  QList<int> myPaneSizes;
};

#endif // KWEEDITMAPWINDOWUSERPREFS_H
