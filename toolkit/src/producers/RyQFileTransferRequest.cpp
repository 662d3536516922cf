/*
 * Holds one file transfer's id, type, file names, status and result; ids come from a counter
 * shared by all requests.
 */
#include "RyQFileTransferRequest.h"

#include "RyQGlobal.h"

int RyQFileTransferRequest::ourNextId = 1;

namespace {
const int MAX_ID = 999999;
}

RyQFileTransferRequest::RyQFileTransferRequest(int type, const QString &fileName,
                                               const QString &otherFileName)
  : myId(ourNextId++), myType(type), myStatus(PENDING), myResult(0),
    myTime(QDateTime::currentDateTime())
{
  myFileName = RyQ::toStdPath(fileName);
  myOtherFileName = RyQ::toStdPath(otherFileName);
  // Ids run from 1 to 999999: once 999999 is given out, the next request gets 1 again.
  if (ourNextId > MAX_ID || ourNextId < 1)
    ourNextId = 1;
}

QString RyQFileTransferRequest::getFileName() const { return RyQ::fromStdPath(myFileName); }

QString RyQFileTransferRequest::getOtherFileName() const
{
  return RyQ::fromStdPath(myOtherFileName);
}

void RyQFileTransferRequest::setStatus(int status, intptr_t result)
{
  myStatus = status;
  // Earlier statuses leave the stored result as it was.
  if (status > IN_PROGRESS)
    myResult = result;
  myTime = QDateTime::currentDateTime();
}
