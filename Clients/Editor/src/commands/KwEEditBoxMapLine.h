#ifndef KWEEDITBOXMAPLINE_H
#define KWEEDITBOXMAPLINE_H

#include "KwEEditBoxMapItem.h"

class RyQLineData;

/// The property box of a line object: the base box's fields, then the start
/// and end points and the parameters.
class KwEEditBoxMapLine : public KwEEditBoxMapItem
{
  Q_OBJECT

public:
  KwEEditBoxMapLine(RyQCoordDataSubject *subject, RyQMapView *mapView,
                    QWidget *parent = nullptr, bool withTypeField = false);
  ~KwEEditBoxMapLine() override;

  /// The subject as a line; null for none or another kind.
  virtual RyQLineData *lineData();

  KwECoordEdit *startXEdit() const { return myStartXEdit; }
  KwECoordEdit *startYEdit() const { return myStartYEdit; }
  KwECoordEdit *endXEdit() const { return myEndXEdit; }
  KwECoordEdit *endYEdit() const { return myEndYEdit; }

public slots:
  void handleDataChanged() override;

protected:
  bool validate(QString *message) override;
  void pushChangeCommands(KwEUndoStack *stack) override;
  void clearFields() override;

  KwECoordEdit *myStartXEdit;
  KwECoordEdit *myStartYEdit;
  KwECoordEdit *myEndXEdit;
  KwECoordEdit *myEndYEdit;
};

#endif // KWEEDITBOXMAPLINE_H
