#ifndef RYQACTIONPLUSSTRING_H
#define RYQACTIONPLUSSTRING_H

#include "RyQAction.h"

/// An action that carries a text (one action per camera, scan type or item type) and
/// repeats each activation and each toggle once more with that value.
class RyQActionPlusString : public RyQAction
{
  Q_OBJECT

public:
  RyQActionPlusString(const QString &value, QObject *parent, const char *name = nullptr);
  RyQActionPlusString(const QString &value, const QString &menuText, const QKeySequence &accel,
                  QObject *parent, const char *name = nullptr);
  RyQActionPlusString(const QString &value, const QIcon &iconSet, const QString &menuText,
                  const QKeySequence &accel, QObject *parent, const char *name = nullptr);
  ~RyQActionPlusString() override;

  QString value() const { return myValue; }

  using QAction::activate;

public slots:
  /// Takes the text as the new value, then triggers the action, so that
  /// this activation and later ones report the new value.
  virtual void activate(const QString &value);
  virtual void handleActivated();
  virtual void handleToggled(bool isOn);

signals:
  void activated(const QString & value);
  void toggled(bool isOn, const QString & value);

protected:
  void connectValueSignals();

  QString myValue;
};

#endif
