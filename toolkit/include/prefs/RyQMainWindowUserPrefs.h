#ifndef RYQMAINWINDOWUSERPREFS_H
#define RYQMAINWINDOWUSERPREFS_H

#include <QString>

#include "RyQGlobal.h"
#include "RyQUserPrefs.h"

/// The preferences of an application's main window, in the group
/// "/MainWindow": its position and size ("/Dimensions"), and its look and
/// feel ("/LookAndFeel"): maximised, tool button labels and large icons,
/// the coordinate display mode, the camera button layout, the video
/// warning threshold, the minimise-memory flag and the animator interval;
/// plus the name of a settings file kept for the set's users.
///
/// The coordinate display mode is also the process-wide mode in which the
/// toolkit shows lengths (RyQ::setCoordDisplay): setting it here sets that.
///
/// Unlike most sets it is not saved when the application quits: its owner
/// saves it (after it took the window's geometry).  A subclass keeps keys
/// of its own in "/LookAndFeel" through doSaveLookAndFeel and
/// doReadLookAndFeel.
class RyQMainWindowUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  /// A persistent set reads "/MainWindow" at once.
  explicit RyQMainWindowUserPrefs(bool isPersistent, QObject *parent = nullptr,
                                  const char *name = nullptr);
  ~RyQMainWindowUserPrefs() override;

  /// The ini file in use when the storage reads (forSave false) or saves
  /// (forSave true) in ini form and an ini file is named; otherwise the
  /// stored settings file name.
  virtual QString getSettingsFileName(bool forSave);
  virtual int getX();
  virtual int getY();
  virtual int getWidth();
  virtual int getHeight();
  virtual bool isMaximized();
  virtual bool isShowToolBarLabels();
  virtual bool isShowLargeIcons();
  virtual RyQ::CoordDisplay getCoordDisplay();
  virtual bool isHorizontalCameraButtons();
  virtual int getVideoWarningThreshold();
  virtual bool isMinimizeMemory();
  virtual int getAnimationTimeout();

  /// Takes every value but the settings file name; emits nothing and
  /// leaves the process-wide coordinate mode alone.
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  // Unless said otherwise, a setter stores a new value and emits
  // prefsChanged(); an equal value does nothing.

  /// Stores without a signal.
  virtual void setSettingsFileName(const QString &fileName);
  /// A position below -50 is refused and 0 taken instead.
  virtual void setX(int x);
  virtual void setY(int y);
  /// A negative size is refused and changes nothing.
  virtual void setWidth(int w);
  virtual void setHeight(int h);
  virtual void setMaximized(bool isMaximized);
  virtual void setShowToolBarLabels(bool isShow);
  virtual void setShowLargeIcons(bool isShow);
  /// Also makes the mode process-wide; acts when the value differs from
  /// the set's or from the process-wide mode.
  virtual void setCoordDisplay(RyQ::CoordDisplay coordDisplay);
  virtual void setHorizontalCameraButtons(bool isHorizontal);
  virtual void setVideoWarningThreshold(int threshold);
  /// Stores without a signal.
  virtual void setMinimizeMemory(bool isMinimize);
  virtual void setAnimationTimeout(int msecs);

protected:
  /// Keys of a subclass in "/LookAndFeel"; nothing here.
  virtual void doSaveLookAndFeel(QSettings *settings);
  virtual void doReadLookAndFeel(QSettings *settings);

  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  QString mySettingsFileName;
  int myX;
  int myY;
  int myWidth;
  int myHeight;
  bool myIsMaximized;
  bool myIsShowToolBarLabels;
  bool myIsShowLargeIcons;
  RyQ::CoordDisplay myCoordDisplay;
  bool myIsHorizontalCameraButtons;
  int myVideoWarningThreshold;
  bool myIsMinimizeMemory;
  int myAnimationTimeout;
};

#endif // RYQMAINWINDOWUSERPREFS_H
