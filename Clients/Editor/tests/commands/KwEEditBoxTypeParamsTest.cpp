// A parameter that two types of the same family both have, through a type
// change in the properties dialog, for every kind whose dialog edits
// parameters: a goal, a dock, the map's own point, line and area kinds (a
// pair of sibling types each, sharing a parameter with other limits), and
// the forbidden line and the forbidden area (no type to choose).  A value typed into the parameter table, before or after the
// type is chosen, is applied as typed, under the chosen type's limits; the
// parameters nobody typed keep their values as read, or the new type's
// defaults where the old type lacked them.  Each road: Cancel, OK, undo
// and redo after OK, and the saved file read back with the robot library.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "KwEEditBoxMapItem.h"
#include "KwEEditBoxMapRect.h"
#include "KwEPropertyDialogFixture.h"
#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyQArgTable.h"
#include "RyQComboBox.h"
#include "RyQDegreesSpinBox.h"
#include "RyQTestWarnings.h"

namespace
{

// Goal and Pickup, Dock and Charger, Bench and Stool (points), Rope and
// Tape (lines), Slow and Fast (areas) are pairs of sibling types that share
// a parameter whose maximum is higher in the second type.  Pickup and Stool
// have a parameter more (Stool's before the shared one), so that changing
// to them asks first; the others declare the same parameters.  The built-in
// forbidden line and forbidden area have a parameter of their own.
const char *const TYPES_MAP =
  "2D-Map\n"
  "MinPos: 0 0\n"
  "MaxPos: 20000 20000\n"
  "NumPoints: 1\n"
  "MapInfo: GoalType Name=Goal\n"
  "MapInfo: ArgDesc Name=Speed Parent=Goal Type=int Priority=Normal Value=300 Min=0 Max=1000\n"
  "MapInfo: ArgDesc Name=Wait Parent=Goal Type=int Priority=Normal Value=10 Min=0 Max=60\n"
  "MapInfo: GoalType Name=Pickup\n"
  "MapInfo: ArgDesc Name=Speed Parent=Pickup Type=int Priority=Normal Value=300 Min=0 Max=2000\n"
  "MapInfo: ArgDesc Name=Wait Parent=Pickup Type=int Priority=Normal Value=10 Min=0 Max=60\n"
  "MapInfo: ArgDesc Name=Load Parent=Pickup Type=int Priority=Normal Value=5 Min=0 Max=9\n"
  "MapInfo: DockType Name=Dock\n"
  "MapInfo: ArgDesc Name=Current Parent=Dock Type=int Priority=Normal Value=10 Min=0 Max=20\n"
  "MapInfo: DockType Name=Charger\n"
  "MapInfo: ArgDesc Name=Current Parent=Charger Type=int Priority=Normal Value=10 Min=0 "
  "Max=40\n"
  "MapInfo: LocationType Name=Bench\n"
  "MapInfo: ArgDesc Name=Height Parent=Bench Type=int Priority=Normal Value=100 Min=0 Max=500\n"
  "MapInfo: LocationType Name=Stool\n"
  "MapInfo: ArgDesc Name=Legs Parent=Stool Type=int Priority=Normal Value=3 Min=1 Max=4\n"
  "MapInfo: ArgDesc Name=Height Parent=Stool Type=int Priority=Normal Value=100 Min=0 Max=900\n"
  "MapInfo: BoundaryType Name=Rope\n"
  "MapInfo: ArgDesc Name=Width Parent=Rope Type=double Priority=Normal Value=0.5 Min=0 Max=1\n"
  "MapInfo: BoundaryType Name=Tape\n"
  "MapInfo: ArgDesc Name=Width Parent=Tape Type=double Priority=Normal Value=0.5 Min=0 Max=3\n"
  "MapInfo: SectorType Name=Slow\n"
  "MapInfo: ArgDesc Name=Limit Parent=Slow Type=int Priority=Normal Value=200 Min=0 Max=1000\n"
  "MapInfo: SectorType Name=Fast\n"
  "MapInfo: ArgDesc Name=Limit Parent=Fast Type=int Priority=Normal Value=200 Min=0 Max=2000\n"
  "MapInfo: ArgDesc Name=Cost Parent=ForbiddenLine Type=int Priority=Normal Value=10 Min=0 "
  "Max=100\n"
  "MapInfo: ArgDesc Name=Cost Parent=ForbiddenArea Type=int Priority=Normal Value=10 Min=0 "
  "Max=100\n"
  "Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\"\n"
  "Vizev: Dock 3000 1000 0.000000 \"\" ICON \"D1\"\n"
  "Vizev: Bench 5000 1000 0.000000 \"\" ICON \"B1\"\n"
  "Vizev: Rope 7000 1000 0.000000 \"\" ICON \"R1\" 6500 1000 7500 1000\n"
  "Vizev: Slow 9000 1000 0.000000 \"\" ICON \"S1\" 8500 500 9500 1500\n"
  "Vizev: Pickup 1000 3000 0.000000 \"\" ICON \"P1\"\n"
  "Vizev: ForbiddenLine 1000 5000 0.000000 \"\" ICON \"FL1\" 500 5000 1500 5000\n"
  "Vizev: ForbiddenArea 3000 5000 0.000000 \"\" ICON \"FA1\" 2500 4500 3500 5500\n"
  "RedavUzov: Params \"G1\" 400 30\n"
  "RedavUzov: Params \"D1\" 12\n"
  "RedavUzov: Params \"B1\" 120\n"
  "RedavUzov: Params \"R1\" 0.25\n"
  "RedavUzov: Params \"S1\" 250\n"
  "RedavUzov: Params \"P1\" 500 20 7\n"
  "RedavUzov: Params \"FL1\" 20\n"
  "RedavUzov: Params \"FA1\" 30\n"
  "DATA\n"
  "10 10\n";

struct Param
{
  const char *name;
  double value;
};

/// One object and the type change its dialog offers.
struct Kind
{
  const char *object;
  const char *from;
  /// The type chosen in the dialog; null when the kind has no other.
  const char *to;
  /// The parameter both types have, its value as read, a value within
  /// both types' limits, one past the old type's maximum and within the
  /// new one's, and the new type's maximum.
  const char *param;
  double asRead;
  double typed;
  double pastOldMax;
  double newMax;
  /// Whether the types' parameters differ so that the change asks first.
  bool asks;
  /// The parameters once the type is changed and the value typed, in the
  /// new type's order, the typed one holding the typed value.
  std::vector<Param> after;
};

const std::vector<Kind> &kinds()
{
  static const std::vector<Kind> table = {
    {"G1", "Goal", "Pickup", "Speed", 400, 700, 1500, 2000, true,
     {{"Speed", 0}, {"Wait", 30}, {"Load", 5}}},
    {"D1", "Dock", "Charger", "Current", 12, 15, 30, 40, false, {{"Current", 0}}},
    {"B1", "Bench", "Stool", "Height", 120, 300, 700, 900, true, {{"Legs", 3}, {"Height", 0}}},
    {"R1", "Rope", "Tape", "Width", 0.25, 0.75, 2.5, 3, false, {{"Width", 0}}},
    {"S1", "Slow", "Fast", "Limit", 250, 600, 1500, 2000, false, {{"Limit", 0}}},
    {"FL1", "ForbiddenLine", nullptr, "Cost", 20, 60, 0, 100, false, {{"Cost", 0}}},
    {"FA1", "ForbiddenArea", nullptr, "Cost", 30, 70, 0, 100, false, {{"Cost", 0}}},
  };
  return table;
}

QString numberText(double value) { return QString::number(value, 'g', 6); }

/// The type's name and parameter values of an object of a saved file.
struct SavedObject
{
  std::string type;
  std::vector<double> values;
};

class KwEEditBoxTypeParamsTest : public KwEPropertyDialogFixture
{
protected:
  const char *mapText() const override { return TYPES_MAP; }

  void SetUp() override
  {
    KwEPropertyDialogFixture::SetUp();
    if (HasFatalFailure())
      return;
    for (const Kind &k : kinds())
    {
      RyQCoordDataSubject *subject = object(k);
      ASSERT_NE(subject, nullptr) << k.object;
      ASSERT_EQ(subject->getType(), k.from) << k.object;
      ASSERT_EQ(param(subject, k.param), k.asRead) << k.object;
    }
  }

  using KwEPropertyDialogFixture::object;
  RyQCoordDataSubject *object(const Kind &k) { return object(k.object); }

  /// The value of the object's parameter of that name (a whole or a real
  /// number); NaN when it has none.
  static double param(RyQCoordDataSubject *subject, const char *name)
  {
    for (int type : {int(RyConfigArg::INT), int(RyConfigArg::DOUBLE)})
    {
      RyConfigArg found;
      if (subject->findParam(QString::fromLatin1(name), type, &found))
        return type == RyConfigArg::INT ? found.getInt() : found.getDouble();
    }
    return std::nan("");
  }

  /// Opens the dialog on the kind's object.
  KwEEditBoxMapItem *open(const Kind &k)
  {
    auto *box = KwEPropertyDialogFixture::open<KwEEditBoxMapItem>(object(k));
    deliver();
    EXPECT_FALSE(box->paramTable()->isHidden()) << k.object;
    EXPECT_EQ(box->typeCombo() != nullptr, k.to != nullptr) << k.object;
    return box;
  }

  static int row(KwEEditBoxMapItem *box, const char *name)
  {
    RyQArgTable *table = box->paramTable();
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->paramName(r) == QLatin1String(name))
        return r;
    return -1;
  }

  /// Types the value into the parameter's cell as the user does: the cell
  /// made current, its editor's text replaced key by key.
  static void typeParam(KwEEditBoxMapItem *box, const char *name, double value)
  {
    RyQArgTable *table = box->paramTable();
    const int r = row(box, name);
    ASSERT_GE(r, 0) << name;
    table->selectArgRow(r);
    static_cast<QAbstractItemView *>(table)->edit(table->model()->index(r, RyQArgTable::VALUE_COLUMN));
    auto *editor = qobject_cast<QLineEdit *>(table->cellWidget(r, RyQArgTable::VALUE_COLUMN));
    ASSERT_NE(editor, nullptr) << name;
    typeInto(editor, numberText(value));
    EXPECT_EQ(editor->text(), numberText(value));
  }

  /// What the parameter's cell shows (its open editor's text included).
  static QString shown(KwEEditBoxMapItem *box, const char *name)
  {
    RyQArgTable *table = box->paramTable();
    const int r = row(box, name);
    if (r < 0)
      return QStringLiteral("(no row)");
    if (auto *editor = qobject_cast<QLineEdit *>(table->cellWidget(r, RyQArgTable::VALUE_COLUMN)))
      return editor->text();
    QTableWidgetItem *cell = table->item(r, RyQArgTable::VALUE_COLUMN);
    return cell != nullptr ? cell->text() : QString();
  }

  static void chooseType(KwEEditBoxMapItem *box, const char *type)
  {
    const int index = static_cast<int>(box->displayedSiblings().indexOf(QLatin1String(type)));
    ASSERT_GE(index, 0) << type;
    box->typeCombo()->setCurrentIndex(index);
    emit box->typeCombo()->activated(index);
    deliver();
  }

  /// The questions and warnings shown, but the one a type change whose
  /// parameters differ asks.
  static QStringList othersThanTheTypeQuestion(const QStringList &texts)
  {
    QStringList others;
    for (const QString &text : texts)
      if (!text.contains(QLatin1String("Continue to change the type?")))
        others << text;
    return others;
  }

  /// The object holds the kind's type and parameters as read.
  void expectAsRead(const Kind &k, const char *when)
  {
    SCOPED_TRACE(std::string(k.object) + " " + when);
    RyQCoordDataSubject *subject = object(k);
    EXPECT_EQ(subject->getType(), k.from);
    EXPECT_EQ(param(subject, k.param), k.asRead);
  }

  /// The object holds the new type (for a kind that has one) and its
  /// parameters, with that value typed.
  void expectChanged(const Kind &k, double typed, const char *when)
  {
    SCOPED_TRACE(std::string(k.object) + " " + when);
    RyQCoordDataSubject *subject = object(k);
    EXPECT_EQ(subject->getType(), k.to != nullptr ? k.to : k.from);
    for (const Param &p : k.after)
      EXPECT_EQ(param(subject, p.name), QLatin1String(p.name) == k.param ? typed : p.value)
        << p.name;
  }

  /// Saves the map and reads the file back with the robot library: each
  /// object's type and the values of its parameters' line.
  std::map<std::string, SavedObject> saveAndReadBack()
  {
    std::map<std::string, SavedObject> objects;
    EXPECT_TRUE(save());
    RyMapSimple saved;
    EXPECT_TRUE(saved.readFile(myPath.toLocal8Bit().constData()));
    for (RyMapObject *o : *saved.getMapObjects())
      objects[o->getName()].type = o->getType();
    std::list<RyArgumentBuilder *> *lines = saved.getInfo("RedavUzov:");
    EXPECT_NE(lines, nullptr);
    if (lines == nullptr)
      return objects;
    for (RyArgumentBuilder *line : *lines)
    {
      if (line->getCount() < 2 || std::string(line->getArg(0)) != "Params")
        continue;
      std::string name = line->getArg(1);
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
      std::vector<double> &values = objects[name].values;
      for (size_t i = 2; i < line->getCount(); ++i)
        values.push_back(std::atof(line->getArg(i)));
    }
    return objects;
  }

  /// The saved file holds each kind's object with its new type and its
  /// parameters, the shared one with the value given for the kind.
  void expectSaved(const std::map<std::string, SavedObject> &saved,
                   const std::function<double(const Kind &)> &value)
  {
    for (const Kind &k : kinds())
    {
      SCOPED_TRACE(k.object);
      const auto found = saved.find(k.object);
      ASSERT_NE(found, saved.end());
      EXPECT_EQ(found->second.type, k.to != nullptr ? k.to : k.from);
      std::vector<double> expected;
      for (const Param &p : k.after)
        expected.push_back(QLatin1String(p.name) == k.param ? value(k) : p.value);
      EXPECT_EQ(found->second.values, expected);
    }
  }
};

} // namespace

// A value typed before the type is chosen, for a parameter both types
// have, stays in the table and reaches the object live (also over a
// later live edit of an area, which applies every field anew); Cancel
// takes it back with the type; OK applies both, with the values as read of
// the parameters nobody typed and the new type's defaults for those the
// old type lacked; undo and redo, and the saved file, hold them.  A type
// change refused at its question keeps the typed value for the old type.
TEST_F(KwEEditBoxTypeParamsTest, AValueTypedBeforeTheTypeChangeIsAppliedAsTyped)
{
  RyQTestWarnings warnings;
  for (const Kind &k : kinds())
  {
    SCOPED_TRACE(k.object);
    int steps = myStack->undoDescriptions().size();
    if (k.asks)
    {
      KwEBoxAnswers answers;
      answers.answers = {1}; // No
      KwEEditBoxMapItem *box = open(k);
      typeParam(box, k.param, k.typed);
      chooseType(box, k.to);
      EXPECT_EQ(box->typeCombo()->currentText(), box->typeCombo()->itemText(
                  static_cast<int>(box->displayedSiblings().indexOf(QLatin1String(k.from)))));
      EXPECT_EQ(shown(box, k.param), numberText(k.typed));
      myDialog->handleOk();
      deliver();
      EXPECT_FALSE(myDialog->isVisible());
      EXPECT_EQ(othersThanTheTypeQuestion(answers.texts), QStringList());
      EXPECT_EQ(object(k)->getType(), k.from) << "the type as it was";
      EXPECT_EQ(param(object(k), k.param), k.typed) << "the value as typed";
      ASSERT_EQ(myStack->undoDescriptions().size(), steps + 1);
      myStack->undo();
      deliver();
      expectAsRead(k, "refused type undone");
    }
    for (bool isOk : {false, true})
    {
      KwEBoxAnswers answers;
      KwEEditBoxMapItem *box = open(k);
      typeParam(box, k.param, k.typed);
      if (k.to != nullptr)
        chooseType(box, k.to);
      EXPECT_EQ(answers.texts.size(), k.asks ? 1 : 0);
      EXPECT_EQ(shown(box, k.param), numberText(k.typed)) << "the table keeps what was typed";
      if (k.to != nullptr)
      {
        EXPECT_EQ(object(k)->getType(), k.to) << "the type applied live";
        EXPECT_EQ(param(object(k), k.param), k.typed) << "the typed value applied live";
      }
      if (auto *area = qobject_cast<KwEEditBoxMapRect *>(box))
      {
        area->angleSpinBox()->setDegrees(10);
        deliver();
        EXPECT_EQ(shown(box, k.param), numberText(k.typed)) << "kept over the angle";
        EXPECT_EQ(param(object(k), k.param), k.typed) << "kept over the angle";
      }
      if (!isOk)
      {
        myDialog->reject();
        deliver();
        expectAsRead(k, "after Cancel");
        EXPECT_EQ(myStack->undoDescriptions().size(), steps);
        continue;
      }
      myDialog->handleOk();
      deliver();
      EXPECT_FALSE(myDialog->isVisible());
      EXPECT_EQ(othersThanTheTypeQuestion(answers.texts), QStringList());
      expectChanged(k, k.typed, "after OK");
      ASSERT_EQ(myStack->undoDescriptions().size(), ++steps);
      myStack->undo();
      deliver();
      expectAsRead(k, "undone");
      myStack->redo();
      deliver();
      expectChanged(k, k.typed, "redone");
    }
  }
  expectSaved(saveAndReadBack(), [](const Kind &k) { return k.typed; });
  EXPECT_EQ(warnings.assertLines(), "");
}

// A value past the old type's maximum and within the chosen type's is
// taken, typed after the type is chosen or before it; one past the chosen
// type's maximum is refused with that maximum, and the dialog stays.
TEST_F(KwEEditBoxTypeParamsTest, TheLimitsOfAParameterAreTheChosenTypes)
{
  RyQTestWarnings warnings;
  for (const Kind &k : kinds())
  {
    SCOPED_TRACE(k.object);
    // Past the maximum of the type the object ends with: refused.
    {
      KwEBoxAnswers answers;
      KwEEditBoxMapItem *box = open(k);
      if (k.to != nullptr)
        chooseType(box, k.to);
      const double tooMuch = k.newMax + (k.newMax > 10 ? 1 : 0.5);
      typeParam(box, k.param, tooMuch);
      myDialog->handleOk();
      deliver();
      EXPECT_TRUE(myDialog->isVisible()) << "the dialog stays open";
      EXPECT_EQ(othersThanTheTypeQuestion(answers.texts),
                QStringList{QStringLiteral("%1: The value must be between 0 and %2.")
                              .arg(QLatin1String(k.param), numberText(k.newMax))});
      myDialog->reject();
      deliver();
      expectAsRead(k, "refused and cancelled");
    }
    if (k.to == nullptr)
      continue;
    for (bool isTypedFirst : {false, true})
    {
      SCOPED_TRACE(isTypedFirst ? "typed before the type change" : "typed after it");
      const int steps = myStack->undoDescriptions().size();
      KwEBoxAnswers answers;
      KwEEditBoxMapItem *box = open(k);
      if (isTypedFirst)
        typeParam(box, k.param, k.pastOldMax);
      chooseType(box, k.to);
      if (!isTypedFirst)
        typeParam(box, k.param, k.pastOldMax);
      const int r = row(box, k.param);
      ASSERT_GE(r, 0);
      EXPECT_EQ(box->paramTable()->item(r, RyQArgTable::MAX_COLUMN)->text(),
                numberText(k.newMax))
        << "the table shows the chosen type's maximum";
      myDialog->handleOk();
      deliver();
      EXPECT_FALSE(myDialog->isVisible());
      EXPECT_EQ(othersThanTheTypeQuestion(answers.texts), QStringList());
      expectChanged(k, k.pastOldMax, "after OK");
      ASSERT_EQ(myStack->undoDescriptions().size(), steps + 1);
      myStack->undo();
      deliver();
      expectAsRead(k, "undone");
      if (!isTypedFirst)
        continue;
      myStack->redo();
      deliver();
      expectChanged(k, k.pastOldMax, "redone");
    }
  }
  // The kinds without another type keep their values as read.
  expectSaved(saveAndReadBack(),
              [](const Kind &k) { return k.to != nullptr ? k.pastOldMax : k.asRead; });
  EXPECT_EQ(warnings.assertLines(), "");
}

// Another type chosen and then the first one again, for a goal whose type
// has a parameter the other lacks: the value typed stays through both,
// checked against each type's limits (the other type's refuses it, and
// says so), and the parameters nobody typed keep their values as read,
// the one the other type lacks too.
TEST_F(KwEEditBoxTypeParamsTest, TheFirstTypeChosenAgainKeepsTheValuesAsReadAndAsTyped)
{
  RyQTestWarnings warnings;
  const Kind pickup{"P1", "Pickup", "Goal", "Speed", 500, 1500, 0, 2000, true,
                    {{"Speed", 0}, {"Wait", 20}, {"Load", 7}}};
  KwEBoxAnswers answers;
  KwEEditBoxMapItem *box = open(pickup);
  typeParam(box, "Speed", 1500);
  const auto maxShown = [box]() {
    const int r = row(box, "Speed");
    return r >= 0 ? box->paramTable()->item(r, RyQArgTable::MAX_COLUMN)->text() : QString();
  };
  chooseType(box, "Goal");
  EXPECT_EQ(shown(box, "Speed"), "1500");
  EXPECT_EQ(maxShown(), "1000");
  EXPECT_EQ(row(box, "Load"), -1);
  ASSERT_EQ(answers.texts.size(), 2);
  EXPECT_TRUE(answers.texts[0].contains("Continue to change the type?"));
  EXPECT_EQ(answers.texts[1], "Speed: The value must be between 0 and 1000.");
  chooseType(box, "Pickup");
  EXPECT_EQ(shown(box, "Speed"), "1500");
  EXPECT_EQ(maxShown(), "2000");
  EXPECT_EQ(answers.texts.size(), 2) << "asked once, and nothing refused";
  myDialog->handleOk();
  deliver();
  EXPECT_FALSE(myDialog->isVisible());
  EXPECT_EQ(answers.texts.size(), 2);
  const Kind asOk{"P1", "Pickup", nullptr, "Speed", 500, 1500, 0, 2000, true,
                  {{"Speed", 0}, {"Wait", 20}, {"Load", 7}}};
  expectChanged(asOk, 1500, "after OK");
  ASSERT_EQ(myStack->undoDescriptions().size(), 1);
  myStack->undo();
  deliver();
  expectAsRead(pickup, "undone");
  myStack->redo();
  deliver();
  expectChanged(asOk, 1500, "redone");
  EXPECT_EQ(warnings.assertLines(), "");
}
