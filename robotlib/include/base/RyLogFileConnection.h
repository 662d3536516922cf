#ifndef RYLOGFILECONNECTION_H
#define RYLOGFILECONNECTION_H

#include <cstdio>
#include <map>
#include <string>

#include "RyDeviceConnection.h"
#include "RyPose.h"

/// Replays a recorded robot log file as if it were the robot: each line of
/// decimal numbers is one packet, given out on every second read. The file
/// may name the robot or its start pose in its header.
class RyLogFileConnection : public RyDeviceConnection
{
public:
  /// Results of open, besides 0 for success.
  enum Open
  {
    OPEN_FILE_NOT_FOUND = 1,
    OPEN_NOT_A_LOG_FILE = 2
  };

  RyLogFileConnection();
  /// Closes the file when it is open.
  ~RyLogFileConnection() override;

  /// Opens the named file (null: "robot.log"); 0 or an Open code.
  int open(const char *fileName = nullptr);
  void setLogFile(const char *fileName = nullptr);
  const char *getLogFile() const { return myLogFile.c_str(); }

  bool openWithSettings() override;
  bool close() override;
  /// Every second call gives nothing; the others give the next line's
  /// bytes (at most size of them), and -1 at the end of the file.
  int read(char *data, unsigned int size, unsigned int msWait = 0) override;
  /// Takes the bytes and drops them.
  int write(const char *data, unsigned int size) override;
  int getStatus() override { return myStatus; }
  const char *getOpenMessage(int messageNumber) override;
  RyTime getReadTime(int index) override;
  bool isTimeStamping() override { return false; }

  const char *getRobotName() const { return myName; }
  const char *getRobotType() const { return myType; }
  const char *getRobotSubType() const { return mySubtype; }
  RyPose getLogPose() const { return myPose; }
  bool havePose() const { return myHavePose; }

protected:
  int internalOpen();
  /// Reads the next line into buf; a longer line's rest is dropped.
  bool readLine(char *buf, int size);

  RyPose myPose;
  bool myHavePose;
  char myName[100];
  char myType[20];
  char mySubtype[20];
  std::map<int, std::string> myStrMap;
  int myStatus;
  int myReadToggle;
  std::string myLogFile;
  FILE *myFile;
};

#endif
