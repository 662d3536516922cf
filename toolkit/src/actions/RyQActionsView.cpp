/*
 * Builds the toggle actions for toolbar labels and for the coordinate display unit, and ties them
 * to the main window and the user preferences. Actions are created on first request and cached in
 * the private object, so later requests return the same pointer. The label action works in a loop:
 * a toggle changes the window's button style, and the window's change signal then updates the
 * action and the preference. A unit action goes straight to the preference through its handler.
 */
#include "RyQActionsView.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include "RyQAction.h"
#include "RyQActionPlusInt.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMainWindowUserPrefs.h"

class RyQActionsViewPrivate
{
public:
  explicit RyQActionsViewPrivate(QMainWindow *mainWindow)
    : myMainWindow(mainWindow),
      myShowLabelsAction(nullptr),
      myCoordDisplayGroup(new QActionGroup(mainWindow))
  {
    myCoordDisplayGroup->setExclusive(true);
  }
  ~RyQActionsViewPrivate()
  {
    // Without a main window nothing else owns what the set made.
    if (!myCoordDisplayGroup.isNull() && myCoordDisplayGroup->parent() == nullptr)
      delete myCoordDisplayGroup.data();
    if (myShowLabelsAction != nullptr && myShowLabelsAction->parent() == nullptr)
      delete myShowLabelsAction;
    for (RyQActionPlusInt *action : myCoordDisplayActions)
      if (action->parent() == nullptr)
        delete action;
  }

  QPointer<QMainWindow> myMainWindow;
  RyQAction *myShowLabelsAction;
  // Guarded because the group is normally a child of the main window, which may be destroyed
  // before this object; the pointer then reads as null.
  QPointer<QActionGroup> myCoordDisplayGroup;
  // Keyed by coordinate display value, with one action per value.
  QMap<int, RyQActionPlusInt *> myCoordDisplayActions;
};

namespace
{
/// Qt 6 keeps text labels as the tool button style of the main window.
bool usesTextLabel(QMainWindow *window)
{
  // Any other style counts as labels off, even one that shows text: Qt::ToolButtonTextBesideIcon
  // gives false.
  return window->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
}
} // namespace

RyQActionsView::RyQActionsView(QMainWindow *parent)
  : RyQActionSet(parent), myImpl(std::make_unique<RyQActionsViewPrivate>(parent))
{
  RYQ_ASSERT(parent != NULL);
}

RyQActionsView::~RyQActionsView() = default;

RyQAction *RyQActionsView::getShowLabelsAction()
{
  if (myImpl->myShowLabelsAction != nullptr)
    return myImpl->myShowLabelsAction;
  RyQAction *action =
    createToggleAction(QString(), QString(), tr("&Toolbar Labels"), tr("Show toolbar labels"),
                       SLOT(handleShowLabelsToggled(bool)), QStringLiteral("/ShowLabels"));
  action->setToggleToolTips(tr("Hide toolbar labels"), tr("Show toolbar labels"));
  // Must be stored before the sync below, since handleUsesTextLabelChanged() reads this field and
  // returns early while it is null.
  myImpl->myShowLabelsAction = action;
  if (QMainWindow *window = myImpl->myMainWindow.data())
  {
    connect(window, &QMainWindow::toolButtonStyleChanged, this,
            [this](Qt::ToolButtonStyle style) {
              handleUsesTextLabelChanged(style == Qt::ToolButtonTextUnderIcon);
            });
    // Takes the starting state from the window, and also writes it to the preference.
    handleUsesTextLabelChanged(usesTextLabel(window));
  }
  return action;
}

RyQActionPlusInt *RyQActionsView::getCoordDisplayAction(int coordDisplay)
{
  auto found = myImpl->myCoordDisplayActions.constFind(coordDisplay);
  if (found != myImpl->myCoordDisplayActions.constEnd())
    return found.value();
  QString text;
  switch (coordDisplay)
  {
  case RyQ::COORD_DISPLAY_MM: text = tr("&Millimeters"); break;
  case RyQ::COORD_DISPLAY_M: text = tr("M&eters"); break;
  case RyQ::COORD_DISPLAY_FT_IN: text = tr("&Feet/Inches"); break;
  // A value outside the known units still gets an action, cached like the others, but
  // handleCoordDisplay() refuses values outside 0 to COORD_DISPLAY_COUNT - 1.
  default: text = tr("Unknown"); break;
  }
  auto *action = new RyQActionPlusInt(coordDisplay, QIcon(), text, QKeySequence(), parent());
  action->setToggleAction(true);
  connect(action, qOverload<bool, int>(&RyQActionPlusInt::toggled), this,
          &RyQActionsView::handleCoordDisplay);
  myImpl->myCoordDisplayActions.insert(coordDisplay, action);
  // The group is exclusive, so checking one unit unchecks the previous one.
  if (myImpl->myCoordDisplayGroup != nullptr)
    myImpl->myCoordDisplayGroup->addAction(action);
  if (coordDisplay == RyQ::getCoordDisplay())
  {
    action->setOn(true);
    handleCoordDisplay(true, coordDisplay);
  }
  return action;
}

void RyQActionsView::handleShowLabelsToggled(bool isOn)
{
  QMainWindow *window = myImpl->myMainWindow.data();
  if (!RYQ_ASSERT(myImpl->myMainWindow != NULL))
    return;
  window->setToolButtonStyle(isOn ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

void RyQActionsView::handleCoordDisplay(bool isOn, int coordDisplay)
{
  if (!RYQ_ASSERT((coordDisplay >= 0) && (coordDisplay < RyQ::COORD_DISPLAY_COUNT)))
    return;
  // Only the newly checked unit matters. Going from meters to millimeters, the "off" for meters
  // stops here, and the "on" for millimeters passes because the current unit is still meters.
  if (!isOn || coordDisplay == RyQ::getCoordDisplay())
    return;
  if (RyQMainWindowUserPrefs *prefs = RyQEnv::getIt()->getMainWindowUserPrefs())
    prefs->setCoordDisplay(static_cast<RyQ::CoordDisplay>(coordDisplay));
}

void RyQActionsView::handleUsesTextLabelChanged(bool isUsed)
{
  RyQAction *action = myImpl->myShowLabelsAction;
  if (action == nullptr)
    return;
  // The comparison ends the loop: when the user's own toggle caused the style change, the action
  // already matches and is not set again.
  if (action->isOn() != isUsed)
    action->setOn(isUsed);
  if (RyQMainWindowUserPrefs *prefs = RyQEnv::getIt()->getMainWindowUserPrefs())
    prefs->setShowToolBarLabels(isUsed);
}
