#ifndef KWEMENUTOOLS_H
#define KWEMENUTOOLS_H

#include <QPointer>

#include "KwEMainPopupMenu.h"

class QAction;
class RyQLogPrefsDialog;
class RyQMappingStatusData;
class RyQUserPrefsDialog;

/// The Tools menu: the settings of the program's output log, the
/// preferences dialog with every standard page, and the tool bar
/// customisation.  Each dialog is made on first use and shown again later.
///
/// It also follows the current robot's mapping state and can start and
/// stop the robot's mapping; no entry of the menu offers that yet.  With
/// no robot, a robot gone, or one without a commander (or, to stop, without
/// a mapping state), starting and stopping do nothing and ask nothing.
class KwEMenuTools : public KwEMainPopupMenu
{
  Q_OBJECT
public:
  KwEMenuTools(KwEMainWindow *parent, const char *name, int robotId);
  ~KwEMenuTools() override;

  QAction *logSettingsItem() const { return myLogSettingsItem; }
  QAction *preferencesItem() const { return myPreferencesItem; }
  QAction *customizeItem() const { return myCustomizeItem; }
  RyQLogPrefsDialog *logPrefsDialog() const;
  RyQUserPrefsDialog *prefsDialog() const;
  /// The followed robot's mapping state, or null.
  RyQMappingStatusData *mappingStatusData() const;

public slots:
  void setRobotId(int robotId) override;
  virtual void handleMappingInitialized();
  virtual void handleMappingChanged();
  virtual void handleMappingDestroyed();
  /// Asks for the new map's name and tells the robot to start mapping.
  virtual void startMappingSelected();
  /// Asks whether to stop (an unfinished map cannot be continued) and
  /// tells the robot to stop mapping.
  virtual void stopMappingSelected();
  virtual void logPrefsSelected();
  /// The preferences dialog with every standard page.
  virtual void customizeSelected();
  /// The main window's tool bar customisation.
  virtual void customizeToolBarsSelected();

private:
  QAction *myLogSettingsItem;
  QAction *myPreferencesItem;
  QAction *myCustomizeItem;
  QPointer<RyQLogPrefsDialog> myLogPrefsDialog;
  QPointer<RyQUserPrefsDialog> myPrefsDialog;
  QPointer<RyQMappingStatusData> myMappingStatusData;
};

#endif
