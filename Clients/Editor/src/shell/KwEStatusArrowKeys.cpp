/*
 * Keeps one status-bar picture in step with the arrow-key mode. The constructor subscribes to mode
 * changes and applies the current mode at once; later changes arrive through handleModeChanged(),
 * which picks a file name, fetches the pixmap from RyQEnv and records the mode. The robot id
 * decides only whether the label is enabled, not which picture it shows.
 */
#include "KwEStatusArrowKeys.h"

#include <QStatusBar>
#include <QtDebug>

#include "RyQArrowKeys.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"

namespace
{
// The arrow-key modes the program registers.
const int ROBOT_MODE = 1;
const int CAMERA_MODE = 2;
const int MAP_MODE = 3;
} // namespace

KwEStatusArrowKeys::KwEStatusArrowKeys(int robotId, QStatusBar *parent)
  : QLabel(parent), myRobotId(robotId)
{
  if (RyQArrowKeys *arrows = RyQArrowKeys::getIt())
  {
    if (parent != nullptr)
      parent->addPermanentWidget(this, 0);
    connect(arrows, &RyQArrowKeys::modeChanged, this, &KwEStatusArrowKeys::handleModeChanged);
    // The signal reports later changes only, so the present mode is applied by hand; otherwise
    // shownMode() would stay -1 until the next change.
    handleModeChanged(arrows->getCurrentMode());
  }
  else
  {
    qDebug("KwEStatusArrowKeys ctor, error getting arrow keys");
  }
  if (RyQEnv *env = RyQEnv::getIt())
    env->addRobotIdListener(this);
  setEnabled(myRobotId != RyQ::NULL_ROBOT_ID);
}

KwEStatusArrowKeys::~KwEStatusArrowKeys() = default;

int KwEStatusArrowKeys::robotId()
{
  return myRobotId;
}

QString KwEStatusArrowKeys::pixmapName(int mode)
{
  switch (mode)
  {
  case ROBOT_MODE:
    return QStringLiteral("arrow_mode_robot.png");
  case CAMERA_MODE:
    return QStringLiteral("arrow_mode_camera.png");
  case MAP_MODE:
    return QStringLiteral("arrow_mode_map.png");
  default:
    // A mode outside 1 to 3 ends here, so 0 or 7 gives the "none" picture rather than an empty
    // name.
    return QStringLiteral("arrow_mode_none.png");
  }
}

void KwEStatusArrowKeys::handleModeChanged(int mode)
{
  if (!RYQ_ASSERT(RyQArrowKeys::getIt() != NULL))
    return;
  // Without an environment nothing is touched, so shownMode() still matches the picture on the
  // label.
  RyQEnv *env = RyQEnv::getIt();
  if (env == nullptr)
    return;
  QPixmap pixmap;
  if (!myIsRefreshConnected)
  {
    // Once is enough: a new icon directory then brings refreshPixmaps().
    pixmap = env->getPixmap(pixmapName(mode), "status/", this, SLOT(refreshPixmaps()));
    myIsRefreshConnected = true;
  }
  else
  {
    pixmap = env->getPixmap(pixmapName(mode), "status/");
  }
  setPixmap(pixmap);
  myShownMode = mode;
}

void KwEStatusArrowKeys::refreshPixmaps()
{
  RyQArrowKeys *arrows = RyQArrowKeys::getIt();
  if (!RYQ_ASSERT(arrows != NULL))
    return;
  handleModeChanged(arrows->getCurrentMode());
}

void KwEStatusArrowKeys::setRobotId(int robotId)
{
  myRobotId = robotId;
  setEnabled(robotId != RyQ::NULL_ROBOT_ID);
}
