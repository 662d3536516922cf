/*
 * Writes the user configuration to a file, optionally with a section filter, while run() in the
 * base class holds the data's lock.
 */
#include "RyQConfigFileWriterThread.h"

#include <list>
#include <string>

#include "RyConfig.h"
#include "RyQClientConfigData.h"
#include "RyQGlobal.h"

RyQConfigFileWriterThread::RyQConfigFileWriterThread(RyQClientConfigData *configData)
  : RyQConfigFileHelperThread(configData, "RyQConfigFileWriterThread",
                              RyQClientConfigData::SAVE_TO_FILE_SIGNAL_ID)
{
}

bool RyQConfigFileWriterThread::doFileAction()
{
  std::list<std::string> names;
  for (const QString &section : mySections)
  {
    // Drops a null name but keeps an empty, non-null one.
    if (!RYQ_ASSERT(!section.isNull()))
      continue;
    std::string name;
    RyQ::toStdString(&name, section);
    names.push_back(name);
  }
  RyConfig *config = myConfigData->config(RyQConfigData::USER_CONFIG);
  // Null is passed only when no sections were requested, not when the loop dropped them all.
  return config->writeFile(RyQ::toStdPath(myFileName).c_str(), false, nullptr, false,
                           mySections.isEmpty() ? nullptr : &names);
}
