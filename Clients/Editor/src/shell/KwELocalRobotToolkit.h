#ifndef KWELOCALROBOTTOOLKIT_H
#define KWELOCALROBOTTOOLKIT_H

#include <QString>

#include "RyQNullRobotToolkit.h"

class RyQMapData;
class RyQMapProducer;
class KwEUmboMapFromFileProducer;

/// The robot toolkit of one edit window's map file.  It has no connection:
/// it is connected and initialised as soon as init() runs, and it produces
/// the map data from the file (or from nothing, for a new map) with the
/// editor's map producers, which save a map that came from a robot back to
/// it.  The producer is made by the first getMapData() and lives until the
/// toolkit is shut down.
class KwELocalRobotToolkit : public RyQNullRobotToolkit
{
  Q_OBJECT

public:
  /// The environment's toolkit of the id when it has one (null when that
  /// one is of another class); otherwise a new toolkit, which the caller
  /// registers (RyQRobotToolkit::setIt).  GUI thread.
  static KwELocalRobotToolkit *getIt(int robotId, const QString &fileName,
                                     const QString &sourceName, const QString &sourceFileName,
                                     bool isNewMap);

  KwELocalRobotToolkit(int robotId, const QString &fileName, const QString &sourceName,
                       const QString &sourceFileName, bool isNewMap);
  ~KwELocalRobotToolkit() override;

  /// The map data of the file; the first call makes the map producer and
  /// starts it.  With a receiver, mapDataLoaded(const QString&,bool) is
  /// connected to its member.
  RyQMapData *getMapData(QObject *receiver = nullptr, const char *member = nullptr) override;
  /// True: the toolkit always has a map.
  bool hasMapData() override;
  /// The file's producer, made on first call: a new-map producer for a new
  /// map, else a file producer that knows the robot the file came from.
  RyQMapProducer *getMapProducer() override;

  QString getFileName() const { return myFileName; }
  QString getSourceName() const { return mySourceName; }
  QString getSourceFileName() const { return mySourceFileName; }
  bool isNewMap() const { return myIsNewMap; }

  /// Lets go of the map producer before the shutdown is announced as
  /// complete: a window that opens the same file next finds the map data
  /// without a producer and reads the file afresh.
  void finishNonBlockingShutdown() override;

public slots:
  /// For a new map, no reader marks the map data initialised: done here
  /// before the map data is announced.
  void setMapDataLoaded(bool isLoaded) override;

protected:
  /// Stops and deletes the map producer (which waits for its reader and
  /// writer threads).
  void releaseMapProducer();

  QString myFileName;
  QString mySourceName;
  QString mySourceFileName;
  bool myIsNewMap;
  bool myIsMapProductionStarted;
};

#endif // KWELOCALROBOTTOOLKIT_H
