/*
 * Attaches a string to an action and sends it along with QAction's own signals; activate() can
 * replace the string.
 */
#include "RyQActionPlusString.h"

RyQActionPlusString::RyQActionPlusString(const QString &value, QObject *parent, const char *name)
  : RyQAction(parent, name), myValue(value)
{
  connectValueSignals();
}

RyQActionPlusString::RyQActionPlusString(const QString &value, const QString &menuText, const QKeySequence &accel,
                                 QObject *parent, const char *name)
  : RyQAction(menuText, accel, parent, name), myValue(value)
{
  connectValueSignals();
}

RyQActionPlusString::RyQActionPlusString(const QString &value, const QIcon &iconSet, const QString &menuText,
                                 const QKeySequence &accel, QObject *parent, const char *name)
  : RyQAction(iconSet, menuText, accel, parent, name), myValue(value)
{
  connectValueSignals();
}

RyQActionPlusString::~RyQActionPlusString() = default;

// Called by each constructor, since the value signals are emitted only through these two
// connections.
void RyQActionPlusString::connectValueSignals()
{
  connect(this, &QAction::triggered, this, &RyQActionPlusString::handleActivated);
  connect(this, qOverload<bool>(&QAction::toggled), this, &RyQActionPlusString::handleToggled);
}

void RyQActionPlusString::handleActivated() { emit activated(myValue); }

void RyQActionPlusString::handleToggled(bool isOn) { emit toggled(isOn, myValue); }

// Stores the value before triggering, because handleActivated() sends whatever myValue holds. The
// new value stays for later clicks, and it stays even when the action is disabled and trigger()
// does nothing.
void RyQActionPlusString::activate(const QString &value)
{
  myValue = value;
  trigger();
}
