#ifndef KWEKEYBOARDFOCUSKEEPER_H
#define KWEKEYBOARDFOCUSKEEPER_H

#include <QObject>
#include <QPointer>

class QWidget;

/// Watches the program's top-level windows so that the keyboard is where
/// the user expects it, also on a display without a window manager (or
/// with one that does not hand the focus on):
///
/// - a dialog takes the keyboard as it shows (one that is not modal would
///   otherwise open without it, and keys went on to the window under it),
///   unless it comes unasked (a robot's box, a notice: RyQUnaskedWindows),
///   which leaves the keyboard where the user types, also as it goes;
/// - when a window that holds the keyboard goes away (a dialog closes, the
///   floating insert or scan tools finish), the keyboard comes back to the
///   main window and its active edit window's view, or to the modal dialog
///   still up, or to the dialog that asked the box that went.  Without this it would go nowhere, and Ctrl+Z, the drawing
///   keys and the menus would do nothing until a click.
///
/// The floating tool bars count as the main window: a dialog they opened
/// gives the keyboard back to the map, not to the tool bar.
///
/// Installed on the application by the main window.
class KwEKeyboardFocusKeeper : public QObject
{
public:
  explicit KwEKeyboardFocusKeeper(QWidget *mainWindow);

  bool eventFilter(QObject *watched, QEvent *e) override;

private:
  /// Whether the window is the main window or one of its floating tool
  /// bars.
  bool isMainSide(const QWidget *window) const;
  /// Gives the dialog that was shown the keyboard, unless another modal
  /// dialog blocks it or it went again.
  void take(QWidget *shownWindow);
  /// Gives the keyboard back after the window went: to holder, when a
  /// click on the window that went had asked the display to take it from
  /// there, else to the modal dialog still up, to the window that opened
  /// the one that went (opener) when that is a dialog, or to the main
  /// window's map.
  void restore(QWidget *goneWindow, QWidget *holder, QWidget *opener);

  /// Kept as a plain widget: the filter sees the windows hide while the
  /// main window is being destroyed, when it is no main window any more.
  QPointer<QWidget> myMainWindow;
  /// The window of the last mouse press: a press on a window that does not
  /// hold the keyboard asks the display to give it to that window.
  QPointer<QWidget> myPressedWindow;
};

#endif
