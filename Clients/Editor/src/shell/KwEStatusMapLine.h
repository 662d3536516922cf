#ifndef KWESTATUSMAPLINE_H
#define KWESTATUSMAPLINE_H

#include "KwEStatusMapItem.h"

/// The selected line: its length, direction and end points.
/// Shown only while the active map has exactly that one object selected.
class KwEStatusMapLine : public KwEStatusMapItem
{
  Q_OBJECT

public:
  explicit KwEStatusMapLine(QWidget *parent = nullptr);
  ~KwEStatusMapLine() override;

  bool isSupported(RyQCoordDataSubject *subject) override;

public slots:
  void handleDataChanged() override;

protected:
  int myLengthIndex;
  int myAngleIndex;
  int myStartIndex;
  int myEndIndex;
};

#endif // KWESTATUSMAPLINE_H
