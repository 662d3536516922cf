#ifndef RYQFILETRANSFERREQUEST_H
#define RYQFILETRANSFERREQUEST_H

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <string>

/// One queued file transfer between a robot server and the local disk: a
/// download, an upload or a delete, with its status and result.
///
/// The file name is always the robot-side path and the other file name the
/// local path (empty for a delete), whatever the direction.  Ids come from
/// one process-wide counter (GUI thread only) that runs from 1 to 999999
/// and then starts at 1 again.
class RyQFileTransferRequest
{
public:
  enum Type
  {
    GET_FILE = 0,
    PUT_FILE = 1,
    DELETE_FILE = 2
  };
  enum Status
  {
    UNKNOWN = 0,
    PENDING = 1,
    IN_PROGRESS = 2,
    COMPLETE = 3,
    FAILED = 4,
    CANCELLED = 5
  };

  RyQFileTransferRequest(int type, const QString &fileName, const QString &otherFileName);

  int getId() const { return myId; }
  int getType() const { return myType; }
  int getStatus() const { return myStatus; }
  QString getFileName() const;
  QString getOtherFileName() const;
  intptr_t getResult() const { return myResult; }
  QDateTime getTime() const { return myTime; }

  /// Sets the status and stamps the time; a final status (above
  /// IN_PROGRESS) also stores the result, the others keep the stored one.
  void setStatus(int status, intptr_t result);

  /// Sets the next id to be handed out (tests of the wrap-around).
  static void setNextId(int id) { ourNextId = id; }

protected:
  int myId;
  int myType;
  int myStatus;
  std::string myFileName;
  std::string myOtherFileName;
  intptr_t myResult;
  QDateTime myTime;

  static int ourNextId;
};

#endif // RYQFILETRANSFERREQUEST_H
