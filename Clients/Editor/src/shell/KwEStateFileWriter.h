#ifndef KWESTATEFILEWRITER_H
#define KWESTATEFILEWRITER_H

#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class KwEMainWindow;

/// A test seam, off unless the environment variable KW_EDITOR_STATE_FILE
/// names a file.  The program then keeps in that file what a test that
/// drives it from outside (with real X input) needs to find its widgets on
/// the screen and to see what the user would see: the main window's
/// caption and place, the active edit window's file and caption, whether
/// its map has been read and built, the active map view's place on the
/// screen with the map's transform to screen pixels, and whether File >
/// Close, Save and Save As can be chosen.
///
/// One "key value" line per item, in this order; values that do not apply
/// are empty ("-" for the numbers):
///   caption   the main window's caption
///   main      x y width height of the main window, in screen pixels
///   active    1 while the main window is the active window, else 0
///   modal     the caption of the modal dialog or message box that is up
///   windows   the number of edit windows
///   file      the active edit window's file
///   title     the active edit window's caption
///   ready     1 once the active map window's map has been read and built
///   mapwindow x y width height of the active map window inside its frame
///             and title bar, in screen pixels (no line without one)
///   view      x y width height of the active map view, in screen pixels
///   transform m11 m12 m21 m22 dx dy: a map point (x, y) in millimetres is
///             at screen pixel (m11 x + m21 y + dx, m12 x + m22 y + dy)
///   zoom      the view's zoom, pixels per millimetre
///   actions   close save saveAs, each 1 when it can be chosen, else 0
///   modes     the numbers of the active map window's active view modes,
///             in increasing order, then the add-item type when one is
///             drawn
///   undo      undoable redoable open: the steps of the active edit
///             window's undo stack that can be undone and redone, and
///             how many undo groups are open (a drag or a stroke under
///             way)
///   undotext  the description of the step that Undo would take back
///   buildertab side current x y width height text: one line per tab of
///             the shown Route Builder, side "source" or "target",
///             current 1 for the tab shown
///   taskrow   side depth selected x y width height text: one line per
///             row of the list on the current page of that side, in the
///             order shown (a row under a closed one: 0 0 0 0); side
///             "schedule": the blocks of the Schedule Builder's shown
///             calendar, their titles as text
///   popup     x y width height of the pop-up menu that is open, when one is
///   focus     class x y width height [name]: the widget with the keyboard
///             focus, its place on the screen and its object name
///   focuswindow the caption of that widget's window
///
/// The file is checked every STATE_CHECK_MSECS and rewritten (replaced
/// whole, never half written) when its text has changed.
class KwEStateFileWriter : public QObject
{
  Q_OBJECT
public:
  static const char *STATE_FILE_ENV;
  static constexpr int STATE_CHECK_MSECS = 50;

  /// Starts a writer for the main window when the variable names a file;
  /// none otherwise.  The writer is a child of the main window.
  static KwEStateFileWriter *startIfAsked(KwEMainWindow *mainWindow);

  KwEStateFileWriter(KwEMainWindow *mainWindow, const QString &path);
  ~KwEStateFileWriter() override;

  /// The state as it stands now, in the file's form.
  QString stateText();

public slots:
  /// Writes the file when the state has changed since the last write.
  void update();

private:
  QPointer<KwEMainWindow> myMainWindow;
  QString myPath;
  QString myLastText;
  QTimer *myTimer;
};

#endif // KWESTATEFILEWRITER_H
