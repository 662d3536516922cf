// File names as a person meets them.  A map whose file name holds letters
// outside ASCII and spaces: opened, a goal added with the mouse, saved
// through the File menu, closed and opened again from the recent files;
// the edit is in that file, and the folder holds no other file.  Save As
// with a name in double quotes: refused with a message, the chooser stays
// for the next name, which is the file written.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "KwEEndToEnd.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
const char *const APP = "Varevez3";
const int ADD_ITEM_MODE = 6;
}

TEST_F(KwEEndToEndTest, AMapOfANameOutsideAsciiIsSavedUnderItAndReopensFromTheRecentFiles)
{
  const QString copy = copyMap("intel-lab.map");
  ASSERT_FALSE(copy.isEmpty());
  const QString folder = QDir(dir()).filePath("maps");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString name = QString::fromUtf8("K\xC3\xA4rtchen mit Leerzeichen \xC3\xA9.map");
  const QString map = QDir(folder).filePath(name);
  ASSERT_TRUE(QFile::rename(copy, map));
  std::unique_ptr<RyMapSimple> original = readMap(map);
  ASSERT_NE(original, nullptr);
  const size_t objectCount = original->getMapObjects()->size();

  ASSERT_TRUE(startEditor({map}));
  KwEEditorState now;
  ASSERT_TRUE(waitForMap(map, &now));
  EXPECT_EQ(now.title.toStdString(), name.toStdString());
  ASSERT_TRUE(activateEditor());

  // Zoomed in on free floor, goal mode (Ctrl+G), a click there, the goal's
  // name in its dialog, OK.
  const QPointF at(21000, 23000);
  const double fitZoom = now.zoom;
  ASSERT_TRUE(wheelAtMap(at, 10));
  ASSERT_TRUE(waitForState([fitZoom](const KwEEditorState &s) { return s.zoom > fitZoom * 1.5; },
                           &now));
  ASSERT_TRUE(keys({"ctrl+g"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isModeActive(ADD_ITEM_MODE) && s.addType == "Goal"; },
    &now));
  const QPoint pixel = now.toScreen(at);
  ASSERT_TRUE(now.view.contains(pixel));
  ASSERT_TRUE(input().click(pixel));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(replaceText("Reception"));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isUndoAt(1); }, &now));
  const QPointF placed = now.toMap(pixel);
  ASSERT_TRUE(input().moveTo(now.inView(0.2, 0.2)));

  // File > Save writes the file that was opened, and no other.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).join(" | ").toStdString(), name.toStdString());
  std::unique_ptr<RyMapSimple> saved = readMap(map);
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(findObject(saved.get(), "Reception"), nullptr) << "the save did not reach the file";

  // File > Close, then the first of the recent files in the File menu.
  ASSERT_TRUE(chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 0; }, &now));
  ASSERT_TRUE(chooseFromFileMenu('1'));
  ASSERT_TRUE(waitForMap(map, &now)) << "the recent file did not open; file "
                                     << now.file.toStdString();
  EXPECT_EQ(now.title.toStdString(), name.toStdString());
  EXPECT_TRUE(now.isUndoAt(0));
  ASSERT_TRUE(input().moveTo(now.inView(0.5, 0.5)));
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  EXPECT_EQ(QDir(folder).entryList(QDir::Files).join(" | ").toStdString(), name.toStdString());
  std::unique_ptr<RyMapSimple> reread = readMap(map);
  ASSERT_NE(reread, nullptr);
  RyMapObject *goal = findObject(reread.get(), "Reception");
  ASSERT_NE(goal, nullptr);
  EXPECT_STREQ(goal->getType(), "Goal");
  EXPECT_NEAR(goal->getPose().getX(), placed.x(), 2 / now.zoom + 2);
  EXPECT_NEAR(goal->getPose().getY(), placed.y(), 2 / now.zoom + 2);
  EXPECT_EQ(reread->getMapObjects()->size(), objectCount + 1);
  for (RyMapObject *object : *original->getMapObjects())
    EXPECT_NE(findObject(reread.get(), QString::fromLatin1(object->getName())), nullptr)
      << object->getName();
}

TEST_F(KwEEndToEndTest, ASaveAsNameInDoubleQuotesIsRefusedAndTheNextNameIsWritten)
{
  const QString copy = copyMap("intel-lab.map");
  ASSERT_FALSE(copy.isEmpty());
  const QString folder = QDir(dir()).filePath("maps");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString map = QDir(folder).filePath("intel-lab.map");
  ASSERT_TRUE(QFile::rename(copy, map));
  ASSERT_TRUE(startEditor({map}));
  ASSERT_TRUE(waitForMap(map));

  // File > Save As, the name typed in double quotes, Return.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('a'));
  ASSERT_TRUE(waitForModal("Save Map File As"));
  const auto isOnName = [](const KwEEditorState &s) { return s.focusName == "fileNameEdit"; };
  ASSERT_TRUE(waitForState(isOnName));
  ASSERT_TRUE(replaceText(folder + "/\"dq\""));
  ASSERT_TRUE(keys({"Return"}));
  KwEEditorState now;
  ASSERT_TRUE(waitForModal(APP, &now)) << "no message; modal " << now.modal.toStdString();
  ASSERT_TRUE(keys({"Return"}));

  // The chooser is still there, with the name to mend.
  ASSERT_TRUE(waitForModal("Save Map File As", &now)) << "modal " << now.modal.toStdString();
  ASSERT_TRUE(waitForState(isOnName));
  ASSERT_TRUE(replaceText(folder + "/plain copy"));
  ASSERT_TRUE(keys({"Return"}));
  const QString written = QDir(folder).filePath("plain copy.map");
  ASSERT_TRUE(waitForState([&written](const KwEEditorState &s) {
    return s.modal.isEmpty() && s.file == written;
  }, &now)) << "file " << now.file.toStdString() << ", modal " << now.modal.toStdString();
  ASSERT_TRUE(input().moveTo(now.inView(0.5, 0.5)));
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  QStringList expected{"intel-lab.map", "plain copy.map"};
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).join(" | ").toStdString(),
            expected.join(" | ").toStdString());
  QStringList quoted;
  for (QDirIterator it(dir(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
  {
    const QString path = it.next();
    if (QFileInfo(path).fileName().contains("dq"))
      quoted << path;
  }
  EXPECT_TRUE(quoted.isEmpty()) << quoted.join(" | ").toStdString();
  std::unique_ptr<RyMapSimple> saved = readMap(written);
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(findObject(saved.get(), "G1"), nullptr);
}
