// The Map menu driven with the keyboard as a person does: the map is turned
// a quarter to the right, that turn is made the map's own with "Save as
// Default", and the saved file keeps it.  A screenshot of the main window
// with its menus, tool bars and the map is kept as an artefact of the run.

#include <cmath>

#include <QFile>
#include <QRegularExpression>

#include "KwEEndToEnd.h"
#include "RyMapSimple.h"

namespace
{
/// The angle of a transform's x axis on the screen, in degrees.
double screenAngle(const QTransform &transform)
{
  const QPointF origin = transform.map(QPointF(0, 0));
  const QPointF x = transform.map(QPointF(1000, 0)) - origin;
  return std::atan2(x.y(), x.x()) * 180.0 / M_PI;
}
} // namespace

TEST_F(KwEEndToEndTest, TheMapMenuTurnsTheMapAndSavesTheTurnWithIt)
{
  const QString map = copyMap("intel-lab.map");
  ASSERT_FALSE(map.isEmpty());
  KwEEditorState before;
  ASSERT_TRUE(startEditorMaximizedOn(map, &before));
  const QString shot = screenshot("main-window");
  EXPECT_FALSE(shot.isEmpty()) << "xwd could not take the screenshot";
  RecordProperty("screenshot", shot.toStdString());

  // Map > Rotate > Rotate Right.
  ASSERT_TRUE(keys({"alt+m", "r", "r"}));
  KwEEditorState turned;
  ASSERT_TRUE(waitForState(
    [&](const KwEEditorState &s) {
      return s.hasView && std::abs(screenAngle(s.transform) - screenAngle(before.transform)) > 45;
    },
    &turned))
    << "the map did not turn";

  // Map > Rotate > Save as Default (the last entry, reached from the first).
  ASSERT_TRUE(keys({"alt+m", "r", "Up", "Return"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.title.endsWith('*'); }))
    << "the turn was not made a change of the map";
  KwEEditorState now = state();
  EXPECT_NEAR(screenAngle(now.transform), screenAngle(turned.transform), 0.5)
    << "the picture does not turn again";

  ASSERT_TRUE(chooseFromFileMenu('s'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.title.endsWith('*'); }));
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  QFile file(map);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(file.readAll());
  const QRegularExpression rotation("Rotation[^\\n]*\\b90\\b");
  EXPECT_TRUE(rotation.match(text).hasMatch()) << "no rotation of 90 in the saved map";
  std::unique_ptr<RyMapSimple> saved = readMap(map);
  EXPECT_NE(saved, nullptr);
}
