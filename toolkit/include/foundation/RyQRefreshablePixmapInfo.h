#ifndef RYQREFRESHABLEPIXMAPINFO_H
#define RYQREFRESHABLEPIXMAPINFO_H

#include <QString>

/// The name by which a widget loaded its pixmap: an icon file name and a
/// folder below the icon directory (such as "map/").  A widget keeps it so
/// that it can load the image again from a new icon directory when the
/// environment emits iconPathChanged().
class RyQRefreshablePixmapInfo
{
public:
  RyQRefreshablePixmapInfo();
  RyQRefreshablePixmapInfo(const QString &fileName, const QString &relPath);
  virtual ~RyQRefreshablePixmapInfo();

  RyQRefreshablePixmapInfo(const RyQRefreshablePixmapInfo &) = default;
  RyQRefreshablePixmapInfo &operator=(const RyQRefreshablePixmapInfo &) = default;

  bool isPixmapSet() const { return myIsPixmapSet; }
  QString getPixmapFileName() const { return myPixmapFileName; }
  QString getPixmapPath() const { return myPixmapPath; }

  /// Records the name and marks the pixmap as set.
  void setPixmap(const QString &fileName, const QString &relPath);

protected:
  bool myIsPixmapSet;
  QString myPixmapFileName;
  QString myPixmapPath;
};

#endif // RYQREFRESHABLEPIXMAPINFO_H
