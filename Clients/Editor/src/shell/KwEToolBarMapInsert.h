#ifndef KWETOOLBARMAPINSERT_H
#define KWETOOLBARMAPINSERT_H

#include <QPointer>

#include "RyQMapView.h"
#include "RyQToolBar.h"

class KwEActionsMapInsert;
class QToolButton;
class RyQDegreesSpinBox;

/// The main window's "Insert Map Tools": merge and cancel the insert, draw
/// and clear its region, lock it, turn it by quarters or to the degrees
/// typed, and four buttons that shift it by one screen pixel at a time.
/// Each press of a move button is one undo step, however long it is held.
///
/// The tool bar floats over the main window and shows while an insert is
/// under way; its buttons always show their labels with large icons,
/// whatever the main window's own tool bars do.
class KwEToolBarMapInsert : public RyQToolBar
{
  Q_OBJECT

public:
  enum MoveDirection
  {
    MOVE_UP = 0,
    MOVE_DOWN = 1,
    MOVE_LEFT = 2,
    MOVE_RIGHT = 3,
    MOVE_DIRECTION_COUNT = 4
  };

  KwEToolBarMapInsert(KwEActionsMapInsert *insertActions, const QString &settingsGroup,
                      QMainWindow *mainWindow, const char *name = nullptr);
  ~KwEToolBarMapInsert() override;

  void addButton(QToolButton *btn) override;
  using RyQToolBar::addButton;

  QToolButton *moveButton(int direction) const;
  RyQDegreesSpinBox *degreesBox() const { return myDegreesBox; }
  RyQMapView *mapView() const { return myMapView; }

public slots:
  virtual void handleMoveUp();
  virtual void handleMoveDown();
  virtual void handleMoveLeft();
  virtual void handleMoveRight();
  virtual void handleMoveButtonPressed();
  virtual void handleMoveButtonReleased();
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void updateButtonsEnabled();

protected:
  virtual void createMoveButtons();
  /// Shifts the insert by one screen pixel in the direction.
  virtual void moveInsert(int direction);

private:
  QPointer<KwEActionsMapInsert> myInsertActions;
  QPointer<RyQMapView> myMapView;
  QToolButton *myMoveButtons[MOVE_DIRECTION_COUNT];
  RyQDegreesSpinBox *myDegreesBox;
  // The press of a move button under way: held, its undo group opened,
  // let go.
  bool myIsPressed;
  bool myIsMacroBegun;
  bool myIsReleased;
};

#endif
