/*
 * Drives the joystick handler with ordinary files in place of devices and a clock that moves only
 * when a test adds to it. A test appends events, advances the clock and calls an accessor that
 * polls, after which the axes can be read. The clock step matters, because a poll too soon after
 * the last one reads nothing. Further cases cover a stick plugged in late, two sticks side by
 * side, calibration and the older record format.
 */
#include "RyJoyHandler.h"

#include "LogCapture.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace
{

/// A stand-in for the joystick driver: a directory whose files "js<n>"
/// are appended the driver's 8-byte events, and a clock the test moves.
class FakeJoysticks
{
public:
  std::string prefix() const { return myDir.path() + "/js"; }
  std::string path(int number) const { return prefix() + std::to_string(number); }

  // Opening for append creates an empty file but keeps events that are already there; the
  // temporary stream closes it at once.
  void plugIn(int number) { std::ofstream(path(number), std::ios::binary | std::ios::app); }

  void event(int number, int type, int axisOrButton, int16_t value)
  {
    // Laid out as the Linux driver does: four bytes of time, left at zero, the value with its low
    // byte first, then type and number. 16384, or 0x4000, gives the value bytes 0x00 and 0x40.
    unsigned char bytes[8] = {0, 0, 0, 0, static_cast<unsigned char>(value & 0xff),
                              static_cast<unsigned char>((value >> 8) & 0xff),
                              static_cast<unsigned char>(type),
                              static_cast<unsigned char>(axisOrButton)};
    std::ofstream out(path(number), std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char *>(bytes), sizeof(bytes));
  }
  // Axes and buttons count from 0 here, as in the driver, while the handler's accessors count from
  // 1: button(0, 0, true) shows up in getButton(1).
  void axis(int number, int axis, int16_t value) { event(number, 2, axis, value); }
  void button(int number, int button, bool held) { event(number, 1, button, held ? 1 : 0); }

  // Call this before init, so that init looks in the scratch directory. The clock lambda captures
  // this, so the FakeJoysticks has to outlive the handler's use of the clock; the tests declare it
  // first.
  void attach(RyJoyHandler *handler)
  {
    handler->setDevicePaths(prefix(), myDir.file("js-old"));
    handler->setClock([this]() { return myNow; });
  }

  ScratchDir myDir;
  // In milliseconds. Handlers read it through the lambda from attach, so adding to it moves time
  // for all attached handlers at once.
  long long myNow = 1000;
};

} // namespace

TEST(RyJoyHandlerTest, MissingDeviceIsReportedOnceAndReadsNothing)
{
  LogCapture log;
  FakeJoysticks sticks;
  RyJoyHandler handler;
  sticks.attach(&handler);

  EXPECT_FALSE(handler.init());
  EXPECT_FALSE(handler.init());
  EXPECT_FALSE(handler.haveJoystick());
  EXPECT_EQ(handler.getDeviceNumber(), -1);
  EXPECT_FALSE(handler.getButton(1));
  EXPECT_EQ(handler.getAxis(1), 0.0);
  // Started at 7, so the zeros below must have been written by getRawAxes even without a device.
  int x = 7, y = 7, z = 7;
  handler.getRawAxes(&x, &y, &z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);

  int reports = 0;
  for (const std::string &line : LogCapture::lines())
    if (line.find("No joystick") != std::string::npos)
      ++reports;
  EXPECT_EQ(reports, 1);
}

TEST(RyJoyHandlerTest, EventsBecomeAxesAndButtons)
{
  FakeJoysticks sticks;
  sticks.plugIn(0);
  RyJoyHandler handler;
  sticks.attach(&handler);
  ASSERT_TRUE(handler.init());
  EXPECT_TRUE(handler.haveJoystick());

  sticks.axis(0, 0, -32767);
  sticks.axis(0, 1, 32767);
  sticks.axis(0, 2, 16384);
  sticks.button(0, 0, true);
  // 0x81 is the button type 1 with the driver's initial-state bit 0x80 set; the handler has to
  // look past that bit to learn what is held at the start.
  sticks.event(0, 0x81, 3, 1); // the driver's initial report of button 4
  sticks.event(0, 4, 9, 1);    // an unknown event type is skipped
  sticks.myNow += 10;

  EXPECT_TRUE(handler.getButton(1)); // polls
  EXPECT_TRUE(handler.getButton(4));
  // Number 0, a button not held and a number beyond the last one all read as released.
  EXPECT_FALSE(handler.getButton(0));
  EXPECT_FALSE(handler.getButton(2));
  EXPECT_FALSE(handler.getButton(99));
  // Axis 0 keeps its sign; the others are turned so that forward is
  // positive.
  EXPECT_DOUBLE_EQ(handler.getAxis(1), -1.0);
  EXPECT_DOUBLE_EQ(handler.getAxis(2), -1.0);
  EXPECT_DOUBLE_EQ(handler.getAxis(3), -0.5);
  EXPECT_EQ(handler.getAxis(0), 0.0);
  EXPECT_EQ(handler.getAxis(4), 0.0);
  // Three axes have sent events by now, driver numbers 0 to 2.
  EXPECT_EQ(handler.getAxisCount(), 3u);
  EXPECT_TRUE(handler.haveZAxis());

  // getAxis reads the last poll; the next event shows after the next poll.
  sticks.axis(0, 0, 32767);
  sticks.myNow += 10;
  EXPECT_DOUBLE_EQ(handler.getAxis(1), -1.0);
  handler.getButton(1);
  EXPECT_DOUBLE_EQ(handler.getAxis(1), 1.0);
}

TEST(RyJoyHandlerTest, PollsCloserThanFiveMillisecondsReadOnce)
{
  FakeJoysticks sticks;
  sticks.plugIn(0);
  RyJoyHandler handler;
  sticks.attach(&handler);
  ASSERT_TRUE(handler.init());

  sticks.myNow += 10;
  sticks.button(0, 0, true);
  EXPECT_TRUE(handler.getButton(1));
  sticks.button(0, 0, false);
  // The release already waits in the file. After 3 ms the old state is still returned; after 3 + 2
  // = 5 ms it is read, so exactly 5 is enough and a skipped poll must not restart the interval.
  sticks.myNow += 3;
  EXPECT_TRUE(handler.getButton(1)) << "a poll 3 ms after the last must not read";
  sticks.myNow += 2;
  EXPECT_FALSE(handler.getButton(1));
}

TEST(RyJoyHandlerTest, OwnCalibrationAndDriverCalibrationScale)
{
  FakeJoysticks sticks;
  sticks.plugIn(0);
  RyJoyHandler handler(false);
  sticks.attach(&handler);
  ASSERT_TRUE(handler.init());
  // The order is maximum and minimum of x, the same for y, then the centres. 12800 / 256 = 50, and
  // 50 / 100 = 0.5, which at speed 500 gives 250. -10240 / 256 = -40, and against the minimum of
  // -80 that is -0.5.
  handler.setCalibration(100, -80, 100, -80, 0, 0);
  handler.setSpeeds(500, 500, 300);

  struct Case
  {
    int16_t value; // of axis 0, the raw x
    double scaled;
    int speed;
  };
  const Case cases[] = {{12800, 0.5, 250}, {-10240, -0.5, -250}, {0, 0.0, 0}};
  for (const Case &c : cases)
  {
    sticks.axis(0, 0, c.value);
    sticks.axis(0, 2, -32767); // throttle full forward
    sticks.myNow += 10;
    double x = 0, y = 0, z = 0;
    handler.getScaledAxes(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, c.scaled) << c.value;
    EXPECT_DOUBLE_EQ(z, 1.0);
    sticks.myNow += 10;
    int ix = 0, iy = 0, iz = 0;
    handler.getSpeedScaledAxes(&ix, &iy, &iz);
    EXPECT_EQ(ix, c.speed) << c.value;
    EXPECT_EQ(iz, 300);
  }

  // The fixed full scale of 128 now replaces the 100 set above: 64 / 128 * 500 = 250, where the
  // handler's own calibration would give 320.
  handler.setUseDriverCalibration(true);
  sticks.axis(0, 0, 16384); // 64 of 128
  sticks.myNow += 10;
  int ix = 0, iy = 0;
  handler.getSpeedScaledAxes(&ix, &iy);
  EXPECT_EQ(ix, 250);
}

TEST(RyJoyHandlerTest, JoystickPluggedInLaterIsFound)
{
  FakeJoysticks sticks;
  RyJoyHandler handler;
  sticks.attach(&handler);
  ASSERT_FALSE(handler.init());

  sticks.plugIn(0);
  sticks.button(0, 1, true);
  // The failed init counts as the last look for a device. At 100 ms it is too early to look again,
  // at 130 ms the file is found, and the press written in the meantime is still read from it.
  sticks.myNow += 100;
  EXPECT_FALSE(handler.getButton(2)) << "looked again before 125 ms had passed";
  EXPECT_FALSE(handler.haveJoystick());
  sticks.myNow += 30;
  EXPECT_TRUE(handler.getButton(2));
  EXPECT_TRUE(handler.haveJoystick());
  EXPECT_EQ(handler.getDeviceNumber(), 0);
}

TEST(RyJoyHandlerTest, TwoJoysticksAreEachReadOnTheirOwn)
{
  FakeJoysticks sticks;
  sticks.plugIn(0);
  sticks.plugIn(1);
  RyJoyHandler first;
  RyJoyHandler second;
  sticks.attach(&first);
  sticks.attach(&second);
  second.setDeviceNumber(1);
  ASSERT_TRUE(first.init());
  ASSERT_TRUE(second.init());
  EXPECT_EQ(first.getDeviceNumber(), 0);
  EXPECT_EQ(second.getDeviceNumber(), 1);

  for (int round = 0; round < 6; ++round)
  {
    const bool held = (round % 2) == 0;
    // The two sticks always hold opposite states, so a handler that read the other's file would
    // fail in every round.
    sticks.button(0, 0, held);
    sticks.button(1, 0, !held);
    sticks.myNow += 130; // past the time at which devices were once swapped
    EXPECT_EQ(first.getButton(1), held) << round;
    EXPECT_EQ(second.getButton(1), !held) << round;
    EXPECT_EQ(first.getDeviceNumber(), 0);
    EXPECT_EQ(second.getDeviceNumber(), 1);
  }
}

TEST(RyJoyHandlerTest, OldDeviceRecordsAndCalibrationWidening)
{
  FakeJoysticks sticks;
  // The first argument turns driver calibration off, the second lets the handler use the old
  // device path.
  RyJoyHandler handler(false, true);
  sticks.attach(&handler);
  EXPECT_FALSE(handler.init()) << "no old device yet";
  EXPECT_FALSE(handler.getButton(1));

  // An old record is three 32-bit integers, buttons, x and y, each with its low byte first: 12
  // bytes in all.
  auto record = [&](int32_t buttons, int32_t x, int32_t y) {
    std::ofstream out(sticks.myDir.file("js-old"), std::ios::binary | std::ios::app);
    for (int32_t value : {buttons, x, y})
      for (int shift = 0; shift < 32; shift += 8)
        out.put(static_cast<char>((value >> shift) & 0xff));
  };
  record(0, 128, 128); // rest, read by init's calibration
  // 0x5 has bits 0 and 2 set, which are buttons 1 and 3. Measured from the rest position 128, x is
  // +40, and y, whose sign is turned, is +30.
  record(0x5, 128 + 40, 128 - 30);
  ASSERT_TRUE(handler.init());
  sticks.myNow += 10;
  EXPECT_TRUE(handler.getButton(1)); // second record
  EXPECT_FALSE(handler.getButton(2));
  EXPECT_TRUE(handler.getButton(3));
  EXPECT_DOUBLE_EQ(handler.getAxis(1), 40 / 128.0);
  EXPECT_DOUBLE_EQ(handler.getAxis(2), 30 / 128.0);
  int maxX, minX, maxY, minY, centerX, centerY;
  handler.getCalibration(&maxX, &minX, &maxY, &minY, &centerX, &centerY);
  // No setCalibration call was made: the largest offsets read so far became the maxima, while
  // getAxis still divides by 128.
  EXPECT_EQ(maxX, 40);
  EXPECT_EQ(maxY, 30);
  EXPECT_EQ(centerX, 0);

  // No whole record waiting: the stick reads as let go.
  sticks.myNow += 10;
  EXPECT_FALSE(handler.getButton(1));
  EXPECT_EQ(handler.getAxis(1), 0.0);
}
