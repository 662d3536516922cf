#ifndef KWEMENUHELP_H
#define KWEMENUHELP_H

#include <QPointer>

#include "KwEMainPopupMenu.h"

class KwEHelpAboutDialog;

/// The Help menu: the About boxes of the program and of Qt, and the
/// What's This mode.
class KwEMenuHelp : public KwEMainPopupMenu
{
  Q_OBJECT
public:
  KwEMenuHelp(KwEMainWindow *parent, const char *name);
  ~KwEMenuHelp() override;

  /// The About box once it has been asked for; none before.
  KwEHelpAboutDialog *aboutDialog() const;

public slots:
  virtual void manualSelected();
  virtual void aboutAppSelected();
  virtual void handleThrowException();

private:
  QPointer<KwEHelpAboutDialog> myAboutDialog;
};

#endif
