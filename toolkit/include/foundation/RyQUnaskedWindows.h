#ifndef RYQUNASKEDWINDOWS_H
#define RYQUNASKEDWINDOWS_H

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
///   system then gives it the keyboard), or the window system's own way to
///   another window (Alt+Tab) once it has been up for a moment;
/// - a display that gives it the keyboard as it shows anyway (a window
///   manager that activates every new window) gets the keyboard given back
///   to the window that had it, and until the user gave the window the
///   keyboard every key that reaches it is refused, so that no key typed
///   for another window presses its buttons.
///
/// One filter on the application watches the marked windows; it is
/// installed with the first mark.
class RyQUnaskedWindows : public QObject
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

private:
  RyQUnaskedWindows();
  static RyQUnaskedWindows *instance();

  /// The window the display activated by itself gives the keyboard back.
  void giveBack(QWidget *window);

  /// The last window that held the keyboard and came asked.
  QPointer<QWidget> myLastAskedWindow;
};

#endif // RYQUNASKEDWINDOWS_H
