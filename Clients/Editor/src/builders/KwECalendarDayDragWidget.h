#ifndef KWECALENDARDAYDRAGWIDGET_H
#define KWECALENDARDAYDRAGWIDGET_H

#include <QWidget>

/// The drop indicator of the editor's calendar: a black line across the
/// view where dropped items would start.  It takes no mouse input.
class KwECalendarDayDragWidget : public QWidget
{
  Q_OBJECT
public:
  explicit KwECalendarDayDragWidget(QWidget *parent);
  ~KwECalendarDayDragWidget() override;

protected:
  void paintEvent(QPaintEvent *event) override;
};

#endif
