#include "KwEEditInputGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

KwEEditInputGuard::KwEEditInputGuard(QWidget *window) : QObject(window), myWindow(window) {}

KwEEditInputGuard::~KwEEditInputGuard()
{
  if (myIsInstalled && qApp != nullptr)
    qApp->removeEventFilter(this);
}

void KwEEditInputGuard::setOn(bool isOn)
{
  myIsOn = isOn;
  follow();
}

void KwEEditInputGuard::follow()
{
  // The application's filter sees the input of every widget before the
  // widget does; it is there only while it has something to refuse.
  const bool isNeeded = myIsOn || myRefusedButtons != 0;
  if (isNeeded == myIsInstalled || qApp == nullptr)
    return;
  if (isNeeded)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
  myIsInstalled = isNeeded;
}

void KwEEditInputGuard::forgetReleased(Qt::MouseButtons down)
{
  // Every mouse event says which buttons are down: a refused button that
  // is not came up where its release did not reach this filter (a modal
  // box blocks the window's input meanwhile).
  myRefusedButtons &= int(down);
  follow();
}

void KwEEditInputGuard::setExempt(const QList<QWidget *> &widgets)
{
  myExempt.clear();
  for (QWidget *widget : widgets)
    if (widget != nullptr)
      myExempt.append(widget);
}

bool KwEEditInputGuard::isInWindow(QObject *object) const
{
  auto *widget = qobject_cast<QWidget *>(object);
  if (widget == nullptr || !myWindow || (widget != myWindow && !myWindow->isAncestorOf(widget)))
    return false;
  for (const QPointer<QWidget> &exempt : myExempt)
    if (exempt && (widget == exempt || exempt->isAncestorOf(widget)))
      return false;
  return true;
}

bool KwEEditInputGuard::eventFilter(QObject *watched, QEvent *event)
{
  // A mouse event reaches a widget's top-level window first and then the
  // widget: only the widget's copy counts.
  const bool isWidget = watched->isWidgetType();
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick: {
    if (!isWidget)
      return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // A press of a button refused before means that its release never
    // came this way (a box that came up meanwhile took it): the refusal
    // of that press is over.
    forgetReleased(mouse->buttons() & ~mouse->button());
    myRefusedButtons &= ~int(mouse->button());
    if (!myIsOn || !isInWindow(watched)) {
      follow();
      return false;
    }
    myRefusedButtons |= mouse->button();
    emit refused();
    return true;
  }
  case QEvent::MouseMove: {
    if (!isWidget)
      return false;
    forgetReleased(static_cast<QMouseEvent *>(event)->buttons());
    return myRefusedButtons != 0 && isInWindow(watched);
  }
  case QEvent::MouseButtonRelease: {
    if (!isWidget)
      return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Wherever a refused button comes up, its refusal ends; only inside
    // the window is the release itself refused.
    const bool isRefused = (myRefusedButtons & mouse->button()) != 0;
    myRefusedButtons &= ~int(mouse->button());
    forgetReleased(mouse->buttons());
    return isRefused && isInWindow(watched);
  }
  case QEvent::KeyPress: {
    if (!myIsOn || !isInWindow(watched))
      return false;
    // A modifier alone changes nothing (and drives the view's temporary
    // modes); a key held down is refused once.
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
      return false;
    default:
      break;
    }
    if (!key->isAutoRepeat())
      emit refused();
    return true;
  }
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop:
    // A drop that is never accepted changes nothing.
    return myIsOn && isInWindow(watched);
  default:
    return false;
  }
}
