#ifndef RYQXDISPLAY_H
#define RYQXDISPLAY_H

#include <QtGlobal>

class QWidget;

/// What the program asks of an X display directly, where Qt has no word
/// for it.  Every call does nothing (and answers false) on another
/// platform (offscreen, Wayland).
namespace RyQXDisplay
{
/// Gives the shown top-level window the keyboard now, when the display
/// already shows it: on a display without a window manager nobody else
/// gives a new window the keyboard, and Qt would ask for it only once it
/// hears that the window is shown, a moment in which keys typed go
/// nowhere.  False when the display does not show the window yet (a
/// window manager maps it when it has framed and placed it).
bool giveKeyboardIfShown(QWidget *window);

/// Asks the display to tell the program of every mouse button pressed
/// anywhere on it (XInput 2's raw presses on the root window), also on a
/// window manager's frames; isButtonPress() finds them among the
/// program's events.  False when the display cannot.
bool watchButtonPresses();
/// Whether the X event (of a native event filter) is a press of a mouse
/// button (not a turn of the wheel) that watchButtonPresses() asked for.
bool isButtonPress(const void *xcbEvent);
/// The program's top-level window that the X event tells is now mapped;
/// null for any other event.
QWidget *mappedWindow(const void *xcbEvent);

/// The program's uppermost top-level window under the pointer where the
/// display shows it (over the window manager's frame around it, its title
/// bar too); null when the pointer is over no window of the program.
QWidget *windowUnderPointer();
} // namespace RyQXDisplay

#endif // RYQXDISPLAY_H
