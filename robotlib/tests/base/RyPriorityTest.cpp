/*
 * Checks the name lookup of RyPriority: a table of levels with their texts, "Unknown" for the
 * values 7 and -1, and lookups made from eight threads at once.
 */
#include "RyPriority.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(RyPriorityTest, NamesOfTheLevels)
{
  const struct
  {
    int level;
    const char *name;
  } cases[] = {{RyPriority::Basic, "Basic"},   {RyPriority::Intermediate, "Intermediate"},
               {RyPriority::Advanced, "Advanced"}, {RyPriority::Expert, "Expert"},
               {RyPriority::Factory, "Factory"}, {7, "Unknown"},
               {-1, "Unknown"}};
  for (const auto &c : cases)
    EXPECT_STREQ(RyPriority::getPriorityName(c.level), c.name) << c.level;
}

TEST(RyPriorityTest, FirstUseFromManyThreadsIsSafe)
{
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; i++)
    threads.emplace_back([] {
      // No level name begins with U, so a first letter of U can come only from "Unknown".
      for (int level = 0; level < 5; level++)
        ASSERT_NE(RyPriority::getPriorityName(level)[0], 'U');
    });
  for (std::thread &t : threads)
    t.join();
}
