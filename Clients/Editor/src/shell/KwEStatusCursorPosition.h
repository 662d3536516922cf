#ifndef KWESTATUSCURSORPOSITION_H
#define KWESTATUSCURSORPOSITION_H

#include "KwEStatusMapItem.h"

class QStatusBar;

/// The cursor's position on the active map, in map coordinates ("X:" and
/// "Y:"), truncated to whole millimetres.  Always shown; emptied when the
/// mouse leaves the map.
class KwEStatusCursorPosition : public KwEStatusMapItem
{
  Q_OBJECT

public:
  explicit KwEStatusCursorPosition(QStatusBar *parent = nullptr);
  ~KwEStatusCursorPosition() override;

  bool isSupported(RyQCoordDataSubject *subject) override;
  void setMapView(RyQMapView *view) override;
  /// Only the texts: the widths stay, so the bar does not move.
  void clearValues() override;
  virtual void showPosition(const QPoint &point);

public slots:
  void handleMapSelectionChanged() override;
  void handleDataChanged() override;
  virtual void handleMouseMoved(QPoint position, int state, int button);
  virtual void handleMouseLeft();

protected:
  int myXIndex;
  int myYIndex;
};

#endif // KWESTATUSCURSORPOSITION_H
