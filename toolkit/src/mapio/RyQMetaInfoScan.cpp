#include "RyQMetaInfoScan.h"

#include <QDateTime>

#include "RyArgumentBuilder.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQMapData.h"
#include "RyQScanFileInfo.h"

RyQMetaInfoScan::RyQMetaInfoScan(RyQMapData *mapData, const char *keyword, const char *infoName)
    : RyQMetaInfo(mapData, keyword, infoName)
{
}

RyQMetaInfoScan::~RyQMetaInfoScan() = default;

bool RyQMetaInfoScan::processParams()
{
  if (!RYQ_ASSERT(mapData() != NULL))
    return false;
  RyQScanFileInfo info;
  bool ok = false;
  QString text = getParamValue(FILE_KEY, &ok);
  if (ok)
    RyQ::toStdString(&info.myFileName, text);
  else
    qWarning("RyQMetaInfoScan::processParams() scan file name not found");
  text = getParamValue(LAST_MODIFIED_KEY, &ok);
  if (ok)
    info.myLastModified = QDateTime::fromString(text, Qt::ISODate);
  else
    qWarning("RyQMetaInfoScan::processParams() scan file last modified not found");
  text = getParamValue(SIZE_KEY, &ok);
  const uint size = ok ? text.toUInt(&ok, 10) : 0;
  if (ok)
    info.myFileSize = size;
  else
    qWarning("RyQMetaInfoScan::processParams() scan file size not found");
  text = getParamValue(PROCESSED_KEY, &ok);
  if (ok)
    info.myProcessedTime = QDateTime::fromString(text, Qt::ISODate);
  else
    qWarning("RyQMetaInfoScan::processParams() process timestamp not found");
  text = getParamValue(DURATION_KEY, &ok);
  const int duration = ok ? text.toInt(&ok, 10) : 0;
  if (ok)
    info.myProcessDuration = duration;
  else
    qWarning("RyQMetaInfoScan::processParams() process duration not found");
  text = getParamValue(MODE_KEY, &ok);
  if (ok)
    RyQ::toStdString(&info.myMode, text);
  mapData()->setScanFileInfo(info);
  setReadLineKey(RyQKeptInfoLines::nameKey(myKeyword, std::string()));
  return true;
}

int RyQMetaInfoScan::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                   const RyQScanFileInfo &info)
{
  if (lines == nullptr)
    return 0;
  RyArgumentBuilder *line = new RyArgumentBuilder(ARG_CAPACITY, '\0');
  addKeyword(line);
  addArg(line, FILE_KEY, RyQ::toQString(info.myFileName));
  addArg(line, LAST_MODIFIED_KEY,
         info.myLastModified.isValid() ? info.myLastModified.toString(Qt::ISODate) : QString(""));
  addArg(line, SIZE_KEY, QString::number(info.myFileSize));
  addArg(line, PROCESSED_KEY,
         info.myProcessedTime.isValid() ? info.myProcessedTime.toString(Qt::ISODate)
                                        : QString(""));
  addArg(line, DURATION_KEY, QString::number(info.myProcessDuration));
  addArg(line, MODE_KEY, RyQ::toQString(info.myMode));
  lines->push_back(line);
  return 1;
}
