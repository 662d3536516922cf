#ifndef RYQACTIONSVIEW_H
#define RYQACTIONSVIEW_H

#include <memory>

#include "RyQActionSet.h"

class QMainWindow;
class RyQAction;
class RyQActionPlusInt;
class RyQActionsViewPrivate;

/// The View menu's actions that concern the whole main window: whether
/// tool-bar buttons show their labels, and which unit every coordinate
/// text of the program uses.  Both choices are kept in the main-window
/// preferences.
class RyQActionsView : public RyQActionSet
{
  Q_OBJECT

public:
  /// The main window is also the parent of the actions.
  explicit RyQActionsView(QMainWindow *parent);
  ~RyQActionsView() override;

  /// "&Toolbar Labels", on while the main window's tool buttons show text.
  virtual RyQAction *getShowLabelsAction();
  /// One action per coordinate display kind (RyQ::CoordDisplay), in one
  /// exclusive group.
  virtual RyQActionPlusInt *getCoordDisplayAction(int coordDisplay);

public slots:
  virtual void handleShowLabelsToggled(bool isOn);
  virtual void handleCoordDisplay(bool isOn, int coordDisplay);
  /// The main window's tool buttons changed between labelled and not.
  virtual void handleUsesTextLabelChanged(bool isUsed);

private:
  std::unique_ptr<RyQActionsViewPrivate> myImpl;
};

#endif // RYQACTIONSVIEW_H
