#ifndef KWEIMAGEUSERPREFS_H
#define KWEIMAGEUSERPREFS_H

#include "RyQUserPrefs.h"

/// How maps are exported as pictures: millimetres of map per pixel, the
/// JPEG quality, a padding value for the image writer, and whether the
/// scale goes into the file name.  The landscape flag (the picture is
/// turned by 90 degrees) is set before each export and never stored.
class KwEImageUserPrefs : public RyQUserPrefs
{
  Q_OBJECT
public:
  /// With isReadNow the set reads its group at once and saves it when the
  /// application is about to quit.
  explicit KwEImageUserPrefs(bool isReadNow = false, QObject *parent = nullptr,
                             const char *name = nullptr);
  ~KwEImageUserPrefs() override;

  virtual bool isLandscape();
  virtual int getJpegResolution();
  virtual int getJpegQuality();
  virtual int getJpegPadding();
  virtual bool isIncludeScaleInName();

  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  virtual void setLandscape(bool isLandscape);
  virtual void setJpegResolution(int resolution);
  virtual void setJpegQuality(int quality);
  virtual void setJpegPadding(int padding);
  virtual void setIncludeScaleInName(bool isIncluded);

protected:
  // The scan settings keep a set of their own in a subgroup of theirs.
  friend class KwEMapScannerUserPrefs;

  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  bool myIsLandscape;
  int myJpegResolution;
  int myJpegQuality;
  int myJpegPadding;
  bool myIsIncludeScaleInName;
};

#endif // KWEIMAGEUSERPREFS_H
