#ifndef RYQCONFIGDATA_H
#define RYQCONFIGDATA_H

#include <QString>
#include <QStringList>

#include "RyQDataSubject.h"

class RyConfig;

/// The observable configuration of a robot: the server's copy, the copy
/// the user edits and the server's default values, with the operations
/// that send, reset, save and load it.
///
/// Each request emits its "about to" signal at once on the calling thread;
/// its outcome and configChanged come later, on the GUI thread.
class RyQConfigData : public RyQDataSubject
{
  Q_OBJECT

public:
  enum ConfigType
  {
    SERVER_CONFIG = 0,
    USER_CONFIG = 1,
    DEFAULT_CONFIG = 2,
    CONFIG_TYPE_COUNT = 3
  };
  /// Actions whose availability is asked with isActionAvailable.
  enum Action
  {
    SAVE_ACTION = 0,
    RESET_TO_DEFAULT_ACTION = 1
  };

  explicit RyQConfigData(int robotId);
  ~RyQConfigData() override;

  int robotId() override;
  static QString configTypeName(int type);

  virtual void startInit() = 0;
  virtual RyConfig *config(int type) = 0;
  virtual bool isActionAvailable(int action) = 0;
  virtual bool isConfigModified(int type) = 0;
  virtual void setConfigModified(int type, bool isModified, bool isLocked = false) = 0;
  virtual bool isEmpty() = 0;
  virtual bool isEditInProgress(bool isLocked = false) = 0;
  virtual void setEditInProgress(bool isEditInProgress) = 0;
  virtual bool isSaveInProgress(bool isLocked = false) = 0;
  virtual void copyConfig(int sourceType, int destType, bool isSetModified,
                          bool isLocked = false) = 0;
  virtual bool save() = 0;
  virtual bool saveToFile(const QString &fileName) = 0;
  virtual bool saveToFile(const QString &fileName, const QStringList *sections) = 0;
  virtual bool loadFromFile(const QString &fileName) = 0;
  virtual bool loadFromFile(const QString &fileName, const QStringList *sections) = 0;
  virtual bool resetToDefault(const QString &sectionName) = 0;
  virtual bool resetToCurrent() = 0;
  virtual bool isSectionEditable(const QString &sectionName) = 0;
  virtual bool hasEditableSection() = 0;

signals:
  void configChanged(int type);
  void aboutToSave();
  void saveSuccess();
  void saveFailure(const QString &paramName, const QString &details);
  void aboutToSaveToFile(const QString &fileName);
  void saveToFileComplete(bool isSuccess, const QString &errorText);
  void aboutToLoadFromFile(const QString &fileName);
  void loadFromFileComplete(bool isSuccess, const QString &errorText);
  void aboutToResetToDefault();
  void resetToDefaultComplete(bool isSuccess, const QString &errorText);

protected:
  int myRobotId;
};

#endif // RYQCONFIGDATA_H
