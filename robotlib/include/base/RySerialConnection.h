#ifndef RYSERIALCONNECTION_H
#define RYSERIALCONNECTION_H

#include <map>
#include <string>

#include "RyDeviceConnection.h"

/// A connection to a serial port: raw mode, a table of baud rates, optional
/// hardware flow control, the modem status lines and, with a driver that
/// offers them, time stamps of received data.
class RySerialConnection : public RyDeviceConnection
{
public:
  /// Results of open, besides 0 for success.
  enum Open
  {
    OPEN_COULD_NOT_OPEN_PORT = 1,
    OPEN_COULD_NOT_SET_UP_PORT = 2,
    OPEN_INVALID_BAUD_RATE = 3,
    OPEN_COULD_NOT_SET_BAUD = 4,
    OPEN_ALREADY_OPEN = 5
  };

  RySerialConnection();
  /// Closes the port when it is open.
  ~RySerialConnection() override;

  /// Opens the named port (null: "/dev/ttyS0"); 0 or an Open code.
  int open(const char *port = nullptr);
  void setPort(const char *port = nullptr);
  const char *getPort() const { return myPortName.c_str(); }

  bool openWithSettings() override;
  bool close() override;
  int read(char *data, unsigned int size, unsigned int msWait = 0) override;
  int write(const char *data, unsigned int size) override;
  int getStatus() override { return myStatus; }
  const char *getOpenMessage(int messageNumber) override;
  RyTime getReadTime(int index) override;
  bool isTimeStamping() override { return myTakingTimeStamps; }

  /// Stored, and applied at once when the port is open; false for a rate
  /// the table does not hold or when the port refuses it.
  bool setBaud(int rate);
  int getBaud() const { return myBaudRate; }
  /// Stored, and applied at once when the port is open.
  bool setHardwareControl(bool hardwareControl);
  bool getHardwareControl() const { return myHardwareControl; }

  // The modem status lines; false when they cannot be read.
  bool getCarrierDetect();
  bool getClearToSend();
  bool getDataSetReady();
  bool getRingIndicator();

  /// The system's speed code of a rate, or -1.
  int rateToBaud(int rate);
  /// The rate of a speed code, or -1.
  int baudToRate(int baud);

protected:
  int internalOpen();
  bool modemLine(int bit);

  bool myTakingTimeStamps;
  std::map<int, std::string> myStrMap;
  std::string myPortName;
  int myFD;
  int myBaudRate;
  int myStatus;
  bool myHardwareControl;
};

#endif
