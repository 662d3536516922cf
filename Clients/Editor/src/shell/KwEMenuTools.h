#ifndef KWEMENUTOOLS_H
#define KWEMENUTOOLS_H

#include <QPointer>

#include "KwEMainPopupMenu.h"

class QAction;
class RyQLogPrefsDialog;
class RyQUserPrefsDialog;

/// The Tools menu: the settings of the program's output log, the
/// preferences dialog with every standard page, and the tool bar
/// customisation.  Each dialog is made on first use and shown again later.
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

public slots:
  void setRobotId(int robotId) override;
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
};

#endif
