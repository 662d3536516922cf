#ifndef RYQCLIENTMESSAGEMGR_H
#define RYQCLIENTMESSAGEMGR_H

#include "RyFunctor.h"
#include "RyQMessageMgr.h"

class RyClientBase;
class RyNetPacket;

/// The message manager of a networked robot: shows the server's pop-ups
/// and its message of the day, and sends the user's button back.
///
/// Pop-ups that the user may silence are remembered per server: the
/// server's settings key becomes one flat name made of the server's host
/// and port and the key, so no server can reach another's (or the
/// program's own) entries.
class RyQClientMessageMgr : public RyQMessageMgr
{
  Q_OBJECT

public:
  /// serverId names the server in the settings (host and port).
  RyQClientMessageMgr(int robotId, RyClientBase *client, const QString &serverId,
                      bool isAlwaysShow = false);
  ~RyQClientMessageMgr() override;

  /// Whether the server offers pop-ups or the message of the day.
  static bool isSupported(RyClientBase *client);
  /// The settings key under which a server's key is kept.
  static QString toStoredKey(const QString &serverId, const QString &serverKey);

  void destroy() override;
  bool isMessageOfTheDayAvailable() override;

public slots:
  virtual void handleMainWidgetSet();

protected:
  void reportButtonClicked(qint64 messageId, int button) override;
  virtual void setupHandlers();
  /// The packet handlers (network thread).
  virtual void handlePopupCreate(RyNetPacket *packet);
  virtual void handlePopupClose(RyNetPacket *packet);
  virtual void handleGetMOTD(RyNetPacket *packet);
  virtual void handleMOTDUpdated(RyNetPacket *packet);
  QString readString(RyNetPacket *packet);
  /// Takes the packet handlers off the connection and forgets it.
  void removeHandlers();

  RyClientBase *myClientBase;
  QString myServerId;
  bool myIsHandlersInstalled;
  RyFunctor1C<RyQClientMessageMgr, RyNetPacket *> *myPopupCreateCB;
  RyFunctor1C<RyQClientMessageMgr, RyNetPacket *> *myPopupCloseCB;
  RyFunctor1C<RyQClientMessageMgr, RyNetPacket *> *myGetMotdCB;
  RyFunctor1C<RyQClientMessageMgr, RyNetPacket *> *myMotdUpdatedCB;
  char myBuffer[2048];
};

#endif // RYQCLIENTMESSAGEMGR_H
