#ifndef RYQACTIONPLUSINT_H
#define RYQACTIONPLUSINT_H

#include "RyQAction.h"

/// An action that carries an integer (one action per enumeration value) and
/// repeats each activation and each toggle once more with that value.
class RyQActionPlusInt : public RyQAction
{
  Q_OBJECT

public:
  RyQActionPlusInt(int value, QObject *parent, const char *name = nullptr);
  RyQActionPlusInt(int value, const QString &menuText, const QKeySequence &accel,
                  QObject *parent, const char *name = nullptr);
  RyQActionPlusInt(int value, const QIcon &iconSet, const QString &menuText,
                  const QKeySequence &accel, QObject *parent, const char *name = nullptr);
  ~RyQActionPlusInt() override;

  int value() const { return myValue; }

public slots:
  virtual void handleActivated();
  virtual void handleToggled(bool isOn);

signals:
  void activated(int value);
  void toggled(bool isOn, int value);

protected:
  void connectValueSignals();

  int myValue;
};

#endif
