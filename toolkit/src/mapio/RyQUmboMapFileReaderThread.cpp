/*
 * Reads a map file on its own thread: after a short sleep, run calls the producer's readData
 * unless quitting was requested meanwhile.
 */
#include "RyQUmboMapFileReaderThread.h"

#include "RyQUmboMapFromFileProducer.h"
#include "RyUtil.h"

RyQUmboMapFileReaderThread::RyQUmboMapFileReaderThread(RyQUmboMapFromFileProducer *producer)
    : RyQThread("RyQUmboMapFileReaderThread"), myProducer(producer)
{
}

RyQUmboMapFileReaderThread::~RyQUmboMapFileReaderThread()
{
  requestQuit();
  wait();
}

void RyQUmboMapFileReaderThread::run()
{
  RyUtil::sleep(10);
  if (!isQuitRequested())
    myProducer->readData();
}
