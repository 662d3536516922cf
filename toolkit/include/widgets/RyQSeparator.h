#ifndef RYQSEPARATOR_H
#define RYQSEPARATOR_H

#include <QWidget>

/// A thin line that separates groups of controls: a one-pixel line across
/// the widget, horizontal or vertical, drawn in the standard gray.
class RyQSeparator : public QWidget
{
  Q_OBJECT

public:
  /// lineWidth is the widget's thickness; the line runs lineWidth / 2
  /// pixels from its top (horizontal) or left (vertical) edge.
  RyQSeparator(QWidget *parent = nullptr, const char *name = nullptr,
               Qt::WindowFlags flags = Qt::WindowFlags(), int lineWidth = 3);
  ~RyQSeparator() override;

  virtual Qt::Orientation orientation() const;
  /// The line's distance from the top or left edge.
  int lineMargin() const { return myMargin; }

public slots:
  /// Turns the line across the given orientation of the parent: a parent
  /// laid out horizontally gets a vertical line.
  virtual void setParentOrientation(Qt::Orientation orientation);
  /// Turns the line; with a parent the separator then spans the parent's
  /// width (horizontal) or height (vertical).
  virtual void setOrientation(Qt::Orientation orientation);

protected:
  void paintEvent(QPaintEvent *event) override;

  Qt::Orientation myOrientation;
  int myMargin;
};

#endif // RYQSEPARATOR_H
