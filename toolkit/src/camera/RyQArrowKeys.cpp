/*
 * Keeps track of which widget currently takes the arrow keys, as a mode number where 0 means none.
 * Widgets register under a mode in two parallel lists, myModeIds and myWidgets, whose entries must
 * be added and removed together. Focus changes then drive setCurrentMode, which announces the new
 * mode through modeChanged. The single instance is created on first use and deleted when the
 * application object goes.
 */
#include "RyQArrowKeys.h"

#include <QCoreApplication>
#include <QtDebug>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQSystemEventFunctorImpl.h"

RyQArrowKeys *RyQArrowKeys::ourIt = nullptr;

RyQArrowKeys *RyQArrowKeys::getIt()
{
  if (ourIt == nullptr) {
    ourIt = new RyQArrowKeys();
    RyQEnv *env = RyQEnv::getIt();
    if (env != nullptr)
      env->addRobotIdListener(ourIt);
    // Qt runs post routines while the QCoreApplication is being destroyed, so the instance does
    // not outlive it.
    qAddPostRoutine(&RyQArrowKeys::deleteIt);
  }
  return ourIt;
}

void RyQArrowKeys::deleteIt()
{
  delete ourIt;
  ourIt = nullptr;
}

RyQArrowKeys::RyQArrowKeys() = default;

RyQArrowKeys::~RyQArrowKeys()
{
  qDebug("RyQArrowKeys::~RyQArrowKeys()");
  if (ourIt == this)
    ourIt = nullptr;
}

int RyQArrowKeys::getCurrentMode()
{
  return myCurrentMode;
}

QWidget *RyQArrowKeys::findArrowKeyWidget(int mode)
{
  const int index = myModeIds.indexOf(mode);
  return index >= 0 ? myWidgets.at(index).data() : nullptr;
}

bool RyQArrowKeys::addArrowKeyWidget(int mode, RyQSystemEventFunctorImpl *widget)
{
  // The cast crosses from the functor type to the widget behind it; an object that is no widget,
  // or a null pointer, is refused.
  auto *w = dynamic_cast<QWidget *>(widget);
  if (w == nullptr)
    return false;
  // One widget per mode: a second one is refused until the first is removed or destroyed.
  if (myModeIds.contains(mode)) {
    qDebug("RyQArrowKeys::addArrowKeyWidget already added for %i", mode);
    return false;
  }
  // The widget's classes differ; the signal is found by name.
  connect(w, SIGNAL(focusChanged(bool)), this, SLOT(handleFocusChanged(bool)));
  connect(w, &QObject::destroyed, this, &RyQArrowKeys::handleWidgetDestroyed);
  myModeIds.append(mode);
  myWidgets.append(QPointer<QWidget>(w));
  return true;
}

bool RyQArrowKeys::removeArrowKeyWidget(int mode)
{
  const int index = myModeIds.indexOf(mode);
  if (index < 0) {
    qDebug("RyQArrowKeys::removeArrowKeyWidget failed %i", mode);
    return false;
  }
  QWidget *w = myWidgets.at(index);
  if (!RYQ_ASSERT(w != NULL)) {
    myModeIds.removeAt(index);
    myWidgets.removeAt(index);
    return false;
  }
  disconnect(w, nullptr, this, nullptr);
  myModeIds.removeAt(index);
  myWidgets.removeAt(index);
  return true;
}

int RyQArrowKeys::robotId()
{
  return myRobotId;
}

void RyQArrowKeys::setCurrentMode(int mode, bool setFocus)
{
  if (mode == myCurrentMode)
    return;
  if (mode != 0) {
    QWidget *w = findArrowKeyWidget(mode);
    if (!RYQ_ASSERT(w != NULL))
      return;
    if (setFocus && !w->hasFocus())
      w->setFocus();
  }
  myCurrentMode = mode;
  emit modeChanged(mode);
}

void RyQArrowKeys::setRobotId(int robotId)
{
  myRobotId = robotId;
}

void RyQArrowKeys::handleFocusChanged(bool focusIn)
{
  auto *w = qobject_cast<QWidget *>(sender());
  if (!RYQ_ASSERT(w != NULL))
    return;
  const int index = indexOfWidget(w);
  if (index < 0)
    return;
  const int mode = myModeIds.at(index);
  // Losing focus clears the mode only if it was this widget's own; a late focus-out from another
  // widget must not cancel the mode taken since.
  if (mode == myCurrentMode) {
    if (!focusIn)
      setCurrentMode(0, true);
  } else if (focusIn) {
    setCurrentMode(mode, true);
  }
}

void RyQArrowKeys::handleWidgetDestroyed(QObject *widget)
{
  // The QPointer is already empty here; the entry is found by address.
  for (int i = myWidgets.size() - 1; i >= 0; --i) {
    // Running backwards keeps the indexes still to be visited valid after a removal.
    if (myWidgets.at(i).isNull() || myWidgets.at(i).data() == widget) {
      myModeIds.removeAt(i);
      myWidgets.removeAt(i);
    }
  }
}

int RyQArrowKeys::indexOfWidget(QObject *widget) const
{
  for (int i = 0; i < myWidgets.size(); ++i)
    if (myWidgets.at(i).data() == widget)
      return i;
  return -1;
}
