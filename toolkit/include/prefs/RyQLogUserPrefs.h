#ifndef RYQLOGUSERPREFS_H
#define RYQLOGUSERPREFS_H

#include <QString>

#include "RyLog.h"
#include "RyQUserPrefs.h"

/// The preference group "/Logging": where the library's log writes, at
/// which level, into which file, what becomes of an earlier log file,
/// whether lines carry a time, whether Qt's own messages go into the log
/// and whether robot commands are traced.
///
/// The environment owns the one persistent group and sets the log up from
/// it, again on every prefsChanged().
class RyQLogUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  /// A persistent group reads "/Logging" now and saves it when the
  /// application is about to quit.
  explicit RyQLogUserPrefs(bool isPersistent, QObject *parent = nullptr,
                           const char *name = nullptr);
  ~RyQLogUserPrefs() override;

  bool isLogInit() const { return myIsLogInit; }
  RyLog::LogType getType() const { return myType; }
  RyLog::LogLevel getLevel() const { return myLevel; }
  QString getFileName() const { return myFileName; }
  QString getAltFileName() const { return myAltFileName; }
  bool isAppendDateTime() const { return myIsAppendDateTime; }
  int getDaysToSaveAppended() const { return myDaysToSaveAppended; }
  bool isSaveBackup() const { return myIsSaveBackup; }
  bool isTimestamp() const { return myIsTimestamp; }
  bool isIncludeGui() const { return myIsIncludeGui; }
  bool isTraceCommands() const { return myIsTraceCommands; }

  /// Copies all values and always emits prefsChanged().
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

  /// The stored text of a type or a level.
  static QString typeName(RyLog::LogType type);
  static QString levelName(RyLog::LogLevel level);

public slots:
  // These emit prefsChanged() when the value changes.
  /// Quillet is not a destination of this program: it is stored as None.
  virtual void setType(RyLog::LogType type);
  virtual void setLevel(RyLog::LogLevel level);
  virtual void setFileName(const QString &fileName);
  virtual void setTimestamp(bool isTimestamp);
  virtual void setIncludeGui(bool isIncludeGui);
  virtual void setTraceCommands(bool isTraceCommands);
  // These store the value without a signal.
  virtual void setAltFileName(const QString &fileName);
  virtual void setAppendDateTime(bool isAppendDateTime);
  virtual void setDaysToSaveAppended(int days);
  virtual void setSaveBackup(bool isSaveBackup);
  virtual void setLogInit(bool isLogInit);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  bool myIsLogInit;
  RyLog::LogType myType;
  RyLog::LogLevel myLevel;
  QString myFileName;
  QString myAltFileName;
  bool myIsAppendDateTime;
  bool myIsSaveBackup;
  int myDaysToSaveAppended;
  bool myIsTimestamp;
  bool myIsIncludeGui;
  bool myIsTraceCommands;
};

#endif // RYQLOGUSERPREFS_H
