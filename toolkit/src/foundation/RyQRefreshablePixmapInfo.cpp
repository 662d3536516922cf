/*
 * Remembers the file name and path a pixmap was loaded from, with a flag telling whether any were
 * given.
 */
#include "RyQRefreshablePixmapInfo.h"

RyQRefreshablePixmapInfo::RyQRefreshablePixmapInfo() : myIsPixmapSet(false) {}

RyQRefreshablePixmapInfo::RyQRefreshablePixmapInfo(const QString &fileName,
                                                   const QString &relPath)
  : myIsPixmapSet(true), myPixmapFileName(fileName), myPixmapPath(relPath)
{
}

RyQRefreshablePixmapInfo::~RyQRefreshablePixmapInfo() = default;

void RyQRefreshablePixmapInfo::setPixmap(const QString &fileName,
                                         const QString &relPath)
{
  // Set even when the file name is empty.
  myIsPixmapSet = true;
  myPixmapFileName = fileName;
  myPixmapPath = relPath;
}
