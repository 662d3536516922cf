#ifndef RYQPOPUPMENU_H
#define RYQPOPUPMENU_H

#include <QMenu>

/// The toolkit's popup menu.  It can be told the widget it was opened
/// for, so that the handlers of its actions know what to work on.  Item
/// ids of older menus are kept as the data of the menu's actions.
class RyQPopupMenu : public QMenu
{
  Q_OBJECT

public:
  explicit RyQPopupMenu(QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQPopupMenu() override;

  /// The widget the menu was last opened for, or null.  Not owned.
  virtual QWidget *getPopupWidget();
  virtual void setPopupWidget(QWidget *widget);

public slots:
  /// Menus that show named icons reload them here; this one has none.
  virtual void refreshPixmaps();

protected:
  QWidget *myPopupWidget;
};

#endif // RYQPOPUPMENU_H
