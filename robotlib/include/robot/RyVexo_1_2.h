#ifndef RYVEXO_1_2_H
#define RYVEXO_1_2_H

#include "RyFunctor.h"
#include "RyTcpConnection.h"

class RyRobot;
class RyVexoBlob;

/// The client of a colour-blob tracking server over TCP. As a sensor
/// interpretation task of the robot's cycle it reads the answer to the
/// previous cycle's request and asks again, so that the actions of a
/// cycle see the blobs of the previous one. The server sorts pixels into
/// 32 colour channels and reports the blobs of each.
///
/// Every number of an answer is written in 6-bit digits, one a byte, each
/// byte its digit plus 1. An answer is 32 channel entries (first blob
/// index and blob count, two digits each) and then 16-byte blob records.
class RyVexo_1_2
{
public:
  RyVexo_1_2();
  /// Takes the task off its robot, which must still exist.
  virtual ~RyVexo_1_2();
  RyVexo_1_2(const RyVexo_1_2 &) = delete;
  RyVexo_1_2 &operator=(const RyVexo_1_2 &) = delete;

  /// Connects (null host: "localhost") and attaches the task to the robot.
  bool openPort(RyRobot *robot, const char *hostName = nullptr, int port = 0);
  bool closePort();
  bool connectionIsOpen();
  void setRobot(RyRobot *robot);
  RyRobot *getRobot() const { return myRobot; }

  bool requestPacket();
  /// Tells the server that the client quits; for the owner to send before
  /// it closes the port.
  bool requestQuit();
  /// Reads one answer; false (and no blob data) when none came or it was
  /// refused.
  bool receiveBlobInfo();
  /// The channel's blob count for channels 1 to 32, -1 for others.
  int getBlobCount(int channel) const;
  /// Blob number (1-based) of the channel; false when there is no data or
  /// either number is out of range.
  bool getBlob(int channel, int blobNumber, RyVexoBlob *blob);
  /// The robot task: receive the outstanding answer, then ask again.
  bool vexoHandler();

  /// For a camera mounted upside down: every x delivered is width - x and
  /// every y height - y.
  void mirrorImage(int width, int height);
  bool isMirrored() const { return myMirrored; }

  static const int NUM_CHANNELS = 32;
  static const int BLOB_RECORD_SIZE = 16;
  static const int BLOB_BUFFER_SIZE = 5300;

protected:
  int mirrorX(int x) const { return myMirrored ? myImageWidth - x : x; }
  int mirrorY(int y) const { return myMirrored ? myImageHeight - y : y; }
  /// The number in count digits at the byte offset of the buffer.
  int decode(int offset, int digits) const;
  /// Whether every byte of the range is a digit (1 to 64).
  bool digitsValid(int offset, int size) const;
  void forgetCounts();

  RyRetFunctorC<bool, RyVexo_1_2> myHandlerCB;
  RyRobot *myRobot;
  RyTcpConnection myConn;
  int myBlobCounts[NUM_CHANNELS];
  int myFirstBlob[NUM_CHANNELS];
  char myBuffer[BLOB_BUFFER_SIZE];
  bool myDataInvalid;
  bool myRequestOutstanding;
  bool myMirrored;
  int myImageHeight;
  int myImageWidth;
  /// Blob records of the last answer actually read.
  int myRecordsRead;
};

#endif
