#ifndef RYQUMBOMAPFILEREADERTHREAD_H
#define RYQUMBOMAPFILEREADERTHREAD_H

#include "RyQThread.h"

class RyQUmboMapFromFileProducer;

/// The one-job thread that reads a map file into its producer's
/// robot-library map (RyQUmboMapFromFileProducer::readData).
class RyQUmboMapFileReaderThread : public RyQThread
{
  Q_OBJECT

public:
  explicit RyQUmboMapFileReaderThread(RyQUmboMapFromFileProducer *producer);
  ~RyQUmboMapFileReaderThread() override;

  void run() override;

private:
  RyQUmboMapFromFileProducer *myProducer;
};

#endif // RYQUMBOMAPFILEREADERTHREAD_H
