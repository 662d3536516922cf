#include "RyQXDisplay.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace
{
// XInput 2 as its protocol defines it (xcb's own binding of it is not
// among the system's headers).
const uint8_t XI_SELECT_EVENTS = 46;
const uint16_t XI_ALL_MASTER_DEVICES = 1;
const uint16_t XI_RAW_BUTTON_PRESS = 15;

xcb_extension_t theXInput = {"XInputExtension", 0};
/// XInput's request and event code on the program's connection once
/// watchButtonPresses() asked for the presses; 0 before.  Every event of
/// the display passes isButtonPress(), so it looks up nothing.
uint8_t theXInputOpcode = 0;

xcb_connection_t *connection()
{
  if (qGuiApp == nullptr)
    return nullptr;
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

/// The window's X window; 0 when it has none yet.
xcb_window_t windowOf(const QWidget *window)
{
  return window != nullptr && window->isWindow() ? static_cast<xcb_window_t>(window->internalWinId())
                                                 : 0;
}
} // namespace

bool RyQXDisplay::giveKeyboardIfShown(QWidget *window)
{
  xcb_connection_t *c = connection();
  const xcb_window_t id = windowOf(window);
  if (c == nullptr || id == 0 || !window->isVisible())
    return false;
  xcb_get_window_attributes_reply_t *attributes =
    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
  const bool isViewable =
    attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(attributes);
  if (!isViewable)
    return false;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
  xcb_flush(c);
  return true;
}

bool RyQXDisplay::isButtonPress(const void *xcbEvent)
{
  // Every pointer event of the program is an XInput 2 event too: its
  // header alone tells.
  const auto *event = static_cast<const xcb_ge_generic_event_t *>(xcbEvent);
  if (theXInputOpcode == 0 || event == nullptr || (event->response_type & 0x7f) != XCB_GE_GENERIC ||
      event->extension != theXInputOpcode || event->event_type != XI_RAW_BUTTON_PRESS)
    return false;
  // The button, after the device and the time; 4 to 7 are the wheel's
  // turns, no click.
  uint32_t button = 0;
  std::memcpy(&button, reinterpret_cast<const uint8_t *>(event) + 16, sizeof button);
  return button >= 1 && button <= 3;
}

QWidget *RyQXDisplay::mappedWindow(const void *xcbEvent)
{
  const auto *event = static_cast<const xcb_generic_event_t *>(xcbEvent);
  if (event == nullptr || (event->response_type & 0x7f) != XCB_MAP_NOTIFY)
    return nullptr;
  QWidget *window = QWidget::find(reinterpret_cast<const xcb_map_notify_event_t *>(event)->window);
  return window != nullptr && window->isWindow() ? window : nullptr;
}

QWidget *RyQXDisplay::windowUnderPointer()
{
  xcb_connection_t *c = connection();
  if (c == nullptr)
    return nullptr;
  // The root's child under the pointer: the uppermost top-level there, a
  // window manager's frame or the program's window without one.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_query_pointer_reply_t *pointer =
    xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
  const xcb_window_t topLevel = pointer != nullptr && pointer->same_screen ? pointer->child : 0;
  std::free(pointer);
  // The program's window in it, the frame's windows first: its title bar,
  // its buttons and borders, and the program's window among them.  A
  // frame holds a few dozen windows; no more are looked at.
  std::vector<xcb_window_t> windows;
  if (topLevel != 0)
    windows.push_back(topLevel);
  for (size_t i = 0; i < windows.size() && i < 64; ++i)
  {
    QWidget *widget = QWidget::find(windows[i]);
    if (widget != nullptr && widget->isWindow())
      return widget;
    xcb_query_tree_reply_t *tree =
      xcb_query_tree_reply(c, xcb_query_tree(c, windows[i]), nullptr);
    if (tree == nullptr)
      continue;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    windows.insert(windows.end(), children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
  }
  return nullptr;
}

bool RyQXDisplay::watchButtonPresses()
{
  xcb_connection_t *c = connection();
  if (c == nullptr)
    return false;
  const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(c, &theXInput);
  if (xinput == nullptr || !xinput->present)
    return false;
  const xcb_setup_t *setup = xcb_get_setup(c);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  // Qt asked for XInput 2 on this connection already; the mask is the
  // master devices' own, so it leaves Qt's masks on the root window alone.
  for (; screens.rem > 0; xcb_screen_next(&screens))
  {
    struct
    {
      uint8_t major;
      uint8_t minor;
      uint16_t length;
      uint32_t window;
      uint16_t masks;
      uint16_t pad;
      uint16_t deviceId;
      uint16_t maskLength;
      uint8_t mask[4];
    } request;
    static_assert(sizeof request == 20, "XISelectEvents with one mask of 4 bytes");
    std::memset(&request, 0, sizeof request);
    request.window = screens.data->root;
    request.masks = 1;
    request.deviceId = XI_ALL_MASTER_DEVICES;
    request.maskLength = 1;
    request.mask[XI_RAW_BUTTON_PRESS / 8] = uint8_t(1u << (XI_RAW_BUTTON_PRESS % 8));
    // The first two are xcb's own.
    struct iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    xcb_protocol_request_t protocol = {2, &theXInput, XI_SELECT_EVENTS, 0};
    const xcb_void_cookie_t cookie = {xcb_send_request(c, XCB_REQUEST_CHECKED, parts + 2, &protocol)};
    if (xcb_generic_error_t *error = xcb_request_check(c, cookie))
    {
      std::free(error);
      return false;
    }
  }
  xcb_flush(c);
  theXInputOpcode = xinput->major_opcode;
  return true;
}
