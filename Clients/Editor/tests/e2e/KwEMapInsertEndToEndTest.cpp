// Inserting a map as a person does it: File > Insert Map..., the file
// chosen in the file chooser, the placed map dragged with the mouse.

#include <QFile>

#include "KwEEndToEnd.h"

namespace {

const char *const APP = "Varevez3";

QByteArray fileBytes(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(KwEEndToEndTest, AFileThatIsNoMapIsRefusedAndAMapIsPlacedOverTheOpenOne)
{
  const QString open = copyMap("mit-csail.map");
  const QString inserted = copyMap("intel-lab.map");
  ASSERT_FALSE(open.isEmpty() || inserted.isEmpty());
  const QString junk = writeFile("junk.map", "this is not a map\n");
  const QByteArray original = fileBytes(open);
  // File > Insert Map..., the path typed into the chooser.
  auto chooseInsertFile = [this](const QString &path) {
    return keys({"alt+f", "i"}) && waitForModal() && input().type(path) && keys({"Return"});
  };
  ASSERT_TRUE(startEditor({open}));
  ASSERT_TRUE(waitForMap(open));
  ASSERT_TRUE(activateEditor());

  // A file that cannot be read: the user is told, the map stays as it is.
  ASSERT_TRUE(chooseInsertFile(junk));
  KwEEditorState now;
  ASSERT_TRUE(waitForModal(APP, &now)) << "a message says why";
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.modal.isEmpty() && s.hasView && s.canSave; },
      &now));
  EXPECT_EQ(now.file.toStdString(), open.toStdString());

  // A map: placed over the open one (no saving meanwhile) and dragged.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseInsertFile(inserted));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.modal.isEmpty() && s.hasView && !s.canSave; },
      &now))
      << "while a map is placed, the open one is not saved";
  // The placed map lies in the middle of the view, selected.
  const QPointF middle = now.toMap(now.inView(0.5, 0.5));
  ASSERT_TRUE(dragOnMap(middle, middle + QPointF(2000, 0)));
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return !s.canSave; }));

  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_EQ(fileBytes(open), original) << "nothing was merged, nothing was written";
}
