#ifndef RYQSUBROBOTLISTDATA_H
#define RYQSUBROBOTLISTDATA_H

#include <QList>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "RyLogLimiter.h"
#include "RyQDataSubject.h"
#include "RyQHasRobotServerInfo.h"
#include "RyQRobotServerInfo.h"

class QEvent;

/// The robots that a central server manages, as the client connected to
/// that central server sees them, with the map each of them runs when the
/// server reports map names.  It belongs to the central server's robot
/// toolkit; its producer fills it from the server.
///
/// Entries are matched by display name (the robot name when set, else the
/// host-and-port text), except when a removal is carried out, which
/// matches host name and port.
///
/// Before the list is initialised its producer's additions and map names
/// go in directly and silently, a duplicate display name replacing the
/// earlier entry.  Afterwards every change reaches the listeners as a
/// signal event that the list posts to itself, so subRobotAdded,
/// aboutToRemoveSubRobot and mapNameChanged are emitted on the GUI thread,
/// one per change and in order, whatever thread made the change; additions
/// and removals take effect only when their event is handled, and a
/// duplicate is then refused.  While events are held they are queued and
/// posted, in order, on release.
///
/// The list holds at most maxRobots() robots, and map names of as many:
/// the editor connects to every robot listed, so a central server that
/// claims more (a flood of additions) has the rest refused, logged in one
/// line with a count rather than one line each.  Nothing a server sends is
/// reported as a failed assertion.
///
/// After initialisation the bound is kept when a change is posted, not
/// only when it is handled, so that a server cannot make the program hold
/// any number of events: an addition counts as listed from the moment it
/// is queued and a queued removal as gone.  An addition of a robot already
/// listed that way is refused then as a duplicate, and a removal of a robot
/// not listed that way (one refused, or any name at all) is logged through
/// the limiter and dropped, not announced.  A removal that finds its
/// robot's addition still queued drops both: nothing is announced and the
/// robot is never connected.  Queued additions, those dropped so included,
/// are at most QUEUED_ADDITIONS_PER_ROBOT times maxRobots(); one more is
/// refused, and a later addition of a name whose dropped addition is still
/// queued takes that event over rather than posting one.
///
/// One lock guards everything (the subjects' shared recursive mutex); a
/// reader that walks the list holds lock() around the walk.  No signal is
/// emitted with the lock held.
class RyQSubRobotListData : public RyQDataSubject, public RyQHasRobotServerInfo
{
  Q_OBJECT

public:
  /// Signal ids of the events the list posts to itself; each carries two
  /// texts.
  enum SignalId
  {
    ROBOT_ADDED_SIGNAL_ID = 80178,      ///< host-and-port text, display name
    ROBOT_REMOVED_SIGNAL_ID = 80179,    ///< host-and-port text, display name
    MAP_NAME_CHANGED_SIGNAL_ID = 80180  ///< robot name, map name
  };

  /// The most robots one central server's list holds.
  static constexpr int MAX_ROBOTS = 256;
  /// Queued additions (those dropped by a removal included) per robot the
  /// list may hold.
  static constexpr int QUEUED_ADDITIONS_PER_ROBOT = 2;
  /// Announced map changes of one robot that may wait to be handled; a
  /// further change takes the place of the last of them.
  static constexpr int QUEUED_MAP_NAMES_PER_ROBOT = 2;

  /// The Qt object is named "Sub Robot List".
  RyQSubRobotListData(int robotId, RyQDataProducer *producer);
  /// Held events are dropped without being posted.
  ~RyQSubRobotListData() override;

  int robotId() override;
  bool isInitialized() override;
  bool connectInitialized(QObject *receiver, const char *initializedSlot,
                          const char *destroyedSlot = nullptr) override;

  /// The number of robots; takes no lock.
  int getRobotServerCount() override;
  /// A copy of the robot's record; a default record for an index out of
  /// range (reported).
  RyQRobotServerInfo getRobotServerInfo(int index) override;
  /// Whether the server reports map names.
  virtual bool hasMapNames();
  /// The robot's map name; empty for a null robot name, null when the
  /// robot has none recorded.
  virtual QString mapName(const QString &robotName);
  /// The ids the environment gives the listed robots, in list order; a
  /// listed robot it does not know is left out (with a debug line when
  /// isUnknownReported).  Takes the list's lock, so callers can then reach the
  /// robots without it.
  virtual QList<int> getSubRobotIds(bool isUnknownReported = true);
  /// The index of the first entry with the record's display name, or -1.
  virtual int findIndex(const RyQRobotServerInfo &robotServerInfo);
  /// The index of the first entry with that display name, or -1.
  virtual int findIndex(const QString &displayName);
  /// The index of the first entry with that host name and port, or -1.
  virtual int findIndex(const QString &hostName, int port);
  /// Adds the robot, or replaces the entry of its display name before
  /// initialisation; any thread.
  virtual void append(const RyQRobotServerInfo &robotServerInfo);
  /// Removes the robot when its event is handled; a robot not listed
  /// (queued changes counted) is not announced.  Any thread.
  virtual void remove(const RyQRobotServerInfo &robotServerInfo);
  virtual void setHasMapNames(bool hasMapNames);
  /// Records the robot's map; after initialisation a change is announced
  /// with mapNameChanged (changes faster than they are handled: the last
  /// one of a robot's queued announcements carries the latest map).  Any
  /// thread.
  virtual void setMapName(const QString &robotName, const QString &mapName);
  /// Queues the signal events from now on.
  virtual void holdEvents();
  /// Posts the queued events in order and stops queueing.
  virtual void releaseEvents();
  /// Erases the robot's entry (by host name and port) and its map name.
  virtual void doRemoveRobot(const QString &hostAndPort, const QString &robotName);
  /// The most robots (and map names) the list holds; MAX_ROBOTS unless
  /// set (tests set fewer).
  int maxRobots();
  void setMaxRobots(int count);
  /// How many robots and map names the list has refused so far.
  int refusedCount();
  /// Writes the entries to the debug log.
  virtual void log();
  /// Posts the event to the list, or queues it while events are held; the
  /// list takes ownership either way.
  virtual void postListEvent(QEvent *event);

signals:
  void subRobotAdded(const QString &hostAndPort, const QString &robotName);
  /// The robot has left: its entry is erased already (with the queued
  /// change, so that a word of the server for it that comes meanwhile is
  /// judged against the list as it is now).
  void aboutToRemoveSubRobot(const QString &hostAndPort, const QString &robotName);
  void mapNameChanged(const QString &robotName, const QString &mapName);

protected:
  void customEvent(QEvent *event) override;

  int myRobotId;
  std::vector<RyQRobotServerInfo> mySubRobotList;
  bool myHasMapNames;
  std::map<std::string, std::string> myMapNames;
  bool myIsHoldingEvents;
  QList<QEvent *> myHeldEvents;
  int myMaxRobots;
  int myRefusedCount;
  /// Lines about refused robots and unlisted removals: one per interval.
  RyLogLimiter myRefusedLog;

  /// An addition posted (or held) and not handled yet, by display name;
  /// not live once a removal has dropped it.
  struct QueuedAddition
  {
    const QEvent *event;
    bool isLive;
  };
  std::map<std::string, QueuedAddition> myQueuedAdditions;
  int myLiveAdditionCount = 0;
  /// Removals posted (or held) and not handled yet, by display name.
  std::map<std::string, int> myQueuedRemovals;
  /// Map changes posted (or held) and not handled yet, by robot name: how
  /// many, and the last of them.
  struct QueuedMapNames
  {
    int count = 0;
    const QEvent *last = nullptr;
  };
  std::map<std::string, QueuedMapNames> myQueuedMapNames;

private:
  /// Counts a robot or map name refused for the bound and logs it through
  /// the limiter; under the lock.
  void refuse(const char *what, const std::string &name);
  /// A duplicate addition, and the removal of a robot not listed, through
  /// the limiter.
  void tellDuplicate(const RyQRobotServerInfo &info);
  void tellUnlisted(const RyQRobotServerInfo &info);
  /// Posts the addition of a robot after initialisation, or refuses it, as
  /// the queued changes say; any thread.
  void queueAddition(const RyQRobotServerInfo &info);
  /// Whether the robot is listed once the queued changes are handled;
  /// under the lock.
  bool isListedAfterQueue(const std::string &displayName);
  /// Takes a handled event out of the queued changes; false for an
  /// addition that a removal dropped.  Under the lock.
  bool takeQueued(const QEvent *event, unsigned int signalId, const std::string &displayName);
};

#endif // RYQSUBROBOTLISTDATA_H
