#ifndef RYQUSERPREFS_H
#define RYQUSERPREFS_H

#include <QChar>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

/// The base of every preference set: one Qt object per area of user
/// preferences, holding its values in the subclass and keeping them in one
/// group of the settings store that RyQEnv::createSettings provides.
///
/// A persistent set (by convention its constructor's isPersistent) reads
/// its group when it is made and saves it when the application is about to
/// quit; other sets are plain value holders used by the preference pages.
///
/// Subclasses read and write their entries through the entry operations
/// below (readNumEntry, readListEntry, writeEntry, removeEntry ...), which
/// keep the settings store's traditional behaviour on top of QSettings:
/// reads report through an ok flag whether the entry was there and made
/// sense, lists may be kept as one text with a separator, removal and
/// writes report their result, and while a former organisation domain is
/// set (setLegacyOrganization) entries missing under the current domain
/// are looked up under the former one.  Saving always goes to the current
/// domain; a save that does not reach the disk is logged and reported by
/// isSaveFailed().
class RyQUserPrefs : public QObject
{
  Q_OBJECT

public:
  enum StorageType
  {
    STORAGE_NATIVE = 0,        ///< read native, save native
    STORAGE_INI = 1,           ///< read ini, save ini
    STORAGE_INI_TO_NATIVE = 2, ///< read ini, save native
    STORAGE_NATIVE_TO_INI = 3  ///< read native, save ini
  };

  explicit RyQUserPrefs(QObject *parent = nullptr, const char *name = nullptr);
  ~RyQUserPrefs() override;

  /// Chooses the storage for all later reads and saves; called once at
  /// start-up, before the first set is made.  A file name gives the outer
  /// ini group ("/" and its file-name part), the ini file name (with
  /// ".ini") and the ini directory (through its last "/").
  static void setStorage(int storageType, const QString &fileName);
  /// Reads also look under this former organisation domain; an empty
  /// domain switches that off.
  static void setLegacyOrganization(const QString &organization);

  /// Copies the values of another set of the same class; false, changing
  /// nothing, for a null set or one of another class.
  virtual bool copyFrom(RyQUserPrefs *other) = 0;
  /// A new non-persistent set of the same class with this set's values.
  virtual RyQUserPrefs *clone() = 0;
  /// A new non-persistent set of the same class with the defaults.
  virtual RyQUserPrefs *createDefault() = 0;
  /// The set's group in the store ("/Client", "/Logging" ...).
  virtual QString getGroup() = 0;

  /// Whether the last saveState() failed to reach the store.
  bool isSaveFailed() const { return myIsSaveFailed; }

public slots:
  /// Writes the set's group.
  virtual void saveState();
  /// Reads the set's group.
  virtual void readState();
  /// Emits prefsChanged().
  virtual void notifyObservers();

signals:
  void prefsChanged();

protected:
  /// Writes the set's entries; the store's current group is the set's.
  virtual void doSaveState(QSettings *settings) = 0;
  /// Reads the set's entries; the store's current group is the set's.
  virtual void doReadState(QSettings *settings) = 0;
  /// Whether the group holds state in the current layout; true here.
  virtual bool hasSavedState(QSettings *settings);
  /// The group of an older layout read when hasSavedState() is false;
  /// empty here (no older layout).
  virtual QString getLegacyGroup();
  /// Reads the older layout; nothing here.
  virtual void doReadLegacyState(QSettings *settings);

  /// A colour stored as its signed 32-bit RGB value.
  virtual QColor readColor(QSettings *settings, const QString &key,
                           const QColor &defaultColor);
  virtual void writeColor(QSettings *settings, const QString &key,
                          const QColor &color);
  /// A font stored as its description text.
  virtual QFont readFont(QSettings *settings, const QString &key,
                         const QFont &defaultFont);
  virtual void writeFont(QSettings *settings, const QString &key,
                         const QFont &font);

  // Entry operations.  Keys are relative to the store's current group.
  // A read sets *ok (when given) to whether the entry exists and holds a
  // value of the asked type, and returns the default otherwise.

  /// Whether the entry exists.
  bool hasEntry(QSettings *settings, const QString &key);
  QString readEntry(QSettings *settings, const QString &key,
                    const QString &defaultValue = QString(), bool *ok = nullptr);
  int readNumEntry(QSettings *settings, const QString &key,
                   int defaultValue = 0, bool *ok = nullptr);
  double readDoubleEntry(QSettings *settings, const QString &key,
                         double defaultValue = 0.0, bool *ok = nullptr);
  /// "true", "false", "1" and "0", in any case, are booleans.
  bool readBoolEntry(QSettings *settings, const QString &key,
                     bool defaultValue = false, bool *ok = nullptr);
  /// A list kept as one text: split at the separator, empty parts dropped.
  /// A missing entry gives an empty list.
  QStringList readListEntry(QSettings *settings, const QString &key,
                            QChar separator, bool *ok = nullptr);
  /// A list written by writeEntry without a separator.
  QStringList readListEntry(QSettings *settings, const QString &key,
                            bool *ok = nullptr);
  /// Writes return false when the store cannot be written.
  bool writeEntry(QSettings *settings, const QString &key, const QString &value);
  bool writeEntry(QSettings *settings, const QString &key, const char *value);
  bool writeEntry(QSettings *settings, const QString &key, int value);
  bool writeEntry(QSettings *settings, const QString &key, double value);
  bool writeEntry(QSettings *settings, const QString &key, bool value);
  /// The list joined by the separator into one text.
  bool writeEntry(QSettings *settings, const QString &key,
                  const QStringList &value, QChar separator);
  bool writeEntry(QSettings *settings, const QString &key,
                  const QStringList &value);
  /// Removes the entry; true when it existed and is gone.
  bool removeEntry(QSettings *settings, const QString &key);
  /// The names of the entries and of the subgroups directly under key.
  QStringList entryList(QSettings *settings, const QString &key);
  QStringList subkeyList(QSettings *settings, const QString &key);

  // Class-wide storage state, set at start-up (GUI thread).
  static StorageType ourStorageType;
  static QString ourIniGroup;
  static QString ourIniFileName;
  static QString ourIniDirName;
  static bool ourIsLegacyOrganization;
  static QString ourLegacyOrganization;

private:
  /// The value of the entry, looked up under the former domain when the
  /// current store lacks it.  False when the entry is missing.
  bool lookupEntry(QSettings *settings, const QString &key, QVariant *value);
  bool writeValue(QSettings *settings, const QString &key, const QVariant &value);
  /// The search path that ini storage uses.
  static QString iniSearchPath();

  /// The store of the former domain while readState() runs, else null.
  QSettings *myLegacySettings;
  bool myIsSaveFailed;
};

#endif // RYQUSERPREFS_H
