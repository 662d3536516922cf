#ifndef KWEMAPRECTDECORATOR_H
#define KWEMAPRECTDECORATOR_H

#include <QPointer>

#include "KwEMapRotationDecorator.h"

class RyQRectData;

/// The decorator of a selected rectangle: a handle on each of its four
/// corners and a rotation handle on its centre.
class KwEMapRectDecorator : public KwEMapRotationDecorator
{
  Q_OBJECT

public:
  KwEMapRectDecorator(RyQMapCoordItem *item, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                      int layer = 0);
  ~KwEMapRectDecorator() override;

  int handleCount() override;
  /// The rectangle's rotation.
  double rotation() override;
  /// Any item whose real item is a map rectangle; its subject is kept.
  bool acceptsItem(RyQMapCoordItem *item) override;
  /// The handles become the corners, the rotation centre their middle.
  void updateFromSubject() override;
  RyQRect itemBounds() override;
  double minItemSide() override;
  RyQMapCoordItemUpdater *createResizer() override;
  RyQMapCoordItemUpdater *createRotator() override;
  /// The resizer takes the corner handle - 1, its offset from the pick
  /// rectangle's middle and the rectangle.
  void prepareResizer(int handle, const RyQRect &pickRect) override;

protected:
  QPointer<RyQRectData> myRectDataPtr;
};

#endif
