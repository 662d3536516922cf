/*
 * Holds the latest picture of one robot camera in a single fixed buffer that a writer and its
 * readers share under one mutex. A writer calls lockWrite(), sets format, size and length, fills
 * the buffer and ends with unlockWrite(); a reader puts its getters between lockRead() and
 * unlockRead(). A length that does not fit refuses the write, and the size from before it comes
 * back on unlock. Pause and resume are passed on to the producer, which clearProducer() can
 * detach.
 */
#include "RyQVideoData.h"

#include <QtDebug>

#include "RyQGlobal.h"
#include "RyQVideoProducer.h"

RyQVideoData::RyQVideoData(int robotId, const QString &cameraName, RyQVideoProducer *source)
  : RyQDataSubject(nullptr, nullptr, nullptr, false),
    myRobotId(robotId),
    myCameraName(cameraName),
    mySource(source),
    myBuffer(new unsigned char[MAX_BUFFER_LENGTH])
{
  RYQ_ASSERT(source != nullptr);
  myImageClock.start();
}

RyQVideoData::~RyQVideoData() = default;

int RyQVideoData::robotId()
{
  return myRobotId;
}

QString RyQVideoData::cameraName()
{
  return myCameraName;
}

void RyQVideoData::clearProducer()
{
  RyQDataSubject::clearProducer();
  mySource = nullptr;
}

void RyQVideoData::lockWrite()
{
  myFrameMutex.lock();
  // Kept because setSize() may already have run when setBufferLength() refuses the length.
  myKeptWidth = myWidth;
  myKeptHeight = myHeight;
  myIsWriteRefused = false;
}

void RyQVideoData::unlockWrite(bool withImage)
{
  if (myIsWriteRefused)
  {
    // The last good picture stays, with its own size.
    myWidth = myKeptWidth;
    myHeight = myKeptHeight;
    myIsWriteRefused = false;
  }
  else
  {
    if (withImage)
      myHasImage = true;
    myIsNewImage = true;
    myImageClock.restart();
  }
  myFrameMutex.unlock();
}

void RyQVideoData::setFormat(const char *format)
{
  myFormat = format;
}

void RyQVideoData::setSize(int width, int height)
{
  myWidth = width;
  myHeight = height;
}

bool RyQVideoData::setBufferLength(int length)
{
  // Zero and the limit itself are accepted. A refused length leaves myBufferLength as it was.
  if (length < 0 || length > myMaxBufferLength.load())
  {
    qDebug("RyQVideoData::setBufferLength invalid length %i", length);
    myIsWriteRefused = true;
    return false;
  }
  myBufferLength = length;
  return true;
}

unsigned char *RyQVideoData::getWriteBuffer()
{
  return myBuffer.get();
}

void RyQVideoData::lockRead()
{
  myFrameMutex.lock();
}

void RyQVideoData::unlockRead()
{
  myIsNewImage = false;
  myFrameMutex.unlock();
}

const char *RyQVideoData::getFormat()
{
  return myFormat != nullptr ? myFormat : "JPEG";
}

int RyQVideoData::getWidth()
{
  return myWidth;
}

int RyQVideoData::getHeight()
{
  return myHeight;
}

void RyQVideoData::getSize(int *width, int *height)
{
  *width = myWidth;
  *height = myHeight;
}

void RyQVideoData::getFrameSize(int *width, int *height)
{
  QMutexLocker locker(&myFrameMutex);
  *width = myWidth;
  *height = myHeight;
}

int RyQVideoData::getBufferLength()
{
  return myBufferLength;
}

const unsigned char *RyQVideoData::getReadBuffer()
{
  return myBuffer.get();
}

int RyQVideoData::msSinceLastFrame()
{
  QMutexLocker locker(&myFrameMutex);
  const qint64 elapsed = myImageClock.elapsed();
  return elapsed > INT_MAX ? INT_MAX : static_cast<int>(elapsed);
}

bool RyQVideoData::isPaused()
{
  return mySource != nullptr && mySource->isPaused();
}

void RyQVideoData::pause()
{
  if (!RYQ_ASSERT(getSource() != NULL))
    return;
  mySource->pause();
}

void RyQVideoData::resume()
{
  if (!RYQ_ASSERT(getSource() != NULL))
    return;
  mySource->resume();
  // The lock is taken after the producer has resumed. The restarted clock keeps the paused time
  // out of msSinceLastFrame().
  QMutexLocker locker(&myFrameMutex);
  myHasImage = false;
  myImageClock.restart();
}

void RyQVideoData::setMaxBufferLength(int length)
{
  // A limit outside the range falls back to the allocated size, so setBufferLength() cannot admit
  // more than myBuffer holds.
  myMaxBufferLength = (length < 0 || length > MAX_BUFFER_LENGTH) ? MAX_BUFFER_LENGTH : length;
}
