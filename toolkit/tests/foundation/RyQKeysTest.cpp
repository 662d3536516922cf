// The toolkit's stored key, button and modifier numbers against Qt 6's, and
// the "state before the event" rule of the input signals.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "RyQKeys.h"

TEST(RyQKeysTest, KeyCodesRoundTripAndKeepStoredNumbers)
{
  struct Case { int qt; int stored; };
  const Case cases[] = {
    {Qt::Key_A, 0x41}, {Qt::Key_Plus, 0x2b}, {Qt::Key_Escape, 0x1000},
    {Qt::Key_Left, 0x1012}, {Qt::Key_Up, 0x1013}, {Qt::Key_Right, 0x1014},
    {Qt::Key_Down, 0x1015}, {Qt::Key_PageUp, 0x1016}, {Qt::Key_PageDown, 0x1017},
    {Qt::Key_Shift, 0x1020}, {Qt::Key_Control, 0x1021}, {Qt::Key_Alt, 0x1023},
    {Qt::Key_F1, 0x1030}, {Qt::Key_F12, 0x103b}, {Qt::Key_Help, 0x1058}};
  // Each row is checked in both directions, so two Qt keys sharing one stored number would fail on
  // the way back.
  for (const Case &c : cases) {
    EXPECT_EQ(RyQKeys::toKey(c.qt), c.stored) << std::hex << c.qt;
    EXPECT_EQ(RyQKeys::toQtKey(c.stored), c.qt) << std::hex << c.stored;
  }
  EXPECT_EQ(RyQKeys::toKey(Qt::Key_unknown), RyQKeys::KEY_UNKNOWN);
  // A stored number without a Qt key gives Key_unknown instead of being passed through.
  EXPECT_EQ(RyQKeys::toQtKey(0x5000), Qt::Key_unknown);
}

TEST(RyQKeysTest, ModifiersAndButtonsMapToStoredBits)
{
  EXPECT_EQ(RyQKeys::toModifierState(Qt::ShiftModifier), 256);
  EXPECT_EQ(RyQKeys::toModifierState(Qt::ControlModifier | Qt::AltModifier), 512 | 1024);
  EXPECT_EQ(RyQKeys::toModifierState(Qt::MetaModifier | Qt::KeypadModifier), 2048 | 0x4000);
  // Buttons and modifiers share one stored number, and each converter must pick out its own bits.
  // Here the left button's bit is dropped; in the toQtButtons() check below, 2 | 256 keeps the
  // right button and drops shift.
  EXPECT_EQ(RyQKeys::toQtModifiers(256 | 512 | RyQKeys::LEFT_BUTTON),
            Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(RyQKeys::toButtonState(Qt::LeftButton | Qt::MiddleButton), 1 | 4);
  EXPECT_EQ(RyQKeys::toQtButtons(2 | 256), Qt::MouseButtons(Qt::RightButton));
}

TEST(RyQKeysTest, MouseStateIsTheStateBeforeTheEvent)
{
  const QPointF at(5, 5);
  // Qt's buttons() on a press already includes the button going down. The state before the event
  // therefore leaves out the left button and keeps right and shift, which were held already.
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton,
                    Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
  EXPECT_EQ(RyQKeys::mouseState(&press), RyQKeys::RIGHT_BUTTON | RyQKeys::SHIFT_BUTTON);
  EXPECT_EQ(RyQKeys::mouseButton(&press), RyQKeys::LEFT_BUTTON);

  // On a release Qt has already taken the button out of buttons(), so it must be added back:
  // NoButton with a released left button gives LEFT_BUTTON.
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  EXPECT_EQ(RyQKeys::mouseState(&release), RyQKeys::LEFT_BUTTON);

  // A move changes no button, so the held ones are passed on as they are and the event's own
  // button is 0.
  QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::MiddleButton,
                   Qt::ControlModifier);
  EXPECT_EQ(RyQKeys::mouseState(&move), RyQKeys::MID_BUTTON | RyQKeys::CONTROL_BUTTON);
  EXPECT_EQ(RyQKeys::mouseButton(&move), 0);
}

TEST(RyQKeysTest, KeyStateLeavesOutTheKeysOwnModifier)
{
  // The event carries shift and control, but shift is the key being pressed, so only control
  // counts as held before. The Up key below is no modifier, and its shift stays in the state.
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(RyQKeys::keyState(&shift), RyQKeys::CONTROL_BUTTON);
  EXPECT_EQ(RyQKeys::key(&shift), RyQKeys::KEY_SHIFT);
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(RyQKeys::keyState(&up), RyQKeys::SHIFT_BUTTON);
  EXPECT_EQ(RyQKeys::key(&up), RyQKeys::KEY_UP);
}

TEST(RyQKeysTest, WheelDeltaIsEighthsOfADegree)
{
  // The pixel delta is left null, so the result has to come from the vertical angle delta: -120
  // eighths are -15 degrees.
  QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::ShiftModifier, Qt::NoScrollPhase, false);
  EXPECT_EQ(RyQKeys::wheelDelta(&wheel), -120);
  EXPECT_EQ(RyQKeys::wheelState(&wheel), RyQKeys::SHIFT_BUTTON);
}
