#ifndef RYROBOTPACKETSENDER_H
#define RYROBOTPACKETSENDER_H

#include <cstdint>

#include "RyRobotPacket.h"

class RyDeviceConnection;

/// Builds the controller's command packets (a command number and at most
/// one argument) and writes them to a device connection. Every command
/// returns whether the packet was written; nothing is sent for a connection
/// that is not open or an argument that is refused.
class RyRobotPacketSender
{
public:
  RyRobotPacketSender(uint8_t sync1 = 0xfa, uint8_t sync2 = 0xfb);
  RyRobotPacketSender(RyDeviceConnection *connection, uint8_t sync1 = 0xfa,
                      uint8_t sync2 = 0xfb);
  virtual ~RyRobotPacketSender();

  void setDeviceConnection(RyDeviceConnection *connection) { myConnection = connection; }
  RyDeviceConnection *getDeviceConnection() const { return myConnection; }
  /// A connection is set and open.
  bool connectionIsOpen();

  bool com(uint8_t command);
  /// A non-negative value goes as 0x3B and the value, a negative one as
  /// 0x1B and its magnitude (two bytes, low first).
  bool comInt(uint8_t command, int16_t argument);
  /// comInt of the 16-bit value made of the two bytes.
  bool com2Bytes(uint8_t command, char high, char low);
  /// 0x2B, the length, the text and its NUL; refused from 200 characters.
  bool comStr(uint8_t command, const char *argument);
  /// 0x2B, the size and exactly size bytes of the text (NUL-padded where
  /// the text is shorter); refused for a size of 200 or more or below 0.
  bool comStrN(uint8_t command, const char *str, int size);
  /// 0x2B and exactly size bytes of data; refused above 200 or below 0.
  bool comDataN(uint8_t command, const char *data, int size);

protected:
  /// Starts the reused packet with the command number.
  void begin(uint8_t command);
  bool send();

  RyDeviceConnection *myConnection;
  RyRobotPacket myPacket;
};

#endif
