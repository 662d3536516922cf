/*
 * Shows an icon in a check box, given as a pixmap or by file name, and reloads it when the icon
 * directory changes. The named setPixmap stores the names in myPixmapInfo and loads through
 * RyQEnv, whose signal later calls refreshPixmaps to load the same names again.
 */
#include "RyQCheckBox.h"

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRefreshablePixmapInfo.h"

RyQCheckBox::RyQCheckBox(QWidget *parent, const char *name) : QCheckBox(parent)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

RyQCheckBox::RyQCheckBox(const QString &text, QWidget *parent, const char *name)
  : QCheckBox(text, parent)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

RyQCheckBox::~RyQCheckBox() = default;

void RyQCheckBox::setPixmap(const QPixmap &pixmap)
{
  setIcon(QIcon(pixmap));
  // A null pixmap clears the icon but leaves the previous icon size in place.
  if (!pixmap.isNull())
    setIconSize(pixmap.size());
}

void RyQCheckBox::setPixmap(const QString &fileName, const QString &relPathName)
{
  QObject *receiver = nullptr;
  const char *member = nullptr;
  if (!myPixmapInfo)
  {
    myPixmapInfo = std::make_unique<RyQRefreshablePixmapInfo>();
    // The first name connects the check box to the icon directory for good.
    receiver = this;
    member = SLOT(refreshPixmaps());
  }
  myPixmapInfo->setPixmap(fileName, relPathName);
  setPixmap(RyQEnv::getIt()->getPixmap(fileName, relPathName, receiver, member));
}

void RyQCheckBox::refreshPixmaps()
{
  if (!myPixmapInfo || !myPixmapInfo->isPixmapSet())
    return;
  // Copied first, because setPixmap writes to myPixmapInfo while these names are in use.
  const RyQRefreshablePixmapInfo info = *myPixmapInfo;
  setPixmap(info.getPixmapFileName(), info.getPixmapPath());
}
