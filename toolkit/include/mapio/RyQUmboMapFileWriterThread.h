#ifndef RYQUMBOMAPFILEWRITERTHREAD_H
#define RYQUMBOMAPFILEWRITERTHREAD_H

#include <QRecursiveMutex>
#include <QString>
#include <string>

#include "RyQThread.h"

class RyQMapData;
class RyQUmboMapProducer;

/// The one-job thread that writes a map producer's robot-library map to its
/// file.  The producer sets up the job on the GUI thread (after copying the
/// map data into the library map) and starts the thread; run() writes the
/// file and the map data reports saveComplete().  The same object takes the
/// next job once run() has returned.
class RyQUmboMapFileWriterThread : public RyQThread
{
  Q_OBJECT

public:
  explicit RyQUmboMapFileWriterThread(RyQUmboMapProducer *producer);
  ~RyQUmboMapFileWriterThread() override;

  void run() override;
  /// Stores the job; updateResult is what copying the map data into the
  /// library map returned (false: run() reports a failure without writing).
  /// A null map data leaves the job as it was.
  virtual void setJob(const std::string &fileName, const std::string &sourceName,
                      const std::string &sourceFileName, RyQMapData *mapData, bool isSaveAs,
                      bool updateResult);
  /// The reason to report when the update failed (empty: the general one).
  void setUpdateError(const QString &error);

public slots:
  /// Forgets the map data, so that a job that has not begun ends without
  /// writing or reporting.
  virtual void handleMapDataDestroyed();

private:
  QRecursiveMutex myJobMutex;
  RyQUmboMapProducer *myProducer;
  std::string myFileName;
  std::string mySourceName;
  std::string mySourceFileName;
  RyQMapData *myMapData;
  bool myIsSaveAs;
  bool myUpdateResult;
  QString myUpdateError;
};

#endif // RYQUMBOMAPFILEWRITERTHREAD_H
