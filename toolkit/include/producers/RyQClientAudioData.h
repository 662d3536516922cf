#ifndef RYQCLIENTAUDIODATA_H
#define RYQCLIENTAUDIODATA_H

#include <atomic>

#include "RyFunctor.h"
#include "RyQAudioData.h"

class RyClientBase;
class RyNetAudioClient;
class RySerialConnection;

/// Voice with one robot server: owns the library's network audio client,
/// which plays the server's sound (listening) and sends the microphone's
/// (talking), and optionally a push-to-talk switch on a serial port.
///
/// The audio client's callbacks (switch pressed or released, new server
/// volume or record level) run on the network thread; they reach the GUI
/// thread as the subject's data-changed event and as talkModeChanged(bool),
/// posted as a signal event.
class RyQClientAudioData : public RyQAudioData
{
  Q_OBJECT

public:
  /// Signal id of the talk-mode event (one bool).
  enum
  {
    TALK_MODE_SIGNAL_ID = 79782
  };

  /// Builds and initialises the audio client over the connection; opens the
  /// push-to-talk switch on the named serial port when one is given.
  RyQClientAudioData(int robotId, RyClientBase *client, const char *serialPort = nullptr);
  ~RyQClientAudioData() override;

  void destroy() override;
  bool isLocalAudioOpen() override;
  bool hasLocalMixer() override;
  bool canTalk() override;
  bool canListen() override;
  bool canSetServerRecordLevel() override;
  bool canSetServerVolume() override;
  bool canSetLocalVolume() override;
  bool canSetLocalRecordLevel() override;
  bool canAdjustLevels() override;
  bool hasTalkSwitch() override;
  bool hasAuxLayers() override;
  bool serverCanServeAudio() override;
  bool serverCanPlayAudio() override;
  void setListening(bool on) override;
  void setTalking(bool on) override;
  virtual void handleTalkSwitch(bool pressed);
  virtual RyNetAudioClient *getNetAudioClient();
  /// The server reported a new volume or record level (network thread).
  virtual void handleVolumeChanged(float volume);
  virtual void handleRecordLevelChanged(float level);
  double getLocalVolume() override;
  double getLocalRecordLevel() override;
  double getServerVolume() override;
  double getServerRecordLevel() override;
  void setLocalVolume(double volume) override;
  void setLocalRecordLevel(double level) override;
  void setServerVolume(double volume) override;
  void setServerRecordLevel(double level) override;
  void setInputSignalMultiplier(double gain) override;
  void setOutputSignalMultiplier(double gain) override;

  /// The server serves audio, accepts client audio or has aux layers.
  bool isAudioSupported();
  /// Opens the local sound device once (GUI thread); whether it is open.
  bool initAudio();

  /// How often the server reports its volume and record level, in ms.
  static const int LEVEL_INTERVAL_MS = 4000;

signals:
  void initializedLocalAudioIO();
  void openedLocalMixer();

protected:
  void customEvent(QEvent *event) override;
  void release();

  RyNetAudioClient *myAudioClient = nullptr;
  bool myHasTalkSwitch = false;
  RySerialConnection *mySerial = nullptr;
  RyFunctor1C<RyQClientAudioData, bool> *myTalkSwitchCB = nullptr;
  RyClientBase *myClient;
  RyFunctor1C<RyQClientAudioData, float> myVolumeCB;
  RyFunctor1C<RyQClientAudioData, float> myRecordLevelCB;
  /// The levels as last reported, kept before the change is announced: the
  /// audio client stores its own copy only after telling us.
  std::atomic<float> myReportedVolume{-1.0f};
  std::atomic<float> myReportedRecordLevel{-1.0f};
};

#endif
