// The application-wide key filter: the zoom key held alone is a temporary
// zoom mode wherever the focus is, Control switches snapping over during a
// drag that can snap, and auto-repeats and other windows are left alone.

#include <QApplication>
#include <QLineEdit>

#include "KwEMapEditSupport.h"
#include "KwEMapViewModeFilter.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQKeys.h"
#include "RyQLineData.h"

namespace {
class KwEMapViewModeFilterTest : public KwEMapEditTest
{
protected:
  void SetUp() override
  {
    KwEMapEditTest::SetUp();
    qApp->installEventFilter(&myFilter);
  }
  void TearDown() override
  {
    qApp->removeEventFilter(&myFilter);
    manager->setSnap(false);
    KwEMapEditTest::TearDown();
  }
  /// A key event to a widget of the main window other than the map.
  void keyTo(QWidget *widget, QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers,
             bool isAutoRepeat = false)
  {
    QKeyEvent event(type, qtKey, modifiers, QString(), isAutoRepeat);
    QCoreApplication::sendEvent(widget, &event);
  }

  KwEMapViewModeFilter myFilter;
};
} // namespace

TEST_F(KwEMapViewModeFilterTest, TheZoomKeyHeldAloneIsATemporaryZoomMode)
{
  QLineEdit elsewhere(myMain.get());
  struct Step {
    const char *what;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool isAutoRepeat;
    bool isZoom;
  };
  const std::vector<Step> steps = {
      {"Shift pressed", QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, false, true},
      {"repeated", QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, true, true},
      {"released", QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, false, false},
      {"with Control held", QEvent::KeyPress, Qt::Key_Shift,
       Qt::ShiftModifier | Qt::ControlModifier, false, false},
      {"released again", QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier, false, false},
      {"another key", QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, false, false},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    keyTo(&elsewhere, step.type, step.key, step.modifiers, step.isAutoRepeat);
    EXPECT_EQ(manager->isActive(KwEMapViewModeManager::ZOOM_MODE), step.isZoom);
  }
  // A left click in the temporary zoom mode zooms and selects nothing.
  keyTo(&elsewhere, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  const double zoom = view->zoom();
  click(at(2000, 2000), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_NE(view->zoom(), zoom);
  EXPECT_TRUE(selectedNames().isEmpty());
  keyTo(&elsewhere, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::ZOOM_MODE));
}

TEST_F(KwEMapViewModeFilterTest, ControlSwitchesSnappingOverWhileALineEndIsDragged)
{
  auto *line = qobject_cast<RyQLineData *>(object("FL1"));
  ASSERT_NE(line, nullptr);
  click(at(6000, 5000));
  ASSERT_EQ(selectedNames(), QStringList{"FL1"});
  // Control with no drag under way: no robot to control, nothing happens.
  keyTo(view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  keyTo(view, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  EXPECT_FALSE(manager->isSnap());

  const QPoint handle = at(7000, 5000);
  hover(handle);
  press(handle);
  // Nearly horizontal, a little up: without snapping the end follows.
  moveHeld(at(7800, 5300));
  EXPECT_NE(line->getEndPoint().y(), 5000);
  keyTo(view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_TRUE(manager->isSnap());
  // The drag is recomputed at once: the line snaps to the horizontal.
  EXPECT_EQ(line->getEndPoint().y(), 5000);
  keyTo(view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, true);
  EXPECT_TRUE(manager->isSnap());
  keyTo(view, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  EXPECT_FALSE(manager->isSnap());
  release(at(7800, 5300));
  EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::ROBOT_CONTROL_MODE));
}

TEST_F(KwEMapViewModeFilterTest, TheZoomKeyFollowsTheKeyboardPreferences)
{
  RyQKeyboardUserPrefs *prefs = RyQEnv::getIt()->getKeyboardUserPrefs();
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(myFilter.zoomKey(), RyQKeys::KEY_SHIFT);
  const int was = prefs->getZoomState();
  // Alt as the zoom modifier, at once.
  prefs->setZoomState(RyQKeys::ALT_BUTTON);
  prefs->notifyObservers();
  EXPECT_EQ(myFilter.zoomKey(), RyQKeys::KEY_ALT);
  QLineEdit elsewhere(myMain.get());
  keyTo(&elsewhere, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_TRUE(manager->isActive(KwEMapViewModeManager::ZOOM_MODE));
  keyTo(&elsewhere, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  prefs->setZoomState(was);
  prefs->notifyObservers();
  EXPECT_EQ(myFilter.zoomKey(), RyQKeys::KEY_SHIFT);
}
