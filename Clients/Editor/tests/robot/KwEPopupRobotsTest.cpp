// The robot pop-up menu: rebuilt from the server history on every
// showing, numbered entries, the command's own action below a separator,
// and the chosen name handed to the command's receiver.

#include <gtest/gtest.h>

#include <QAction>
#include <memory>

#include "KwEPopupRobots.h"
#include "RyQActionPlusString.h"
#include "RyQStringHistoryUserPrefs.h"
#include "RyQTestEnv.h"

namespace {

// Checks the menu without opening it: each test emits aboutToShow() by hand, then reads the
// actions, flattened here to text with "--" for a separator.
QStringList texts(QMenu &menu)
{
  QStringList result;
  for (QAction *entry : menu.actions())
    result << (entry->isSeparator() ? QString("--") : entry->text());
  return result;
}

TEST(KwEPopupRobots, EntriesComeFromTheHistoryAndGoToTheReceiver)
{
  RyQTestEnv env;
  RyQStringHistoryUserPrefs history("/TestServers", false);
  QAction select("Select Robot...", nullptr);
  RyQActionPlusString receiver("", nullptr);
  QStringList chosen;
  QObject::connect(&receiver, &RyQActionPlusString::activated,
                   [&](const QString &name) { chosen << name; });
  // Declared last, so it is destroyed before the action, receiver and history it was given.
  KwEPopupRobots menu(&select, &receiver, &history);

  emit menu.aboutToShow();
  // With an empty history there is no separator either.
  EXPECT_EQ(texts(menu), QStringList({"Select Robot..."}));

  history.setCurrent("B");
  history.setCurrent("A&Co");
  emit menu.aboutToShow();
  // A second showing must replace the entries, not append to them.
  emit menu.aboutToShow();
  // The latest name comes first, and its "&" is doubled because Qt reads a single one as a
  // mnemonic.
  EXPECT_EQ(texts(menu), QStringList({"&1: A&&Co", "&2: B", "--", "Select Robot..."}));
  EXPECT_EQ(menu.robotName(101), "B");
  EXPECT_EQ(menu.robotName(5), "");
  // Index 1 is "&2: B", yet the receiver gets the bare name.
  menu.actions()[1]->trigger();
  EXPECT_EQ(chosen, QStringList({"B"}));
}

TEST(KwEPopupRobots, WithoutAReceiverTheMenuStaysEmpty)
{
  RyQTestEnv env;
  RyQStringHistoryUserPrefs history("/TestServers", false);
  history.setCurrent("A");
  QAction select("Select Robot...", nullptr);
  KwEPopupRobots menu(&select, nullptr, &history);
  emit menu.aboutToShow();
  EXPECT_TRUE(menu.actions().isEmpty());
}

} // namespace
