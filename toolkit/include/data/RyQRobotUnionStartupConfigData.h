#ifndef RYQROBOTUNIONSTARTUPCONFIGDATA_H
#define RYQROBOTUNIONSTARTUPCONFIGDATA_H

#include <memory>

#include "RyQConfigData.h"

class RyConfig;

/// A read-only snapshot of one member robot's configuration, taken once
/// for the start-up union of several robots: whether it was empty, which
/// actions it offered, whether any section was editable, and a copy of the
/// server's configuration.  Later changes to the source do not reach it.
///
/// Every operation that would change, save, load or reset the
/// configuration refuses (false) or does nothing: the union has no robot
/// to send a configuration to.
class RyQRobotUnionStartupConfigData : public RyQConfigData
{
  Q_OBJECT

public:
  /// Copies the source's answers and its server configuration under the
  /// source's lock; a null source leaves an empty snapshot.
  RyQRobotUnionStartupConfigData(int robotId, RyQConfigData *source);
  ~RyQRobotUnionStartupConfigData() override;

  void startInit() override;
  /// The copy of the server configuration, whatever the type asked; null
  /// when the source had none.
  RyConfig *config(int type) override;
  bool isActionAvailable(int action) override;
  bool isConfigModified(int type) override;
  void setConfigModified(int type, bool isModified, bool isLocked = false) override;
  bool isEmpty() override;
  bool isEditInProgress(bool isLocked = false) override;
  void setEditInProgress(bool isEditInProgress) override;
  bool isSaveInProgress(bool isLocked = false) override;
  void copyConfig(int sourceType, int destType, bool isSetModified,
                  bool isLocked = false) override;
  bool save() override;
  bool saveToFile(const QString &fileName) override;
  bool saveToFile(const QString &fileName, const QStringList *sections) override;
  bool loadFromFile(const QString &fileName) override;
  bool loadFromFile(const QString &fileName, const QStringList *sections) override;
  bool resetToDefault(const QString &sectionName) override;
  bool resetToCurrent() override;
  /// True for any section.
  bool isSectionEditable(const QString &sectionName) override;
  /// Whether the source had an editable section.
  bool hasEditableSection() override;

private:
  bool myIsEmpty = true;
  bool myHasEditableSection = false;
  bool myIsActionAvailable[2] = {false, false};
  std::unique_ptr<RyConfig> myConfig;
};

#endif // RYQROBOTUNIONSTARTUPCONFIGDATA_H
