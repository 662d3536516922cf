/*
 * Attaches a fixed int to an action: QAction's own signals are caught and sent on with the value,
 * so one slot can serve several actions.
 */
#include "RyQActionPlusInt.h"

RyQActionPlusInt::RyQActionPlusInt(int value, QObject *parent, const char *name)
  : RyQAction(parent, name), myValue(value)
{
  connectValueSignals();
}

RyQActionPlusInt::RyQActionPlusInt(int value, const QString &menuText, const QKeySequence &accel,
                                 QObject *parent, const char *name)
  : RyQAction(menuText, accel, parent, name), myValue(value)
{
  connectValueSignals();
}

RyQActionPlusInt::RyQActionPlusInt(int value, const QIcon &iconSet, const QString &menuText,
                                 const QKeySequence &accel, QObject *parent, const char *name)
  : RyQAction(iconSet, menuText, accel, parent, name), myValue(value)
{
  connectValueSignals();
}

RyQActionPlusInt::~RyQActionPlusInt() = default;

// A click on a toggle action emits toggled() first and activated() after it, while setChecked()
// from code emits toggled() alone. Each constructor must call this, or the value signals stay
// silent.
void RyQActionPlusInt::connectValueSignals()
{
  connect(this, &QAction::triggered, this, &RyQActionPlusInt::handleActivated);
  connect(this, qOverload<bool>(&QAction::toggled), this, &RyQActionPlusInt::handleToggled);
}

void RyQActionPlusInt::handleActivated() { emit activated(myValue); }

void RyQActionPlusInt::handleToggled(bool isOn) { emit toggled(isOn, myValue); }
