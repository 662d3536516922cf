#ifndef RYQSCROLLVIEW_H
#define RYQSCROLLVIEW_H

#include <QScrollArea>

/// A scroll view that can be allowed to shrink to nothing (in a splitter,
/// say) and announces when it has collapsed.
class RyQScrollView : public QScrollArea
{
  Q_OBJECT

public:
  explicit RyQScrollView(QWidget *parent = nullptr, const char *name = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags(),
                         bool isCollapsible = false);
  ~RyQScrollView() override;

  bool isCollapsible() const { return myIsCollapsible; }

  /// 0 x 0 when collapsible.
  QSize minimumSizeHint() const override;

signals:
  /// The view became less than 2 pixels wide or high.
  void collapsed();

protected:
  /// A resize to less than 2 pixels wide or high emits collapsed(),
  /// whether the view is collapsible or not.
  bool event(QEvent *event) override;

  bool myIsCollapsible;
};

#endif // RYQSCROLLVIEW_H
