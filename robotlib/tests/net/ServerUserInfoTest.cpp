/*
 * Checks the user file reader and the login check built on it. Each test writes a small file to a
 * scratch directory, loads it into a RyServerUserInfo and then asks for groups or offers a digest
 * computed here the way a client would. Log output is captured as well, since refusals must be
 * reported without giving away passwords or the server key, and without filling the log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "LogCapture.h"
#include "RyServerUserInfo.h"
#include "ScratchDir.h"
#include "md5.h"

namespace
{
std::string writeFile(ScratchDir &dir, const char *name, const std::string &text)
{
  std::string path = dir.path() + "/" + name;
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before the path is returned to a reader.
  std::ofstream(path) << text;
  return path;
}

// Hashes the three parts in the order given, with nothing between them: "srvkey", "seed42" and
// "secret1" give the MD5 of "srvkeyseed42secret1". The caller's buffer must hold 16 bytes.
void digest(const std::string &first, const std::string &second, const std::string &third,
            unsigned char out[16])
{
  md5_state state;
  md5_init(&state);
  md5_append(&state, reinterpret_cast<const uint8_t *>(first.data()), static_cast<int32_t>(first.size()));
  md5_append(&state, reinterpret_cast<const uint8_t *>(second.data()), static_cast<int32_t>(second.size()));
  md5_append(&state, reinterpret_cast<const uint8_t *>(third.data()), static_cast<int32_t>(third.size()));
  md5_finish(&state, out);
}
}

TEST(ServerUserInfoTest, ReadsUsersAndTheirGroups)
{
  ScratchDir dir;
  std::string path = writeFile(dir, "users.txt",
                               "; users of the test robot\n"
                               "UserInfoVersion1\n"
                               "user alice secret1 Map Admin Map\n"
                               "user bob pw2\n");
  RyServerUserInfo info;
  // The second round loads the same file into the same object. A duplicate user makes a file fail,
  // so users kept from the first round would turn alice into one; each read has to start afresh.
  for (int round = 0; round < 2; ++round)
  {
    ASSERT_TRUE(info.readFile(path.c_str())) << round;
    RyServerUserInfo::GroupSet groups = info.getUsersGroups("ALICE");
    // Map is listed twice but counts once, which leaves map and admin.
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.count("map"), 1u);
    EXPECT_EQ(groups.count("admin"), 1u);
    EXPECT_TRUE(info.getUsersGroups("bob").empty());
    EXPECT_FALSE(info.doNotUse());
  }
}

TEST(ServerUserInfoTest, RefusedFiles)
{
  struct Case
  {
    const char *text;
    const char *logLine;
  };
  // Names are compared without regard to case, so alice and ALICE clash.
  const Case cases[] = {
    {"user alice secret1\n", "Problem loading server user info: no header"},
    {"UserInfoVersion1\nuser alice a\nuser ALICE b\n", "Already a user with name ALICE"},
    {"UserInfoVersion1\nuser alice se-cret\n", "password has non-alpha-numeric characters"},
    {"UserInfoVersion1\nuser al.ice secret\n", "user 'al.ice' has non-alpha-numeric"},
    {"UserInfoVersion1\nuser alice\n", "Not enough arguments"},
  };
  ScratchDir dir;
  for (const Case &c : cases)
  {
    LogCapture capture;
    std::string path = writeFile(dir, "users.txt", c.text);
    // The directory goes to the constructor, so readFile() gets a bare file name here.
    RyServerUserInfo info(dir.path().c_str());
    EXPECT_FALSE(info.readFile("users.txt")) << c.text;
    EXPECT_TRUE(LogCapture::contains(c.logLine)) << c.text;
    // Nothing of a password reaches the log.
    EXPECT_FALSE(LogCapture::contains("se-cret")) << c.text;
  }
  RyServerUserInfo info;
  EXPECT_FALSE(info.readFile((dir.path() + "/missing.txt").c_str()));
}

TEST(ServerUserInfoTest, DoNotUseIsRead)
{
  ScratchDir dir;
  std::string path = writeFile(dir, "users.txt", "UserInfoVersion1\nuser a b\ndoNotUse\n");
  RyServerUserInfo info;
  ASSERT_TRUE(info.readFile(path.c_str()));
  EXPECT_TRUE(info.doNotUse());
}

TEST(ServerUserInfoTest, LoginCheckTakesServerKeyThenPasswordKeyThenPassword)
{
  ScratchDir dir;
  std::string path = writeFile(dir, "users.txt", "UserInfoVersion1\nuser alice secret1 Map\n");
  RyServerUserInfo info;
  ASSERT_TRUE(info.readFile(path.c_str()));
  unsigned char good[16];
  unsigned char swapped[16];
  digest("srvkey", "seed42", "secret1", good);
  // The same three parts with the first two exchanged, so only their order can make the check
  // fail.
  digest("seed42", "srvkey", "secret1", swapped);

  LogCapture capture;
  EXPECT_TRUE(info.matchUserPassword("Alice", good, "seed42", "srvkey"));
  EXPECT_FALSE(info.matchUserPassword("alice", swapped, "seed42", "srvkey"));
  EXPECT_TRUE(LogCapture::contains("Wrong password for user alice"));
  EXPECT_FALSE(info.matchUserPassword("carol", good, "seed42", "srvkey"));
  EXPECT_TRUE(LogCapture::contains("No user carol"));
  // The digest is the good one, so the refusal comes from the name alone: here a space, below a
  // null pointer.
  EXPECT_FALSE(info.matchUserPassword("al ice", good, "seed42", "srvkey"));
  EXPECT_FALSE(info.matchUserPassword(nullptr, good, "seed42", "srvkey"));
  for (const std::string &line : LogCapture::lines())
  {
    EXPECT_EQ(line.find("secret1"), std::string::npos) << line;
    EXPECT_EQ(line.find("srvkey"), std::string::npos) << line;
  }
}

TEST(ServerUserInfoTest, RefusedLoginsRepeatedByAFloodAreLoggedAFewPerKind)
{
  // Logins from many addresses are each judged (the penalties are per
  // address), so each kind of refusal is logged a few times per interval.
  ScratchDir dir;
  std::string path = writeFile(dir, "users.txt", "UserInfoVersion1\nuser alice secret1 Map\n");
  RyServerUserInfo info;
  ASSERT_TRUE(info.readFile(path.c_str()));
  unsigned char wrong[16];
  digest("srvkey", "seed42", "guess", wrong);
  struct Kind
  {
    const char *user;
    const char *line;
  };
  const Kind kinds[] = {
    {"alice", "Wrong password for user alice"},
    {"mallory", "No user mallory"},
    {"b\xc3\xa9 \"x\"", "non alpha-numeric characters"},
  };
  LogCapture capture;
  // The kinds take turns, 6000 refusals in all. At least one line per kind shows that a flood of
  // one does not silence another; at most 8 for 2000 attempts shows that repeats are held back.
  for (int i = 0; i < 2000; ++i)
    for (const Kind &kind : kinds)
      EXPECT_FALSE(info.matchUserPassword(kind.user, wrong, "seed42", "srvkey"));
  for (const Kind &kind : kinds)
  {
    const int lines = LogCapture::count(kind.line);
    EXPECT_GE(lines, 1) << kind.line;
    EXPECT_LE(lines, 8) << kind.line;
  }
}
