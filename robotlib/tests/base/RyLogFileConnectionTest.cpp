/*
 * Plays text log files through the log connection and checks the bytes that each read returns.
 * Opening requires a title line and takes the start pose or the robot's names from an optional
 * comment block; the lines after that hold packets written as numbers. Reads alternate between one
 * packet and an empty result, and reaching the end of the file gives -1 and closes the connection.
 */
#include "RyLogFileConnection.h"
#include "LogCapture.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The bytes of each read until the end of the file (-1), with the empty
// reads between them marked as "-".
std::vector<std::string> replay(RyLogFileConnection *log, unsigned int size)
{
  std::vector<std::string> reads;
  // The bound ends the loop even if the connection never reports the end of the file.
  for (int i = 0; i < 100; ++i)
  {
    // The size passed in must not exceed these 64 bytes.
    char buf[64];
    int n = log->read(buf, size, 0);
    if (n < 0)
      break;
    // An empty read may be the pause between packets or a line without numbers; both show as "-".
    // The explicit length keeps zero bytes in the string.
    reads.push_back(n == 0 ? "-" : std::string(buf, static_cast<size_t>(n)));
  }
  return reads;
}
} // namespace

TEST(RyLogFileConnectionTest, HeaderBlocksGiveThePoseOrTheRobot)
{
  ScratchDir dir;
  const struct
  {
    const char *name;
    std::string text;
    bool havePose;
    RyPose pose;
    const char *robot, *type, *subtype;
    // In the third row two lines without numbers are each followed by a pause, which makes four
    // empty reads.
    std::vector<std::string> reads;
  } cases[] = {
      {"position", "// Kelvard log file\n// Robot position\n1000 2000 90\n1 2 3\n", true,
       RyPose(1000, 2000, 90), "random", "pilot", "pilot", {"\x01\x02\x03", "-"}},
      {"name", "// Kelvard log file v2\n// Robot name\nrover courier courier-lx\n7\n", false,
       RyPose(), "rover", "courier", "courier-lx", {"\x07", "-"}},
      {"name after a position is data",
       "// Kelvard log file\n// Robot position\n1 2 3\n// Robot name\nx y z\n", true,
       RyPose(1, 2, 3), "random", "pilot", "pilot", {"-", "-", "-", "-"}},
      {"no block: the second line is the first packet", "// Kelvard log file\n9 8\n7\n", false,
       RyPose(), "random", "pilot", "pilot", {"\x09\x08", "-", "\x07", "-"}},
      {"another comment line", "// Kelvard log file\n// recorded 2004\n5\n", false, RyPose(),
       "random", "pilot", "pilot", {"\x05", "-"}},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.name);
    RyLogFileConnection log;
    ASSERT_EQ(log.open(dir.write("robot.log", c.text).c_str()), 0);
    EXPECT_EQ(log.getStatus(), RyDeviceConnection::OPEN);
    EXPECT_EQ(log.havePose(), c.havePose);
    EXPECT_EQ(log.getLogPose().getX(), c.pose.getX());
    EXPECT_EQ(log.getLogPose().getY(), c.pose.getY());
    EXPECT_EQ(log.getLogPose().getTh(), c.pose.getTh());
    EXPECT_STREQ(log.getRobotName(), c.robot);
    EXPECT_STREQ(log.getRobotType(), c.type);
    EXPECT_STREQ(log.getRobotSubType(), c.subtype);
    // Comes last, because it reads to the end and so closes the log.
    EXPECT_EQ(replay(&log, 16), c.reads);
  }
}

TEST(RyLogFileConnectionTest, EveryOtherReadGivesTheNextLinesBytes)
{
  ScratchDir dir;
  RyLogFileConnection log;
  ASSERT_EQ(log.open(dir.write("robot.log", "// Kelvard log file\n// Robot position\n0 0 0\n"
                                            "250, 1, 0 35\n300 x 12\n\n4\n")
                         .c_str()),
            0);
  // With room for two bytes, a line gives its first two numbers and the rest is dropped: 0 and 35
  // do not turn up later. 300 keeps only its low byte, 300 - 256 = 44 or 0x2c, and the x is passed
  // over. The blank line counts as an empty packet.
  EXPECT_EQ(replay(&log, 2),
            (std::vector<std::string>{std::string("\xfa\x01", 2), "-", std::string("\x2c\x0c", 2),
                                      "-", "-", "-", "\x04", "-"}));
  EXPECT_EQ(log.getStatus(), RyDeviceConnection::CLOSED) << "the end of the file closes it";
  // Writing reports the full length even though the log is closed.
  EXPECT_EQ(log.write("anything", 8), 8);

  LogCapture capture;
  char buf[4];
  EXPECT_EQ(log.read(buf, sizeof(buf), 0), -1);
  EXPECT_TRUE(capture.has("RyLogFileConnection::read: Attempt to use port that is not open."));

  // Opening again starts from the top, with a reading call first.
  ASSERT_TRUE(log.openWithSettings());
  // Four bytes now take the whole first line, 35 being 0x23. The comparison gives a length because
  // the third byte is zero and would end a C string.
  EXPECT_EQ(log.read(buf, sizeof(buf), 0), 4);
  EXPECT_EQ(std::string(buf, 4), std::string("\xfa\x01\x00\x23", 4));
}

TEST(RyLogFileConnectionTest, FilesThatAreNoLogsAreRefused)
{
  ScratchDir dir;
  RyLogFileConnection log;
  EXPECT_STREQ(log.getStatusText(log.getStatus()), "never opened");
  EXPECT_EQ(log.open(dir.file("missing.log").c_str()), RyLogFileConnection::OPEN_FILE_NOT_FOUND);
  EXPECT_EQ(log.getStatus(), RyDeviceConnection::OPEN_FAILED);
  EXPECT_STREQ(log.getOpenMessage(1), "File not found.");

  // An empty file, no title, a title cut short and one with a space in front: the title must start
  // at the very first byte.
  const char *notLogs[] = {"", "1 2 3\n", "// Kelvard lo\n", " // Kelvard log file\n"};
  for (const char *text : notLogs)
  {
    SCOPED_TRACE(text);
    EXPECT_EQ(log.open(dir.write("bad.log", text).c_str()),
              RyLogFileConnection::OPEN_NOT_A_LOG_FILE);
    EXPECT_EQ(log.getStatus(), RyDeviceConnection::OPEN_FAILED);
  }
  EXPECT_STREQ(log.getOpenMessage(2), "File is not a log file.");
  EXPECT_STREQ(log.getOpenMessage(0), "");

  // Null selects the default name instead of keeping that of the last file opened.
  log.setLogFile(nullptr);
  EXPECT_STREQ(log.getLogFile(), "robot.log");
}
