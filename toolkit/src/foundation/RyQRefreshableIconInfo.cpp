/*
 * Remembers the file name and path an icon was loaded from, next to the pixmap names held by the
 * base class, so that a widget can load both again. Icon and pixmap have separate set flags, so
 * either can be stored without the other.
 */
#include "RyQRefreshableIconInfo.h"

RyQRefreshableIconInfo::RyQRefreshableIconInfo()
  : myIsIconSet(false), myIsWithOnImages(false)
{
}

// The base class is default-built here, so this marks an icon but no pixmap.
RyQRefreshableIconInfo::RyQRefreshableIconInfo(const QString &iconFileName,
                                               const QString &iconRelPath,
                                               bool isWithOnImages)
  : myIsIconSet(true),
    myIsWithOnImages(isWithOnImages),
    myIconFileName(iconFileName),
    myIconPath(iconRelPath)
{
}

RyQRefreshableIconInfo::RyQRefreshableIconInfo(const QString &iconFileName,
                                               const QString &iconRelPath,
                                               bool isWithOnImages,
                                               const QString &pixmapFileName,
                                               const QString &pixmapRelPath)
  : RyQRefreshablePixmapInfo(pixmapFileName, pixmapRelPath),
    myIsIconSet(true),
    myIsWithOnImages(isWithOnImages),
    myIconFileName(iconFileName),
    myIconPath(iconRelPath)
{
}

RyQRefreshableIconInfo::~RyQRefreshableIconInfo() = default;

void RyQRefreshableIconInfo::setIcon(const QString &fileName,
                                     const QString &relPath, bool isWithOnImages)
{
  // The flag, not the name, marks the icon as set, so an empty file name counts too.
  myIsIconSet = true;
  myIsWithOnImages = isWithOnImages;
  myIconFileName = fileName;
  myIconPath = relPath;
}
