#ifndef KWEMAPINSERTITEMDECORATOR_H
#define KWEMAPINSERTITEMDECORATOR_H

#include "KwEMapRotationDecorator.h"

/// The decorator of the map being inserted: a rotation handle on the
/// inserted map's centre, no corner handles.
class KwEMapInsertItemDecorator : public KwEMapRotationDecorator
{
  Q_OBJECT

public:
  KwEMapInsertItemDecorator(RyQMapCoordItem *item, RyQMapItemUserPrefs *prefs,
                            RyQMap *map = nullptr, int layer = 0);
  ~KwEMapInsertItemDecorator() override;

  /// The insertion's rotation; 0 without its subject.
  double rotation() override;
  /// The insert item itself (not a copy it holds).
  bool acceptsItem(RyQMapCoordItem *item) override;
  void updateFromSubject() override;
  /// The insert item's bounds; the zero rectangle without it.
  RyQRect itemBounds() override;
  /// The smaller side of the inserted map data; 0 without it.
  double minItemSide() override;
  /// None: the inserted map has no corner handles.
  RyQMapCoordItemUpdater *createResizer() override;
  /// Turns the inserted map about its centre.
  RyQMapCoordItemUpdater *createRotator() override;
};

#endif
