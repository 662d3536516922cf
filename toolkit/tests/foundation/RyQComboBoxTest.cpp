// The combo box's named icon items reloaded from a new icon directory.

#include <gtest/gtest.h>

#include "RyQComboBox.h"
#include "RyQTestEnv.h"
#include "RyQTestIconDirs.h"

namespace {

// Switches the environment's icon path between two test directories and looks at which icons the
// combo box then shows. An icon is recognised by its width, compared with the side expected for
// its name and directory; -1 stands for an item without any icon.
int iconSide(RyQComboBox &combo, int index)
{
  const QList<QSize> sizes = combo.itemIcon(index).availableSizes();
  return sizes.isEmpty() ? -1 : sizes.first().width();
}

} // namespace

TEST(RyQComboBox, IconItemsFollowTheIconDirectoryUnderTheirFirstIndex)
{
  RyQTestEnv env;
  RyQTestIconDirs icons;
  env.setIconPath(icons.path(1));
  RyQComboBox combo;
  EXPECT_EQ(QSizePolicy::Fixed, combo.sizePolicy().horizontalPolicy());
  combo.insertIconItem(QStringLiteral("a.png"), QStringLiteral("test/"));
  combo.addItem(QStringLiteral("plain"));
  combo.insertIconItem(QStringLiteral("b.png"), QStringLiteral("test/"),
                       QStringLiteral("Goal"));
  EXPECT_EQ(RyQTestIconDirs::side("a", 1), iconSide(combo, 0));

  env.setIconPath(icons.path(2));
  EXPECT_EQ(RyQTestIconDirs::side("a", 2), iconSide(combo, 0));
  // The first item was inserted without a text, and reloading its icon must not give it one.
  EXPECT_TRUE(combo.itemText(0).isEmpty());
  EXPECT_EQ(QStringLiteral("plain"), combo.itemText(1));
  EXPECT_TRUE(combo.itemIcon(1).isNull()) << "plain items are not touched";
  EXPECT_EQ(RyQTestIconDirs::side("b", 2), iconSide(combo, 2));
  EXPECT_EQ(QStringLiteral("Goal"), combo.itemText(2));

  // An item appended where an earlier one was removed keeps its own names.
  combo.removeItem(2);
  combo.insertIconItem(QStringLiteral("a.png"), QStringLiteral("test/"),
                       QStringLiteral("Dock"));
  // Index 2 belonged to b.png and Goal before the removal. Had those names stayed recorded for the
  // index, this reload would bring back the wrong icon.
  env.setIconPath(icons.path(1));
  EXPECT_EQ(RyQTestIconDirs::side("a", 1), iconSide(combo, 2));
  EXPECT_EQ(QStringLiteral("Dock"), combo.itemText(2));
}
