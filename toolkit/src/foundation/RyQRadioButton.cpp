/*
 * A radio button that shows a pixmap given directly or by file name. The name is kept in
 * myPixmapInfo, which is made on first use, and refreshPixmaps loads it again through the same
 * setter.
 */
#include "RyQRadioButton.h"

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRefreshablePixmapInfo.h"

RyQRadioButton::RyQRadioButton(QWidget *parent, const char *name) : QRadioButton(parent)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

RyQRadioButton::RyQRadioButton(const QString &text, QWidget *parent, const char *name)
  : QRadioButton(text, parent)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

RyQRadioButton::~RyQRadioButton() = default;

void RyQRadioButton::setPixmap(const QPixmap &pixmap)
{
  setIcon(QIcon(pixmap));
  // A null pixmap has no usable size, so the former icon size is kept.
  if (!pixmap.isNull())
    setIconSize(pixmap.size());
}

void RyQRadioButton::setPixmap(const QString &fileName, const QString &relPathName)
{
  QObject *receiver = nullptr;
  const char *member = nullptr;
  if (!myPixmapInfo)
  {
    myPixmapInfo = std::make_unique<RyQRefreshablePixmapInfo>();
    // The first name connects the radio button to the icon directory for good.
    receiver = this;
    member = SLOT(refreshPixmaps());
  }
  myPixmapInfo->setPixmap(fileName, relPathName);
  setPixmap(RyQEnv::getIt()->getPixmap(fileName, relPathName, receiver, member));
}

void RyQRadioButton::refreshPixmaps()
{
  if (!myPixmapInfo || !myPixmapInfo->isPixmapSet())
    return;
  // Copied because setPixmap writes to myPixmapInfo while it still uses the names passed in.
  const RyQRefreshablePixmapInfo info = *myPixmapInfo;
  setPixmap(info.getPixmapFileName(), info.getPixmapPath());
}
