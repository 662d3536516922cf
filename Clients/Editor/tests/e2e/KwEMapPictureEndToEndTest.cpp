// Saving a map as a picture, as a person does: the map turned with Map >
// Rotate (Rotate Right, Save as Default) or by the file's own rotation,
// then File > Save As with the PNG type and OK in the image settings.  The
// written picture must show the map as the screen does: every mark of a
// known map where the view's turn puts it, at the resolution asked for,
// with the margin and no empty bands around.

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "KwEEndToEnd.h"
#include "KwEPictureSupport.h"

namespace
{
/// The image settings' resolution and margin when the user changes nothing.
const double RESOLUTION = 50;
const int MARGIN = 10;
} // namespace

class KwEMapPictureEndToEndTest : public KwEEndToEndTest
{
protected:
  /// File > Save As, the PNG type chosen in the chooser, the name typed,
  /// OK in the image settings; the written picture's path, empty when
  /// none was written.
  QString saveAsPicture(const QString &name)
  {
    const QString path = QDir(dir()).filePath(name);
    if (!activateEditor() || !chooseFromFileMenu('a') || !waitForModal("Save Map File As"))
    {
      ADD_FAILURE() << "no file chooser came up";
      return QString();
    }
    // The chooser opens with its name field focused; the type list follows
    // it, and typing there picks the type.
    const auto isOnName = [](const KwEEditorState &s) { return s.focusName == "fileNameEdit"; };
    if (!waitForState(isOnName) || !tabTo("QComboBox") || !input().type("P") || !keys({"shift+Tab"}) ||
        !waitForState(isOnName) ||
        !replaceText(path) || !keys({"Return"}))
    {
      ADD_FAILURE() << "the chooser did not take the type and name";
      return QString();
    }
    if (!waitForModal("Image Settings") || !keys({"Return"}))
    {
      ADD_FAILURE() << "no image settings came up";
      return QString();
    }
    const QString written = path + ".png";
    if (!waitForState([&written](const KwEEditorState &s) {
          return s.modal.isEmpty() && QFileInfo(written).size() > 0;
        }))
    {
      ADD_FAILURE() << "no picture was written to " << written.toStdString();
      return QString();
    }
    return written;
  }

  /// Presses Rotate Right on the map tool bar; waits until the view has
  /// turned.
  bool rotateRight(KwEEditorState *out)
  {
    const QTransform before = state().transform;
    if (!pressButton("Rotate &Right"))
      return false;
    return waitForState([&before](const KwEEditorState &s) { return s.transform != before; },
                        out);
  }

  /// Map > Rotate > Save as Default (the submenu's last entry).
  bool saveRotationAsDefault()
  {
    if (!activateEditor() || !keys({"alt+m"}) || !keys({"r"}) || !keys({"Up", "Return"}))
      return false;
    return waitForState(
      [](const KwEEditorState &s) { return s.undoText == "Set rotation of map"; });
  }

  ::testing::AssertionResult isAsShown(const QString &picture, const KwEEditorState &shown)
  {
    return kweShowsMarksAsTheView(QImage(picture), shown.transform, RESOLUTION, MARGIN);
  }
};

// Unturned, a quarter turn saved as the map's default, then the user's own
// turns on top of it (a half and three quarters in all): each picture is
// turned as the screen shows the map.
TEST_F(KwEMapPictureEndToEndTest, PictureIsTurnedAsTheScreenShowsTheMap)
{
  const QString map = writeFile("marks.map", kweMarksMapText());
  ASSERT_TRUE(startEditor({map}));
  KwEEditorState shown;
  ASSERT_TRUE(waitForMap(map, &shown));
  ASSERT_TRUE(activateEditor());

  const QString unturned = saveAsPicture("unturned");
  ASSERT_FALSE(unturned.isEmpty());
  EXPECT_TRUE(isAsShown(unturned, shown)) << "unturned";

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(rotateRight(&shown));
  ASSERT_TRUE(saveRotationAsDefault());
  shown = state();
  const QString quarter = saveAsPicture("quarter");
  ASSERT_FALSE(quarter.isEmpty());
  EXPECT_TRUE(isAsShown(quarter, shown)) << "a quarter turn saved as the default";

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(rotateRight(&shown));
  const QString half = saveAsPicture("half");
  ASSERT_FALSE(half.isEmpty());
  EXPECT_TRUE(isAsShown(half, shown)) << "the default and the user's quarter";

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(rotateRight(&shown));
  const QString threeQuarters = saveAsPicture("three-quarters");
  ASSERT_FALSE(threeQuarters.isEmpty());
  EXPECT_TRUE(isAsShown(threeQuarters, shown)) << "the default and the user's half";
}

// A map whose file turns it by 30 degrees, then Rotate Right on top: the
// pictures are turned by the same odd angles and sized to the turned map.
TEST_F(KwEMapPictureEndToEndTest, PictureIsTurnedByAnyAngle)
{
  const QString map = writeFile("marks.map", kweMarksMapText("MetaInfo: Rotation \"Value=30\"\n"));
  ASSERT_TRUE(startEditor({map}));
  KwEEditorState shown;
  ASSERT_TRUE(waitForMap(map, &shown));
  ASSERT_TRUE(activateEditor());

  const QString thirty = saveAsPicture("thirty");
  ASSERT_FALSE(thirty.isEmpty());
  EXPECT_TRUE(isAsShown(thirty, shown)) << "30 degrees from the file";

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(rotateRight(&shown));
  const QString more = saveAsPicture("thirty-and-right");
  ASSERT_FALSE(more.isEmpty());
  EXPECT_TRUE(isAsShown(more, shown)) << "30 degrees and a quarter to the right";
}
