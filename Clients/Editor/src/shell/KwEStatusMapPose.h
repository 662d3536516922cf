#ifndef KWESTATUSMAPPOSE_H
#define KWESTATUSMAPPOSE_H

#include "KwEStatusMapItem.h"

/// The selected pose (a goal, a dock ...): its position and heading.
/// Shown only while the active map has exactly that one object selected.
class KwEStatusMapPose : public KwEStatusMapItem
{
  Q_OBJECT

public:
  explicit KwEStatusMapPose(QWidget *parent = nullptr);
  ~KwEStatusMapPose() override;

  bool isSupported(RyQCoordDataSubject *subject) override;

public slots:
  void handleDataChanged() override;

protected:
  int myPositionIndex;
  int myHeadingIndex;
};

#endif // KWESTATUSMAPPOSE_H
