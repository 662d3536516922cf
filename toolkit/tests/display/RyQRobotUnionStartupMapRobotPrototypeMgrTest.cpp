// The map item types of the start-up union of several robots: pooled from
// the members' registries, the list of types frozen at its first request,
// the most visible setting winning.

#include <gtest/gtest.h>

#include <QPixmap>
#include <map>
#include <memory>
#include <vector>

#include "RyQMapDefaultPrototypesRobot.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQRobotUnionStartupMapRobotPrototypeMgr.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

/// A member robot's registry whose types a test describes; the prototypes
/// it hands out are real ones, borrowed from a registry of the default
/// robot types.
class FakeProtoMgr : public RyQMapRobotPrototypeMgr
{
public:
  // Tests fill this by position, so the order of the fields matters. A bare {"robot"} means
  // DefaultOn, not map data, no texts, no icon, but with an item.
  struct Type
  {
    QString name;
    Visibility visibility = DefaultOn;
    bool isMapData = false;
    QString display{};
    QString description{};
    bool hasIcon = false;
    bool hasItem = true;
  };
  // Item and subject are borrowed and shared by every type and every member. A test can thus tell
  // that an item was answered, but not which member gave it.
  FakeProtoMgr(int robotId, std::vector<Type> types, RyQMapCoordItem *item,
               RyQCoordDataSubject *subject)
    : RyQMapRobotPrototypeMgr(robotId), myTypeList(std::move(types)), myItem(item),
      mySubject(subject)
  {
  }
  QStringList registeredTypes() override
  {
    QStringList names;
    for (const Type &type : myTypeList)
      names.append(type.name);
    return names;
  }
  // A type with hasItem false is still listed and still answers for texts and visibility; just its
  // item is null. The subject getter below does not look at hasItem.
  RyQMapCoordItem *itemPrototype(const QString &name) override
  {
    const Type *type = find(name);
    return type != nullptr && type->hasItem ? myItem : nullptr;
  }
  RyQCoordDataSubject *subjectPrototype(const QString &name) override
  {
    return find(name) != nullptr ? mySubject : nullptr;
  }
  QString toDisplay(const QString &name) override
  {
    return find(name) != nullptr ? find(name)->display : QString();
  }
  QString description(const QString &name) override
  {
    return find(name) != nullptr ? find(name)->description : QString();
  }
  // An unknown name answers DefaultOn here, while the union is expected to say AlwaysOff for it.
  // The difference would show if the union counted members that lack the type.
  Visibility visibility(const QString &name) override
  {
    return find(name) != nullptr ? find(name)->visibility : DefaultOn;
  }
  bool isMapDataItem(const QString &name) override
  {
    return find(name) != nullptr && find(name)->isMapData;
  }
  QPixmap pixmap(const QString &name) override
  {
    if (find(name) == nullptr || !find(name)->hasIcon)
      return QPixmap();
    QPixmap icon(PIXMAP_SIZE, PIXMAP_SIZE);
    // The colour depends on whether the robot id is even or odd, which lets a test tell the icons
    // of two such members apart.
    icon.fill(robotId() % 2 == 0 ? Qt::red : Qt::blue);
    return icon;
  }

  // Public so that a test can add a type after the member has joined the union.
  std::vector<Type> myTypeList;

private:
  // Returns the first match, or null. The pointer refers into myTypeList and does not survive a
  // push_back(), so the getters look it up afresh on each call.
  const Type *find(const QString &name) const
  {
    for (const Type &type : myTypeList)
      if (type.name == name)
        return &type;
    return nullptr;
  }
  RyQMapCoordItem *myItem;
  RyQCoordDataSubject *mySubject;
};

/// A member robot that hands out its registry.
class MemberToolkit : public RyQFakeToolkit
{
public:
  using RyQFakeToolkit::RyQFakeToolkit;
  RyQMapRobotPrototypeMgr *getPrototypeMgr() override { return myProtoMgr.get(); }
  // Null until addMember() fills it, which happens before the toolkit is registered.
  std::unique_ptr<FakeProtoMgr> myProtoMgr;
};

// Keeps the member robots alive, along with a registry of default types whose first type supplies
// the item and subject that all members lend out.
class UnionPrototypeMgrTest : public ::testing::Test
{
protected:
  UnionPrototypeMgrTest() : myDefaults(0)
  {
    RyQMapDefaultPrototypesRobot().registerDefaults(&myDefaults);
    // value(0) gives an empty string if no type is registered, where an index would be out of
    // range. The first test asserts that an item was really found.
    const QString type = myDefaults.registeredTypes().value(0);
    myItem = myDefaults.itemPrototype(type);
    mySubject = myDefaults.subjectPrototype(type);
  }
  ~UnionPrototypeMgrTest() override
  {
    // Each toolkit is unregistered while it still exists, as its id is needed for that; the
    // objects are deleted afterwards.
    for (auto &toolkit : myToolkits)
      myEnv.removeToolkit(toolkit->robotId());
    myToolkits.clear();
    ryqDeliverPostedEvents();
  }

  /// A member robot with the types.
  FakeProtoMgr *addMember(std::vector<FakeProtoMgr::Type> types)
  {
    // Each member gets a fresh id, the same for toolkit and registry. The union is given just that
    // id, so the toolkit must be registered before addRobot() is called.
    const int id = myEnv.getNextRobotId();
    myToolkits.emplace_back(new MemberToolkit(id, QString("robot%1").arg(id)));
    MemberToolkit *toolkit = myToolkits.back().get();
    toolkit->myProtoMgr.reset(new FakeProtoMgr(id, std::move(types), myItem, mySubject));
    RyQRobotToolkit::setIt(toolkit);
    return toolkit->myProtoMgr.get();
  }

  RyQTestEnv myEnv;
  // Owns the prototypes behind myItem and mySubject. It is declared before myToolkits and so
  // outlives the members that borrow them.
  RyQMapRobotPrototypeMgr myDefaults;
  RyQMapCoordItem *myItem = nullptr;
  RyQCoordDataSubject *mySubject = nullptr;
  std::vector<std::unique_ptr<MemberToolkit>> myToolkits;
};

using V = RyQMapPrototypeMgr::Visibility;

} // namespace

TEST_F(UnionPrototypeMgrTest, ATypeIsAnsweredByItsMembers)
{
  ASSERT_NE(myItem, nullptr);
  FakeProtoMgr *a = addMember({{"laserCurrent", V::DefaultOff, false, "", "", false},
                               {"Goal", V::DefaultOn, true, "Goal", "a goal", true},
                               {"sonar", V::AlwaysOff, false, "Sonar", "", false, false}});
  FakeProtoMgr *b = addMember({{"laserCurrent", V::DefaultOn, true, "Laser", "readings", true},
                               {"Goal", V::AlwaysOn, false, "Target", "", false},
                               {"sonar", V::AlwaysOn, false, "", "", false, false}});
  RyQRobotUnionStartupMapRobotPrototypeMgr pooled(myEnv.getNextRobotId());
  // The order of joining matters for texts and icons: A is asked first, so Goal is displayed as
  // "Goal" and not as B's "Target". Visibility and map data do not depend on the order.
  pooled.addRobot(a->robotId());
  pooled.addRobot(b->robotId());

  const struct
  {
    const char *type;
    V visibility;
    bool isMapData;
    const char *display;
    const char *description;
    bool hasIcon;
    bool hasItem;
  } cases[] = {
      // DefaultOff at A, DefaultOn at B: the more visible one; the first
      // non-empty texts; B's icon, as A has none.
      {"laserCurrent", V::DefaultOn, true, "Laser", "readings", true, true},
      {"Goal", V::AlwaysOn, true, "Goal", "a goal", true, true},
      // Members without an item for the type do not count for visibility
      // or map data.
      {"sonar", V::AlwaysOff, false, "Sonar", "", false, false},
      {"unknown", V::AlwaysOff, false, "", "", false, false},
  };
  // For sonar, B says AlwaysOn but has no item, so AlwaysOff is expected. The text "Sonar" still
  // comes from A, which has no item either: the item matters for visibility and map data, not for
  // texts.
  for (const auto &c : cases)
  {
    EXPECT_EQ(pooled.visibility(c.type), c.visibility) << c.type;
    EXPECT_EQ(pooled.isMapDataItem(c.type), c.isMapData) << c.type;
    EXPECT_EQ(pooled.toDisplay(c.type), c.display) << c.type;
    // Comparing with "" cannot tell a null QString from an empty one, so this checks separately
    // that the union answers with an empty, non-null text.
    EXPECT_FALSE(pooled.toDisplay(c.type).isNull()) << c.type;
    EXPECT_EQ(pooled.description(c.type), c.description) << c.type;
    EXPECT_EQ(!pooled.pixmap(c.type).isNull(), c.hasIcon) << c.type;
    EXPECT_EQ(pooled.itemPrototype(c.type), c.hasItem ? myItem : nullptr) << c.type;
  }
  EXPECT_EQ(pooled.subjectPrototype("Goal"), mySubject);
  EXPECT_EQ(pooled.subjectPrototype("unknown"), nullptr);
  // The icon is the first member's that has one.
  EXPECT_EQ(pooled.pixmap("Goal").toImage().pixelColor(0, 0),
            a->pixmap("Goal").toImage().pixelColor(0, 0));
}

TEST_F(UnionPrototypeMgrTest, TheListOfTypesIsGatheredOnce)
{
  FakeProtoMgr *a = addMember({{"robot"}, {"path"}});
  // B repeats "path" and adds an empty name, to test the merging of duplicates and the rejection
  // of empty names.
  FakeProtoMgr *b = addMember({{"path"}, {"laserCurrent"}, {""}});
  FakeProtoMgr *c = addMember({{"mast"}});
  RyQRobotUnionStartupMapRobotPrototypeMgr pooled(myEnv.getNextRobotId());
  pooled.addRobot(a->robotId());
  pooled.addRobot(b->robotId());
  {
    RyQTestWarnings warnings;
    // Names come in the order of joining, each once. The empty name is left out and raises one
    // assertion. This first request also fixes the list for the rest of the test.
    EXPECT_EQ(pooled.registeredTypes(), (QStringList{"robot", "path", "laserCurrent"}));
    EXPECT_EQ(warnings.assertCount("!RyQ::isStringEmpty(cur)"), 1);
  }
  // A robot added afterwards never lists its own types, though it answers
  // for them.
  pooled.addRobot(c->robotId());
  // A new type in a robot that is already a member does not reach the list either.
  a->myTypeList.push_back({"bumpers"});
  EXPECT_EQ(pooled.registeredTypes(), (QStringList{"robot", "path", "laserCurrent"}));
  EXPECT_EQ(pooled.itemPrototype("mast"), myItem);
  // Members leave, the types stay.
  pooled.removeRobot(a->robotId());
  pooled.removeRobot(b->robotId());
  // The members are down to C, whose "mast" was never listed, while the three names of the
  // departed robots remain.
  EXPECT_EQ(pooled.members(), QList<RyQMapRobotPrototypeMgr *>{c});
  EXPECT_EQ(pooled.registeredTypes().size(), 3);
}

TEST_F(UnionPrototypeMgrTest, MembersJoinAndLeaveOnePerCall)
{
  FakeProtoMgr *a = addMember({{"robot"}});
  RyQRobotUnionStartupMapRobotPrototypeMgr pooled(myEnv.getNextRobotId());
  RyQTestWarnings warnings;
  // The union refuses its own id. The count of two members further down confirms that nothing was
  // added here.
  pooled.addRobot(pooled.robotId());
  EXPECT_EQ(warnings.assertCount("aRobotId != robotId()"), 1);
  pooled.addRobot(a->robotId());
  pooled.addRobot(a->robotId());
  EXPECT_EQ(pooled.members().size(), 2) << "no duplicate check";
  // With the robot entered twice, each removal takes out one entry, so it needs as many calls to
  // leave as it made to join.
  pooled.removeRobot(a->robotId());
  EXPECT_EQ(pooled.members().size(), 1);
  pooled.removeRobot(a->robotId());
  EXPECT_TRUE(pooled.members().isEmpty());
  // With no members every answer is neutral.
  EXPECT_TRUE(pooled.registeredTypes().isEmpty());
  EXPECT_EQ(pooled.visibility("robot"), V::AlwaysOff);
  EXPECT_TRUE(pooled.pixmap("robot").isNull());
  // One warning for the whole test means that the double join, the removals and the queries
  // without members logged nothing of their own.
  EXPECT_EQ(warnings.warnings().size(), 1);
}
