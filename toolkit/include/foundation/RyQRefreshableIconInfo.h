#ifndef RYQREFRESHABLEICONINFO_H
#define RYQREFRESHABLEICONINFO_H

#include <QString>

#include "RyQRefreshablePixmapInfo.h"

/// The names by which a button loaded its icon set and, separately, its
/// pixmap, so that it can load both again when the icon directory changes.
class RyQRefreshableIconInfo : public RyQRefreshablePixmapInfo
{
public:
  RyQRefreshableIconInfo();
  /// Only the icon part is set.
  RyQRefreshableIconInfo(const QString &iconFileName, const QString &iconRelPath,
                         bool isWithOnImages);
  /// Both parts are set.
  RyQRefreshableIconInfo(const QString &iconFileName, const QString &iconRelPath,
                         bool isWithOnImages, const QString &pixmapFileName,
                         const QString &pixmapRelPath);
  ~RyQRefreshableIconInfo() override;

  RyQRefreshableIconInfo(const RyQRefreshableIconInfo &) = default;
  RyQRefreshableIconInfo &operator=(const RyQRefreshableIconInfo &) = default;

  bool isIconSet() const { return myIsIconSet; }
  /// Whether the icon set includes the "on" images of a toggle button.
  bool isWithOnImages() const { return myIsWithOnImages; }
  QString getIconFileName() const { return myIconFileName; }
  QString getIconPath() const { return myIconPath; }

  /// Records the icon set's name and marks it as set.
  void setIcon(const QString &fileName, const QString &relPath,
               bool isWithOnImages);

protected:
  bool myIsIconSet;
  bool myIsWithOnImages;
  QString myIconFileName;
  QString myIconPath;
};

#endif // RYQREFRESHABLEICONINFO_H
