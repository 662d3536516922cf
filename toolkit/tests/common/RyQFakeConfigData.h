#ifndef RYQFAKECONFIGDATA_H
#define RYQFAKECONFIGDATA_H

// A robot configuration whose answers a test sets: whether it is empty,
// which actions it offers, whether a section is editable, and the server
// copy it holds (owned).  Every request claims success.

#include <QString>
#include <QStringList>
#include <memory>

#include "RyConfig.h"
#include "RyQConfigData.h"

/// A configuration whose answers a test sets; it owns its server copy.
class RyQFakeConfigData : public RyQConfigData
{
public:
  explicit RyQFakeConfigData(int robotId) : RyQConfigData(robotId) {}
  void startInit() override {}
  RyConfig *config(int type) override { return type == SERVER_CONFIG ? myServer.get() : nullptr; }
  bool isActionAvailable(int action) override { return myActions[action]; }
  bool isConfigModified(int) override { return true; }
  void setConfigModified(int, bool, bool) override {}
  bool isEmpty() override { return myIsEmpty; }
  bool isEditInProgress(bool) override { return true; }
  void setEditInProgress(bool) override {}
  bool isSaveInProgress(bool) override { return true; }
  void copyConfig(int, int, bool, bool) override {}
  bool save() override { return true; }
  bool saveToFile(const QString &) override { return true; }
  bool saveToFile(const QString &, const QStringList *) override { return true; }
  bool loadFromFile(const QString &) override { return true; }
  bool loadFromFile(const QString &, const QStringList *) override { return true; }
  bool resetToDefault(const QString &) override { return true; }
  bool resetToCurrent() override { return true; }
  bool isSectionEditable(const QString &) override { return false; }
  bool hasEditableSection() override { return myHasEditable; }

  std::unique_ptr<RyConfig> myServer;
  bool myIsEmpty = false;
  bool myHasEditable = true;
  bool myActions[2] = {true, true};
};

#endif // RYQFAKECONFIGDATA_H
