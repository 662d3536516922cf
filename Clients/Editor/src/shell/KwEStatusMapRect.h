#ifndef KWESTATUSMAPRECT_H
#define KWESTATUSMAPRECT_H

#include "KwEStatusMapItem.h"

/// The selected rectangle: its sides (the shorter first), rotation and two
/// opposite corners.
/// Shown only while the active map has exactly that one object selected.
class KwEStatusMapRect : public KwEStatusMapItem
{
  Q_OBJECT

public:
  explicit KwEStatusMapRect(QWidget *parent = nullptr);
  ~KwEStatusMapRect() override;

  bool isSupported(RyQCoordDataSubject *subject) override;

public slots:
  void handleDataChanged() override;

protected:
  int myWidthIndex;
  int myHeightIndex;
  int myAngleIndex;
  int myCorner1Index;
  int myCorner2Index;
};

#endif // KWESTATUSMAPRECT_H
