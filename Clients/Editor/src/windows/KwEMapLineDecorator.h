#ifndef KWEMAPLINEDECORATOR_H
#define KWEMAPLINEDECORATOR_H

#include <memory>

#include "KwEMapCoordItemDecorator.h"

class KwEMapLineResizer;

/// The decorator of a selected map line: a handle on each end.
class KwEMapLineDecorator : public KwEMapCoordItemDecorator
{
  Q_OBJECT

public:
  KwEMapLineDecorator(RyQMapCoordItem *item, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                      int layer = 0);
  ~KwEMapLineDecorator() override;

  int handleCount() override;
  /// Any item whose real item is a map line.
  bool acceptsItem(RyQMapCoordItem *item) override;
  /// The handles become the line's start and end.
  void updateFromSubject() override;
  /// The resizer that drags the end under the rectangle; none when no
  /// handle is there.
  RyQMapCoordItemUpdater *createUpdater(const RyQRect &pickRect) override;

private:
  std::unique_ptr<KwEMapLineResizer> myResizer;
};

#endif
