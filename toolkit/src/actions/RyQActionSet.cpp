/*
 * Builds ready-made actions for subclasses that hold the slots. Each create method loads the icon,
 * makes the action and passes it to finishAction(), which sets tip, toggle state and key and
 * connects one signal to a slot of this set. The methods differ in the action class and in the
 * signal, which decides the arguments the slot receives.
 */
#include "RyQActionSet.h"

#include <QKeySequence>

#include "RyQAction.h"
#include "RyQActionPlusInt.h"
#include "RyQActionPlusString.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"

RyQActionSet::RyQActionSet(QObject *parent) : QObject(parent) {}

RyQActionSet::~RyQActionSet() = default;

QIcon RyQActionSet::loadIconSet(const QString &iconFileName, const QString &iconFolder,
                                bool withOnState)
{
  RyQEnv *env = RyQEnv::getIt();
  // One of the two names is enough to ask for an icon; with both empty, or without an environment,
  // the action gets a null icon and shows only its text.
  if ((iconFileName.isEmpty() && iconFolder.isEmpty()) || env == nullptr)
    return QIcon();
  return env->getIconSet(iconFileName, iconFolder, withOnState);
}

// The signal and slot are strings from the SIGNAL and SLOT macros, matched at run time: a slot
// that does not exist or takes other arguments still compiles, and connect() only warns. The slot
// must be declared in the set's own class, as the receiver is this object. A null slot makes no
// connection and leaves that to the caller.
void RyQActionSet::finishAction(RyQAction *action, bool isToggle, const QString &toolTip,
                                const char *signal, const char *slot, const QString &key)
{
  action->setToolTip(toolTip);
  action->setToggleAction(isToggle);
  action->setKey(key);
  if (slot != nullptr)
    connect(action, signal, this, slot);
}

RyQAction *RyQActionSet::createAction(const QString &iconFileName, const QString &iconFolder,
                                      const QString &menuText, const QString &toolTip,
                                      const char *slot, const QString &key)
{
  const QIcon icon = loadIconSet(iconFileName, iconFolder, false);
  // The action belongs to the set's parent, not to the set, so it can outlive the set; the
  // connection to the slot ends with the set. With no parent the caller must delete the action.
  // The Latin-1 bytes are a temporary that lasts until the constructor returns, which is enough
  // because init() copies them into the object name.
  auto *action = new RyQAction(icon, menuText, QKeySequence(), parent(),
                               key.toLatin1().constData());
  finishAction(action, false, toolTip, SIGNAL(triggered()), slot, key);
  return action;
}

// The slot receives the string the action holds at the time, so a value given to activate()
// reaches it too.
RyQActionPlusString *RyQActionSet::createActionPlusString(const QString &value,
                                                          const QString &iconFileName,
                                                          const QString &iconFolder,
                                                          const QString &menuText,
                                                          const QString &toolTip,
                                                          const char *slot, const QString &key)
{
  const QIcon icon = loadIconSet(iconFileName, iconFolder, true);
  auto *action = new RyQActionPlusString(value, icon, menuText, QKeySequence(), parent(),
                                         key.toLatin1().constData());
  // Left as made: a plain action.
  finishAction(action, action->isToggleAction(), toolTip, SIGNAL(activated(QString)), slot,
               key);
  return action;
}

RyQAction *RyQActionSet::createToggleAction(const QString &iconFileName,
                                            const QString &iconFolder, const QString &menuText,
                                            const QString &toolTip, const char *slot,
                                            const QString &key)
{
  const QIcon icon = loadIconSet(iconFileName, iconFolder, true);
  auto *action = new RyQAction(icon, menuText, QKeySequence(), parent(),
                               key.toLatin1().constData());
  // The slot hears each change of state, whether from a click or from setOn(), and not a click as
  // such.
  finishAction(action, true, toolTip, SIGNAL(toggled(bool)), slot, key);
  return action;
}

RyQActionPlusString *RyQActionSet::createToggleActionPlusString(
    const QString &value, const QString &iconFileName, const QString &iconFolder,
    const QString &menuText, const QString &toolTip, const char *slot, const QString &key)
{
  const QIcon icon = loadIconSet(iconFileName, iconFolder, true);
  auto *action = new RyQActionPlusString(value, icon, menuText, QKeySequence(), parent(),
                                         key.toLatin1().constData());
  // The slot receives the new state first and the string second.
  finishAction(action, true, toolTip, SIGNAL(toggled(bool, QString)), slot, key);
  return action;
}

RyQActionPlusInt *RyQActionSet::createToggleActionPlusInt(int value, const QString &iconFileName,
                                                          const QString &iconFolder,
                                                          const QString &menuText,
                                                          const QString &toolTip,
                                                          const char *slot, const QString &key)
{
  const QIcon icon = loadIconSet(iconFileName, iconFolder, true);
  auto *action = new RyQActionPlusInt(value, icon, menuText, QKeySequence(), parent(),
                                      key.toLatin1().constData());
  // Actions with different values can share one slot: with values 1 and 2, turning the second on
  // calls it with true and 2.
  finishAction(action, true, toolTip, SIGNAL(toggled(bool, int)), slot, key);
  return action;
}
