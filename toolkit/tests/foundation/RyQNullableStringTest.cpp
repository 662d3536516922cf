// Map ids in standard containers: null differs from empty, and names
// outside Latin-1 stay distinct keys.
#include <gtest/gtest.h>

#include <map>

#include "RyQNullableString.h"

TEST(RyQNullableStringTest, NullAndEmptyAreDifferentIds)
{
  const RyQNullableString fromNull{QString()};
  // QString() is null while QString("") is empty but not null, and the constructor has to record
  // which of the two it was given.
  const RyQNullableString fromEmpty{QString("")};
  const RyQNullableString byDefault;

  EXPECT_TRUE(fromNull.isNull());
  EXPECT_TRUE(byDefault.isNull());
  EXPECT_FALSE(fromEmpty.isNull());
  EXPECT_TRUE(RyQNullableString::null().isNull());

  // Turning back gives an empty QString that is not null, whatever the flag.
  EXPECT_FALSE(fromNull.toQString().isNull());
  EXPECT_TRUE(fromNull.toQString().isEmpty());
  EXPECT_FALSE(fromEmpty.toQString().isNull());

  EXPECT_EQ(fromNull, byDefault);
  EXPECT_NE(fromNull, fromEmpty);
  // Null sorts before empty, and two nulls are equivalent because neither is less than the other.
  // An ordered map relies on this: it finds one entry for null and a separate one for "".
  EXPECT_TRUE(fromNull < fromEmpty);
  EXPECT_FALSE(fromEmpty < fromNull);
  EXPECT_FALSE(fromNull < byDefault);
}

TEST(RyQNullableStringTest, KeyOrderInAnOrderedMap)
{
  std::map<RyQNullableString, int> table;
  table[RyQNullableString(QString("b.map"))] = 1;
  table[RyQNullableString(QString("a"))] = 2;
  table[RyQNullableString(QString("A"))] = 3;
  table[RyQNullableString(QString(""))] = 4;
  table[RyQNullableString()] = 5;
  // An equal key replaces the value 2 with 6 instead of adding an entry, so six assignments leave
  // five entries.
  table[RyQNullableString(QString("a"))] = 6; // same key again

  ASSERT_EQ(table.size(), 5u);
  std::vector<int> order;
  for (const auto &entry : table)
    order.push_back(entry.second);
  // null, "", "A", "a", "b.map"
  EXPECT_EQ(order, (std::vector<int>{5, 4, 3, 6, 1}));
}

TEST(RyQNullableStringTest, NamesOutsideLatin1StayDistinct)
{
  // The names differ only in two Cyrillic letters. Latin-1 cannot hold these, so a key reduced to
  // Latin-1 could make both names the same.
  const QString cyrillic = QString::fromUtf8("/maps/\xD0\x9A\xD0\xB0.map");
  const QString other = QString::fromUtf8("/maps/\xD0\xA8\xD0\xBA.map");
  const RyQNullableString a(cyrillic);
  const RyQNullableString b(other);
  EXPECT_NE(a, b);
  // Exactly one of the two orders must hold; which one is left open.
  EXPECT_TRUE((a < b) != (b < a));
  EXPECT_EQ(a.toQString(), cyrillic);

  std::map<RyQNullableString, int> table;
  table[a] = 1;
  table[b] = 2;
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table[RyQNullableString(cyrillic)], 1);
}

TEST(RyQNullableStringTest, CopiesKeepTheFlag)
{
  const RyQNullableString null;
  const RyQNullableString empty{QString("")};
  RyQNullableString copy(null);
  EXPECT_TRUE(copy.isNull());
  copy = empty;
  EXPECT_FALSE(copy.isNull());
  copy = null;
  EXPECT_TRUE(copy.isNull());
  // Assigning through a reference to the same object checks that self-assignment keeps the null
  // flag.
  RyQNullableString &self = copy;
  copy = self;
  EXPECT_TRUE(copy.isNull());
}
