#ifndef RYQMAPGOAL_H
#define RYQMAPGOAL_H

#include <QPointer>

#include "RyQMapPose.h"

class RyQGoalData;

/// The item of a goal.  It keeps its own pose state from the goal data but
/// hands drawing, hit testing, tooltips and label switches to its draw item,
/// a pose shape bound to the same subject, so a goal looks like whatever
/// shape its draw item is.  The goal owns its draw item.
class RyQMapGoal : public RyQMapPose
{
  Q_OBJECT

public:
  RyQMapGoal(RyQCoordDataSubject *subject, RyQMapPose *drawItem, RyQMap *map = nullptr,
             int layer = 0);
  ~RyQMapGoal() override;

  void paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  const RyQRect &computeBoundingRect() override;
  bool isDrawnIn(const RyQRect &rect, RyQMapView *view) override;
  bool isInside(const RyQRect &rect, RyQMapView *view = nullptr) override;
  void setVisible(bool isVisible) override;
  void setSelected(bool isSelected) override;
  void setFocused(bool isFocused) override;
  bool hasToolTip() override;
  bool isToolTipWanted() override;
  QString toolTipText() override;
  void setItemPrefs(RyQMapItemUserPrefs *prefs) override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void updateFromSubject() override;
  bool isLabelShown() override;
  void setLabelShown(bool isShown) override;
  bool isLabelVisible() override;
  QFont labelFont() override;

  virtual RyQGoalData *goalData();

  RyQMapPose *drawItem() const { return myDrawItem; }

public slots:
  void handlePrefsChanged() override;

protected:
  QPointer<RyQMapPose> myDrawItem;
};

#endif // RYQMAPGOAL_H
