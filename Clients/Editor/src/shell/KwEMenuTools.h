#ifndef KWEMENUTOOLS_H
#define KWEMENUTOOLS_H

#include "KwEMainPopupMenu.h"

class QAction;

/// The Tools menu: the settings of the program's output log.
class KwEMenuTools : public KwEMainPopupMenu
{
  Q_OBJECT
public:
  KwEMenuTools(KwEMainWindow *parent, const char *name, int robotId);
  ~KwEMenuTools() override;

  QAction *logSettingsItem() const { return myLogSettingsItem; }

public slots:
  void setRobotId(int robotId) override;
  virtual void logPrefsSelected();

private:
  QAction *myLogSettingsItem;
};

#endif
