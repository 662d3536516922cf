#ifndef RYQCENTERWIDGET_H
#define RYQCENTERWIDGET_H

#include <QPointer>
#include <QWidget>

/// A container that gives its first child widget the largest size the
/// child's height-for-width rule allows within it, centred horizontally at
/// the top; the video window keeps its picture's proportions in it.  A
/// child that is destroyed is let go and never laid out again.
class RyQCenterWidget : public QWidget
{
  Q_OBJECT

public:
  explicit RyQCenterWidget(QWidget *parent = nullptr);

  /// Lays the child out for a container of the size.
  virtual void placeChild(int width, int height);
  QWidget *child() const { return myChild.data(); }

protected:
  void childEvent(QChildEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  QPointer<QWidget> myChild;
};

#endif // RYQCENTERWIDGET_H
