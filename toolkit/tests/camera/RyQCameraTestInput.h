#ifndef RYQCAMERATESTINPUT_H
#define RYQCAMERATESTINPUT_H

// Input for widget tests, sent straight to the widget, and a short poll
// of the event loop for a state.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>
#include <functional>

#include "RyTime.h"
#include "RyUtil.h"

inline void ryqKeyClick(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QCoreApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QCoreApplication::sendEvent(widget, &release);
}

inline void ryqMouseClick(QWidget *widget, Qt::MouseButton button,
                          Qt::KeyboardModifiers modifiers, QPoint at)
{
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), widget->mapToGlobal(QPointF(at)),
                    button, button, modifiers);
  QCoreApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      button, Qt::NoButton, modifiers);
  QCoreApplication::sendEvent(widget, &release);
}

/// Runs the event loop until the condition holds, for at most timeoutMs.
inline bool ryqWaitFor(const std::function<bool()> &condition, int timeoutMs = 3000)
{
  RyTime start;
  while (!condition() && start.msecSince() < timeoutMs)
  {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    RyUtil::sleep(1);
  }
  QCoreApplication::processEvents();
  return condition();
}

#endif // RYQCAMERATESTINPUT_H
