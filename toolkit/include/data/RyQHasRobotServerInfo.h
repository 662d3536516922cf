#ifndef RYQHASROBOTSERVERINFO_H
#define RYQHASROBOTSERVERINFO_H

#include "RyQRobotServerInfo.h"

/// Something that holds a numbered list of robot server records.
class RyQHasRobotServerInfo
{
public:
  virtual ~RyQHasRobotServerInfo() = default;

  /// The number of records.
  virtual int getRobotServerCount() = 0;
  /// A copy of the record at the index.
  virtual RyQRobotServerInfo getRobotServerInfo(int index) = 0;
};

#endif // RYQHASROBOTSERVERINFO_H
