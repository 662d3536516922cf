/*
 * Parses a file into the user configuration while run() in the base class holds the data's lock.
 * Requested sections are first reduced to the editable ones, and a successful parse marks the user
 * configuration as modified.
 */
#include "RyQConfigFileReaderThread.h"

#include <list>
#include <string>

#include "RyConfig.h"
#include "RyLog.h"
#include "RyQClientConfigData.h"
#include "RyQGlobal.h"

RyQConfigFileReaderThread::RyQConfigFileReaderThread(RyQClientConfigData *configData)
  : RyQConfigFileHelperThread(configData, "RyQConfigFileReaderThread",
                              RyQClientConfigData::LOAD_FROM_FILE_SIGNAL_ID)
{
}

bool RyQConfigFileReaderThread::doFileAction()
{
  std::list<std::string> names;
  for (const QString &section : mySections)
  {
    if (!myConfigData->isSectionEditable(section))
    {
      qWarning("%sRyQConfigFileReaderThread::doFileAction() cannot load section %s because it "
               "is not editable",
               RyQ::logPrefix(myConfigData->robotId()),
               RyLog::escaped(qPrintable(section)).c_str());
      continue;
    }
    std::string name;
    RyQ::toStdString(&name, section);
    names.push_back(name);
  }
  RyConfig *config = myConfigData->config(RyQConfigData::USER_CONFIG);
  // The filter depends on mySections, not on names: an empty request passes null, while a request
  // whose sections were all skipped passes an empty list.
  const bool isOk =
      config->parseFile(RyQ::toStdPath(myFileName).c_str(), true, false, myErrorBuffer,
                        ERROR_BUFFER_LEN, mySections.isEmpty() ? nullptr : &names);
  // A failed parse leaves the modified state alone; run() then posts the text in myErrorBuffer.
  if (isOk)
    myConfigData->setConfigModified(RyQConfigData::USER_CONFIG, true, true);
  return isOk;
}
