// The cells that offer the names a robot's map holds: map objects of a type
// (its sub-types, or its own and its parent's), and tasks of a task list
// whose classes are allowed; a name the map no longer holds shows as
// obsolete.

#include <gtest/gtest.h>

#include <QComboBox>

#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"
#include "RyQTable.h"
#include "RyQTableMapListItem.h"
#include "RyQTableTaskListItem.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

/// Shows texts in the test's failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

/// A robot whose map holds goals g2 and g1 (type "Goal", parent "GoalParent"),
/// a dock d1 ("Dock", parent "GoalParent"), an unnamed goal and a "Macro"
/// task list.
class MapToolkit : public RyQFakeToolkit
{
public:
  explicit MapToolkit(int robotId)
    : RyQFakeToolkit(robotId), myMapData(RyQNullableString(QStringLiteral("choices.map")))
  {
    RyQMapPrototypeMgr *prototypes = myMapData.getPrototypeMgr();
    for (const char *type : {"Goal", "Dock"})
      prototypes->registerType(QString::fromLatin1(type), nullptr,
                               new RyQPoseData(0, RyQPoseData::HEADING_REQUIRED, false),
                               QString(), QStringLiteral("GoalParent"), QString(),
                               RyQMapPrototypeMgr::DefaultOn, false, true);
    addObject("Goal", "g2");
    addObject("Goal", "g1");
    addObject("Goal", "");
    addObject("Dock", "d1");
    RyQRobotToolkit::setIt(this);
  }
  RyQMapData *getMapData(QObject *, const char *) override { return &myMapData; }

  void addObject(const char *type, const char *name)
  {
    auto *object = new RyQPoseData(robotId(), RyQPoseData::HEADING_REQUIRED, false);
    object->setMapObjectName(QString::fromLatin1(name));
    myMapData.addObject(QString::fromLatin1(type), object, false, true);
  }

  RyQMapData myMapData;
};

QStringList offered(RyQTableComboBoxItem *item)
{
  auto *combo = qobject_cast<QComboBox *>(item->createEditor());
  QStringList texts;
  if (combo != nullptr)
    for (int i = 0; i < combo->count(); ++i)
      texts.append(combo->itemText(i));
  delete combo;
  return texts;
}

} // namespace

TEST(RyQTableMapListItem, OffersTheSortedNamesOfTheChosenTypes)
{
  RyQTestEnv env;
  MapToolkit *toolkit = new MapToolkit(env.getNextRobotId());
  RyQTable table(1, 1);
  struct Case
  {
    const char *type;
    int mode;
    bool isOptional;
    QStringList names;
  };
  for (const Case &c : {
         Case{"Goal", 1, false, {"g1", "g2"}},
         Case{"Goal", 1, true, {"", "g1", "g2"}},
         Case{"Goal", 7, false, {"g1", "g2"}}, // any other mode lists the type itself
         Case{"GoalParent", 0, false, {"d1", "g1", "g2"}},
         Case{"Goal", 2, false, {"g1", "g2"}}, // no objects of the parent type itself
         Case{"Nothing", 1, false, {}},
       })
  {
    RyQTableMapListItem item(&table, RyQTableEditItem::WhenCurrent, QStringLiteral("g1"),
                             toolkit->robotId(), QString::fromLatin1(c.type), c.mode, c.isOptional);
    EXPECT_EQ(item.getChoices(), c.names) << c.type << " mode " << c.mode;
  }

  // Two objects of one name give two entries; a value that no object has
  // any more is obsolete from the start, and comes back as a choice.
  toolkit->addObject("Goal", "g1");
  RyQTableMapListItem gone(&table, RyQTableEditItem::WhenCurrent, QStringLiteral("g9"),
                           toolkit->robotId(), QStringLiteral("Goal"), 1, false);
  EXPECT_TRUE(gone.isInitialObsolete());
  EXPECT_EQ(offered(&gone), (QStringList{"g1", "g1", "g2", "g9"}));
  toolkit->addObject("Goal", "g9");
  EXPECT_EQ(offered(&gone), (QStringList{"g1", "g1", "g2", "g9"}));
  EXPECT_FALSE(gone.isInitialObsolete()) << "rebuilt when the editor opens";

  delete toolkit;
  RyQTestWarnings warnings;
  RyQTableMapListItem orphan(&table, RyQTableEditItem::WhenCurrent, QStringLiteral("g1"), 999,
                             QStringLiteral("Goal"), 1, true);
  EXPECT_TRUE(orphan.choices().isEmpty()) << "no map: no choices, not even the empty one";
  EXPECT_FALSE(orphan.isInitialObsolete());
  EXPECT_EQ(warnings.assertCount("(toolkit != NULL) && (toolkit->getMapData() != NULL)"), 1);
}

TEST(RyQTableTaskListItem, OffersTheTasksWhoseClassesAreAllAllowed)
{
  RyQTestEnv env;
  MapToolkit toolkit(env.getNextRobotId());
  RyQTaskListData *macros = toolkit.myMapData.taskList(3);
  ASSERT_NE(macros, nullptr);
  struct Task
  {
    const char *name;
    const char *classes;
  };
  for (const Task &t : {Task{"onlyA", "A"}, Task{"none", ""}, Task{"aAndC", "A|C"},
                        Task{"bAndA", "B|A"}})
    macros->append(new RyQTaskData(QString::fromLatin1(t.name), QString(),
                                   QString::fromLatin1(t.classes), 0, &toolkit.myMapData),
                   false);
  RyQTable table(1, 1);
  RyQTableTaskListItem item(&table, RyQTableEditItem::WhenCurrent, QStringLiteral("deleted"),
                            toolkit.robotId(), 3, {QStringLiteral("A"), QStringLiteral("B")}, true);
  EXPECT_FALSE(item.isInitialObsolete()) << "no choices are built before the editor opens";
  EXPECT_EQ(item.getChoices(), (QStringList{"", "bAndA", "none", "onlyA"}));
  EXPECT_EQ(offered(&item), (QStringList{"", "bAndA", "none", "onlyA", "deleted"}));
  EXPECT_TRUE(item.isInitialObsolete());

  RyQTableTaskListItem any(&table, RyQTableEditItem::WhenCurrent, QString(), toolkit.robotId(), 3,
                           {}, false);
  EXPECT_EQ(any.getChoices(), (QStringList{"aAndC", "bAndA", "none", "onlyA"}));
}
