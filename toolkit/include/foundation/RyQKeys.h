#ifndef RYQKEYS_H
#define RYQKEYS_H

#include <Qt>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

/// Conversion between the toolkit's key codes, button states and modifier
/// states and Qt 6's values, at the widget boundary.
///
/// The toolkit's numbers are the ones stored in the users' settings and
/// passed by the views' input signals: mouse buttons 1 left, 2 right,
/// 4 middle; modifiers 256 Shift, 512 Control, 1024 Alt, 2048 Meta and
/// 16384 keypad; key codes are Latin-1 for printable keys and 4096 and up
/// (Escape 4096, Left 4114, Up 4115, Right 4116, Down 4117, Shift 4128 ...)
/// for the others.
///
/// The state that an event carries is the state just before the event: a
/// mouse press does not include the button just pressed, a release still
/// includes the button released, and a key event never includes the
/// modifier bit of its own key.
class RyQKeys
{
public:
  enum State
  {
    NO_BUTTON = 0,
    LEFT_BUTTON = 0x0001,
    RIGHT_BUTTON = 0x0002,
    MID_BUTTON = 0x0004,
    MOUSE_BUTTON_MASK = 0x0007,
    SHIFT_BUTTON = 0x0100,
    CONTROL_BUTTON = 0x0200,
    ALT_BUTTON = 0x0400,
    META_BUTTON = 0x0800,
    KEY_BUTTON_MASK = 0x0f00,
    KEYPAD = 0x4000
  };

  enum Key
  {
    KEY_ESCAPE = 0x1000,
    KEY_LEFT = 0x1012,
    KEY_UP = 0x1013,
    KEY_RIGHT = 0x1014,
    KEY_DOWN = 0x1015,
    KEY_SHIFT = 0x1020,
    KEY_CONTROL = 0x1021,
    KEY_META = 0x1022,
    KEY_ALT = 0x1023,
    KEY_UNKNOWN = 0xffff
  };

  /// The toolkit's button bits of Qt's buttons.
  static int toButtonState(Qt::MouseButtons buttons);
  /// The toolkit's modifier bits of Qt's modifiers.
  static int toModifierState(Qt::KeyboardModifiers modifiers);
  /// Qt's modifiers of the toolkit's modifier bits (button bits ignored).
  static Qt::KeyboardModifiers toQtModifiers(int state);
  /// Qt's buttons of the toolkit's button bits (modifier bits ignored).
  static Qt::MouseButtons toQtButtons(int state);

  /// The toolkit's key code of a Qt key; KEY_UNKNOWN for keys it has no
  /// number for.
  static int toKey(int qtKey);
  /// Qt's key of the toolkit's key code; Qt::Key_unknown for others.
  static int toQtKey(int key);

  /// The state before the mouse event (see the class comment).
  static int mouseState(const QMouseEvent *event);
  /// The button that caused the mouse event (0 for a move).
  static int mouseButton(const QMouseEvent *event);
  static int wheelState(const QWheelEvent *event);
  /// The wheel's vertical turn in eighths of a degree (120 per notch),
  /// or the horizontal turn when there is no vertical one.
  static int wheelDelta(const QWheelEvent *event);
  /// The modifiers of the key event without the key's own modifier bit.
  static int keyState(const QKeyEvent *event);
  /// The key event's key as the toolkit's key code.
  static int key(const QKeyEvent *event);
};

#endif // RYQKEYS_H
