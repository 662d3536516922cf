#include "RyNoCaseTable.h"

#include <gtest/gtest.h>

#include <string>
#include <strings.h>
#include <vector>

namespace
{
// Names as a robot may send them: blanks, UTF-8 (whose bytes never fold),
// quotes, long ones, ones that differ only past the first eight bytes.
const std::vector<std::string> &oddNames()
{
  static const std::vector<std::string> names = {
    "",
    " ",
    "Max Speed",
    "max speed ",
    "Größe",
    "GRÖSSE",
    "\"quoted\"",
    "it's",
    std::string(300, 'x'),
    std::string(300, 'x') + "y",
    "ABCDEFGH1",
    "ABCDEFGH2",
    "@[`{",
    "Section",
  };
  return names;
}
} // namespace

// The table agrees with strcasecmp on what is one name, for every pair of
// the odd names and their case variants, and keeps the name it first saw.
TEST(RyNoCaseTableTest, OneNameIsWhatStrcasecmpCallsEqual)
{
  std::vector<std::string> names = oddNames();
  for (const std::string &name : oddNames())
  {
    std::string upper = name, lower = name;
    for (char &c : upper)
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (char &c : lower)
      c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    names.push_back(upper);
    names.push_back(lower);
  }
  RyNoCaseTable<size_t> table;
  std::vector<size_t> firstOf(names.size());
  for (size_t i = 0; i < names.size(); ++i)
  {
    bool added = false;
    auto *entry = table.insert(names[i].c_str(), i, &added);
    size_t earlier = i;
    for (size_t j = 0; j < i; ++j)
      if (strcasecmp(names[i].c_str(), names[j].c_str()) == 0)
      {
        earlier = firstOf[j];
        break;
      }
    firstOf[i] = earlier;
    EXPECT_EQ(added, earlier == i) << "'" << names[i] << "'";
    EXPECT_EQ(entry->value, earlier) << "'" << names[i] << "'";
  }
  for (size_t i = 0; i < names.size(); ++i)
  {
    const auto *entry = table.find(names[i].c_str());
    ASSERT_NE(entry, nullptr) << "'" << names[i] << "'";
    EXPECT_EQ(entry->value, firstOf[i]);
    EXPECT_EQ(strcasecmp(entry->key.c_str(), names[i].c_str()), 0);
  }
  EXPECT_EQ(table.find("Max  Speed"), nullptr);
  EXPECT_EQ(table.find("xxx"), nullptr);
  EXPECT_EQ(table.find(nullptr), table.find(""));
}

// Many names, added as a robot's configuration adds them, stay found in the
// order given through every growth, and a cleared table is empty and
// usable again.
TEST(RyNoCaseTableTest, ManyNamesKeepTheirPlacesThroughGrowthAndClear)
{
  RyNoCaseTable<int> table;
  for (int round = 0; round < 2; ++round)
  {
    const int count = 50000;
    for (int i = 0; i < count; ++i)
    {
      bool added = false;
      const std::string name = "Param " + std::to_string(i);
      auto *entry = table.insert(name.c_str(), i, &added);
      ASSERT_TRUE(added) << name;
      EXPECT_EQ(table.indexOf(entry), static_cast<size_t>(i));
    }
    ASSERT_EQ(table.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; i += 7)
    {
      const std::string name = "PARAM " + std::to_string(i);
      const auto *entry = table.find(name.c_str());
      ASSERT_NE(entry, nullptr) << name;
      EXPECT_EQ(entry->value, i);
      EXPECT_EQ(table.at(static_cast<size_t>(i)).key, "param " + std::to_string(i));
    }
    EXPECT_EQ(table.find("Param 50000"), nullptr);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find("Param 1"), nullptr);
  }
}
