/*
 * Declares the preferences that the main window and the map editing code ask for, with overrides
 * that let the base class copy, save and read them.
 */
#ifndef KWEMAINWINDOWUSERPREFS_H
#define KWEMAINWINDOWUSERPREFS_H

#include <QStringList>

#include "RyQMainWindowUserPrefs.h"

/// The editor's main-window preferences: the toolkit's geometry and look
/// plus whether edit windows open maximised, snapping, and the advanced
/// map-data editing options.
class KwEMainWindowUserPrefs : public RyQMainWindowUserPrefs
{
  Q_OBJECT
public:
  // With isReadNow the saved settings are read during construction; otherwise the object holds the
  // defaults.
  explicit KwEMainWindowUserPrefs(bool isReadNow, QObject *parent = nullptr,
                                  const char *name = nullptr);
  ~KwEMainWindowUserPrefs() override;

  virtual bool isEditMaximized();
  virtual bool isSnap();

  // The options from here down have no setters in this class; they change through copyFrom() or a
  // read of the settings.
  bool isAddDataItems();
  bool isMoveDataItems();
  bool isEasyEditDataItems();
  bool isAddTearOffMapDataItem();
  bool isIncludeShowMatches();
  QStringList getShowMatchesRegExpList();
  QStringList getShowMatchesTypeList();
  bool isShowDataMatches();
  bool isShowUserMatches();

  bool copyFrom(RyQUserPrefs *other) override;
  // Both clone() and createDefault() return a new object without a parent, which the caller must
  // delete or give a parent.
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;

public slots:
  virtual void setEditMaximized(bool isMaximized);
  virtual void setSnap(bool isSnap);

protected:
  void doSaveLookAndFeel(QSettings *settings) override;
  void doReadLookAndFeel(QSettings *settings) override;
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  // A field added here also needs its default, its line in copyFrom() and an entry in a matching
  // save and read hook.
  bool myIsEditMaximized;
  bool myIsSnap;
  bool myIsAddDataItems;
  bool myIsMoveDataItems;
  bool myIsEasyEditDataItems;
  bool myIsAddTearOffMapDataItem;
  bool myIsIncludeShowMatches;
  QStringList myShowMatchesRegExpList;
  QStringList myShowMatchesTypeList;
  bool myIsShowDataMatches;
  bool myIsShowUserMatches;
};

#endif // KWEMAINWINDOWUSERPREFS_H
