#ifndef RYDEVICECONNECTION_H
#define RYDEVICECONNECTION_H

#include <map>
#include <string>

#include "RyTime.h"

class RyBasePacket;

/// A byte stream to a device behind one interface: open with the stored
/// settings, read with a time-out, write, close, a status with its text and
/// a text for each way an open can fail. Serial ports, TCP ports and
/// replayed robot log files are its kinds.
///
/// A connection has no lock: one thread (its owner's) uses it at a time.
class RyDeviceConnection
{
public:
  /// The status of every kind of connection.
  enum Status
  {
    NEVER_OPENED = 1,
    OPEN = 2,
    OPEN_FAILED = 3,
    CLOSED = 4,
    CLOSED_ON_ERROR = 5
  };

  RyDeviceConnection();
  /// Does not close: each kind closes in its own destructor.
  virtual ~RyDeviceConnection();

  /// Up to size bytes, waiting at most msWait milliseconds for them; the
  /// count read, or -1.
  virtual int read(char *data, unsigned int size, unsigned int msWait = 0) = 0;
  /// Writes the packet's buffer over its whole length; 0 for a null or empty
  /// packet.
  virtual int writePacket(RyBasePacket *packet);
  /// The count written, or -1.
  virtual int write(const char *data, unsigned int size) = 0;
  virtual int getStatus() = 0;
  /// Opens with the stored settings; true when the open succeeded.
  virtual bool openWithSettings() = 0;
  /// Nothing to close here: false.
  virtual bool close() { return false; }
  /// The text for a result of this kind's open; empty for an unknown one.
  virtual const char *getOpenMessage(int messageNumber) = 0;
  /// When the data of a read arrived.
  virtual RyTime getReadTime(int index) = 0;
  /// Whether getReadTime gives real arrival times.
  virtual bool isTimeStamping() = 0;

  /// The text of a status; null for a code that is no status.
  const char *getStatusText(int status) const;

protected:
  /// The text of a code in a table, or null.
  static const char *findText(const std::map<int, std::string> &table, int code);

  static const std::map<int, std::string> ourStrMap;
};

#endif
