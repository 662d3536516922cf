/*
 * Shows one action in menus, tool bars and plain button rows and keeps its buttons in step with
 * its state. addTo() chooses by the container's type how to show the action and records the widget
 * and container in myPairs; removeFrom() walks the same records to undo it. Two flags, the
 * caller's own and that of a bound robot command, meet in applyEnabled(), which sets QAction's
 * state first and the buttons after it. Containers may delete their buttons at any time, so a
 * record can outlive its widget and code that reads one must expect null.
 */
#include "RyQAction.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

#include "RyQGlobal.h"
#include "RyQRobotCommander.h"
#include "RyQToolBar.h"
#include "RyQToolButton.h"

namespace {
/// The object name of Qt 3's separator action, which a button row cannot
/// show.
const char *const SEPARATOR_NAME = "qt_separator_action";

/// A plain button row: a widget that lays its children out in one row.
bool isButtonRow(QWidget *container)
{
  if (container == nullptr || qobject_cast<QMenu *>(container) != nullptr ||
      qobject_cast<QToolBar *>(container) != nullptr)
    return false;
  // A widget without a layout fails this cast, and so does a plain QBoxLayout that runs left to
  // right: only a QHBoxLayout counts.
  return qobject_cast<QHBoxLayout *>(container->layout()) != nullptr;
}
} // namespace

RyQAction::RyQAction(QObject *parent, const char *name) : QAction(parent)
{
  init(name);
}

RyQAction::RyQAction(const QString &menuText, const QKeySequence &accel, QObject *parent,
                     const char *name)
  : QAction(menuText, parent)
{
  setShortcut(accel);
  init(name);
}

RyQAction::RyQAction(const QIcon &iconSet, const QString &menuText, const QKeySequence &accel,
                     QObject *parent, const char *name)
  : QAction(iconSet, menuText, parent)
{
  setShortcut(accel);
  init(name);
}

// Both enabled flags start true, so an action that is never bound to a command follows
// setEnabled() alone. A null name leaves the object name empty, and -1 in myLastPair means that
// there is no record yet.
void RyQAction::init(const char *name)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  myRobotId = RyQ::NULL_ROBOT_ID;
  myCommandType = -1;
  myIsEnabled = true;
  myIsCommandEnabled = true;
  myLastPair = -1;
}

RyQAction::~RyQAction()
{
  // The buttons belong to their containers; only the records go.
  disconnect(myCommanderConnection);
  myPairs.clear();
  myOwnToolButtons.clear();
}

// Skips the buttons that died with their container; their null entries stay in the list until
// removeFrom() next drops a record.
QList<RyQToolButton *> RyQAction::ownToolButtons() const
{
  QList<RyQToolButton *> buttons;
  for (const QPointer<RyQToolButton> &button : myOwnToolButtons)
    if (!button.isNull())
      buttons.append(button.data());
  return buttons;
}

void RyQAction::setToggleAction(bool isToggle)
{
  // Without this return a second call with true would connect the tool tips twice and lose the
  // first connection's handle, which the other branch needs to disconnect.
  if (isToggle == isCheckable())
    return;
  setCheckable(isToggle);
  if (isToggle) {
    myToggleTipsConnection =
        connect(this, &QAction::toggled, this, &RyQAction::handleToggleToolTips);
  } else {
    disconnect(myToggleTipsConnection);
    myToggleTipsConnection = QMetaObject::Connection();
  }
}

// The action is enabled only while both flags are true: with myIsEnabled true and
// myIsCommandEnabled false it stays disabled until the command is reported enabled. The buttons
// come second because they copy isEnabled().
void RyQAction::applyEnabled()
{
  // QAction emits enabledChanged(bool) itself when the state really
  // changes.
  QAction::setEnabled(myIsEnabled && myIsCommandEnabled);
  updateToolButtons();
}

// Stores the caller's wish even while the command flag holds the action disabled, so the wish
// takes effect once the command allows it. QAction's setter is not virtual: a call through a
// QAction pointer bypasses myIsEnabled, and the next applyEnabled() overrides it.
void RyQAction::setEnabled(bool isEnabled)
{
  myIsEnabled = isEnabled;
  applyEnabled();
}

// On an action that is not checkable QAction ignores the checked state, so this has an effect only
// after setToggleAction(true).
void RyQAction::setOn(bool isOn)
{
  setChecked(isOn);
  updateToolButtons();
}

void RyQAction::updateToolButtons()
{
  for (const QPointer<RyQToolButton> &button : myOwnToolButtons) {
    if (button.isNull())
      continue;
    button->setEnabled(isEnabled());
    if (button->isCheckable())
      button->setChecked(isChecked());
  }
}

// QAction derives its icon text and tool tip from the menu text until they are set, so
// setMenuTextLabel() can change all three.
void RyQAction::setTextLabel(const QString &text) { setIconText(text); }
void RyQAction::setMenuTextLabel(const QString &text) { setText(text); }
void RyQAction::setToolTipLabel(const QString &text) { setToolTip(text); }
void RyQAction::setKey(const QString &key) { myKey = key; }

// Applies the tip of the present state at once; later changes arrive through the connection that
// setToggleAction(true) makes.
void RyQAction::setToggleToolTips(const QString &onToolTip, const QString &offToolTip)
{
  myOnToolTip = onToolTip;
  myOffToolTip = offToolTip;
  handleToggleToolTips(isChecked());
}

void RyQAction::handleToggleToolTips(bool isOn)
{
  const QString &tip = isOn ? myOnToolTip : myOffToolTip;
  // An empty tip keeps the one in place: with only an on tip set, that tip remains after the
  // action goes off.
  if (tip.isEmpty())
    return;
  setToolTip(tip);
}

// Moves the action from its former command to this one. Without a commander, as for NULL_ROBOT_ID,
// the command flag becomes false and the action is disabled, whatever setEnabled() was given.
void RyQAction::bindRobotCommand(int robotId, int commandType)
{
  disconnect(myCommanderConnection);
  myCommanderConnection = QMetaObject::Connection();
  myRobotId = robotId;
  myCommandType = commandType;
  bool isEnabled = false;
  if (robotId != RyQ::NULL_ROBOT_ID) {
    RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
    if (commander != nullptr) {
      myCommanderConnection = connect(commander, &RyQRobotCommander::commandEnabledChanged, this,
                                      &RyQAction::handleCommandEnabledChanged);
      isEnabled = commander->isCommandEnabled(commandType);
    }
  }
  // The ids are stored above, so this direct call passes the handler's test and sets the starting
  // state; after it only the signal changes the flag.
  handleCommandEnabledChanged(robotId, commandType, isEnabled);
}

void RyQAction::handleCommandEnabledChanged(int robotId, int commandType, bool isEnabled)
{
  // The signal names its robot and command, so reports for others are dropped: bound to robot 1
  // and command 20, the action ignores a report for robot 1 and command 21.
  if (robotId != myRobotId || commandType != myCommandType)
    return;
  myIsCommandEnabled = isEnabled;
  applyEnabled();
}

// Returns false, with nothing recorded, for null, for a container of no known kind and for a
// separator in a button row. RyQToolBar is tested before QToolBar, so a container that is both
// gets a button instead of the action itself.
bool RyQAction::addTo(QWidget *container)
{
  if (container == nullptr)
    return false;
  // Buttons hidden elsewhere (by the user in a tool bar) stay hidden.
  QList<QWidget *> hidden;
  for (const RyQActionWidgetPair &pair : myPairs)
    if (!pair.actionWidget.isNull() && pair.actionWidget->isHidden() &&
        pair.actionWidget->testAttribute(Qt::WA_WState_ExplicitShowHide))
      hidden.append(pair.actionWidget.data());

  bool isAdded = false;
  if (auto *menu = qobject_cast<QMenu *>(container)) {
    menu->addAction(this);
    // A menu has no widget for the action, so its record holds null and only the container
    // identifies it.
    addedTo(nullptr, menu);
    isAdded = true;
  } else if (auto *toolkitBar = qobject_cast<RyQToolBar *>(container)) {
    // The toolkit's tool bar manages buttons, not actions: give it one.
    auto *button = new RyQToolButton(toolkitBar);
    button->setDefaultAction(this);
    button->setObjectName(objectName());
    addedTo(button, toolkitBar);
    isAdded = true;
  } else if (auto *bar = qobject_cast<QToolBar *>(container)) {
    bar->addAction(this);
    addedTo(bar->widgetForAction(this), bar);
    isAdded = true;
  }
  if (isAdded) {
    for (QWidget *widget : hidden)
      widget->hide();
    return true;
  }

  if (!isButtonRow(container) || objectName() == QLatin1String(SEPARATOR_NAME))
    return false;
  auto *button = new RyQToolButton(container);
  button->setObjectName(objectName());
  // The button follows the action's icon, texts, tool tip, checked and
  // enabled states, and a click triggers the action (toggling a toggle
  // action).
  button->setDefaultAction(this);
  container->layout()->addWidget(button);
  addedTo(button, container);
  button->setCheckable(isCheckable());
  if (isCheckable())
    button->setChecked(isChecked());
  button->setEnabled(isEnabled());
  myOwnToolButtons.append(button);
  button->show();
  return true;
}

// Records the place and, in a toolkit tool bar, registers the button unless the bar already knows
// it, which keeps it from being listed twice.
void RyQAction::addedTo(QWidget *actionWidget, QWidget *container)
{
  myPairs.append(RyQActionWidgetPair{actionWidget, container});
  myLastPair = static_cast<int>(myPairs.size()) - 1;
  auto *button = qobject_cast<QToolButton *>(actionWidget);
  if (button == nullptr || container == nullptr)
    return;
  if (auto *toolkitBar = qobject_cast<RyQToolBar *>(container)) {
    if (toolkitBar->indexOfButton(button) < 0)
      toolkitBar->addButton(button);
  }
}

QWidget *RyQAction::lastActionWidget()
{
  if (myLastPair < 0 || myLastPair >= myPairs.size())
    return nullptr;
  return myPairs.at(myLastPair).actionWidget.data();
}

bool RyQAction::removeFrom(QWidget *container)
{
  if (container == nullptr)
    return false;
  bool wasHere = false;
  // Read before the loop, since removals shift the indexes and myLastPair may then name another
  // record.
  QWidget *last = lastActionWidget();
  bool isLastGone = false;
  // Runs backwards so that removeAt() moves only records already visited; one call thus removes
  // all of the container's records.
  for (int i = static_cast<int>(myPairs.size()) - 1; i >= 0; --i) {
    if (myPairs.at(i).container.data() != container)
      continue;
    wasHere = true;
    if (i == myLastPair)
      isLastGone = true;
    // Copied out first, because removeAt() destroys the record that holds it.
    QWidget *widget = myPairs.at(i).actionWidget.data();
    myPairs.removeAt(i);
    // A button the action made itself (in a button row or in the toolkit's
    // tool bar) goes with the record.
    for (int b = static_cast<int>(myOwnToolButtons.size()) - 1; b >= 0; --b)
      if (myOwnToolButtons.at(b).isNull() || myOwnToolButtons.at(b).data() == widget)
        myOwnToolButtons.removeAt(b);
    if (widget != nullptr && widget->parent() == container &&
        qobject_cast<RyQToolButton *>(widget) != nullptr &&
        qobject_cast<QToolBar *>(container) == nullptr)
      delete widget;
    else if (widget != nullptr && qobject_cast<RyQToolBar *>(container) != nullptr &&
             qobject_cast<RyQToolButton *>(widget) != nullptr)
      widget->deleteLater();
  }
  // Keep the last record pointing at the same record, or at none.
  myLastPair = -1;
  // For example, with records for X and Y and myLastPair 1, removing X moves Y to index 0, and the
  // search by widget sets myLastPair to 0. A menu's record has no widget to search for, so the
  // index stays -1, and lastActionWidget() returns null either way.
  if (!isLastGone && last != nullptr)
    for (int i = 0; i < myPairs.size(); ++i)
      if (myPairs.at(i).actionWidget.data() == last)
        myLastPair = i;
  // Takes the action out of a menu or QToolBar, where addTo() added the action itself. It also
  // counts an action that was put there without addTo().
  if (container->actions().contains(this)) {
    container->removeAction(this);
    wasHere = true;
  }
  return wasHere;
}
