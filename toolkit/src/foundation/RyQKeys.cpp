/*
 * Translates keys, mouse buttons and modifiers between Qt's values and the toolkit's own codes,
 * and reads them from Qt events. Buttons and modifiers share one int as separate bits, so the
 * event readers join the two with a bitwise or. The functions keep no state, and those that take
 * an event accept a null pointer.
 */
#include "RyQKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Qt numbers its special keys from 0x01000000 in the same order and with the
// same gaps as the toolkit's codes from 0x1000.
const int QT_SPECIAL_BASE = 0x01000000;
// Converting a special key swaps one base for the other and keeps the offset: 0x01000010 becomes
// 0x1010, and back again.
const int SPECIAL_BASE = 0x1000;
const int SPECIAL_COUNT = 0x100;

// Buttons beyond these three have no code here and count as no button.
int buttonBit(Qt::MouseButton button)
{
  switch (button) {
  case Qt::LeftButton:
    return RyQKeys::LEFT_BUTTON;
  case Qt::RightButton:
    return RyQKeys::RIGHT_BUTTON;
  case Qt::MiddleButton:
    return RyQKeys::MID_BUTTON;
  default:
    return RyQKeys::NO_BUTTON;
  }
}

// The modifier bit that the key itself stands for, 0 for other keys.
int ownModifierBit(int qtKey)
{
  switch (qtKey) {
  case Qt::Key_Shift:
    return RyQKeys::SHIFT_BUTTON;
  case Qt::Key_Control:
    return RyQKeys::CONTROL_BUTTON;
  case Qt::Key_Alt:
    return RyQKeys::ALT_BUTTON;
  case Qt::Key_Meta:
    return RyQKeys::META_BUTTON;
  default:
    return 0;
  }
}

} // namespace

int RyQKeys::toButtonState(Qt::MouseButtons buttons)
{
  int state = 0;
  if (buttons & Qt::LeftButton)
    state |= LEFT_BUTTON;
  if (buttons & Qt::RightButton)
    state |= RIGHT_BUTTON;
  if (buttons & Qt::MiddleButton)
    state |= MID_BUTTON;
  return state;
}

int RyQKeys::toModifierState(Qt::KeyboardModifiers modifiers)
{
  int state = 0;
  if (modifiers & Qt::ShiftModifier)
    state |= SHIFT_BUTTON;
  if (modifiers & Qt::ControlModifier)
    state |= CONTROL_BUTTON;
  if (modifiers & Qt::AltModifier)
    state |= ALT_BUTTON;
  if (modifiers & Qt::MetaModifier)
    state |= META_BUTTON;
  if (modifiers & Qt::KeypadModifier)
    state |= KEYPAD;
  return state;
}

Qt::KeyboardModifiers RyQKeys::toQtModifiers(int state)
{
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  if (state & SHIFT_BUTTON)
    modifiers |= Qt::ShiftModifier;
  if (state & CONTROL_BUTTON)
    modifiers |= Qt::ControlModifier;
  if (state & ALT_BUTTON)
    modifiers |= Qt::AltModifier;
  if (state & META_BUTTON)
    modifiers |= Qt::MetaModifier;
  if (state & KEYPAD)
    modifiers |= Qt::KeypadModifier;
  return modifiers;
}

Qt::MouseButtons RyQKeys::toQtButtons(int state)
{
  Qt::MouseButtons buttons = Qt::NoButton;
  if (state & LEFT_BUTTON)
    buttons |= Qt::LeftButton;
  if (state & RIGHT_BUTTON)
    buttons |= Qt::RightButton;
  if (state & MID_BUTTON)
    buttons |= Qt::MiddleButton;
  return buttons;
}

// Codes from 0x20 to 0xff are the same on both sides. Special keys with an offset of SPECIAL_COUNT
// or more, like other values in between, become KEY_UNKNOWN.
int RyQKeys::toKey(int qtKey)
{
  if (qtKey >= 0x20 && qtKey <= 0xff)
    return qtKey;
  if (qtKey >= QT_SPECIAL_BASE && qtKey < QT_SPECIAL_BASE + SPECIAL_COUNT)
    return qtKey - QT_SPECIAL_BASE + SPECIAL_BASE;
  return KEY_UNKNOWN;
}

int RyQKeys::toQtKey(int key)
{
  if (key >= 0x20 && key <= 0xff)
    return key;
  if (key >= SPECIAL_BASE && key < SPECIAL_BASE + SPECIAL_COUNT)
    return key - SPECIAL_BASE + QT_SPECIAL_BASE;
  return Qt::Key_unknown;
}

// Gives the state as it was just before the event. Qt already counts the button in buttons() on a
// press and no longer on a release, so it is taken out or put back: pressing left while right is
// held gives the right button alone, and releasing left gives both.
int RyQKeys::mouseState(const QMouseEvent *event)
{
  if (event == nullptr)
    return 0;
  int buttons = toButtonState(event->buttons());
  const int own = buttonBit(event->button());
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
    buttons &= ~own;
  else if (event->type() == QEvent::MouseButtonRelease)
    buttons |= own;
  return buttons | toModifierState(event->modifiers());
}

int RyQKeys::mouseButton(const QMouseEvent *event)
{
  return event == nullptr ? 0 : buttonBit(event->button());
}

int RyQKeys::wheelState(const QWheelEvent *event)
{
  if (event == nullptr)
    return 0;
  return toButtonState(event->buttons()) | toModifierState(event->modifiers());
}

// The vertical turn comes first; the horizontal one is used when there is no vertical part.
int RyQKeys::wheelDelta(const QWheelEvent *event)
{
  if (event == nullptr)
    return 0;
  const QPoint delta = event->angleDelta();
  return delta.y() != 0 ? delta.y() : delta.x();
}

// Takes out the bit of the key that caused the event, so pressing Shift alone gives 0, while
// pressing Shift with Control held gives the Control bit.
int RyQKeys::keyState(const QKeyEvent *event)
{
  if (event == nullptr)
    return 0;
  return toModifierState(event->modifiers()) & ~ownModifierBit(event->key());
}

int RyQKeys::key(const QKeyEvent *event)
{
  return event == nullptr ? KEY_UNKNOWN : toKey(event->key());
}
