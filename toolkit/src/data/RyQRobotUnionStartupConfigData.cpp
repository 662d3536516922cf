/*
 * Holds a fixed copy of another object's server configuration, taken in the constructor. Questions
 * are answered from that copy and the flags saved with it, while calls that would edit, save, load
 * or reset do nothing or report false. The source pointer is not kept, so later changes to the
 * source do not show here.
 */
#include "RyQRobotUnionStartupConfigData.h"

#include "RyConfig.h"

RyQRobotUnionStartupConfigData::RyQRobotUnionStartupConfigData(int robotId,
                                                               RyQConfigData *source)
  : RyQConfigData(robotId)
{
  // Without a source nothing is copied, and config() returns null.
  if (source == nullptr)
    return;
  myIsEmpty = source->isEmpty();
  myIsActionAvailable[SAVE_ACTION] = source->isActionAvailable(SAVE_ACTION);
  myIsActionAvailable[RESET_TO_DEFAULT_ACTION] = source->isActionAvailable(RESET_TO_DEFAULT_ACTION);
  // The source's producer may replace its configuration meanwhile: the
  // copy and the flag are taken together.
  source->lock();
  // A deep copy owned by this object. The source may have no server configuration, in which case
  // config() stays null.
  if (RyConfig *serverConfig = source->config(SERVER_CONFIG))
    myConfig.reset(new RyConfig(*serverConfig));
  myHasEditableSection = source->hasEditableSection();
  source->unlock();
}

RyQRobotUnionStartupConfigData::~RyQRobotUnionStartupConfigData() = default;

// Nothing to request: the constructor has already taken all the data.
void RyQRobotUnionStartupConfigData::startInit() {}

// Whatever configuration is asked for, the answer is the server copy. It remains owned by this
// object, so callers must not delete it.
RyConfig *RyQRobotUnionStartupConfigData::config(int) { return myConfig.get(); }

bool RyQRobotUnionStartupConfigData::isActionAvailable(int action)
{
  // Only these two actions were copied; the test also keeps other numbers from being used as an
  // index.
  if (action != SAVE_ACTION && action != RESET_TO_DEFAULT_ACTION)
    return false;
  return myIsActionAvailable[action];
}

bool RyQRobotUnionStartupConfigData::isConfigModified(int) { return false; }

void RyQRobotUnionStartupConfigData::setConfigModified(int, bool, bool) {}

bool RyQRobotUnionStartupConfigData::isEmpty() { return myIsEmpty; }

bool RyQRobotUnionStartupConfigData::isEditInProgress(bool) { return false; }

void RyQRobotUnionStartupConfigData::setEditInProgress(bool) {}

bool RyQRobotUnionStartupConfigData::isSaveInProgress(bool) { return false; }

void RyQRobotUnionStartupConfigData::copyConfig(int, int, bool, bool) {}

bool RyQRobotUnionStartupConfigData::save() { return false; }

bool RyQRobotUnionStartupConfigData::saveToFile(const QString &) { return false; }

bool RyQRobotUnionStartupConfigData::saveToFile(const QString &, const QStringList *)
{
  return false;
}

bool RyQRobotUnionStartupConfigData::loadFromFile(const QString &) { return false; }

bool RyQRobotUnionStartupConfigData::loadFromFile(const QString &, const QStringList *)
{
  return false;
}

bool RyQRobotUnionStartupConfigData::resetToDefault(const QString &) { return false; }

bool RyQRobotUnionStartupConfigData::resetToCurrent() { return false; }

bool RyQRobotUnionStartupConfigData::isSectionEditable(const QString &) { return true; }

bool RyQRobotUnionStartupConfigData::hasEditableSection() { return myHasEditableSection; }
