#ifndef KWEMAPPOSEDECORATOR_H
#define KWEMAPPOSEDECORATOR_H

#include <memory>

#include "KwEMapCoordItemDecorator.h"

class KwEMapPoseResizer;

/// The decorator of a selected pose: one handle on the heading, half the
/// pose item's size away from the pose point (on the point itself while
/// an optional heading is off).  A pose that can have no heading never
/// shows the handle.
class KwEMapPoseDecorator : public KwEMapCoordItemDecorator
{
  Q_OBJECT

public:
  KwEMapPoseDecorator(RyQMapCoordItem *item, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                      int layer = 0);
  ~KwEMapPoseDecorator() override;

  int handleCount() override;
  bool acceptsItem(RyQMapCoordItem *item) override;
  void updateFromSubject() override;
  /// Visible only when asked to and the pose can have a heading.
  void setVisible(bool isVisible) override;
  /// The resizer that drags the heading handle.
  RyQMapCoordItemUpdater *createUpdater(const RyQRect &pickRect) override;

private:
  std::unique_ptr<KwEMapPoseResizer> myResizer;
};

#endif
