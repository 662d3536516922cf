#ifndef KWETOOLBARDRAW_H
#define KWETOOLBARDRAW_H

#include <QPointer>

#include "RyQToolBar.h"

class QMenu;
class QToolButton;
class KwEActionsDraw;
class KwEEditMapWindow;
class KwEMainWindow;
class RyQMapData;

/// The main window's "Draw Tools": select, the eraser with its sizes, one
/// button per drawable object kind, the three kinds of the map's own
/// ("advanced") point, line and area types, and snap.  The line button and
/// the three advanced buttons carry a menu of the sub-types that the
/// active map registers; picking one starts adding objects of it.
class KwEToolBarDraw : public RyQToolBar
{
  Q_OBJECT

public:
  /// Button kinds: 0 the eraser, 1 lines, 2 points, 3 lines, 4 areas of
  /// the map's own types.
  enum
  {
    KIND_COUNT = 5
  };

  KwEToolBarDraw(KwEActionsDraw *drawActions, const QString &settingsGroup,
                 KwEMainWindow *mainWindow, const char *name = nullptr);
  ~KwEToolBarDraw() override;

  /// The type whose sub-types a kind's menu lists; null for the eraser.
  static QString parentTypeOfKind(int kind);
  QToolButton *kindButton(int kind) const;
  QMenu *kindMenu(int kind) const;
  /// Appends an existing button; the next one after a kind was announced
  /// becomes that kind's button, with its menu.
  void addButton(QToolButton *btn) override;
  using RyQToolBar::addButton;

public slots:
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleMapItemsCreated();
  virtual void handleTypesPopupActivated(int kind, int id);
  virtual void updateButtonPopups();
  virtual void handleAddItemModeChanged(const QString &parentType, bool isOn);

protected:
  virtual QMenu *createEraserSizeMenu();
  virtual bool isTypeExcluded(const QString &type);

private:
  struct Kind
  {
    QToolButton *button = nullptr;
    QMenu *menu = nullptr;
    bool isNext = false;
  };
  void attachMenu(int kind, bool isAttached);

  QPointer<KwEActionsDraw> myDrawActions;
  KwEMainWindow *myMainWindow;
  QPointer<KwEEditMapWindow> myMapWindow;
  QPointer<RyQMapData> myMapDataPtr;
  Kind myKinds[KIND_COUNT];
};

#endif
