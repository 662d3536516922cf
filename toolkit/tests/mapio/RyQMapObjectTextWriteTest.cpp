// Names and descriptions that a map file's quoted fields cannot keep: the
// writer refuses the save with the reason and leaves the file as it was,
// rather than write a file that reads back differently.

#include <gtest/gtest.h>

#include <QFile>

#include "RyQCoordDataSubject.h"
#include "RyQMapData.h"
#include "RyQMapioTestSupport.h"

using namespace RyQMapioTest;

namespace {

const char *const GOAL_MAP = "2D-Map\n"
                             "MinPos: 0 0\n"
                             "MaxPos: 1000 1000\n"
                             "NumPoints: 1\n"
                             "Vizev: Goal 100 200 45.000000 \"\" ICON \"G1\"\n"
                             "DATA\n"
                             "10 10\n";

std::string readText(const std::string &path)
{
  QFile file(QString::fromLocal8Bit(path.c_str()));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

TEST(RyQMapObjectTextWrite, TextsTheFileCannotKeepAreRefusedAndTheFileStays)
{
  struct Case
  {
    const char *name;
    const char *description;
    bool isSafe;
  };
  for (const Case &c : {Case{"G 1; #% ok", "", true}, Case{"say \"hi\"", "", false},
                        Case{"G1", "two\nlines", false}, Case{"tab\there", "", false}})
  {
    EXPECT_EQ(RyQCoordDataSubject::isFileSafeText(QString::fromLatin1(c.name)) &&
                RyQCoordDataSubject::isFileSafeText(QString::fromLatin1(c.description)),
              c.isSafe)
      << c.name;

    ScratchDir scratch;
    const std::string path = scratch.path("goal.map");
    ASSERT_TRUE(writeText(path, GOAL_MAP));
    LoadedMap loaded(path, 7601);
    ASSERT_TRUE(loaded.waitRead());
    RyQCoordDataSubject *goal = loaded.mapData()->findObject(QStringLiteral("G1"), true);
    ASSERT_NE(goal, nullptr);
    goal->setMapObjectName(QString::fromLatin1(c.name));
    goal->setDescription(QString::fromLatin1(c.description));
    loaded.mapData()->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
    loaded.mapData()->save();
    ASSERT_TRUE(loaded.waitSave());
    EXPECT_EQ(loaded.outcome().saveOk, c.isSafe) << c.name;
    if (c.isSafe)
    {
      EXPECT_NE(readText(path).find(c.name), std::string::npos);
    }
    else
    {
      EXPECT_TRUE(loaded.outcome().saveText.contains("cannot keep")) << c.name;
      EXPECT_EQ(readText(path), GOAL_MAP) << "the file is left as it was";
    }
  }
}
