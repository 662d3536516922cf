/*
 * Turns names into slash-prefixed keys and back, and offers one shared instance, created on first
 * use and deleted by a routine that Qt runs as the application object is destroyed.
 */
#include "RyQMapKeys.h"

#include <QCoreApplication>
#include <QtDebug>

#include "RyQGlobal.h"

RyQMapKeys *RyQMapKeys::ourIt = nullptr;

RyQMapKeys *RyQMapKeys::getIt()
{
  if (ourIt == nullptr) {
    ourIt = new RyQMapKeys();
    qAddPostRoutine(&RyQMapKeys::deleteIt);
  }
  RYQ_ASSERT(ourIt != NULL);
  return ourIt;
}

void RyQMapKeys::deleteIt()
{
  delete ourIt;
  ourIt = nullptr;
}

RyQMapKeys::RyQMapKeys() = default;

RyQMapKeys::~RyQMapKeys()
{
  qDebug("RyQMapKeys::~RyQMapKeys()");
}

QString RyQMapKeys::toKey(const QString &name)
{
  return QStringLiteral("/") + name;
}

QString RyQMapKeys::fromKey(const QString &key)
{
  // Drops the first character without checking that it is a slash: "/a" gives "a", and an empty
  // key stays empty.
  return key.mid(1);
}
