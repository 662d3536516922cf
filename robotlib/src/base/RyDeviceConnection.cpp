/*
 * Sends packets through the connection's own write, and turns status codes into text by a shared
 * table.
 */
#include "RyDeviceConnection.h"

#include "RyBasePacket.h"

// The low init priority builds the table before static objects of default priority, whose
// constructors can then use it.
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

// An unknown code gives null, so callers must check.
const char *RyDeviceConnection::findText(const std::map<int, std::string> &table, int code)
{
  std::map<int, std::string>::const_iterator it = table.find(code);
  return it == table.end() ? nullptr : it->second.c_str();
}

const char *RyDeviceConnection::getStatusText(int status) const
{
  return findText(ourStrMap, status);
}
