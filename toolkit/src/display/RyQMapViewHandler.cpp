/*
 * Hands the parent to QObject and sets an object name when one is given.
 */
#include "RyQMapViewHandler.h"

RyQMapViewHandler::RyQMapViewHandler(QObject *parent, const char *name) : QObject(parent)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
}

RyQMapViewHandler::~RyQMapViewHandler() = default;
