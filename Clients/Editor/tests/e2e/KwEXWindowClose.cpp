/*
 * Each call opens a connection of its own to the display, looks up two atoms, sends one client
 * message and waits for the server's answer before it disconnects. Success means that the server
 * took the message, not that the program has closed its window.
 */
#include "KwEXWindowClose.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace
{
/// The atom of that name, 0 when the display does not give it.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
  // The 0 is only_if_exists: the server creates a name it does not know yet, so a missing reply
  // means the request itself failed.
  const xcb_intern_atom_cookie_t cookie =
    xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr)
    return 0;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}
} // namespace

bool kweSendDeleteWindow(const QString &display, unsigned long windowId, QString *error)
{
  const QByteArray name = display.toLocal8Bit();
  xcb_connection_t *connection = xcb_connect(name.constData(), nullptr);
  if (xcb_connection_has_error(connection) != 0)
  {
    // xcb_connect returns an object even when it fails, and that too must be released.
    xcb_disconnect(connection);
    *error = QStringLiteral("cannot connect to display %1").arg(display);
    return false;
  }
  const xcb_atom_t protocols = internAtom(connection, "WM_PROTOCOLS");
  const xcb_atom_t deleteWindow = internAtom(connection, "WM_DELETE_WINDOW");
  bool isSent = false;
  if (protocols != 0 && deleteWindow != 0)
  {
    // As the ICCCM has a window manager send it: to the client's window,
    // with no event mask, the protocol in the first word and a time.
    xcb_client_message_event_t message;
    // Only two of the five data words are set below; the rest go out as zeros.
    std::memset(&message, 0, sizeof(message));
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(windowId);
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t cookie =
      xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                             reinterpret_cast<const char *>(&message));
    // This flushes the request and waits for the verdict; a window id that no longer exists comes
    // back here as an error.
    xcb_generic_error_t *failure = xcb_request_check(connection, cookie);
    isSent = failure == nullptr;
    if (failure != nullptr)
    {
      *error = QStringLiteral("the display refused the message (error %1)").arg(failure->error_code);
      std::free(failure);
    }
  }
  else
  {
    *error = QStringLiteral("the display has no WM_PROTOCOLS or WM_DELETE_WINDOW atom");
  }
  xcb_disconnect(connection);
  return isSent;
}
