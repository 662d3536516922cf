#include "RyQListBoxRefreshablePixmap.h"

RyQListBoxRefreshablePixmap::RyQListBoxRefreshablePixmap(const QPixmap &pixmap,
                                                         const QString &fileName,
                                                         const QString &relPathName)
  : RyQListBoxPixmap(pixmap), myFileName(fileName), myRelPathName(relPathName)
{
}

RyQListBoxRefreshablePixmap::RyQListBoxRefreshablePixmap(const QPixmap &pixmap,
                                                         const QString &fileName,
                                                         const QString &relPathName,
                                                         const QString &text)
  : RyQListBoxPixmap(pixmap, text), myFileName(fileName), myRelPathName(relPathName)
{
}

RyQListBoxRefreshablePixmap::~RyQListBoxRefreshablePixmap() = default;
