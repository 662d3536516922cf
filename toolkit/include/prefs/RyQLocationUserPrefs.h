#ifndef RYQLOCATIONUSERPREFS_H
#define RYQLOCATIONUSERPREFS_H

#include <QString>

#include "RyQUserPrefs.h"

/// The preference group "/Location": how this installation names itself to
/// robot servers (its computer name), the goal it stands nearest to, and
/// whether the user has been asked for them.
class RyQLocationUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  explicit RyQLocationUserPrefs(bool isPersistent, QObject *parent = nullptr,
                                const char *name = nullptr);
  ~RyQLocationUserPrefs() override;

  bool isUserPrompted() const { return myIsUserPrompted; }
  QString getComputerName() const { return myComputerName; }
  QString getNearestGoalName() const { return myNearestGoalName; }

  /// Copies the three values and emits prefsChanged().
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  // These emit prefsChanged() when the value changes.
  virtual void setUserPrompted(bool isUserPrompted);
  virtual void setComputerName(const QString &name);
  virtual void setNearestGoalName(const QString &name);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  bool myIsUserPrompted;
  QString myComputerName;
  QString myNearestGoalName;
};

#endif // RYQLOCATIONUSERPREFS_H
