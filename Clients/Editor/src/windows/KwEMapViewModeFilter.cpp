/*
 * Watches key presses and releases and translates them into calls on the mode manager of the
 * active map window. A press of the control key either flips snapping or turns robot control on,
 * and myIsSnapToggled records which, so that the release undoes the same thing. The zoom key is
 * read from the keyboard preferences and followed when they change. eventFilter() returns false on
 * every path, so the events go on to their receivers.
 */
#include "KwEMapViewModeFilter.h"

#include <QKeyEvent>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapViewModeManager.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQKeys.h"
#include "RyQMapView.h"

KwEMapViewModeFilter::KwEMapViewModeFilter()
  : myZoomKey(RyQKeys::KEY_SHIFT), myControlKey(RyQKeys::KEY_CONTROL)
{
  RyQKeyboardUserPrefs *keyboardPrefs =
      RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getKeyboardUserPrefs() : nullptr;
  if (!RYQ_ASSERT(keyboardPrefs != NULL))
    return;
  connect(keyboardPrefs, &RyQUserPrefs::prefsChanged, this,
          &KwEMapViewModeFilter::handleKeyboardPrefsChanged);
  // The signal reports later changes, so the current value is read here once.
  handleKeyboardPrefsChanged();
}

KwEMapViewModeFilter::~KwEMapViewModeFilter() = default;

void KwEMapViewModeFilter::handleKeyboardPrefsChanged()
{
  RyQKeyboardUserPrefs *keyboardPrefs =
      RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getKeyboardUserPrefs() : nullptr;
  if (!RYQ_ASSERT(keyboardPrefs != NULL))
    return;
  // Just the zoom key follows the preferences; the control key keeps its constructor value.
  myZoomKey = RyQKeyboardUserPrefs::getModifierKey(keyboardPrefs->getZoomState());
}

void KwEMapViewModeFilter::resendMouseMove()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  auto *window =
      qobject_cast<KwEEditMapWindow *>(mainWindow != nullptr ? mainWindow->activeEditWindow()
                                                             : nullptr);
  if (window != nullptr && window->mapView() != nullptr)
    window->mapView()->resendLastMouseMove();
}

bool KwEMapViewModeFilter::eventFilter(QObject *, QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return false;
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
    return false;
  auto *keyEvent = dynamic_cast<QKeyEvent *>(event);
  if (!RYQ_ASSERT(keyEvent != NULL))
    return false;
  // Auto-repeat would deliver a held key as many presses; the first press and the final release
  // are enough.
  if (keyEvent->isAutoRepeat())
    return false;
  KwEMapViewModeManager *manager = KwEMapViewModeManager::getActive();
  if (manager == nullptr)
    return false;
  const int key = RyQKeys::key(keyEvent);
  const int modifiers = RyQKeys::keyState(keyEvent) & RyQKeys::KEY_BUTTON_MASK;
  const bool isModifierKey = key == RyQKeys::KEY_SHIFT || key == RyQKeys::KEY_CONTROL ||
                             key == RyQKeys::KEY_ALT || key == RyQKeys::KEY_META;
  if (event->type() == QEvent::KeyPress) {
    if (key == myControlKey) {
      // While the flip is on, another press must not flip snapping back before the release.
      if (myIsSnapToggled)
        return false;
      if (manager->isSnappableInProgress()) {
        myIsSnapToggled = true;
        manager->setSnap(!manager->isSnap());
        resendMouseMove();
      } else if (modifiers == 0 && manager->isEnabled(KwEMapViewModeManager::ROBOT_CONTROL_MODE)) {
        manager->activate(KwEMapViewModeManager::ROBOT_CONTROL_MODE, QString());
      }
    } else if (key == myZoomKey) {
      if (modifiers != 0)
        manager->deactivate(KwEMapViewModeManager::NO_DISPLAY_MODE, QString());
      else if (manager->isEnabled(KwEMapViewModeManager::ZOOM_MODE))
        manager->activate(KwEMapViewModeManager::ZOOM_MODE, QString());
    } else if (isModifierKey) {
      manager->deactivate(KwEMapViewModeManager::NO_DISPLAY_MODE, QString());
    }
  } else {
    if (key == myControlKey) {
      // The flag decides, not isSnappableInProgress(): if the drag ended while the key was down,
      // snapping is still put back.
      if (myIsSnapToggled) {
        myIsSnapToggled = false;
        manager->setSnap(!manager->isSnap());
        resendMouseMove();
      } else if (manager->isEnabled(KwEMapViewModeManager::ROBOT_CONTROL_MODE)) {
        manager->deactivate(KwEMapViewModeManager::ROBOT_CONTROL_MODE, QString());
      }
    } else if (key == myZoomKey) {
      manager->deactivate(KwEMapViewModeManager::ZOOM_MODE, QString());
    }
  }
  return false;
}
