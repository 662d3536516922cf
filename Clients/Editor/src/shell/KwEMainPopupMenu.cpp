/*
 * Keeps a menu's robot id, which begins as NULL_ROBOT_ID; the constructor registers the menu as a
 * robot id listener, and setRobotId() stores the new id.
 */
#include "KwEMainPopupMenu.h"

#include "KwEMainWindow.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"

KwEMainPopupMenu::KwEMainPopupMenu(KwEMainWindow *parent, const char *name)
  : RyQPopupMenu(parent, name), myRobotId(RyQ::NULL_ROBOT_ID), myMainWindow(parent)
{
  RYQ_ASSERT(parent != NULL);
  RyQEnv::getIt()->addRobotIdListener(this);
}

KwEMainPopupMenu::~KwEMainPopupMenu() = default;

int KwEMainPopupMenu::robotId() { return myRobotId; }

void KwEMainPopupMenu::setRobotId(int robotId) { myRobotId = robotId; }
