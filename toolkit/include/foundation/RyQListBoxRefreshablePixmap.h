#ifndef RYQLISTBOXREFRESHABLEPIXMAP_H
#define RYQLISTBOXREFRESHABLEPIXMAP_H

#include "RyQListBoxPixmap.h"

/// A pixmap item that remembers the file name and folder its pixmap was
/// loaded from, so that its list box can load it again from a new icon
/// directory.
class RyQListBoxRefreshablePixmap : public RyQListBoxPixmap
{
public:
  RyQListBoxRefreshablePixmap(const QPixmap &pixmap, const QString &fileName,
                              const QString &relPathName);
  RyQListBoxRefreshablePixmap(const QPixmap &pixmap, const QString &fileName,
                              const QString &relPathName, const QString &text);
  ~RyQListBoxRefreshablePixmap() override;

  virtual QString getFileName() const { return myFileName; }
  virtual QString getRelPathName() const { return myRelPathName; }

protected:
  QString myFileName;
  QString myRelPathName;
};

#endif // RYQLISTBOXREFRESHABLEPIXMAP_H
