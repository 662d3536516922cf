#ifndef KWETASKLISTDRAGWIDGET_H
#define KWETASKLISTDRAGWIDGET_H

#include <QWidget>

/// The line that shows where dragged tasks would land in a task list
/// view: a black line 2 pixels high across the view, taking no input.
class KwETaskListDragWidget : public QWidget
{
  Q_OBJECT

public:
  explicit KwETaskListDragWidget(QWidget *parent);
  ~KwETaskListDragWidget() override;

protected:
  void paintEvent(QPaintEvent *event) override;
};

#endif // KWETASKLISTDRAGWIDGET_H
