#ifndef RYQLOGPREFSBOX_H
#define RYQLOGPREFSBOX_H

#include <QStringList>

#include "RyLog.h"
#include "RyQUserPrefsBox.h"

class RyQCheckBox;
class RyQComboBox;
class RyQFileEditBox;
class RyQLabel;
class RyQLabelComboBox;
class RyQLogUserPrefs;

/// The page "Output Log": where the log goes, its file and what becomes
/// of an earlier file, the level, time stamps, Qt's own messages and
/// command tracing.
class RyQLogPrefsBox : public RyQUserPrefsBox
{
  Q_OBJECT

public:
  /// Without a group the page works on a copy of the environment's group.
  explicit RyQLogPrefsBox(RyQLogUserPrefs *prefs = nullptr, QWidget *parent = nullptr,
                          const char *name = nullptr);
  ~RyQLogPrefsBox() override;

  QString getTitle() override;
  void setUserPrefs(RyQUserPrefs *userPrefs) override;
  virtual void setLogUserPrefs(RyQLogUserPrefs *prefs);
  virtual RyQLogUserPrefs *getLogUserPrefs();

  /// The type whose name the type box shows; None when none matches.
  virtual RyLog::LogType getSelectedType();
  /// The file box's text with the type File, else an empty text.
  virtual QString getSelectedFileName();
  /// Whether the file box names another file than the working group.
  /// Names are compared exactly: "RUN.log" is another file than "run.log".
  virtual bool isFileNameChanged();
  /// Whether saving would overwrite an existing file of that name (neither
  /// a backup nor unique names are chosen).
  virtual bool isOverwritingFile();

  RyQComboBox *typeBox() const { return myTypeBox; }
  RyQFileEditBox *fileEditBox() const { return myFileEditBox; }
  RyQCheckBox *backupBox() const { return myBackupBox; }
  RyQCheckBox *uniqueNameBox() const { return myUniqueNameBox; }
  RyQCheckBox *cleanUpBox() const { return myCleanUpBox; }
  RyQLabelComboBox *deleteAfterBox() const { return myDeleteAfterBox; }
  RyQComboBox *levelBox() const { return myLevelBox; }
  RyQCheckBox *timestampBox() const { return myTimestampBox; }
  RyQCheckBox *includeGuiBox() const { return myIncludeGuiBox; }
  RyQCheckBox *traceBox() const { return myTraceBox; }

public slots:
  void savePrefs() override;
  virtual void handleLogTypeActivated(const QString &typeName);
  virtual void handleSaveBackupToggled(bool isOn);
  virtual void handleAppendDateTimeToggled(bool isOn);
  virtual void handleCleanOldFilesToggled(bool isOn);

protected:
  RyQUserPrefs *getPersistentPrefs() override;
  QString typeName(RyLog::LogType type) const;
  QString levelName(RyLog::LogLevel level) const;

  RyQLabel *myTypeLabel;
  RyQComboBox *myTypeBox;
  RyQLabel *myFileNameLabel;
  RyQFileEditBox *myFileEditBox;
  RyQCheckBox *myBackupBox;
  RyQCheckBox *myUniqueNameBox;
  RyQCheckBox *myCleanUpBox;
  RyQLabelComboBox *myDeleteAfterBox;
  RyQLabel *myLevelLabel;
  RyQComboBox *myLevelBox;
  RyQCheckBox *myTimestampBox;
  RyQCheckBox *myIncludeGuiBox;
  RyQCheckBox *myTraceBox;
  QStringList myCleanThresholdStrings;
  QList<int> myCleanThresholdDays;
};

#endif // RYQLOGPREFSBOX_H
