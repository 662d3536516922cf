#ifndef KWEPOPUPROBOTS_H
#define KWEPOPUPROBOTS_H

#include <QList>
#include <QPointer>
#include <QStringList>

#include "RyQPopupMenu.h"

class QAction;
class RyQActionPlusString;
class RyQStringHistoryUserPrefs;

/// A robot menu for one robot-server task: each time it opens it lists the
/// robot servers of the history (or, without one, the connected robots) as
/// "&1: name" ..., then the task's "Select Robot..." action.  Choosing a
/// name hands it to the task's chooser.
class KwEPopupRobots : public RyQPopupMenu
{
  Q_OBJECT
public:
  static constexpr int FIRST_ROBOT_ID = 100;

  KwEPopupRobots(QAction *action, RyQActionPlusString *receiver,
                 RyQStringHistoryUserPrefs *history, QWidget *parent = nullptr);
  ~KwEPopupRobots() override;

  /// The name of an entry id; empty for other ids.
  virtual QString robotName(int id);
  QStringList robotNames() const { return myRobotNames; }

public slots:
  virtual void handleAboutToShow();
  virtual void handlePopupHighlighted(int id);
  virtual void handlePopupActivated(int id);

protected:
  QPointer<QAction> myAction;
  QPointer<RyQActionPlusString> myReceiver;
  QPointer<RyQStringHistoryUserPrefs> myServerHistory;
  QStringList myRobotNames;
  QList<QPointer<QAction>> myItems;
};

#endif // KWEPOPUPROBOTS_H
