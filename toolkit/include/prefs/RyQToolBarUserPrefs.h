#ifndef RYQTOOLBARUSERPREFS_H
#define RYQTOOLBARUSERPREFS_H

#include <QString>
#include <QStringList>

#include "RyQUserPrefs.h"

/// The saved state of one tool bar: whether it was showing and the names
/// of the buttons the user hid, under the tool bar's own settings group
/// ("/isVisible" and "/HiddenButtons", a "|"-separated list).
///
/// The tool bar that owns the group reads and saves it itself; the group
/// never reads at construction and does not save when the application
/// quits.  It knows nothing of buttons, only their names.
class RyQToolBarUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  explicit RyQToolBarUserPrefs(const QString &group, QObject *parent = nullptr,
                               const char *name = nullptr);
  ~RyQToolBarUserPrefs() override;

  virtual bool isVisible();
  /// The hidden buttons' names, in the tool bar's button order.
  virtual QStringList getHiddenButtons();

  /// These two emit prefsChanged() on every call.
  virtual void setVisible(bool isVisible);
  virtual void setHiddenButtons(const QStringList &hiddenButtons);

  /// Takes the values, not the group; emits nothing.
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  QString myGroup;
  bool myIsVisible;
  QStringList myHiddenButtons;
};

#endif // RYQTOOLBARUSERPREFS_H
