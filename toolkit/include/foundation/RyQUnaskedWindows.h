#ifndef RYQUNASKEDWINDOWS_H
#define RYQUNASKEDWINDOWS_H

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QWidget;

/// Windows that come unasked: a robot's pop-ups and message of the day, the
/// program's notices of a robot gone or of a transfer, a question that a
/// robot's news asks.  Such a window comes while the user types or works
/// in another one, so it never takes the keys meant for that one:
///
/// - it shows without taking the keyboard (the display is asked not to
///   give it either), as a tool window, so that a menu the user has open
///   stays open;
/// - it takes the keyboard only from the user: a click on it (the window
///   system then gives it the keyboard), on its body or on the window
///   manager's frame around it (its title bar), whenever the click comes,
///   or the window system's own way to another window (Alt+Tab) once it
///   has been up for a moment;
/// - a display that gives it the keyboard as it shows anyway (a window
///   manager that activates every new window) gets the keyboard given back
///   to the window that had it, and until the user gave the window the
///   keyboard every key that reaches it is refused, so that no key typed
///   for another window presses its buttons.
///
/// One filter on the application watches the marked windows; it is
/// installed with the first mark.  On an X display it watches the
/// display's button presses too (a window manager's frame takes the
/// clicks on it, which the window itself never sees): a press over a
/// shown unasked window is the user's click on it, and the activation
/// that the window manager gives the window for that click is the user's.
class RyQUnaskedWindows : public QObject, public QAbstractNativeEventFilter
{
public:
  /// How long after it showed a window that the display activates is taken
  /// to be activated by the display rather than by the user.
  static constexpr int HOLD_MSECS = 1000;

  /// Marks a top-level window as one that comes unasked.  Made before it
  /// shows.
  static void mark(QWidget *window);
  static bool isUnasked(const QWidget *window);
  /// Whether the user gave the unasked window the keyboard since it last
  /// showed (clicked it, or went to it).
  static bool isGiven(const QWidget *window);

  bool eventFilter(QObject *watched, QEvent *event) override;
  bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
  RyQUnaskedWindows();
  static RyQUnaskedWindows *instance();

  /// The window the display activated by itself gives the keyboard back.
  void giveBack(QWidget *window);
  /// The user gave the window the keyboard (a click): it holds it, also
  /// where the keyboard was given back a moment ago.
  void give(QWidget *window);
  /// A mouse button pressed somewhere on the display.
  void pressed();

  /// The last window that held the keyboard and came asked.
  QPointer<QWidget> myLastAskedWindow;
};

#endif // RYQUNASKEDWINDOWS_H
