#ifndef KWEFILEHISTORYUSERPREFS_H
#define KWEFILEHISTORYUSERPREFS_H

#include <QMap>
#include <QPointer>
#include <QString>

#include "RyQStringHistoryUserPrefs.h"

/// The recent files of the File menu, with one preference set (the map
/// view of that file's window) per remembered file.  One instance for the
/// process, reached through getIt().
class KwEFileHistoryUserPrefs : public RyQStringHistoryUserPrefs
{
  Q_OBJECT
public:
  KwEFileHistoryUserPrefs(const QString &group, bool isPersistent,
                          QObject *parent = nullptr, const char *name = nullptr);
  ~KwEFileHistoryUserPrefs() override;

  /// The single instance, made (and read) on first call; it saves itself
  /// when the application is about to quit and is deleted at exit.
  static KwEFileHistoryUserPrefs *getIt();

  /// The preference set recorded for the file, or none (also none once
  /// that set has been deleted).
  virtual RyQUserPrefs *getFilePrefs(const QString &fileName);

  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;

public slots:
  void setCurrent(const QString &fileName) override;
  virtual void remove(const QString &fileName);
  virtual void setFilePrefs(const QString &fileName, RyQUserPrefs *prefs);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;
  bool hasSavedState(QSettings *settings) override;
  QString getLegacyGroup() override;
  void doReadLegacyState(QSettings *settings) override;

  /// The current file (when not empty) followed by the history.
  QStringList fileList();

  QMap<QString, QPointer<RyQUserPrefs>> myFilePrefsMap;

private:
  static void deleteIt();
  static KwEFileHistoryUserPrefs *ourIt;
};

#endif // KWEFILEHISTORYUSERPREFS_H
