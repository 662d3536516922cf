/*
 * Shows the point cursor over a video window while the mode key is held alone, or for as long as a
 * caller keeps it on. Key events reach eventFilter(), which sets the cursor and lets the event
 * pass; setPointCursorOn() takes precedence, and while it is on the filter leaves the cursor
 * alone.
 */
#include "RyQVideoWindowModeFilter.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QPixmap>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQKeys.h"
#include "RyQVideoWindow.h"

RyQVideoWindowModeFilter::RyQVideoWindowModeFilter(RyQVideoWindow *videoWindow)
  : QObject(nullptr),
    myVideoWindowPtr(videoWindow),
    myModeKey(RyQKeys::KEY_CONTROL),
    myNormalCursor(Qt::ArrowCursor)
{
  const QString folder = RyQEnv::getIt()->iconPath() + "cursors/";
  // A file that cannot be loaded leaves the pixmap null. When it loads, pixel (3, 6) is the
  // cursor's hot spot.
  const QPixmap image(folder + "camera_point_cursor.png");
  // Without the drawing the cross stands in, so the mode still shows.
  myPointCursor = image.isNull() ? QCursor(Qt::CrossCursor) : QCursor(image, 3, 6);
  RyQKeyboardUserPrefs *keyboardPrefs = RyQEnv::getIt()->getKeyboardUserPrefs();
  if (!RYQ_ASSERT(keyboardPrefs != NULL))
    return;
  connect(keyboardPrefs, SIGNAL(prefsChanged()), this, SLOT(handleKeyboardPrefsChanged()));
  handleKeyboardPrefsChanged();
}

void RyQVideoWindowModeFilter::handleKeyboardPrefsChanged()
{
  RyQKeyboardUserPrefs *keyboardPrefs = RyQEnv::getIt()->getKeyboardUserPrefs();
  RYQ_ASSERT(keyboardPrefs != NULL);
}

void RyQVideoWindowModeFilter::setPointCursorOn(bool isOn)
{
  if (!RYQ_ASSERT(myVideoWindowPtr))
    return;
  myIsPointCursorOn = isOn;
  myVideoWindowPtr->setCursor(isOn ? myPointCursor : myNormalCursor);
}

bool RyQVideoWindowModeFilter::eventFilter(QObject *, QEvent *event)
{
  if (!RYQ_ASSERT((event != NULL) && (myVideoWindowPtr)))
    return false;
  // Without the first test, releasing the mode key would take away a cursor that
  // setPointCursorOn() had set.
  if (myIsPointCursorOn ||
      (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
    return false;
  auto *keyEvent = dynamic_cast<QKeyEvent *>(event);
  if (!RYQ_ASSERT(keyEvent != NULL) || keyEvent->isAutoRepeat())
    return false;
  const int modifiers = RyQKeys::keyState(keyEvent) & RyQKeys::KEY_BUTTON_MASK;
  const int key = RyQKeys::key(keyEvent);
  if (event->type() == QEvent::KeyPress)
  {
    // Another modifier held at the press, or pressed later, gives the normal cursor. Letting go of
    // it does not bring the point cursor back: that takes a new press of the mode key.
    if (key == myModeKey)
      myVideoWindowPtr->setCursor(modifiers == 0 ? myPointCursor : myNormalCursor);
    else if (key == RyQKeys::KEY_ALT || key == RyQKeys::KEY_META || key == RyQKeys::KEY_SHIFT ||
             key == RyQKeys::KEY_CONTROL)
      myVideoWindowPtr->setCursor(myNormalCursor);
  }
  else if (key == myModeKey)
  {
    myVideoWindowPtr->setCursor(myNormalCursor);
  }
  return false;
}
