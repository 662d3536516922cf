#ifndef KWEACTIONSWINDOW_H
#define KWEACTIONSWINDOW_H

#include <QPointer>

#include "RyQActionSet.h"

class QWidget;
class RyQAction;

/// The Window menu's arrangement of the edit windows: cascade and tile.
/// Arranging the windows also turns off the preference that edit windows
/// open maximized.
class KwEActionsWindow : public RyQActionSet
{
  Q_OBJECT
public:
  explicit KwEActionsWindow(QObject *parent);
  ~KwEActionsWindow() override;

  virtual RyQAction *getCascadeAction();
  virtual RyQAction *getTileAction();

public slots:
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleCascade();
  virtual void handleTile();

protected:
  /// Cascades or tiles the main window's workspace, then clears the
  /// edit-maximized preference.
  void arrange(bool isCascade);

  QPointer<RyQAction> myCascadeAction;
  QPointer<RyQAction> myTileAction;
};

#endif
