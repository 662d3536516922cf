// Settings keys of item and scan type names.
#include <gtest/gtest.h>

#include "RyQMapKeys.h"

TEST(RyQMapKeysTest, KeyIsSlashAndNameAndBack)
{
  RyQMapKeys *keys = RyQMapKeys::getIt();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys, RyQMapKeys::getIt());
  const QString names[] = {"Goal", "ForbiddenLine", "Laser scan", ""};
  for (const QString &name : names) {
    EXPECT_EQ(keys->toKey(name), "/" + name);
    // The round trip must lose nothing: "Laser scan" becomes "/Laser scan", space included, and
    // comes back as "Laser scan" without the slash.
    EXPECT_EQ(keys->fromKey(keys->toKey(name)), name);
  }
}
