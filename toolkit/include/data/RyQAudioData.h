#ifndef RYQAUDIODATA_H
#define RYQAUDIODATA_H

#include <QMutex>

#include "RyQDataSubject.h"

/// The client's view of voice with one robot: whether the user listens to
/// the robot and whether the user talks to it, what the robot server and
/// the local sound devices allow, and the volume and record levels on both
/// sides.  This base keeps the two switches and answers every capability
/// with false and every level with -1; the networked subject answers them
/// from the server and the local devices.
///
/// The switches are read and written under the subject's own recursive
/// mutex: a push-to-talk switch may set talking from the network thread.
class RyQAudioData : public RyQDataSubject
{
  Q_OBJECT

public:
  /// The Qt object is named "Audio Data".
  explicit RyQAudioData(int robotId);
  ~RyQAudioData() override;

  int robotId() override;
  QRecursiveMutex *getMutex() override;

  virtual bool isListening();
  virtual bool canListen();
  virtual bool isTalking();
  virtual bool canTalk();
  virtual bool canSetServerVolume();
  virtual bool canSetServerRecordLevel();
  virtual bool hasLocalMixer();
  virtual bool hasAuxLayers();
  virtual bool canSetLocalVolume();
  virtual bool canSetLocalRecordLevel();
  virtual bool serverCanServeAudio();
  virtual bool serverCanPlayAudio();
  virtual bool isLocalAudioOpen();
  virtual bool canAdjustLevels();
  virtual bool hasTalkSwitch();
  virtual void setListening(bool on);
  virtual void setTalking(bool on);
  virtual double getLocalVolume();
  virtual double getLocalRecordLevel();
  virtual double getServerVolume();
  virtual double getServerRecordLevel();
  virtual void setLocalVolume(double volume);
  virtual void setLocalRecordLevel(double level);
  virtual void setServerVolume(double volume);
  virtual void setServerRecordLevel(double level);
  virtual void setInputSignalMultiplier(double gain);
  virtual void setOutputSignalMultiplier(double gain);

  /// setListening with the value before the last change.
  void restoreListening();
  /// setTalking with the value before the last change.
  void restoreTalking();

signals:
  /// On the GUI thread, after the push-to-talk switch turned talking on or
  /// off.
  void talkModeChanged(bool talkMode);

protected:
  QRecursiveMutex myMutex;
  int myRobotId;
  bool myIsListening = false;
  bool myIsTalking = false;
  bool myWasListening = false;
  bool myWasTalking = false;
};

#endif
