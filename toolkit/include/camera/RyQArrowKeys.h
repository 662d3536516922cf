#ifndef RYQARROWKEYS_H
#define RYQARROWKEYS_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "RyQHasModifiableRobotId.h"

class RyQSystemEventFunctorImpl;

/// The process-wide record of which widget owns the arrow keys.
///
/// Several widgets use the arrow keys for different things (the map view
/// pans, a video window moves its camera, the robot pane drives the
/// robot).  Each registers under an integer mode (1 robot driving, 2
/// camera, 3 map by the application's use; the class gives the numbers no
/// meaning); the registered widget that has the keyboard focus makes its
/// mode the current one, announced by modeChanged(int).  The key handling
/// itself stays with each widget.
///
/// A registered widget is a QWidget that also is a
/// RyQSystemEventFunctorImpl and has the signal focusChanged(bool).  A
/// registration ends by itself when its widget is destroyed, so the mode
/// can be taken by a later widget and no dead widget is ever given the
/// focus.
///
/// GUI thread only.
class RyQArrowKeys : public QObject, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// Made on the first call; it follows the environment's current robot
  /// and is deleted when the application ends.
  static RyQArrowKeys *getIt();
  ~RyQArrowKeys() override;

  /// The current mode; 0 for none.
  virtual int getCurrentMode();
  /// The widget registered under the mode, or none.
  virtual QWidget *findArrowKeyWidget(int mode);
  /// False for a null pointer, for one that is not a QWidget, and for a
  /// mode that is registered already (the first registration stays).
  virtual bool addArrowKeyWidget(int mode, RyQSystemEventFunctorImpl *widget);
  /// False when the mode is not registered.  The current mode is kept,
  /// even when it is the removed one.
  virtual bool removeArrowKeyWidget(int mode);
  int robotId() override;

public slots:
  /// Makes the mode current; with setFocus its widget also gets the
  /// keyboard focus.  A mode other than 0 without a widget changes nothing.
  virtual void setCurrentMode(int mode, bool setFocus);
  void setRobotId(int robotId) override;
  virtual void handleFocusChanged(bool focusIn);
  void setCurrentMode(int mode) { setCurrentMode(mode, true); }

signals:
  void modeChanged(int mode);

protected:
  RyQArrowKeys();

private slots:
  void handleWidgetDestroyed(QObject *widget);

private:
  static void deleteIt();
  int indexOfWidget(QObject *widget) const;

  static RyQArrowKeys *ourIt;

  int myCurrentMode = 0;
  int myRobotId = 0;
  QList<int> myModeIds;
  QList<QPointer<QWidget>> myWidgets;
};

#endif // RYQARROWKEYS_H
