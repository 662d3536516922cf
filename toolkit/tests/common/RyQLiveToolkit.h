#ifndef RYQLIVETOOLKIT_H
#define RYQLIVETOOLKIT_H

// A networked toolkit for the robot "Kara" on our own server on 127.0.0.1,
// logged in as "ann": it does not retry, so a test whose server is gone
// ends instead of waiting on reconnects.

#include "RyQClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"

class RyQLiveToolkit : public RyQClientRobotToolkit
{
public:
  RyQLiveToolkit(int robotId, int port)
    : RyQClientRobotToolkit(robotId, RyQUserInfo("ann", ""),
                            RyQRobotServerInfo("127.0.0.1", port, "Kara"))
  {
    getClientRobotUserPrefs()->setRetryConnect(false);
  }
};

#endif // RYQLIVETOOLKIT_H
