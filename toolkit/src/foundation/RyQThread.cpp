#include "RyQThread.h"

#include <QCoreApplication>
#include <QtDebug>

#include "RyQGlobal.h"

RyQThread::RyQThread(const char *name)
  : QThread(nullptr), myIsQuitRequested(false)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  qDebug("Creating thread %s", (name != nullptr) ? name : "<unnamed>");
  if (QCoreApplication *app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, &RyQThread::handleQuit);
}

RyQThread::~RyQThread()
{
  qDebug("Destroying thread %s", qUtf8Printable(displayName()));
  if (isRunning()) {
    // Qt ends the program when a running thread is deleted.  The subclass
    // is gone already, so only the flag can be set here; then wait.
    qWarning("RyQThread: %s deleted while running; waiting for it to finish",
             qUtf8Printable(displayName()));
    myIsQuitRequested = true;
    wait();
  }
}

bool RyQThread::isQuitRequested()
{
  const bool isRequested = myIsQuitRequested;
  if (isRequested)
    qDebug("%s thread quitting...", qUtf8Printable(displayName()));
  return isRequested;
}

void RyQThread::requestQuit()
{
  myIsQuitRequested = true;
}

void RyQThread::handleQuit()
{
  requestQuit();
}

QString RyQThread::displayName() const
{
  const QString name = objectName();
  return name.isEmpty() ? QString("unnamed") : name;
}
