// A goal named in the Add Goal dialog, as a person does it with real keys:
// a name the map file would not give back exactly as typed is refused (a
// blank at its end when OK is pressed, letters outside Latin-1 as they are
// typed), a good one with accents is taken and named so in the undo text,
// and the saved file read back with the robot library holds it exactly.

#include <memory>

#include "KwEEndToEnd.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
const int ADD_ITEM_MODE = 6;

/// The object whose name, read as the file's Latin-1 bytes, is the text.
RyMapObject *findLatin1Object(RyMapSimple *map, const QString &name)
{
  for (RyMapObject *object : *map->getMapObjects())
    if (QString::fromLatin1(object->getName()) == name)
      return object;
  return nullptr;
}
} // namespace

class KwENameFieldsEndToEndTest : public KwEEndToEndTest
{
};

TEST_F(KwENameFieldsEndToEndTest, ANameTheFileCannotKeepIsRefusedAndAGoodOneIsSavedAsTyped)
{
  const QString path = writeFile(
    "room.map", roomMapText(10000, 100, "Vizev: Goal 3000 3000 0.000000 \"\" ICON \"G1\"\n"));
  const QPointF freeFloor(6000, 2500);
  ASSERT_TRUE(startEditor({path}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(path, &now));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(now.view.contains(now.toScreen(freeFloor)));

  // Goal mode (Ctrl+G) and a click on free floor: the Add Goal dialog.
  ASSERT_TRUE(keys({"ctrl+g"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isModeActive(ADD_ITEM_MODE) && s.addType == "Goal"; }));
  ASSERT_TRUE(clickAtMap(freeFloor));
  ASSERT_TRUE(waitForModal("Edit Goal", &now));
  ASSERT_EQ(now.focusClass, "RyQLineEdit") << "the name field has the keys";

  // A blank at the end is typed (a word might follow) but OK refuses it:
  // a message comes up over the dialog, which stays.
  ASSERT_TRUE(replaceText("Kitchen "));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      return !s.modal.isEmpty() && s.modal != "Edit Goal" && s.isModalFocused;
    },
    &now))
    << "no refusal: the dialog is " << now.modal.toStdString();
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForModal("Edit Goal", &now));
  EXPECT_EQ(now.undoCount, 0) << "nothing was added";

  // Letters outside Latin-1 cannot be typed at all (the file would hold
  // "?" for each); Latin-1 letters with accents can (on a keyboard that
  // has keys for them, as a person typing them has).
  ASSERT_TRUE(input().setKeyboardLayout("ch"));
  ASSERT_TRUE(replaceText(QString::fromUtf8("Кухня")));
  ASSERT_TRUE(input().type(QString::fromUtf8("Küche à l'est")));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForSteps(1, 0, &now)) << "the dialog is " << now.modal.toStdString();
  EXPECT_TRUE(now.modal.isEmpty());
  EXPECT_EQ(now.undoText, QString::fromUtf8("Add Küche à l'est to map"));

  // The person moves on, undoes and redoes the addition, then saves.
  ASSERT_TRUE(input().moveTo(now.toScreen(QPointF(2000, 8000))));
  ASSERT_TRUE(undoAndRedoLast(1));
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(path);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->getMapObjects()->size(), 2u);
  RyMapObject *goal = findLatin1Object(saved.get(), QString::fromUtf8("Küche à l'est"));
  ASSERT_NE(goal, nullptr) << fileLines(path, "Vizev:").join("\n").toStdString();
  EXPECT_TRUE(isNear(QPointF(goal->getPose().getX(), goal->getPose().getY()), freeFloor,
                     1.0 / now.zoom + 2));
  EXPECT_NE(findLatin1Object(saved.get(), "G1"), nullptr);
  for (RyMapObject *object : *saved->getMapObjects())
    EXPECT_EQ(QString::fromLatin1(object->getName()).indexOf(QLatin1Char('?')), -1) << object->getName();
}
