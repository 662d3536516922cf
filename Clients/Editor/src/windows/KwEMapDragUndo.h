#ifndef KWEMAPDRAGUNDO_H
#define KWEMAPDRAGUNDO_H

#include <QPointF>

class KwECommand;

/// Makes one drag of a map handle one undo step: the first command pushed
/// during the drag opens a macro that the end of the drag closes.  A drag
/// that stays within a pixel of its press pushes nothing, so a click
/// leaves no undo step behind.
class KwEMapDragUndo
{
public:
  /// A new drag pressed at pressPoint; nothing pushed yet.
  void start(const QPointF &pressPoint);
  /// True while nothing was pushed yet and point is within a pixel (at
  /// zoom) of the press: that move is to be ignored.
  bool isNearPress(const QPointF &point, double zoom) const;
  /// Pushes command on the undo stack, opening the drag's macro first with
  /// the command's description when it is the drag's first.
  void push(KwECommand *command);
  /// Closes the drag's macro when one is open.
  void end();

private:
  QPointF myPressPoint;
  bool myIsFirstMove = false;
  bool myIsMacroOpen = false;
};

#endif
