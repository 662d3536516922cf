#include "RyQLabel.h"

#include "RyQEnv.h"
#include "RyQGlobal.h"

RyQLabel::RyQLabel(QWidget *parent, const char *name, Qt::WindowFlags flags)
  : QLabel(parent, flags)
{
  init(name);
}

RyQLabel::RyQLabel(const QString &text, QWidget *parent, const char *name,
                   Qt::WindowFlags flags)
  : QLabel(text, parent, flags)
{
  init(name);
}

RyQLabel::RyQLabel(QWidget *buddy, const QString &text, QWidget *parent,
                   const char *name, Qt::WindowFlags flags)
  : QLabel(text, parent, flags)
{
  init(name);
  setBuddy(buddy);
}

void RyQLabel::init(const char *name)
{
  myIsRefreshConnected = false;
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

RyQLabel::~RyQLabel() = default;

void RyQLabel::setPixmap(const QPixmap &pixmap) { QLabel::setPixmap(pixmap); }

void RyQLabel::setPixmap(const QString &fileName, const QString &relPathName)
{
  myFileName = fileName;
  myRelPathName = relPathName;
  QObject *receiver = nullptr;
  const char *member = nullptr;
  if (!myIsRefreshConnected)
  {
    receiver = this;
    member = SLOT(refreshPixmaps());
    myIsRefreshConnected = true;
  }
  QLabel::setPixmap(RyQEnv::getIt()->getPixmap(fileName, relPathName, receiver, member));
}

void RyQLabel::refreshPixmaps()
{
  if (RyQ::isStringEmpty(myFileName))
    return;
  QLabel::setPixmap(RyQEnv::getIt()->getPixmap(myFileName, myRelPathName));
}
