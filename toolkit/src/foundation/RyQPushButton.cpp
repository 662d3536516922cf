/*
 * Wraps a push button around a helper, myCore, which judges enable requests and remembers icon and
 * pixmap names. Requests from the program and from a bound robot command both go through the
 * helper, and enabledChanged is emitted when it returns true. Loading by name goes through it too,
 * so refreshPixmaps can load the same names again.
 */
#include "RyQPushButton.h"

#include "RyQGlobal.h"
#include "RyQRefreshableIconInfo.h"

RyQPushButton::RyQPushButton(QWidget *parent, const char *name)
  : QPushButton(parent), myCore(this, this, false)
{
  init(name);
}

RyQPushButton::RyQPushButton(const QString &text, QWidget *parent, const char *name)
  : QPushButton(text, parent), myCore(this, this, false)
{
  init(name);
}

RyQPushButton::RyQPushButton(const QIcon &iconSet, const QString &text,
                             QWidget *parent, const char *name)
  : QPushButton(iconSet, text, parent), myCore(this, this, false)
{
  init(name);
}

void RyQPushButton::init(const char *name)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

RyQPushButton::~RyQPushButton() = default;

void RyQPushButton::setEnabled(bool isEnabled)
{
  // The parameter hides the method of the same name, so this-> is needed to emit the widget's own
  // state rather than the requested one.
  if (myCore.requestEnabled(isEnabled))
    emit enabledChanged(this->isEnabled());
}

void RyQPushButton::setPixmap(const QPixmap &pixmap) { myCore.showPixmap(pixmap); }

void RyQPushButton::setPixmap(const QString &fileName, const QString &relPathName)
{
  setPixmap(myCore.namedPixmap(fileName, relPathName));
}

void RyQPushButton::setIconSet(const QIcon &iconSet) { setIcon(iconSet); }

void RyQPushButton::setIconSet(const QString &fileName, const QString &relPathName,
                               bool withOnState)
{
  setIconSet(myCore.namedIconSet(fileName, relPathName, withOnState));
}

void RyQPushButton::refreshPixmaps()
{
  // A copy: the calls below store the names again.
  RyQRefreshableIconInfo info;
  if (!myCore.iconNames(&info))
    return;
  // The icon goes first and the pixmap second, so where both names are stored the pixmap is
  // applied last.
  if (info.isIconSet())
    setIconSet(info.getIconFileName(), info.getIconPath(), info.isWithOnImages());
  if (info.isPixmapSet())
    setPixmap(info.getPixmapFileName(), info.getPixmapPath());
}

void RyQPushButton::bindRobotCommand(int robotId, int commandType)
{
  myCore.bind(robotId, commandType);
}

void RyQPushButton::handleCommandEnabledChanged(int robotId, int commandType, bool isEnabled)
{
  if (myCore.setCommandEnabled(robotId, commandType, isEnabled))
    emit enabledChanged(this->isEnabled());
}
