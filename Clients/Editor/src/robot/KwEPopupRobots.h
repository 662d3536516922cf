#ifndef KWEPOPUPROBOTS_H
#define KWEPOPUPROBOTS_H

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>

class QAction;
class RyQActionPlusString;
class RyQStringHistoryUserPrefs;

/// The menu from which the user picks a robot server by name for one
/// robot-server command: rebuilt on every showing from the server
/// history (or, without one, from the connected robots), with the
/// command's "Select Robot..." action below the names.  The chosen name
/// goes to the command's receiver.  An entry's id (its action's data) is
/// 100 plus its index.
class KwEPopupRobots : public QMenu
{
  Q_OBJECT

public:
  static constexpr int FIRST_ITEM_ID = 100;

  KwEPopupRobots(QAction *action, RyQActionPlusString *receiver,
                 RyQStringHistoryUserPrefs *serverHistory);
  ~KwEPopupRobots() override;

  /// The name of the entry with the id; empty for another id.
  virtual QString robotName(int id);
  const QStringList &robotNames() const { return myRobotNames; }

public slots:
  virtual void handleAboutToShow();
  virtual void handlePopupHighlighted(int id);
  virtual void handlePopupActivated(int id);

protected:
  QPointer<QAction> myAction;
  QPointer<RyQActionPlusString> myReceiver;
  QPointer<RyQStringHistoryUserPrefs> myServerHistory;
  QAction *mySeparator = nullptr;
  QList<int> myItemIds;
  QStringList myRobotNames;
};

#endif // KWEPOPUPROBOTS_H
