#ifndef KWEXWINDOWCLOSE_H
#define KWEXWINDOWCLOSE_H

// A window's close as a window manager's close button asks for it: the
// WM_DELETE_WINDOW client message of the ICCCM, sent to the window.  The
// tests' displays have no window manager, and xdotool's window close
// destroys the window instead of asking its program.

#include <QString>

/// Sends the message to the window of that id on the display (":N");
/// false with a reason in error when it could not be sent.
bool kweSendDeleteWindow(const QString &display, unsigned long windowId, QString *error);

#endif // KWEXWINDOWCLOSE_H
