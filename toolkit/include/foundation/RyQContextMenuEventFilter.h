#ifndef RYQCONTEXTMENUEVENTFILTER_H
#define RYQCONTEXTMENUEVENTFILTER_H

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMenu;
class QWidget;

/// An event filter that opens a popup menu when a chosen mouse button is
/// released over a widget.  The owner installs it on the widget (or on a
/// view, with no watched widget, so that it reacts to every object it is
/// installed on).
class RyQContextMenuEventFilter : public QObject
{
  Q_OBJECT

public:
  /// Opens the menu at the mouse cursor on a right-button release.
  RyQContextMenuEventFilter(QMenu *menu, QWidget *widget, QObject *parent);
  /// With isFixedPos (and a watched widget) the menu opens at pos of the
  /// widget wherever the mouse is; button is the Qt mouse button value.
  RyQContextMenuEventFilter(bool isFixedPos, const QPoint &pos, int button,
                            QMenu *menu, QWidget *widget, QObject *parent);
  ~RyQContextMenuEventFilter() override;

  /// A debug message for every event seen (paint events excepted).
  void setDebug(bool isDebug) { myIsDebug = isDebug; }
  /// The object the open menu was opened over; null while none is open.
  QObject *getPopupWidget() const { return myPopupWidget; }

  bool eventFilter(QObject *watched, QEvent *event) override;

protected:
  bool myIsFixedPos;
  QPoint myPos;
  int myButton;
  QPointer<QMenu> myMenu;
  QWidget *myWidget;
  bool myIsDebug;
  QObject *myPopupWidget;
};

#endif // RYQCONTEXTMENUEVENTFILTER_H
