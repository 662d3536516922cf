/*
 * Exercises the serial connection against a pseudo-terminal instead of real hardware. The
 * connection opens the slave side by name, while the test holds the master side and reads, writes
 * or closes it as a device would. Settings are checked from outside the connection, by opening the
 * slave a second time and asking the terminal itself. Log texts are checked through LogCapture,
 * which is set up before the call whose message it must catch.
 */
#include "RySerialConnection.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace
{
// A pseudo-terminal: the connection opens its slave side like a serial port
// and the test plays the device on its master side.
class PseudoTerminal
{
public:
  // Gets a usable pair only if the master opens, is granted and is unlocked, in that order, since
  // the slave cannot be opened before the unlock. A failure leaves mySlave empty, which ok()
  // reports, because a constructor returns nothing.
  PseudoTerminal()
  {
    myMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (myMaster >= 0 && grantpt(myMaster) == 0 && unlockpt(myMaster) == 0)
    {
      char name[128];
      if (ptsname_r(myMaster, name, sizeof(name)) == 0)
        mySlave = name;
    }
  }
  ~PseudoTerminal() { closeMaster(); }
  PseudoTerminal(const PseudoTerminal &) = delete;
  PseudoTerminal &operator=(const PseudoTerminal &) = delete;

  bool ok() const { return myMaster >= 0 && !mySlave.empty(); }
  const char *slave() const { return mySlave.c_str(); }
  int master() const { return myMaster; }
  // May be called more than once: the -1 keeps the destructor from closing a descriptor number
  // that something else may have been given since a test hung up the line.
  void closeMaster()
  {
    if (myMaster >= 0)
      ::close(myMaster);
    myMaster = -1;
  }

  /// The bytes the device received, waiting at most ms for the first.
  std::string received(int ms = 2000)
  {
    // The poll comes first because a read on the master would block without limit if the
    // connection had sent nothing. One read follows, so the result is what had arrived by then, at
    // most 256 bytes.
    pollfd entry = {myMaster, POLLIN, 0};
    if (::poll(&entry, 1, ms) <= 0)
      return "";
    char buf[256];
    ssize_t n = ::read(myMaster, buf, sizeof(buf));
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
  }

  /// The slave side's current terminal settings.
  bool settings(termios *tio) const
  {
    // Terminal settings belong to the terminal and not to a descriptor, so a second descriptor
    // sees what the connection has set. O_NOCTTY keeps the test process from gaining the terminal
    // as its controlling one.
    int fd = ::open(mySlave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
      return false;
    bool ok = tcgetattr(fd, tio) == 0;
    ::close(fd);
    return ok;
  }

private:
  int myMaster = -1;
  std::string mySlave;
};
} // namespace

TEST(RySerialConnectionTest, OpensAPortInRawModeAndRefusesASecondOpen)
{
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  LogCapture log;
  RySerialConnection serial;
  EXPECT_EQ(serial.getStatus(), RyDeviceConnection::NEVER_OPENED);
  EXPECT_STREQ(serial.getPort(), "none");
  ASSERT_EQ(serial.open(pty.slave()), 0);
  EXPECT_EQ(serial.getStatus(), RyDeviceConnection::OPEN);
  EXPECT_STREQ(serial.getStatusText(serial.getStatus()), "open");
  EXPECT_FALSE(serial.isTimeStamping()) << "no driver here stamps arrival times";

  termios tio;
  ASSERT_TRUE(pty.settings(&tio));
  // With ICANON on, input would wait for a line end; with ICRNL a carriage return would arrive as
  // a line feed; with OPOST output could be rewritten. Binary packets need these off.
  EXPECT_EQ(tio.c_lflag & (ISIG | ICANON | ECHO | IEXTEN), 0u);
  EXPECT_EQ(tio.c_iflag & (BRKINT | INPCK | ISTRIP | ICRNL | IXON), 0u);
  EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
  // VMIN and VTIME both 0 make a read of the descriptor return at once with whatever is there, so
  // any waiting must come from the connection's own time-out.
  EXPECT_EQ(tio.c_cc[VMIN], 0);
  EXPECT_EQ(tio.c_cc[VTIME], 0);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B9600));
  EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);

  EXPECT_EQ(serial.open(pty.slave()), RySerialConnection::OPEN_ALREADY_OPEN);
  EXPECT_TRUE(log.has("RySerialConnection::open: Serial port already open"));
  EXPECT_STREQ(serial.getOpenMessage(RySerialConnection::OPEN_ALREADY_OPEN),
               "Serial port already open.");

  EXPECT_TRUE(serial.close());
  EXPECT_EQ(serial.getStatus(), RyDeviceConnection::CLOSED);
  // After a close, read and write give -1, which stays distinct from the 0 of a read that found
  // nothing.
  EXPECT_EQ(serial.write("x", 1), -1);
  EXPECT_TRUE(log.has("RySerialConnection::write: Connection invalid."));
  char buf[4];
  EXPECT_EQ(serial.read(buf, sizeof(buf), 0), -1);
  EXPECT_TRUE(log.has("RySerialConnection::read:  Connection invalid."));
}

TEST(RySerialConnectionTest, BytesTravelBothWaysAndReadsCollectUntilFull)
{
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  RySerialConnection serial;
  serial.setPort(pty.slave());
  ASSERT_TRUE(serial.openWithSettings());

  // The length is given because the text starts with a NUL byte, at which a plain C string would
  // end.
  const std::string out("\x00\x01\xfa\r\n\x11", 6);
  EXPECT_EQ(serial.write(out.data(), static_cast<unsigned int>(out.size())), 6);
  EXPECT_EQ(pty.received(), out) << "raw mode passes every byte unchanged";

  // The literal is split because a hex escape takes in every hex digit after it, so the letters a
  // to f would become part of \x7f. Three bytes and seven letters make the 10 written.
  ASSERT_EQ(::write(pty.master(), "\x13\r\x7f" "abcdefg", 10), 10);
  char buf[64];
  EXPECT_EQ(serial.read(buf, 10, 5000), 10) << "a full buffer returns before the time-out";
  EXPECT_EQ(std::string(buf, 10), std::string("\x13\r\x7f" "abcdefg"));

  ASSERT_EQ(::write(pty.master(), "xyz", 3), 3);
  // Three bytes cannot fill 64, so this read has to run to the end of its 50 ms before it returns
  // 3.
  EXPECT_EQ(serial.read(buf, sizeof(buf), 50), 3) << "what came within the time-out";
  EXPECT_EQ(serial.read(buf, sizeof(buf), 0), 0);
}

TEST(RySerialConnectionTest, BaudRatesFollowTheTable)
{
  LogCapture log;
  RySerialConnection serial;
  const struct
  {
    int rate;
    // A code of -1 marks a rate the table lacks; for those there is no way back to check.
    int code;
  } table[] = {{300, B300},     {1200, B1200},   {1800, B1800},     {2400, B2400},
               {4800, B4800},   {9600, B9600},   {19200, B19200},   {38400, B38400},
               {57600, B57600}, {115200, B115200}, {600, -1},      {230400, -1}};
  for (const auto &entry : table)
  {
    SCOPED_TRACE(entry.rate);
    EXPECT_EQ(serial.rateToBaud(entry.rate), entry.code);
    if (entry.code != -1)
    {
      EXPECT_EQ(serial.baudToRate(entry.code), entry.rate);
    }
  }
  EXPECT_TRUE(log.has("RySerialConnection::rateToBaud: Did not know baud for rate 600."));
  // B600 is a valid termios code, yet it is refused here because the table has no entry for it.
  EXPECT_EQ(serial.baudToRate(B600), -1);
  EXPECT_TRUE(log.has("RySerialConnection:baudToRate: Did not know rate for baud."));
  // On Linux the speed codes are bit patterns and not rates: 57600 has the code 0x1001, which is
  // 4097. Passing a rate where a code is expected would therefore set something else.
  EXPECT_EQ(B57600, 0x1001);
}

TEST(RySerialConnectionTest, StoredSettingsApplyAtOpenAndBadRatesFailIt)
{
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  LogCapture log;
  RySerialConnection serial;

  // Stored while closed, applied at the next open.
  EXPECT_TRUE(serial.setBaud(19200));
  EXPECT_TRUE(serial.setHardwareControl(true));
  ASSERT_EQ(serial.open(pty.slave()), 0);
  termios tio;
  ASSERT_TRUE(pty.settings(&tio));
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
  EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B19200));
  EXPECT_NE(tio.c_cflag & CRTSCTS, 0u);

  // On an open port a rate the table lacks is refused, and the port keeps
  // its rate.
  EXPECT_FALSE(serial.setBaud(600));
  // The settings are read afresh after each change, since tio is a copy and would go on showing
  // the earlier state.
  ASSERT_TRUE(pty.settings(&tio));
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
  EXPECT_TRUE(serial.setBaud(57600));
  ASSERT_TRUE(pty.settings(&tio));
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B57600));
  serial.close();

  // A bad stored rate fails the open: the port is closed again.
  serial.setBaud(600);
  EXPECT_EQ(serial.open(pty.slave()), RySerialConnection::OPEN_INVALID_BAUD_RATE);
  EXPECT_EQ(serial.getStatus(), RyDeviceConnection::OPEN_FAILED);
  EXPECT_TRUE(log.has("RySerialConnection::open: Invalid baud rate."));
  EXPECT_EQ(serial.write("x", 1), -1);
  EXPECT_STREQ(serial.getOpenMessage(3), "Baud rate invalid, could not set baud on serial port.");

  // The bad rate of 600 is still stored here and for /dev/null below. The codes returned show that
  // opening the port and setting it up are both tried before the rate, and that a failed open does
  // not bar another one.
  EXPECT_EQ(serial.open("/nonexistent/ttyS9"), RySerialConnection::OPEN_COULD_NOT_OPEN_PORT);
  EXPECT_EQ(serial.getStatus(), RyDeviceConnection::OPEN_FAILED);
  EXPECT_STREQ(serial.getOpenMessage(1), "Could not open serial port.");
  EXPECT_STREQ(serial.getOpenMessage(9), "");
  EXPECT_TRUE(log.has("RySerialConnection::open: Could not open serial port '/nonexistent/ttyS9'"));

  // A file is no terminal: it opens but cannot be set up.
  EXPECT_EQ(serial.open("/dev/null"), RySerialConnection::OPEN_COULD_NOT_SET_UP_PORT);
  EXPECT_EQ(serial.getStatus(), RyDeviceConnection::OPEN_FAILED);
}

TEST(RySerialConnectionTest, StatusTextsAndModemLinesOfAPortWithoutThem)
{
  RySerialConnection serial;
  const struct
  {
    // Valid statuses run from 1 to 5; the values on either side, 0 and 6, give a null pointer and
    // not an empty text.
    int status;
    const char *text;
  } texts[] = {{0, nullptr},         {1, "never opened"}, {2, "open"},
               {3, "open failed"},   {4, "closed"},       {5, "closed on error"},
               {6, nullptr}};
  for (const auto &t : texts)
  {
    SCOPED_TRACE(t.status);
    if (t.text == nullptr)
    {
      EXPECT_EQ(serial.getStatusText(t.status), nullptr);
    }
    else
    {
      EXPECT_STREQ(serial.getStatusText(t.status), t.text);
    }
  }

  // A pseudo-terminal has no modem lines: each reads as off.
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  ASSERT_EQ(serial.open(pty.slave()), 0);
  // A failing query prints its cause to stderr. The capture spans the four calls, so one message
  // from any of them satisfies the check.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(serial.getCarrierDetect());
  EXPECT_FALSE(serial.getClearToSend());
  EXPECT_FALSE(serial.getDataSetReady());
  EXPECT_FALSE(serial.getRingIndicator());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ioctl: TIOCMGET"), std::string::npos);
  RyTime before;
  // Taken before the call, so the later time can only be equal or greater when compared in whole
  // seconds.
  before.setToNow();
  EXPECT_GE(serial.getReadTime(0).getSec(), before.getSec()) << "no stamps: the time is now";
}

TEST(RySerialConnectionTest, AReadEndsWhenTheLineHangsUp)
{
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  LogCapture log;
  RySerialConnection serial;
  ASSERT_EQ(serial.open(pty.slave()), 0);
  ASSERT_EQ(::write(pty.master(), "ab", 2), 2);
  pty.closeMaster();
  char buf[16];
  RyTime start;
  start.setToNow();
  // The hang-up may or may not let the two bytes through, so the result is bounded only from
  // above; what counts is that the 20 second time-out is not used up.
  int got = serial.read(buf, sizeof(buf), 20000);
  EXPECT_LT(start.msecSince(), 10000) << "a hung-up line is not waited on";
  EXPECT_LE(got, 2);
}

// A process without a controlling terminal must not gain the port as one:
// losing the line would then send it a hang-up signal.
TEST(RySerialConnectionTest, APortNeverBecomesTheControllingTerminal)
{
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
  {
    // Starts a new session, which has no controlling terminal. In that state, opening a terminal
    // without O_NOCTTY can make it the controlling one.
    setsid();
    RySerialConnection serial;
    if (serial.open(pty.slave()) != 0)
      _exit(2);
    // /dev/tty opens only for a process that has a controlling terminal, so failure is the good
    // result here: exit code 0. Code 1 means the port was gained, 2 that it could not be opened.
    int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY);
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // process.
    _exit(tty < 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended normally and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
