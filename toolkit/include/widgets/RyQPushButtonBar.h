#ifndef RYQPUSHBUTTONBAR_H
#define RYQPUSHBUTTONBAR_H

#include <QFrame>
#include <QList>
#include <QPointer>

class QBoxLayout;

/// The row (or column) of push buttons at the bottom of a dialog.
///
/// A dialog makes the bar, then makes its RyQPushButtons with the bar as
/// their parent; the bar lays out every child widget in creation order,
/// keeps the buttons from stretching vertically and, each time it is shown,
/// gives every RyQPushButton in it the width and height of the largest one.
/// The common size only grows: a button removed or shrunk later does not
/// make it smaller.
class RyQPushButtonBar : public QFrame
{
  Q_OBJECT

public:
  /// A horizontal bar with isStretchFirst pushes its buttons to the far
  /// (right) end; a vertical bar never gets a stretch.
  RyQPushButtonBar(QWidget *parent = nullptr, const char *name = nullptr,
                   bool isHorizontal = true, bool isStretchFirst = true);
  ~RyQPushButtonBar() override;

  /// Spacing between the buttons of bars made afterwards (12 at start); a
  /// negative value is refused with an assertion report.
  static void setDefaultSpacing(int spacing);
  static int getDefaultSpacing();
  /// Margin around the buttons of bars made afterwards (6 at start); a
  /// negative value is refused with an assertion report.
  static void setDefaultMargin(int margin);
  static int getDefaultMargin();

  /// Appends a fixed gap after the widgets added so far.
  virtual void addSpacing(int size);
  /// Gives every RyQPushButton in the bar (children and their children)
  /// the same fixed size, the largest seen so far.  Runs on every show.
  virtual void adjustButtonSizes();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void childEvent(QChildEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;

  /// Puts the children made since the last call into the layout, in the
  /// order they were made.  A child is announced while its constructor has
  /// not run yet, so its class (and the size policy the bar gives a push
  /// button) can only be seen afterwards.
  void layOutNewChildren() const;

  QBoxLayout *myLayout;
  mutable QList<QPointer<QWidget>> myNewChildren;
  int myMaxButtonWidth;
  int myMaxButtonHeight;

  static int ourDefaultSpacing;
  static int ourDefaultMargin;
};

#endif // RYQPUSHBUTTONBAR_H
