/*
 * Opens a serial port as a raw 8-bit byte channel, sets its speed and flow control, and reads and
 * writes with short or bounded waits. The descriptor and myStatus carry the state: the setters
 * only store their value until the status is OPEN, and internalOpen applies the stored values to
 * the fresh port. A failure on the way closes the port again and gives a code that getOpenMessage
 * turns into text.
 */
#include "RySerialConnection.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "RyLog.h"
#include "RyUtil.h"

namespace
{
// Requests of the optional serial driver extension that stamps received
// data with its arrival time.
const unsigned long TIME_STAMP_START = 0x5481;
const unsigned long TIME_STAMP_READ = 0x5480;

// Pairs each plain rate with its termios constant. The constant need not equal the rate, so both
// conversions search this table, and a rate without a row is refused when the port is opened.
const struct
{
  int rate;
  speed_t code;
} BAUD_TABLE[] = {
    {300, B300},     {1200, B1200},   {1800, B1800},   {2400, B2400},   {4800, B4800},
    {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};
} // namespace

RySerialConnection::RySerialConnection()
    : myTakingTimeStamps(false), myPortName("none"), myFD(-1), myBaudRate(9600),
      myStatus(NEVER_OPENED), myHardwareControl(false)
{
  myStrMap[OPEN_COULD_NOT_OPEN_PORT] = "Could not open serial port.";
  myStrMap[OPEN_COULD_NOT_SET_UP_PORT] = "Could not set up serial port.";
  myStrMap[OPEN_INVALID_BAUD_RATE] = "Baud rate invalid, could not set baud on serial port.";
  myStrMap[OPEN_COULD_NOT_SET_BAUD] = "Could not set baud rate on serial port.";
  myStrMap[OPEN_ALREADY_OPEN] = "Serial port already open.";
}

RySerialConnection::~RySerialConnection()
{
  if (myFD >= 0)
    close();
}

void RySerialConnection::setPort(const char *port)
{
  // A null name selects the first standard serial port. The name is only stored; the port is
  // touched in internalOpen.
  myPortName = port == nullptr ? "/dev/ttyS0" : port;
}

int RySerialConnection::open(const char *port)
{
  setPort(port);
  return internalOpen();
}

bool RySerialConnection::openWithSettings()
{
  return internalOpen() == 0;
}

int RySerialConnection::internalOpen()
{
  // Returns before the descriptor is touched, so a second open leaves the working connection as it
  // was.
  if (myStatus == OPEN)
  {
    RyLog::log(RyLog::Terse, "RySerialConnection::open: Serial port already open");
    return OPEN_ALREADY_OPEN;
  }

  RyLog::log(RyLog::Verbose, "RySerialConnection::open: Connecting to serial port '%s'",
             myPortName.c_str());
  // O_NOCTTY: a process without a controlling terminal must not get the
  // port as one (and with it a hang-up signal when the line drops).
  myFD = RyUtil::openDescriptor(myPortName.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY);
  if (myFD < 0)
  {
    RyLog::log(RyLog::Terse, "RySerialConnection::open: Could not open serial port '%s'",
               myPortName.c_str());
    myStatus = OPEN_FAILED;
    return OPEN_COULD_NOT_OPEN_PORT;
  }

  const char *failure = nullptr;
  int result = 0;
  struct termios tio;
  if (tcgetattr(myFD, &tio) != 0)
  {
    failure = "RySerialConnection::open: Could not get port data to set up port";
    result = OPEN_COULD_NOT_SET_UP_PORT;
  }
  else
  {
    // Turns off line editing, echo and signal characters, and below that input translation and
    // software flow control. Binary data then arrives unchanged: a byte 13 stays 13, and 17 or 19
    // does not pause the line.
    tio.c_lflag &= ~(ISIG | ICANON | ECHO | IEXTEN);
    tio.c_iflag &= ~(BRKINT | INPCK | ISTRIP | ICRNL | IXON);
    // CSIZE masks the whole character-size field, so it has to be cleared before CS8 is put in;
    // otherwise old size bits could mix with the new ones.
    tio.c_cflag &= ~(CSIZE | PARENB);
    tio.c_cflag |= CS8;
    tio.c_oflag &= ~OPOST;
    // With both values 0 a read returns at once with whatever has arrived. The waiting is done by
    // poll in read(), which can keep a deadline.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(myFD, TCSAFLUSH, &tio) != 0)
    {
      failure = "RySerialConnection::open: Could not set up port";
      result = OPEN_COULD_NOT_SET_UP_PORT;
    }
  }

  if (failure == nullptr)
  {
    // Set before the setup is complete because setBaud and setHardwareControl return true without
    // touching the port unless the status is OPEN.
    myStatus = OPEN;
    // Tested apart from setBaud, which reports an unknown rate and a refusing driver alike as
    // false; here the two get different result codes.
    if (rateToBaud(myBaudRate) == -1)
    {
      failure = "RySerialConnection::open: Invalid baud rate.";
      result = OPEN_INVALID_BAUD_RATE;
    }
    else if (!setBaud(myBaudRate))
    {
      failure = "RySerialConnection::open: Could not set baud rate.";
      result = OPEN_COULD_NOT_SET_BAUD;
    }
    else if (!setHardwareControl(myHardwareControl))
    {
      failure = "RySerialConnection::open: Could not set hardware control.";
      result = OPEN_COULD_NOT_SET_UP_PORT;
    }
  }

  if (failure != nullptr)
  {
    RyLog::log(RyLog::Terse, "%s", failure);
    // close() sets the status to CLOSED, so OPEN_FAILED has to be stored after it.
    close();
    myStatus = OPEN_FAILED;
    return result;
  }

  RyLog::log(RyLog::Verbose,
             "RySerialConnection::open: Successfully opened and configured serial port '%s'.",
             myPortName.c_str());
  return 0;
}

bool RySerialConnection::close()
{
  myStatus = CLOSED;
  if (myFD < 0)
    return true;
  bool ok = ::close(myFD) == 0;
  if (ok)
    RyLog::log(RyLog::Verbose, "RySerialConnection::close: Successfully closed serial port.");
  else
    RyLog::log(RyLog::Verbose, "RySerialConnection::close: Unsuccessfully closed serial port.");
  // The descriptor is forgotten even when closing failed, so it is not closed a second time after
  // the system has given its number to something else.
  myFD = -1;
  myTakingTimeStamps = false;
  return ok;
}

// Gives the termios constant as an int, with -1 for a rate that is not in the table.
int RySerialConnection::rateToBaud(int rate)
{
  for (const auto &entry : BAUD_TABLE)
    if (entry.rate == rate)
      return static_cast<int>(entry.code);
  RyLog::log(RyLog::Terse, "RySerialConnection::rateToBaud: Did not know baud for rate %d.",
             rate);
  return -1;
}

int RySerialConnection::baudToRate(int baud)
{
  for (const auto &entry : BAUD_TABLE)
    if (static_cast<int>(entry.code) == baud)
      return entry.rate;
  RyLog::log(RyLog::Terse, "RySerialConnection:baudToRate: Did not know rate for baud.");
  return -1;
}

bool RySerialConnection::setBaud(int rate)
{
  // Stored before the status check, so a rate chosen while the port is closed takes effect at the
  // next open. It is not checked until then: true on a closed port means only that it was noted.
  myBaudRate = rate;
  if (myStatus != OPEN)
    return true;

  int baud = rateToBaud(rate);
  if (baud == -1)
    return false;
  struct termios tio;
  if (tcgetattr(myFD, &tio) != 0)
  {
    RyLog::log(RyLog::Terse, "RySerialConnection::setBaud: Could not get port data.");
    return false;
  }
  // The two speed calls change only the local struct. The tcsetattr below applies them, after
  // pending output has gone out, and discards input not yet read.
  if (cfsetospeed(&tio, static_cast<speed_t>(baud)) != 0)
  {
    RyLog::log(RyLog::Terse,
               "RySerialConnection::setBaud: Could not set output baud rate on termios struct.");
    return false;
  }
  if (cfsetispeed(&tio, static_cast<speed_t>(baud)) != 0)
  {
    RyLog::log(RyLog::Terse,
               "RySerialConnection::setBaud: Could not set input baud rate on termios struct.");
    return false;
  }
  if (tcsetattr(myFD, TCSAFLUSH, &tio) != 0)
  {
    RyLog::log(RyLog::Terse, "RySerialConnection::setBaud: Could not set baud rate.");
    return false;
  }
  // Time stamps come only from a driver that knows the request.
  myTakingTimeStamps = ioctl(myFD, TIME_STAMP_START, rate) == 0;
  return true;
}

bool RySerialConnection::setHardwareControl(bool hardwareControl)
{
  // Kept for the next open in the same way as the baud rate.
  myHardwareControl = hardwareControl;
  if (myStatus != OPEN)
    return true;
  struct termios tio;
  bool ok = tcgetattr(myFD, &tio) == 0;
  if (ok)
  {
    if (hardwareControl)
      tio.c_cflag |= CRTSCTS;
    else
      tio.c_cflag &= ~CRTSCTS;
    ok = tcsetattr(myFD, TCSAFLUSH, &tio) == 0;
  }
  if (!ok)
    RyLog::log(RyLog::Terse,
               "RySerialConnection::setHardwareControl: Could not set hardware control.");
  return ok;
}

const char *RySerialConnection::getOpenMessage(int messageNumber)
{
  const char *text = findText(myStrMap, messageNumber);
  // A number without a text gives an empty string, so the result can be printed without a null
  // check.
  return text == nullptr ? "" : text;
}

int RySerialConnection::write(const char *data, unsigned int size)
{
  if (myFD < 0)
  {
    RyLog::log(RyLog::Terse, "RySerialConnection::write: Connection invalid.");
    return -1;
  }
  ssize_t written = ::write(myFD, data, size);
  // A full output buffer gets one more try after 10 microseconds. If that fails too the result is
  // -1; a count smaller than size is also possible, and the caller has to send the rest.
  if (written < 0 && errno == EAGAIN)
  {
    usleep(10);
    written = ::write(myFD, data, size);
  }
  if (written < 0)
  {
    RyLog::log(RyLog::Terse, "RySerialConnection::write: Error on writing.");
    perror("RySerialConnection::write:");
    return -1;
  }
  return static_cast<int>(written);
}

int RySerialConnection::read(char *data, unsigned int size, unsigned int msWait)
{
  if (myFD < 0)
  {
    RyLog::log(RyLog::Terse, "RySerialConnection::read:  Connection invalid.");
    return -1;
  }
  // The deadline covers the whole call, not each piece. With size 10 and only 4 bytes arriving
  // before it passes, the result is 4; -1 is returned only when there is no descriptor.
  RyTime deadline;
  deadline.setToNow();
  deadline.addMsec(msWait);
  unsigned int got = 0;
  while (got < size)
  {
    int left = deadline.msecUntil();
    if (left < 0)
      break;
    // poll rather than select: a descriptor number above FD_SETSIZE must
    // not write past a descriptor set.
    pollfd entry = {};
    entry.fd = myFD;
    entry.events = POLLIN;
    int ready = ::poll(&entry, 1, left);
    // Going round again recomputes the time left, so interrupting signals do not prolong the wait.
    if (ready < 0 && errno == EINTR)
      continue;
    // Zero is a timeout and a negative value a failed poll; either way the bytes already received
    // are still returned.
    if (ready <= 0)
      break;
    ssize_t count = ::read(myFD, data + got, size - got);
    if (count < 0 && errno == EAGAIN)
      continue;
    if (count < 0)
    {
      RyLog::log(RyLog::Terse, "RySerialConnection::read:  Blocking read failed.");
      break;
    }
    // A line that hung up reads nothing however long one waits.
    if (count == 0)
      break;
    got += static_cast<unsigned int>(count);
  }
  return static_cast<int>(got);
}

RyTime RySerialConnection::getReadTime(int index)
{
  RyTime time;
  time.setToNow();
  // Without driver stamps the answer is the current time, taken above; the same value serves when
  // the request below fails.
  if (myFD <= 0 || !myTakingTimeStamps)
    return time;
  // The array goes in with the index in its first slot and comes back as seconds and microseconds:
  // 250000 in the second slot becomes 250 ms.
  int stamp[2] = {index, 0};
  if (ioctl(myFD, TIME_STAMP_READ, stamp) != 0)
    return time;
  time.setSec(stamp[0]);
  time.setMSec(stamp[1] / 1000);
  return time;
}

// Reads the state of the modem lines and tests one bit. False means either that the line is off or
// that the state could not be read; only the message on stderr tells them apart.
bool RySerialConnection::modemLine(int bit)
{
  int status = 0;
  if (myFD < 0 || ioctl(myFD, TIOCMGET, &status) != 0)
  {
    perror("ioctl: TIOCMGET");
    return false;
  }
  return (status & bit) != 0;
}

bool RySerialConnection::getCarrierDetect()
{
  return modemLine(TIOCM_CAR);
}

bool RySerialConnection::getClearToSend()
{
  return modemLine(TIOCM_CTS);
}

bool RySerialConnection::getDataSetReady()
{
  return modemLine(TIOCM_DSR);
}

bool RySerialConnection::getRingIndicator()
{
  return modemLine(TIOCM_RNG);
}
