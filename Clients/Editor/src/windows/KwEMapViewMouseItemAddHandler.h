#ifndef KWEMAPVIEWMOUSEITEMADDHANDLER_H
#define KWEMAPVIEWMOUSEITEMADDHANDLER_H

#include <QPointF>
#include <QPointer>
#include <QString>

#include "RyQMapViewMouseSetItemHandler.h"

class RyQCoordDataSubject;
class RyQMapItemEditorUserPrefs;
class RyQMapItemUserPrefs;

/// Draws a new map object of one type with a drag: the press shows a mark
/// (a copy of the type's prototype item) at the pointer, the drag shapes
/// it, and the release inside the view adds a copy of it to the map as one
/// undo step.  A type whose objects need a name opens the property dialog
/// first; cancelling it adds nothing.  An unusually small line or
/// rectangle is added only after the user confirms it.  A new line that
/// starts within 5 pixels of the end of the line drawn before starts
/// exactly there.
class KwEMapViewMouseItemAddHandler : public RyQMapViewMouseSetItemHandler
{
  Q_OBJECT
public:
  /// A press with exactly state or altState starts a mark.
  KwEMapViewMouseItemAddHandler(const QString &type, RyQMapView *view, int button, int state,
                                int altState, QObject *parent = nullptr,
                                const char *name = nullptr);
  /// Takes the mark off the map.
  ~KwEMapViewMouseItemAddHandler() override;

  bool isTrigger(int state, int button) override;
  bool handleMarkFinished(RyQMapCoordItem *item) override;
  bool hideMark(RyQMapCoordItem *item) override;
  QPointF toStartPoint(QPoint position) override;
  QPointF toMovePoint(QPoint position) override;
  virtual void setLineInProgress(bool isInProgress);
  /// Makes the mark the map's only selected item (drawn as unselected), or
  /// takes it out of the selection.
  virtual void selectMark(bool isOn);
  /// The point, or the end of the line drawn before when a line is being
  /// drawn and the point lies within 5 pixels of it.
  virtual QPointF snapToLastEnd(const QPointF &point);
  /// Whether this press would begin a line at the end of the line drawn
  /// before.
  bool isSnappingPress(QPoint position, int state, int button);

  QString type() const { return myType; }
  RyQMapCoordItem *mark() const;
  bool isLine() const { return myIsLine; }
  bool hasLastEnd() const { return myHasLastEnd; }

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;

protected:
  /// Whether the view point lies within 5 pixels, across and down, of the
  /// end of the line drawn before.
  bool isNearLastEnd(const QPointF &screenPoint) const;

  QString myType;
  int myAltState;
  bool myIsLine = false;
  bool myIsLineInProgress = false;
  bool myHasLastEnd = false;
  QPointF myLastEnd;
  /// The mark's subject, which the mark only reads; it goes with the
  /// handler.
  QPointer<RyQCoordDataSubject> myMarkSubject;
  RyQMapItemUserPrefs *myMarkPrefs = nullptr;
  RyQMapItemEditorUserPrefs *myEditorPrefs = nullptr;
};

#endif
