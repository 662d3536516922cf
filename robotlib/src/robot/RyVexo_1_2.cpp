/*
 * Client for a server that reports coloured blobs in a camera image. As a task in the robot's
 * cycle it reads the answer to the last request and then sends the next one. An answer starts with
 * a first index and a count per channel, followed by the blob records, with numbers written in
 * base 64 digits. The raw records stay in myBuffer, and getBlob decodes one when asked, so a blob
 * is available until the next receive begins.
 */
#include "RyVexo_1_2.h"

#include <cstring>

#include "RyLog.h"
#include "RyRobot.h"
#include "RyVexoBlob.h"

namespace
{
// Four bytes per channel: two digits of first index, two of count.
const int STATS_SIZE = RyVexo_1_2::NUM_CHANNELS * 4;
// Rounds down to whole records.
const int MAX_RECORDS = RyVexo_1_2::BLOB_BUFFER_SIZE / RyVexo_1_2::BLOB_RECORD_SIZE;
} // namespace

RyVexo_1_2::RyVexo_1_2()
  : myHandlerCB(this, &RyVexo_1_2::vexoHandler), myRobot(nullptr), myDataInvalid(true),
    myRequestOutstanding(false), myMirrored(false), myImageHeight(0), myImageWidth(0),
    myRecordsRead(0)
{
  std::memset(myBuffer, 0, sizeof(myBuffer));
  forgetCounts();
}

RyVexo_1_2::~RyVexo_1_2()
{
  // The robot's cycle must not call the task of a client that is gone;
  // the cycle may be running in its own thread.
  if (myRobot != nullptr)
  {
    myRobot->lock();
    myRobot->removeSensorInterpTask(&myHandlerCB);
    myRobot->unlock();
  }
}

void RyVexo_1_2::forgetCounts()
{
  for (int i = 0; i < NUM_CHANNELS; ++i)
  {
    myBlobCounts[i] = 0;
    myFirstBlob[i] = 0;
  }
}

bool RyVexo_1_2::openPort(RyRobot *robot, const char *hostName, int port)
{
  const int result = myConn.open(hostName, port);
  if (result != 0)
  {
    RyLog::log(RyLog::Terse, "RyVexo_1_2::openPort:  Open failed: %s",
               myConn.getOpenMessage(result));
    return false;
  }
  // A request sent over an earlier connection gets no answer on this one, so the handler must
  // start by asking.
  myRequestOutstanding = false;
  setRobot(robot);
  return true;
}

bool RyVexo_1_2::closePort()
{
  return myConn.close();
}

bool RyVexo_1_2::connectionIsOpen()
{
  return myConn.getStatus() == RyDeviceConnection::OPEN;
}

void RyVexo_1_2::setRobot(RyRobot *robot)
{
  myRobot = robot;
  if (myRobot == nullptr)
    return;
  // Removing first means that a repeated call with the same robot leaves one task, not two.
  myRobot->removeSensorInterpTask(&myHandlerCB);
  myRobot->addSensorInterpTask("vexo Handler", 50, &myHandlerCB);
}

// True when the one-byte request was written; the answer is left to receiveBlobInfo.
bool RyVexo_1_2::requestPacket()
{
  if (!connectionIsOpen())
  {
    RyLog::log(RyLog::Verbose, "RyVexo_1_2::requestPacket: No connection to Vexo.\n");
    return false;
  }
  return myConn.write("0", 1) == 1;
}

// Sends the quit byte but leaves the connection open; closePort does that.
bool RyVexo_1_2::requestQuit()
{
  if (!connectionIsOpen())
  {
    RyLog::log(RyLog::Verbose, "RyVexo_1_2::requestQuit: No connection to Vexo.\n");
    return false;
  }
  return myConn.write("1", 1) == 1;
}

// Reads digits with the highest first, each stored as its value plus one. The bytes 3 and 5 are
// the digits 2 and 4, so the value is 2 * 64 + 4 = 132. The bytes must have passed digitsValid, or
// the result has no meaning.
int RyVexo_1_2::decode(int offset, int digits) const
{
  int value = 0;
  for (int i = 0; i < digits; ++i)
    value = value * 64 + (static_cast<unsigned char>(myBuffer[offset + i]) - 1);
  return value;
}

// Valid bytes run from 1 to 64. A zero byte never is one, which is how cleared, unfilled buffer
// space is noticed.
bool RyVexo_1_2::digitsValid(int offset, int size) const
{
  for (int i = offset; i < offset + size; ++i)
  {
    const unsigned char byte = static_cast<unsigned char>(myBuffer[i]);
    if (byte < 1 || byte > 64)
      return false;
  }
  return true;
}

bool RyVexo_1_2::receiveBlobInfo()
{
  // Marked invalid first, so whichever way this method leaves early, getBlob refuses old records.
  myDataInvalid = true;
  myRecordsRead = 0;
  if (!connectionIsOpen())
  {
    RyLog::log(RyLog::Verbose, "RyVexo_1_2::receiveBlobInfo: No connection to Vexo.\n");
    return false;
  }
  // Clears the last answer's bytes; otherwise a short read could be completed by old digits and
  // pass the check.
  std::memset(myBuffer, 0, STATS_SIZE);
  const int statsRead = myConn.read(myBuffer, STATS_SIZE, 20);
  if (statsRead <= 0)
  {
    RyLog::log(RyLog::Verbose, "RyVexo_1_2::receiveBlobInfo: Couldn't get the blob stats.\n");
    return false;
  }
  // Statistics cut short or not written in digits cannot be read.
  if (!digitsValid(0, STATS_SIZE))
  {
    forgetCounts();
    RyLog::log(RyLog::Normal, "RyVexo_1_2::receiveBlobInfo: Bad blob stats refused.\n");
    return false;
  }
  int total = 0;
  for (int c = 0; c < NUM_CHANNELS; ++c)
  {
    myFirstBlob[c] = decode(c * 4, 2);
    myBlobCounts[c] = decode(c * 4 + 2, 2);
    total += myBlobCounts[c];
  }
  // An answer without blobs is a success. The data stays marked invalid because there is no record
  // to decode.
  if (total == 0)
    return true;
  // More records than the buffer holds: the answer cannot be taken, and
  // its records are not read into the buffer.
  if (total > MAX_RECORDS)
  {
    // Otherwise getBlobCount would report blobs whose records were never read.
    forgetCounts();
    RyLog::log(RyLog::Normal,
               "RyVexo_1_2::receiveBlobInfo: %d blobs is more than the %d the client takes.\n",
               total, MAX_RECORDS);
    return false;
  }
  const int size = total * BLOB_RECORD_SIZE;
  // The records overwrite the statistics in the same buffer, so the counts have to be decoded
  // before this read.
  const int recordsRead = myConn.read(myBuffer, size, 10);
  if (recordsRead <= 0)
  {
    RyLog::log(RyLog::Normal, "RyVexo_1_2::receiveBlobInfo: Couldn't read blob data.\n");
    return false;
  }
  // After a short read just the complete records count, and getBlob refuses the rest one by one.
  myRecordsRead = recordsRead / BLOB_RECORD_SIZE;
  myDataInvalid = false;
  return true;
}

int RyVexo_1_2::getBlobCount(int channel) const
{
  if (channel < 1 || channel > NUM_CHANNELS)
    return -1;
  return myBlobCounts[channel - 1];
}

// Channels and blob numbers both start at 1. A null blob makes this a test of whether the blob can
// be had.
bool RyVexo_1_2::getBlob(int channel, int blobNumber, RyVexoBlob *blob)
{
  if (myDataInvalid)
  {
    RyLog::log(RyLog::Verbose, "RyVexo_1_2::getBlob: There is no valid blob data.\n");
    return false;
  }
  if (channel < 1 || channel > NUM_CHANNELS)
  {
    RyLog::log(RyLog::Normal, "RyVexo_1_2::getBlob: Channel %d out of range 1 to %d\n", channel,
               NUM_CHANNELS);
    return false;
  }
  const int count = myBlobCounts[channel - 1];
  if (blobNumber < 1 || blobNumber > count)
  {
    RyLog::log(RyLog::Normal, "RyVexo_1_2::getBlob: Blob number %d out of range 1 to %d",
               blobNumber, count);
    return false;
  }
  // A first index that points past the records that came is refused
  // rather than read from outside them.
  const int index = myFirstBlob[channel - 1] + blobNumber - 1;
  // For a channel whose first index is 3, blob number 2 is record 4, counted from zero.
  const int offset = index * BLOB_RECORD_SIZE;
  if (index >= myRecordsRead || !digitsValid(offset, BLOB_RECORD_SIZE))
  {
    RyLog::log(RyLog::Normal, "RyVexo_1_2::getBlob: Blob %d of channel %d was not received.\n",
               blobNumber, channel);
    return false;
  }
  if (blob == nullptr)
    return true;
  // The area takes four digits, up to 16777215; each coordinate takes two, up to 4095.
  blob->setArea(decode(offset, 4));
  blob->setXCentre(mirrorX(decode(offset + 4, 2)));
  blob->setYCentre(mirrorY(decode(offset + 6, 2)));
  blob->setLeft(mirrorX(decode(offset + 8, 2)));
  blob->setRight(mirrorX(decode(offset + 10, 2)));
  blob->setTop(mirrorY(decode(offset + 12, 2)));
  blob->setBottom(mirrorY(decode(offset + 14, 2)));
  return true;
}

// Keeps one request in flight. If no usable answer came, nothing new is sent and the next cycle
// tries to read again.
bool RyVexo_1_2::vexoHandler()
{
  if (myRequestOutstanding && !receiveBlobInfo())
    return false;
  myRequestOutstanding = true;
  return requestPacket();
}

void RyVexo_1_2::mirrorImage(int width, int height)
{
  myMirrored = true;
  myImageWidth = width;
  myImageHeight = height;
}
