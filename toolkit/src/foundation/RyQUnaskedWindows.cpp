#include "RyQUnaskedWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "RyQXDisplay.h"

namespace {
const char *const UNASKED = "ryqUnasked";
const char *const GIVEN = "ryqUnaskedGiven";
const char *const SHOWN_AT = "ryqUnaskedShownAt";
/// Mapped by the display since it last showed: a press from then on can
/// be on it.
const char *const MAPPED = "ryqUnaskedMapped";
/// The keyboard given back since it last showed.
const char *const GAVE_BACK = "ryqUnaskedGaveBack";

qint64 now()
{
  static QElapsedTimer clock;
  if (!clock.isValid())
    clock.start();
  return clock.elapsed();
}
} // namespace

RyQUnaskedWindows::RyQUnaskedWindows() : QObject(QCoreApplication::instance()) {}

RyQUnaskedWindows *RyQUnaskedWindows::instance()
{
  static QPointer<RyQUnaskedWindows> filter;
  if (filter.isNull() && QCoreApplication::instance() != nullptr)
  {
    filter = new RyQUnaskedWindows();
    QCoreApplication::instance()->installEventFilter(filter);
    if (RyQXDisplay::watchButtonPresses())
      QCoreApplication::instance()->installNativeEventFilter(filter);
  }
  return filter.data();
}

void RyQUnaskedWindows::mark(QWidget *window)
{
  if (window == nullptr)
    return;
  window->setProperty(UNASKED, true);
  window->setProperty(GIVEN, false);
  // Qt tells the display not to give the window the keyboard as it maps
  // it (a user time of 0), and the program's own keeper of the keyboard
  // leaves such a window alone.
  window->setAttribute(Qt::WA_ShowWithoutActivating);
  // A tool window: a menu the user has open stays open as it shows and
  // goes (Qt closes the open menus for any other new window).
  const Qt::WindowFlags flags = window->windowFlags();
  if ((flags & Qt::WindowType_Mask) != Qt::Tool)
    window->setWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::Tool);
  instance();
}

bool RyQUnaskedWindows::isUnasked(const QWidget *window)
{
  return window != nullptr && window->property(UNASKED).toBool();
}

bool RyQUnaskedWindows::isGiven(const QWidget *window)
{
  return isUnasked(window) && window->property(GIVEN).toBool();
}

bool RyQUnaskedWindows::eventFilter(QObject *watched, QEvent *event)
{
  const QEvent::Type type = event->type();
  switch (type)
  {
  case QEvent::Show:
  case QEvent::WindowActivate:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::ShortcutOverride:
  case QEvent::Shortcut:
    break;
  default:
    return false;
  }
  if (!watched->isWidgetType())
    return false;
  auto *widget = static_cast<QWidget *>(watched);
  QWidget *window = widget->window();
  const bool isUnaskedWindow = isUnasked(window);
  switch (type)
  {
  case QEvent::Show:
    if (widget == window && isUnaskedWindow && !event->spontaneous())
    {
      window->setProperty(GIVEN, false);
      window->setProperty(MAPPED, false);
      window->setProperty(GAVE_BACK, false);
      window->setProperty(SHOWN_AT, now());
      // Where the keyboard goes back to: the window that has it now (the
      // filter may have come after that window took it).
      QWidget *active = QApplication::activeWindow();
      if (active != nullptr && !isUnasked(active))
        myLastAskedWindow = active;
    }
    return false;
  case QEvent::WindowActivate:
    if (widget != window)
      return false;
    if (!isUnaskedWindow)
    {
      const Qt::WindowType windowType = window->windowType();
      if (windowType != Qt::Popup && windowType != Qt::ToolTip)
        myLastAskedWindow = window;
      return false;
    }
    if (!isGiven(window))
    {
      // Activated by the display as it showed: the keyboard goes back to
      // where the user was.  Later it is the user going there through
      // the window system.
      const QVariant shownAt = window->property(SHOWN_AT);
      if (shownAt.isValid() && now() - shownAt.toLongLong() < HOLD_MSECS)
      {
        QPointer<QWidget> guard(window);
        QTimer::singleShot(0, this, [this, guard]() { giveBack(guard.data()); });
      }
      else
      {
        window->setProperty(GIVEN, true);
      }
    }
    return false;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
    if (isUnaskedWindow && !isGiven(window))
      give(window);
    return false;
  default:
    break;
  }
  // A key that reaches an unasked window the user did not give the
  // keyboard was typed for another window: refused, also as a shortcut or
  // a button's letter.
  if (!isUnaskedWindow || isGiven(window))
    return false;
  if (type == QEvent::ShortcutOverride)
    event->accept();
  return true;
}

void RyQUnaskedWindows::giveBack(QWidget *window)
{
  if (window == nullptr || isGiven(window) || QApplication::activeWindow() != window)
    return;
  QWidget *previous = myLastAskedWindow.data();
  if (previous != nullptr && previous != window && previous->isVisible())
  {
    window->setProperty(GAVE_BACK, true);
    previous->activateWindow();
  }
}

void RyQUnaskedWindows::give(QWidget *window)
{
  window->setProperty(GIVEN, true);
  // The click gives it the keyboard, also where a window manager gave it
  // the keyboard for the click and it was given back just before the
  // click itself arrived, or is being given back (the window may still
  // look active then).
  QPointer<QWidget> guard(window);
  QTimer::singleShot(0, this, [guard]() {
    if (guard && guard->isVisible() &&
        (QApplication::activeWindow() != guard || guard->property(GAVE_BACK).toBool()))
      guard->activateWindow();
  });
}

void RyQUnaskedWindows::pressed()
{
  // A window the display had not mapped yet was not where the user
  // pressed.
  QWidget *window = RyQXDisplay::windowUnderPointer();
  if (isUnasked(window) && window->isVisible() && !isGiven(window) &&
      window->property(MAPPED).toBool())
    give(window);
}

bool RyQUnaskedWindows::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
  if (eventType != "xcb_generic_event_t")
    return false;
  // The display's presses come in their order among the program's other
  // events: a press that made a window manager activate a window comes
  // before the activation.
  if (RyQXDisplay::isButtonPress(message))
  {
    pressed();
    // Qt asked for no such event.
    return true;
  }
  QWidget *mapped = RyQXDisplay::mappedWindow(message);
  if (isUnasked(mapped))
    mapped->setProperty(MAPPED, true);
  return false;
}
