// The robot server record and the host, port and comma-list parsers.

#include <gtest/gtest.h>

#include "RyQRobotServerInfo.h"

TEST(RobotServerInfoTest, HostAndPortTextsAreParsed)
{
  struct Case
  {
    QString text;
    QString host;
    int port;
  };
  // The host ends at the first colon. The port is 7272 when the rest is missing or not a number;
  // in "robot1:80:90" the rest is "80:90", which is no number as a whole.
  const Case cases[] = {
      {"robot1", "robot1", 7272},
      {"robot1:8000", "robot1", 8000},
      {"robot1:", "robot1", 7272},
      {"robot1:abc", "robot1", 7272},
      {"robot1:80:90", "robot1", 7272},
      {":8000", "", 8000},
      {"", "", 7272},
      {QString(), "", 7272},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(qPrintable(c.text));
    EXPECT_EQ(c.host, RyQ::parseHostName(c.text));
    // The host is empty but never null in these cases, even for a null text.
    EXPECT_FALSE(RyQ::parseHostName(c.text).isNull());
    EXPECT_EQ(c.port, RyQ::parsePort(c.text));
    const RyQRobotServerInfo info(c.text);
    // These getters return C strings, so the contents are compared; EXPECT_EQ would compare
    // pointers.
    EXPECT_STREQ(qPrintable(c.host), info.getHostName());
    EXPECT_EQ(c.port, info.getPort());
    EXPECT_STREQ("", info.getRobotName());
  }
}

TEST(RobotServerInfoTest, HostAndPortTextRoundTrips)
{
  // Covers both forms of the text: port 7272 is left out and must come back as the default, while
  // 8101 is written after a colon.
  for (int port : {7272, 8101})
  {
    const RyQRobotServerInfo info("10.0.0.5", port, QString());
    const RyQRobotServerInfo again(QString::fromLatin1(info.getHostAndPort()));
    EXPECT_STREQ(info.getHostName(), again.getHostName());
    EXPECT_EQ(info.getPort(), again.getPort());
  }
  EXPECT_STREQ("10.0.0.5", RyQRobotServerInfo("10.0.0.5", 7272, "").getHostAndPort());
}

TEST(RobotServerInfoTest, CachedTextFollowsHostAndPortButNotTheName)
{
  RyQRobotServerInfo info("alpha", 9000, QString());
  EXPECT_STREQ("alpha:9000", info.getHostAndPort());
  EXPECT_STREQ("alpha:9000", info.getDisplayName()) << "no robot name";
  // The text has been read just before, so a cached copy that setPort() failed to renew would
  // still show 9000.
  info.setPort(9001);
  EXPECT_STREQ("alpha:9001", info.getHostAndPort());
  info.setHostName("beta");
  EXPECT_STREQ("beta:9001", info.getHostAndPort());
  info.setRobotName("Rex");
  EXPECT_STREQ("beta:9001", info.getHostAndPort());
  EXPECT_STREQ("Rex", info.getDisplayName());
  // An empty robot name makes the display name fall back to the host and port text, here without
  // the port because it is 7272.
  info.setInfo("gamma", 7272, QString());
  EXPECT_STREQ("gamma", info.getDisplayName());

  RyQRobotServerInfo copy(info);
  RyQRobotServerInfo assigned;
  EXPECT_EQ(7272, assigned.getPort());
  assigned = info;
  const RyQRobotServerInfo &alias = assigned;
  assigned = alias;
  EXPECT_STREQ("gamma", copy.getHostAndPort());
  EXPECT_STREQ("gamma", assigned.getHostAndPort());

  EXPECT_STREQ("", RyQRobotServerInfo::ourNullInfo.getHostName());
  // The null record has port 0, unlike a default-constructed one, which has 7272.
  EXPECT_EQ(0, RyQRobotServerInfo::ourNullInfo.getPort());
}

TEST(RobotServerInfoTest, CommaListsDropEmptyParts)
{
  EXPECT_EQ(QStringList({"a"}), RyQ::splitCommaList("a"));
  EXPECT_EQ(QStringList(), RyQ::splitCommaList(""));
  EXPECT_EQ(QStringList({"a", "b"}), RyQ::splitCommaList(" a ,,b"));
  // Empty parts are dropped before trimming. The part of two spaces is not empty at that point, so
  // it stays in the list as "".
  EXPECT_EQ(QStringList({"a", "", "b"}), RyQ::splitCommaList("a,  ,b,"));
}
