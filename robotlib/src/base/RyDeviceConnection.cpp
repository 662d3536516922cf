#include "RyDeviceConnection.h"

#include "RyBasePacket.h"

const std::map<int, std::string> RyDeviceConnection::ourStrMap __attribute__((init_priority(150))) = {
    {NEVER_OPENED, "never opened"},
    {OPEN, "open"},
    {OPEN_FAILED, "open failed"},
    {CLOSED, "closed"},
    {CLOSED_ON_ERROR, "closed on error"},
};

RyDeviceConnection::RyDeviceConnection()
{
}

RyDeviceConnection::~RyDeviceConnection()
{
}

int RyDeviceConnection::writePacket(RyBasePacket *packet)
{
  if (packet == nullptr || packet->getLength() == 0)
    return 0;
  return write(packet->getBuf(), packet->getLength());
}

const char *RyDeviceConnection::getStatusText(int status) const
{
  std::map<int, std::string>::const_iterator it = ourStrMap.find(status);
  if (it == ourStrMap.end())
    return nullptr;
  return it->second.c_str();
}
