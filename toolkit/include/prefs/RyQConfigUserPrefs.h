#ifndef RYQCONFIGUSERPREFS_H
#define RYQCONFIGUSERPREFS_H

#include <QString>
#include <QStringList>
#include <map>

#include "RyQUserPrefs.h"

/// The preference set of the robot configuration dialog: the directory
/// last used for configuration files, whether loading from a file and
/// resetting to defaults report their completion, whether the dialog
/// restores and saves its own settings, its geometry, the section,
/// priority and parameter last selected, and named lists of sections.
///
/// One set exists per name (see RyQConfigDialog::findUserPrefs); a set
/// without a group keeps its entries under "/ConfigData".
class RyQConfigUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  static const QString SECTIONS_TO_LOAD_KEY;
  static const QString SECTIONS_TO_SAVE_KEY;

  RyQConfigUserPrefs(const QString &group, bool isPersistent, QObject *parent = nullptr,
                     const char *name = nullptr);
  ~RyQConfigUserPrefs() override;

  virtual QString getPathName() const { return myPathName; }
  virtual bool isShowLoadFileComplete() const { return myIsShowLoadFileComplete; }
  virtual bool isShowResetComplete() const { return myIsShowResetComplete; }
  virtual bool isRestoreDialogSettings() const { return myIsRestoreDialogSettings; }
  virtual bool isSaveDialogSettings() const { return myIsSaveDialogSettings; }
  virtual int getWidth() const { return myWidth; }
  virtual int getHeight() const { return myHeight; }
  virtual int getX() const { return myX; }
  virtual int getY() const { return myY; }
  virtual QString getSection() const { return mySection; }
  virtual int getPriority() const { return myPriority; }
  virtual QString getParameter() const { return myParameter; }
  /// The list under the key (empty when there is none); an empty key is
  /// reported.
  virtual QStringList getSections(const QString &settingsKey) const;

  /// Takes every value but the group; the section lists become an exact
  /// copy.  Emits nothing.
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  /// The defaults, except that restoring dialog settings is off.
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  /// These two and setShowResetComplete emit prefsChanged() on a change;
  /// the others store without a signal.
  virtual void setPathName(const QString &pathName);
  virtual void setShowLoadFileComplete(bool isShow);
  virtual void setShowResetComplete(bool isShow);
  virtual void setRestoreDialogSettings(bool isRestore);
  virtual void setSaveDialogSettings(bool isSave);
  virtual void setWidth(int width);
  virtual void setHeight(int height);
  virtual void setX(int x);
  virtual void setY(int y);
  virtual void setSection(const QString &section);
  /// A priority level of the configuration parameters (0 to 5).
  virtual void setPriority(int priority);
  virtual void setParameter(const QString &parameter);
  virtual void setSections(const QString &settingsKey, const QStringList &sections);
  void saveState() override { RyQUserPrefs::saveState(); }

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  QString myGroup;
  QString myPathName;
  bool myIsShowLoadFileComplete;
  bool myIsShowResetComplete;
  bool myIsRestoreDialogSettings;
  bool myIsSaveDialogSettings;
  int myWidth;
  int myHeight;
  int myX;
  int myY;
  QString mySection;
  int myPriority;
  QString myParameter;
  std::map<QString, QStringList> mySections;
};

#endif // RYQCONFIGUSERPREFS_H
