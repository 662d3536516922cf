#ifndef RYQCLIENTROBOTADVANCEDPREFSBOX_H
#define RYQCLIENTROBOTADVANCEDPREFSBOX_H

#include "RyQUserPrefsBox.h"

class RyQClientRobotUserPrefs;
class RyQTable;

/// The page "&Advanced Comm": one row per kind of data the current robot
/// offers, with the interval in milliseconds at which it is requested.  An
/// interval is empty (the built-in one), 0 (not sent) or 100 to 9999.  The
/// page writes into the working set only.
class RyQClientRobotAdvancedPrefsBox : public RyQUserPrefsBox
{
  Q_OBJECT

public:
  static constexpr int MIN_INTERVAL = 100;
  static constexpr int MAX_INTERVAL = 9999;

  explicit RyQClientRobotAdvancedPrefsBox(RyQClientRobotUserPrefs *prefs = nullptr,
                                          QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQClientRobotAdvancedPrefsBox() override;

  QString getTitle() override;
  void setUserPrefs(RyQUserPrefs *userPrefs) override;
  virtual void setClientRobotUserPrefs(RyQClientRobotUserPrefs *prefs);
  virtual RyQClientRobotUserPrefs *getClientRobotUserPrefs();
  RyQTable *table() const { return myTable; }

public slots:
  void savePrefs() override;
  /// Shows the working set again; nothing is taken from the persistent set.
  void resetPrefs() override;
  bool verifyInput(bool isTellUser) override;
  virtual void handleTableValueChanged(int row, int column);

protected:
  RyQUserPrefs *getPersistentPrefs() override;
  virtual void addIntervalRow(int row, const QString &key, const QString &displayName,
                              RyQClientRobotUserPrefs *prefs);
  /// The interval a cell's text stands for; -1 for an empty or bad text.
  static int intervalOf(const QString &text, bool *isValid);

  RyQTable *myTable;
};

#endif // RYQCLIENTROBOTADVANCEDPREFSBOX_H
