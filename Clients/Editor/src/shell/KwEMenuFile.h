#ifndef KWEMENUFILE_H
#define KWEMENUFILE_H

#include <QList>
#include <QPointer>
#include <QStringList>

#include "RyQPopupMenu.h"

class QAction;
class KwEMainWindow;

/// The File menu: the file actions, the recent files (the file history's
/// current file followed by its list, refreshed each time the menu opens)
/// and Exit.  Entries whose action set does not exist are left out.
class KwEMenuFile : public RyQPopupMenu
{
  Q_OBJECT
public:
  /// Recent-file items carry ids from here upward (the data of their
  /// action).
  static constexpr int FIRST_RECENT_FILE_ID = 100;

  KwEMenuFile(KwEMainWindow *parent, const char *name);
  ~KwEMenuFile() override;

  /// The current file (when not empty) followed by the history.
  virtual QStringList getRecentFiles();
  /// The file of a recent-file item id; the null text for other ids.
  virtual QString getRecentFileName(int id);
  /// The recent-file items shown now, in order.
  QList<QAction *> recentFileActions() const;

public slots:
  virtual void handleAboutToShow();
  virtual void handleActivated(int id);
  virtual void handleHighlighted(int id);
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleCanSaveChanged(bool canSave);

protected:
  QPointer<KwEMainWindow> myMainWindow;
  QAction *myRecentFilesSeparator;
  QList<QPointer<QAction>> myRecentFileActions;
  QPointer<QAction> mySaveOnRobotAction;
};

#endif // KWEMENUFILE_H
