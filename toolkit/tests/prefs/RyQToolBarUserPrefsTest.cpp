// A tool bar's saved state: visibility and the names of hidden buttons.

#include <gtest/gtest.h>

#include <memory>

#include "RyQPrefsStoreTest.h"
#include "RyQToolBarUserPrefs.h"

namespace {

// Checks what a tool bar's preference set writes to the settings store and what it gives back, how
// hidden button names are joined with "|" and escaped, and how setters and copies behave. The
// round-trip tests save with one object and read with a second one of the same group, so the
// values compared come from the store and not from memory. Other tests put raw text in the store
// first and check only the reading side.
class ToolBarPrefsTest : public RyQPrefsStoreTest
{
};

} // namespace

TEST_F(ToolBarPrefsTest, NeverSavedReadsAsHiddenWithNoHiddenButtons)
{
  RyQToolBarUserPrefs prefs("/ToolBar/Map/");
  prefs.readState();
  EXPECT_FALSE(prefs.isVisible());
  EXPECT_TRUE(prefs.getHiddenButtons().isEmpty());
}

TEST_F(ToolBarPrefsTest, HiddenButtonListsRoundTrip)
{
  // None of these names holds "|" or a backslash, so the stored text is the plain join. The list
  // with "Zoom In" twice shows that duplicates and their order survive, and the empty one that no
  // stray empty name comes back.
  const QList<QStringList> lists = {
      {},
      {"Zoom In"},
      {"Zoom In", QString::fromUtf8("Größer"), "Zoom In"},
  };
  for (const QStringList &list : lists)
  {
    SCOPED_TRACE(list.join(",").toStdString());
    RyQToolBarUserPrefs prefs("/ToolBar/Map/");
    prefs.setVisible(true);
    prefs.setHiddenButtons(list);
    prefs.saveState();
    EXPECT_EQ(list.join("|"), store()->value("ToolBar/Map/HiddenButtons").toString());

    RyQToolBarUserPrefs read("/ToolBar/Map/");
    read.readState();
    EXPECT_TRUE(read.isVisible());
    EXPECT_EQ(list, read.getHiddenButtons());
  }
}

// A name may hold the separator itself, and backslashes: such names are
// stored with escapes and come back whole.
TEST_F(ToolBarPrefsTest, NamesHoldingTheSeparatorComeBackWhole)
{
  struct Case
  {
    QStringList names;
    const char *stored;
  };
  // A "|" inside a name gets a backslash before it. A backslash is doubled only before "|", before
  // another backslash or at the end of the name. So the names "A|" and "|B" are stored as A\||\|B,
  // where the bare "|" in the middle is the separator. In a\\b the first backslash is doubled and
  // the second is not, which gives three.
  const Case cases[] = {
      {{"Points|Lines"}, "Points\\|Lines"},
      {{"|", "Pan"}, "\\||Pan"},
      {{"A|", "|B"}, "A\\||\\|B"},
      {{"C:\\maps\\"}, "C:\\maps\\\\"},       // a backslash ends the name
      {{"a\\|b", "c"}, "a\\\\\\|b|c"},        // a backslash before "|"
      {{"a\\\\b"}, "a\\\\\\b"},               // two backslashes in a row
      {{"Zoom In", "Pan"}, "Zoom In|Pan"},    // nothing to escape
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.stored);
    RyQToolBarUserPrefs prefs("/ToolBar/Map/");
    prefs.setHiddenButtons(c.names);
    prefs.saveState();
    EXPECT_EQ(QString(c.stored), store()->value("ToolBar/Map/HiddenButtons").toString());

    RyQToolBarUserPrefs read("/ToolBar/Map/");
    read.readState();
    EXPECT_EQ(c.names, read.getHiddenButtons());
  }
}

// Texts stored before names could hold the separator had no escapes; they
// read as they always did, backslashes included.
TEST_F(ToolBarPrefsTest, TextsStoredWithoutEscapesReadAsBefore)
{
  struct Case
  {
    const char *stored;
    QStringList names;
  };
  // The backslash in C:\maps stands before "m", so it is not an escape and stays in the name. The
  // last entry holds a real backslash followed by "n", not a line break.
  const Case cases[] = {
      {"Cut|Paste", {"Cut", "Paste"}},
      {"C:\\maps|Zoom", {"C:\\maps", "Zoom"}},
      {"\\n|x\\y", {"\\n", "x\\y"}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.stored);
    storeEntries({{"ToolBar/Edit/HiddenButtons", c.stored}});
    RyQToolBarUserPrefs prefs("/ToolBar/Edit/");
    prefs.readState();
    EXPECT_EQ(c.names, prefs.getHiddenButtons());
  }
}

TEST_F(ToolBarPrefsTest, EmptyNamesInTheStoredListAreDropped)
{
  // Splitting at each "|" gives five pieces, "", "Cut", "", "Paste" and "", of which the three
  // empty ones are dropped.
  storeEntries({{"ToolBar/Edit/HiddenButtons", "|Cut||Paste|"}, {"ToolBar/Edit/isVisible", true}});
  RyQToolBarUserPrefs prefs("/ToolBar/Edit/");
  prefs.readState();
  EXPECT_EQ(QStringList({"Cut", "Paste"}), prefs.getHiddenButtons());
}

TEST_F(ToolBarPrefsTest, SettersAlwaysSignalAndCopiesKeepTheirGroup)
{
  RyQToolBarUserPrefs map("/ToolBar/Map/");
  RyQSignalCounter changes(&map, &RyQUserPrefs::prefsChanged);
  map.setVisible(false);
  map.setHiddenButtons({});
  EXPECT_EQ(2, changes.take()) << "also when nothing changed";
  map.setVisible(true);
  map.setHiddenButtons({"Pan"});

  RyQToolBarUserPrefs edit("/ToolBar/Edit/");
  RyQSignalCounter editChanges(&edit, &RyQUserPrefs::prefsChanged);
  // The copy takes visibility and button names but not the group. If the group came along, saving
  // the edit bar would overwrite the entries of the map bar.
  EXPECT_TRUE(edit.copyFrom(&map));
  EXPECT_TRUE(edit.isVisible());
  EXPECT_EQ(QStringList({"Pan"}), edit.getHiddenButtons());
  EXPECT_EQ(QString("/ToolBar/Edit/"), edit.getGroup());
  // copyFrom() emits no prefsChanged, unlike the setters, so observers have to be told separately.
  EXPECT_EQ(0, editChanges.take());
  EXPECT_FALSE(edit.copyFrom(nullptr));

  std::unique_ptr<RyQUserPrefs> clone(map.clone());
  auto *cloned = qobject_cast<RyQToolBarUserPrefs *>(clone.get());
  ASSERT_NE(nullptr, cloned);
  EXPECT_EQ(QString("/ToolBar/Map/"), cloned->getGroup());
  EXPECT_EQ(QStringList({"Pan"}), cloned->getHiddenButtons());
  // The map bar is visible by now, so a hidden result shows that defaults do not derive from the
  // current values.
  std::unique_ptr<RyQUserPrefs> defaults(map.createDefault());
  EXPECT_FALSE(qobject_cast<RyQToolBarUserPrefs *>(defaults.get())->isVisible());
}
