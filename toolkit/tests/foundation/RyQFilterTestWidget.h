#ifndef RYQFILTERTESTWIDGET_H
#define RYQFILTERTESTWIDGET_H

// A widget with a real slot for data-changed notices.

#include <QWidget>

class RyQFilterTestWidget : public QWidget
{
  Q_OBJECT

public:
  int myDataChangedCount = 0;
  int myOtherCount = 0;

public slots:
  void handleDataChanged() { ++myDataChangedCount; }
  void handleOther() { ++myOtherCount; }
};

#endif // RYQFILTERTESTWIDGET_H
