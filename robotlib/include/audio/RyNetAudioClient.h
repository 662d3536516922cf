#ifndef RYNETAUDIOCLIENT_H
#define RYNETAUDIOCLIENT_H

#include <atomic>
#include <list>
#include <set>
#include <string>

#include "RyFunctor.h"
#include "RyLogLimiter.h"
#include "RyMutex.h"

class RyClientBase;
class RyConfig;
class RyNetAudioIO;
class RyNetPacket;
class RySerialConnection;

/// Two-way voice with a robot server over an existing server connection:
/// listening (the server's sound decoded and played here), talking (the
/// local microphone encoded and sent), the server's auxiliary sound layers,
/// and the server's volume and record level.  Talking is switched by the
/// owner or by a push-to-talk switch on a serial port's carrier-detect line.
///
/// The cycle callback, the packet handlers and the disconnect callback run
/// on the thread that runs the connection; the owner calls the rest from its
/// own thread.  The mode fields they share are kept under a lock.
class RyNetAudioClient
{
public:
  enum Mode
  {
    SEND_MODE = 1,
    RECEIVE_MODE = 2
  };
  /// The largest encoded frame the client sends or accepts, in bytes.
  enum
  {
    MAX_FRAME_BYTES = 128,
    MAX_FRAMES_PER_PACKET = 10
  };

  RyNetAudioClient(RyClientBase *client, RySerialConnection *micSwitch = nullptr);
  virtual ~RyNetAudioClient();
  RyNetAudioClient(const RyNetAudioClient &) = delete;
  RyNetAudioClient &operator=(const RyNetAudioClient &) = delete;

  void init();
  bool initLocalAudio();
  bool serverCanServeAudio();
  bool serverCanPlayAudio();
  bool serverCanSetRecordLevel();
  bool serverCanSetVolume();
  bool serverHasAuxLayers();
  bool startSendingAudio();
  bool beginSending();
  void stopSendingAudio();
  void startPlayback();
  void startReceivingAudio();
  void stopReceivingAudio();
  float getServerVolume(int intervalMs);
  float getServerRecordLevel(int intervalMs);
  void setServerVolume(float volume);
  void setServerRecordLevel(float level);
  /// The local mixer's levels (-1.0 without local audio).
  float getRecordLevel();
  void setRecordLevel(float level);
  float getOutputVolume();
  void setOutputVolume(float volume);
  void setInputSignalMultiplier(float gain);
  void setOutputSignalMultiplier(float gain);
  void addToConfig(RyConfig *config);

  // Called by the connection.
  void cycleCallback();
  void serverDisconnected();
  void handleServeAudio(RyNetPacket *packet);
  void handleAudioRecLevUpdate(RyNetPacket *packet);
  void handleAudioVolUpdate(RyNetPacket *packet);
  void handleListAuxLayers(RyNetPacket *packet);
  void handleAuxSound(RyNetPacket *packet);

  int getMode();
  int getRequestedMode();
  bool isInTalkMode() const { return myInTalkMode; }

  RyNetAudioIO *myAudioIO = nullptr;
  RyFunctor1<bool> *myTalkModeCallback = nullptr;
  std::list<RyFunctor1<float> *> myVolumeCallbacks;
  std::list<RyFunctor1<float> *> myRecordLevelCallbacks;
  std::atomic<bool> myLocalAudioInitialized{false};
  std::atomic<bool> myMixerAvailable{false};

  /// How long talking goes on after the switch is released, in ms.
  void setTalkReleaseDelay(int ms) { myTalkReleaseDelayMs = ms; }

protected:
  /// Reads the push-to-talk switch (the serial port's carrier-detect line)
  /// into on; false when there is no switch.
  virtual bool readTalkSwitch(bool *on);
  bool isMode(int mode);
  void addMode(int mode);
  void removeMode(int mode);
  void enterTalkMode();
  void leaveTalkMode();
  /// Reads the frames of a received packet and plays them; false when the
  /// packet was refused part-way.
  bool playFrames(RyNetPacket *packet, int frames, int layer);
  void checkPacketNumber(RyNetPacket *packet, bool aux);
  void levelUpdate(RyNetPacket *packet, std::atomic<float> &stored,
                   std::list<RyFunctor1<float> *> &callbacks);
  /// Whether a line of the kind, which the server can make this client
  /// repeat with every packet, is to be logged now; then *more gets what
  /// to add for those left out since.
  bool allowPeerLine(const std::string &kind, std::string *more);

  RyMutex myModeMutex;
  int myMode = 0;
  int myRequestedMode = 0;
  RySerialConnection *myMicSwitch;
  RyClientBase *myClient;
  RyFunctorC<RyNetAudioClient> myCycleCB;
  RyFunctorC<RyNetAudioClient> myServerDisconnectedCB;
  RyFunctor1C<RyNetAudioClient, RyNetPacket *> myServeAudioCB;
  RyFunctor1C<RyNetAudioClient, RyNetPacket *> myAudioRecLevCB;
  RyFunctor1C<RyNetAudioClient, RyNetPacket *> myAudioVolCB;
  RyFunctor1C<RyNetAudioClient, RyNetPacket *> myListAuxLayersCB;
  RyFunctor1C<RyNetAudioClient, RyNetPacket *> myAuxSoundCB;
  bool myTalkSwitchPressed = false;
  std::atomic<bool> myInTalkMode{false};
  std::atomic<bool> myRecordLevelRequested{false};
  std::atomic<bool> myVolumeRequested{false};
  std::atomic<float> myServerRecordLevel{-1.0f};
  std::atomic<float> myServerVolume{-1.0f};
  std::set<unsigned short> myActiveAuxLayers;
  std::set<unsigned short> myRequestedAuxLayers;
  /// The lines the server's packets can repeat: each kind once per
  /// interval, with the count of those left out.
  RyLogLimiter myPeerLog;
  unsigned char myLastServePacketNumber = 255;
  unsigned char myLastAuxPacketNumber = 255;
  bool myHaveServePacketNumber = false;
  bool myHaveAuxPacketNumber = false;
  bool myInitialized = false;
  int myTalkReleaseDelayMs = 800;
};

#endif
