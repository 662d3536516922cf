/*
 * Carries pop-up messages and the message of the day from a client connection to the message
 * manager base class, and button clicks back to the server. The handlers are installed by the
 * constructor, or, while the application has no main widget yet, when its mainWidgetSet signal
 * comes. Each handler decodes its packet in full, checks that it was long enough, and only then
 * passes the result to the base class. Both destroy() and the destructor take the handlers off;
 * from then on the client pointer is null and no more requests are sent.
 */
#include "RyQClientMessageMgr.h"

#include <QCoreApplication>

#include "RyClientBase.h"
#include "RyNetPacket.h"
#include "RyQApplication.h"
#include "RyQGlobal.h"

namespace {
const char *const POPUP_CREATE = "popupCreate";
const char *const POPUP_CLOSE = "popupClose";
const char *const POPUP_CLICKED = "popupClicked";
const char *const GET_MOTD = "getMOTD";
const char *const MOTD_UPDATED = "MOTDUpdated";
const char *const POPUP_LIST = "popupList";

/// A text made fit to be part of one settings name: separators and control
/// characters become "_".
QString toGroupName(const QString &text)
{
  QString result;
  for (const QChar c : text)
  {
    // The category test adds the control characters from 0x7F to 0x9F to those below 0x20. "a/b"
    // becomes "a_b".
    const bool isBad = c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
                       c.category() == QChar::Other_Control;
    result.append(isBad ? QLatin1Char('_') : c);
  }
  return result.isEmpty() ? QStringLiteral("_") : result;
}
} // namespace

RyQClientMessageMgr::RyQClientMessageMgr(int robotId, RyClientBase *client,
                                         const QString &serverId, bool isAlwaysShow)
  : RyQMessageMgr(robotId, isAlwaysShow), myClientBase(client), myServerId(serverId),
    myIsHandlersInstalled(false), myPopupCreateCB(nullptr), myPopupCloseCB(nullptr),
    myGetMotdCB(nullptr), myMotdUpdatedCB(nullptr), myBuffer{}
{
  if (!RYQ_ASSERT(myClientBase != NULL))
    return;
  RyQApplication *app = qobject_cast<RyQApplication *>(QCoreApplication::instance());
  // An application of another class gives a null pointer here and has no mainWidgetSet signal to
  // wait for, so the handlers are installed at once.
  if (app == nullptr || app->mainWidget() != nullptr)
    setupHandlers();
  else
    connect(app, &RyQApplication::mainWidgetSet, this, &RyQClientMessageMgr::handleMainWidgetSet);
}

RyQClientMessageMgr::~RyQClientMessageMgr()
{
  // Does nothing if destroy() has run before. The callbacks must be off the client before they are
  // deleted, as it was given pointers to them.
  removeHandlers();
  delete myPopupCreateCB;
  delete myPopupCloseCB;
  delete myGetMotdCB;
  delete myMotdUpdatedCB;
}

void RyQClientMessageMgr::removeHandlers()
{
  if (myClientBase != nullptr)
  {
    if (myPopupCreateCB != nullptr)
      myClientBase->remHandler(POPUP_CREATE, myPopupCreateCB);
    if (myPopupCloseCB != nullptr)
      myClientBase->remHandler(POPUP_CLOSE, myPopupCloseCB);
    if (myGetMotdCB != nullptr)
      myClientBase->remHandler(GET_MOTD, myGetMotdCB);
    if (myMotdUpdatedCB != nullptr)
      myClientBase->remHandler(MOTD_UPDATED, myMotdUpdatedCB);
  }
  // Marks the removal as done: a second call finds nothing to remove, and a mainWidgetSet signal
  // that comes later installs nothing.
  myClientBase = nullptr;
}

bool RyQClientMessageMgr::isSupported(RyClientBase *client)
{
  if (!RYQ_ASSERT(client != NULL))
    return false;
  // The three pop-up requests count only together, since a pop-up must be shown, closed and
  // answered; the message of the day is enough by itself.
  return (client->hasData(POPUP_CREATE) && client->hasData(POPUP_CLOSE) &&
          client->hasData(POPUP_CLICKED)) ||
         client->hasData(GET_MOTD);
}

QString RyQClientMessageMgr::toStoredKey(const QString &serverId, const QString &serverKey)
{
  // A key gives the same name with or without its leading slash: for server "s1", both "lab/door"
  // and "/lab/door" become "/Server_s1_lab_door". The two-argument arg() fills both places in one
  // pass, so a "%2" inside the server id is not replaced.
  QString key = serverKey;
  if (!key.startsWith(QLatin1Char('/')))
    key.prepend(QLatin1Char('/'));
  // One flat name of the server and its key, whatever the key holds, so
  // that resetting the messages resets it too.
  return QStringLiteral("/Server_%1_%2").arg(toGroupName(serverId), toGroupName(key.mid(1)));
}

void RyQClientMessageMgr::destroy()
{
  removeHandlers();
  RyQMessageMgr::destroy();
}

bool RyQClientMessageMgr::isMessageOfTheDayAvailable()
{
  return myClientBase != nullptr && myClientBase->hasData(GET_MOTD);
}

void RyQClientMessageMgr::handleMainWidgetSet()
{
  RyQApplication *app = qobject_cast<RyQApplication *>(QCoreApplication::instance());
  if (app != nullptr && app->mainWidget() != nullptr)
    setupHandlers();
}

void RyQClientMessageMgr::setupHandlers()
{
  // A repeated mainWidgetSet signal stops here; otherwise new callbacks would overwrite the
  // pointers to the registered ones, which could then be neither removed nor deleted.
  if (myIsHandlersInstalled || myClientBase == nullptr)
    return;
  if (myClientBase->hasData(POPUP_LIST))
    myClientBase->requestOnce(POPUP_LIST);
  if (myClientBase->hasData(POPUP_CREATE))
  {
    myPopupCreateCB = new RyFunctor1C<RyQClientMessageMgr, RyNetPacket *>(
        this, &RyQClientMessageMgr::handlePopupCreate);
    // The handler is in place before the request goes out, so the first answer finds it. The
    // requests below keep the same order.
    myClientBase->addHandler(POPUP_CREATE, myPopupCreateCB);
    myClientBase->request(POPUP_CREATE, -1);
  }
  if (myClientBase->hasData(POPUP_CLOSE))
  {
    myPopupCloseCB = new RyFunctor1C<RyQClientMessageMgr, RyNetPacket *>(
        this, &RyQClientMessageMgr::handlePopupClose);
    myClientBase->addHandler(POPUP_CLOSE, myPopupCloseCB);
    myClientBase->request(POPUP_CLOSE, -1);
  }
  if (myClientBase->hasData(GET_MOTD))
  {
    myGetMotdCB = new RyFunctor1C<RyQClientMessageMgr, RyNetPacket *>(
        this, &RyQClientMessageMgr::handleGetMOTD);
    myClientBase->addHandler(GET_MOTD, myGetMotdCB);
    myClientBase->requestOnce(GET_MOTD);
  }
  if (myClientBase->hasData(MOTD_UPDATED))
  {
    myMotdUpdatedCB = new RyFunctor1C<RyQClientMessageMgr, RyNetPacket *>(
        this, &RyQClientMessageMgr::handleMOTDUpdated);
    myClientBase->addHandler(MOTD_UPDATED, myMotdUpdatedCB);
    myClientBase->request(MOTD_UPDATED, -1);
  }
  myIsHandlersInstalled = true;
}

QString RyQClientMessageMgr::readString(RyNetPacket *packet)
{
  // All strings pass through this one member buffer. The returned QString holds its own copy, so
  // the next read may overwrite the buffer.
  packet->bufToStr(myBuffer, sizeof(myBuffer));
  return QString::fromUtf8(myBuffer);
}

void RyQClientMessageMgr::handlePopupCreate(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  // The server's 32-bit id, never negative here: it cannot be taken for
  // the message of the day.
  const qint64 id = static_cast<qint64>(packet->readUInt32());
  // Each read moves on through the packet, so the order of these statements is the packet's layout
  // and must not change.
  QString key = readString(packet);
  const QString caption = readString(packet);
  const QString text = readString(packet);
  int icon = packet->readInt8();
  QString buttons[3];
  for (QString &button : buttons)
    button = readString(packet);
  const int defaultButton = packet->readInt8();
  const int escapeButton = packet->readInt8();
  // One test after the last read covers all of them: a packet that ended too early is dropped
  // whole, not shown with some fields blank.
  if (!packet->isValid())
  {
    qWarning("%sRyQClientMessageMgr::handlePopupCreate() short packet dropped",
             RyQ::logPrefix(myRobotId));
    return;
  }
  // An unknown icon does not cost the message: 7 or -1 is shown as icon 0.
  if (icon < 0 || icon > 4)
    icon = 0;
  // A message without a key must stay without one. toStoredKey() would turn it into
  // "/Server_s1__", one name shared by all such messages of server "s1".
  if (!key.isEmpty())
    key = toStoredKey(myServerId, key);
  showMessage(id, caption, text, icon, buttons[0], buttons[1], buttons[2], defaultButton,
              escapeButton, key);
}

void RyQClientMessageMgr::handlePopupClose(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  const qint64 id = static_cast<qint64>(packet->readUInt32());
  const QString reason = readString(packet);
  if (!packet->isValid())
    return;
  closeMessage(id, reason);
}

void RyQClientMessageMgr::handleGetMOTD(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  QString text = readString(packet);
  const qint64 changed = packet->readUInt32();
  const qint64 serverNow = packet->readUInt32();
  if (!packet->isValid())
    return;
  if (text.trimmed().isEmpty())
    text = QString(QLatin1String(""));
  // The server's clock may run ahead or behind: its offset is taken out.
  const qint64 localNow = QDateTime::currentSecsSinceEpoch();
  // For example, changed 1000, server time 1600 and local time 1900 give an offset of 300 and a
  // result of 1300, which is 600 seconds ago on either clock. The 64-bit values let the offset be
  // negative when the server runs ahead.
  const QDateTime lastUpdated = QDateTime::fromSecsSinceEpoch(changed + (localNow - serverNow));
  updateMessageOfTheDay(text, lastUpdated);
}

void RyQClientMessageMgr::handleMOTDUpdated(RyNetPacket * /*packet*/)
{
  if (!RYQ_ASSERT(myClientBase != NULL))
    return;
  // The notice is used only as a signal; the new text comes with the answer to this request,
  // through handleGetMOTD().
  myClientBase->requestOnce(GET_MOTD);
}

void RyQClientMessageMgr::reportButtonClicked(qint64 messageId, int button)
{
  if (myClientBase == nullptr)
    return;
  RyNetPacket packet;
  // The cast loses nothing for an id from handlePopupCreate(), which was widened from 32 bits, so
  // the server gets back the id it sent.
  packet.writeUInt32(static_cast<uint32_t>(messageId));
  packet.writeInt8(static_cast<int8_t>(button));
  myClientBase->requestOnce(POPUP_CLICKED, &packet);
}
