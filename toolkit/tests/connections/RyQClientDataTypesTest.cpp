// The registry of client data-type keys.

#include <gtest/gtest.h>

#include "RyQClientDataTypes.h"

TEST(ClientDataTypesTest, StandardKeysKeepTheirFixedOrder)
{
  const QStringList types = RyQClientDataTypes::getIt()->getDataTypes();
  // The fatal assertion ends the test on a wrong count, so first(), at(1) and last() below never
  // index a list that is too short.
  ASSERT_EQ(33, types.size());
  EXPECT_EQ(QString("robotData"), types.first());
  EXPECT_EQ(QString("auxPolyData"), types.at(1));
  EXPECT_EQ(QString("mapChangeInProgress"), types.last());
  // This key has a display name in the table, as the next test shows, yet it is not a standard key
  // and counts as custom.
  EXPECT_FALSE(types.contains("audioRecLev"));
}

TEST(ClientDataTypesTest, KeysAreClassifiedByTheTable)
{
  struct Case
  {
    QString key;
    QString displayName;
    bool isIntervalIgnored;
    bool isCustom;
  };
  // Null and empty keys both give a null name, ignore the interval and are not custom. Lookup is
  // case-sensitive: "robotData" becomes "Robot", while "RobotData" is unknown, so it comes back as
  // its own name and is custom.
  const Case cases[] = {
      {QString(), QString(), true, false},
      {"", QString(), true, false},
      {"robotData", "Robot", false, false},
      {"RobotData", "RobotData", false, true},
      {"mapData", "Map", true, false},
      {"videoData", "Video", false, false},
      {"audioVolume", "Audio Volume Level (current robot level)", true, true},
      {"audioRecLev", "Audio Record Level (current robot level)", true, true},
      {"subRobotListData", "Task List", true, false},
      {"taskListData", "Task List", true, false},
      {"Laser Readings", "Laser Readings", false, true},
  };
  RyQClientDataTypes *types = RyQClientDataTypes::getIt();
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.key.toStdString());
    const QString name = types->getDisplayName(c.key);
    EXPECT_EQ(c.displayName, name);
    // QString compares null and empty as equal, so the check above cannot tell them apart.
    EXPECT_EQ(c.displayName.isNull(), name.isNull());
    EXPECT_EQ(c.isIntervalIgnored, types->isIntervalIgnored(c.key));
    EXPECT_EQ(c.isCustom, types->isCustomType(c.key));
  }
}
