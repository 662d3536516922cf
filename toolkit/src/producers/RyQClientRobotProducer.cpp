/*
 * Subscribes to a robot's data on a client connection, decodes the packets that come back and
 * writes the results into a RyQRobotData. setRobotData attaches the data object, registers the
 * handlers and sends the first requests; start, pause and resume then renew or withdraw the
 * periodic ones. Position, speeds and battery level come either in one combined packet or split
 * into numbers and strings, while physical, battery and temperature details are asked for once.
 * Each packet handler takes the lock, checks its packet, passes the values on, notes what has
 * arrived and calls checkInitialized, which decides when the data object counts as complete.
 */
#include "RyQClientRobotProducer.h"

#include <cstring>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQClientRobotToolkit.h"
#include "RyQGlobal.h"
#include "RyQRobotData.h"

namespace {

const char *const PHYSICAL_INFO = "physicalInfo";
const char *const BATTERY_INFO = "batteryInfo";
const char *const TEMPERATURE_INFO = "temperatureInfo";

} // namespace

RyQClientRobotProducer::RyQClientRobotProducer(RyClientBase *client)
  : myRobotData(nullptr),
    myIsInitialized(false),
    myPause(this),
    myClient(client),
    myUpdateCB(nullptr),
    myUpdateNumbersCB(nullptr),
    myUpdateStringsCB(nullptr),
    myPhysicalInfoCB(nullptr),
    myBatteryInfoCB(nullptr),
    myTemperatureInfoCB(nullptr),
    myStatusBuffer{},
    myModeBuffer{},
    myHasPhysicalInfo(false),
    myHasBatteryInfo(false),
    myHasTemperatureInfo(false),
    myIsPeriodicRequested(false),
    myGotNumbers(false),
    myGotStrings(false),
    myGotPhysicalInfo(false),
    myGotBatteryInfo(false),
    myGotTemperatureInfo(false)
{
  RYQ_ASSERT(client != NULL);
}

// Frees the handler objects but does not take them off the client; that is the work of
// stopProduction. Handlers that were never created are still null, and deleting null does nothing.
RyQClientRobotProducer::~RyQClientRobotProducer()
{
  for (Handler *handler : {myUpdateCB, myUpdateNumbersCB, myUpdateStringsCB, myPhysicalInfoCB,
                           myBatteryInfoCB, myTemperatureInfoCB})
    delete handler;
}

// Dereferences myRobotData, so callers check that it is set and hold the lock while they call
// this.
int RyQClientRobotProducer::getInterval()
{
  return RyQClientRobotToolkit::getRequestInterval("robotData", myRobotData->robotId());
}

// The mode is not stored separately: the existence of the numbers handler stands for it.
// setRobotData must therefore create that handler before anything requests or stops updates, or
// the wrong request names would be used.
bool RyQClientRobotProducer::isSplitMode() { return myUpdateNumbersCB != nullptr; }

// Accepts a data object only while none is attached, so a second one can be set only after
// stopProduction has cleared the first. The lock is released before the client is called and taken
// again briefly for the shared flags.
void RyQClientRobotProducer::setRobotData(RyQRobotData *robotData)
{
  lock();
  if (!RYQ_ASSERT(myClient != NULL) || !RYQ_ASSERT(robotData != NULL) ||
      !RYQ_ASSERT(myRobotData == NULL))
  {
    unlock();
    return;
  }
  myRobotData = robotData;
  const int interval = getInterval();
  unlock();

  // One row per kind of one-time information. The handler column points at the member itself, so
  // the loop can store a newly created handler there and reuse it on a later call.
  struct Info
  {
    const char *name;
    Handler **handler;
    void (RyQClientRobotProducer::*method)(RyNetPacket *);
    bool offered;
  };
  Info infos[] = {
      {PHYSICAL_INFO, &myPhysicalInfoCB, &RyQClientRobotProducer::handlePhysicalInfoPacket, false},
      {BATTERY_INFO, &myBatteryInfoCB, &RyQClientRobotProducer::handleBatteryInfoPacket, false},
      {TEMPERATURE_INFO, &myTemperatureInfoCB,
       &RyQClientRobotProducer::handleTemperatureInfoPacket, false}};
  for (Info &info : infos)
  {
    info.offered = myClient->hasData(info.name);
    if (!info.offered)
      continue;
    if (*info.handler == nullptr)
      *info.handler = new Handler(this, info.method, nullptr);
    myClient->addHandler(info.name, *info.handler);
  }
  lock();
  // The indexes follow the row order of the table above, so reordering the rows means changing
  // these lines too.
  myHasPhysicalInfo = infos[0].offered;
  myHasBatteryInfo = infos[1].offered;
  myHasTemperatureInfo = infos[2].offered;
  unlock();

  // Split mode needs both names. A server that offers just one of them is served through the
  // combined "update" packet instead.
  if (myClient->hasData("updateNumbers") && myClient->hasData("updateStrings"))
  {
    if (myUpdateNumbersCB == nullptr)
      myUpdateNumbersCB =
          new Handler(this, &RyQClientRobotProducer::handleUpdateNumbersPacket, nullptr);
    if (myUpdateStringsCB == nullptr)
      myUpdateStringsCB =
          new Handler(this, &RyQClientRobotProducer::handleUpdateStringsPacket, nullptr);
    myClient->addHandler("updateNumbers", myUpdateNumbersCB);
    myClient->addHandler("updateStrings", myUpdateStringsCB);
  }
  else
  {
    if (myUpdateCB == nullptr)
      myUpdateCB = new Handler(this, &RyQClientRobotProducer::handleUpdatePacket, nullptr);
    myClient->addHandler("update", myUpdateCB);
  }
  requestInfo();
  if (isRequestedInterval(interval))
  {
    requestPeriodic(interval);
  }
  else
  {
    // Nothing periodic is asked for: the subject is complete once the
    // information asked for has come (at once when there is none), so
    // that a robot whose figures the user switched off still starts.
    lock();
    myIsPeriodicRequested = false;
    checkInitialized();
    unlock();
  }
  lock();
  myIsInitialized = true;
  unlock();
}

void RyQClientRobotProducer::requestInfo()
{
  for (const char *name : {PHYSICAL_INFO, BATTERY_INFO, TEMPERATURE_INFO})
    if (myClient->hasData(name))
      myClient->requestOnce(name);
}

// Records whether figures are to be waited for before it sends the requests, because
// checkInitialized reads that flag. In split mode the interval applies to the numbers alone; the
// strings are requested once and then with -1.
void RyQClientRobotProducer::requestPeriodic(int interval)
{
  lock();
  myIsPeriodicRequested = isRequestedInterval(interval);
  unlock();
  if (isSplitMode())
  {
    myClient->request("updateNumbers", interval);
    myClient->requestOnce("updateStrings");
    myClient->request("updateStrings", -1);
  }
  else
  {
    myClient->request("update", interval);
  }
}

// Asks the client again what it offers, since the flags set in setRobotData may no longer match,
// and requests each offered item anew.
void RyQClientRobotProducer::start()
{
  lock();
  if (!RYQ_ASSERT((myClient != NULL) && (myRobotData != NULL)))
  {
    unlock();
    return;
  }
  const int interval = getInterval();
  unlock();
  for (auto [name, flag] : {std::pair<const char *, bool *>{PHYSICAL_INFO, &myHasPhysicalInfo},
                            {BATTERY_INFO, &myHasBatteryInfo},
                            {TEMPERATURE_INFO, &myHasTemperatureInfo}})
  {
    const bool offered = myClient->hasData(name);
    // checkInitialized reads these flags while handlers run, so each write is made under the lock,
    // which is not held during the client calls around it.
    lock();
    *flag = offered;
    unlock();
    if (offered)
      myClient->requestOnce(name);
  }
  // Withdraws the earlier periodic request before placing one with the interval just read.
  stopPeriodic();
  requestPeriodic(interval);
}

void RyQClientRobotProducer::stopPeriodic()
{
  if (isSplitMode())
  {
    myClient->stopRequest("updateNumbers");
    myClient->stopRequest("updateStrings");
  }
  else
  {
    myClient->stopRequest("update");
  }
}

// Withdraws just the periodic requests. Handlers stay registered and the data object stays
// attached, so resume has nothing to set up again.
void RyQClientRobotProducer::pause()
{
  if (!myPause.change(true) || !RYQ_ASSERT(myClient != NULL))
    return;
  stopPeriodic();
}

// Fetches the one-time information again as well as the figures, so changes made during the pause
// are picked up. The interval is also read afresh, and no periodic request is sent if it does not
// count as requested.
void RyQClientRobotProducer::resume()
{
  if (!myPause.change(false))
    return;
  lock();
  if (!RYQ_ASSERT((myClient != NULL) && (myRobotData != NULL)))
  {
    unlock();
    return;
  }
  const int interval = getInterval();
  unlock();
  requestInfo();
  if (isRequestedInterval(interval))
    requestPeriodic(interval);
}

bool RyQClientRobotProducer::isPaused() { return myPause.isPaused(); }

// Unregisters the handlers that exist but keeps the objects, which a later setRobotData can reuse.
// Clearing myRobotData at the end is what lets that call pass its check for an empty pointer.
void RyQClientRobotProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  struct Registered
  {
    const char *name;
    Handler *handler;
  };
  for (const Registered &r : {Registered{"update", myUpdateCB},
                              {"updateNumbers", myUpdateNumbersCB},
                              {"updateStrings", myUpdateStringsCB},
                              {PHYSICAL_INFO, myPhysicalInfoCB},
                              {BATTERY_INFO, myBatteryInfoCB},
                              {TEMPERATURE_INFO, myTemperatureInfoCB}})
    if (r.handler != nullptr)
      myClient->remHandler(r.name, r.handler);
  if (myRobotData != nullptr)
  {
    myRobotData->clearProducer();
    myRobotData = nullptr;
  }
}

// Called with the lock held. Packets that come before setRobotData has finished are logged and
// dropped; afterwards both the data object and the packet must be non-null. On false the handler
// skips its work but still has to unlock.
bool RyQClientRobotProducer::checkPacket(RyNetPacket *packet, const char *handlerName)
{
  if (!myIsInitialized)
  {
    RyLog::log(RyLog::Terse, "RyQClientRobotProducer: %s called before initialized", handlerName);
    return false;
  }
  return RYQ_ASSERT((myRobotData != NULL) && (packet != NULL));
}

// Fills the member buffers that the update handlers share, so the lock must be held until their
// contents have been passed on. Both are emptied first so that no text from an earlier packet can
// remain.
void RyQClientRobotProducer::readStrings(RyNetPacket *packet)
{
  myStatusBuffer[0] = '\0';
  myModeBuffer[0] = '\0';
  packet->bufToStr(myStatusBuffer, sizeof(myStatusBuffer));
  packet->bufToStr(myModeBuffer, sizeof(myModeBuffer));
}

// Reads must keep this exact order, as every value is taken from where the last one ended. In the
// combined packet the two strings come first, so readStrings has to run before this.
void RyQClientRobotProducer::readNumbers(RyNetPacket *packet, int *x, int *y, double *th,
                                         double *voltage, double *stateOfCharge, int *vel,
                                         int *rotVel, int *latVel, int *temperature)
{
  // The battery field is sent in tenths: 125 becomes 12.5. Whether that is a voltage or a state of
  // charge depends on what handleBatteryInfoPacket last stored, and the other output is set to 0.
  const double battery = packet->readInt16() / 10.0;
  if (myRobotData->hasStateOfCharge())
  {
    *stateOfCharge = battery;
    *voltage = 0;
  }
  else
  {
    *voltage = battery;
    *stateOfCharge = 0;
  }
  *x = packet->readInt32();
  *y = packet->readInt32();
  *th = packet->readInt16();
  *vel = packet->readInt16();
  *rotVel = packet->readInt16();
  *latVel = packet->readInt16();
  *temperature = myRobotData->hasTemperature() ? packet->readInt8() : -128;
}

void RyQClientRobotProducer::handleUpdatePacket(RyNetPacket *packet)
{
  lock();
  if (checkPacket(packet, "handleUpdatePacket"))
  {
    readStrings(packet);
    int x, y, vel, rotVel, latVel, temperature;
    double th, voltage, stateOfCharge;
    readNumbers(packet, &x, &y, &th, &voltage, &stateOfCharge, &vel, &rotVel, &latVel,
                &temperature);
    myRobotData->update(myStatusBuffer, myModeBuffer, x, y, th, voltage, stateOfCharge, vel,
                        rotVel, latVel, temperature);
    myGotNumbers = true;
    myGotStrings = true;
    checkInitialized();
  }
  unlock();
}

void RyQClientRobotProducer::handleUpdateNumbersPacket(RyNetPacket *packet)
{
  lock();
  if (checkPacket(packet, "handleUpdateNumbersPacket"))
  {
    int x, y, vel, rotVel, latVel, temperature;
    double th, voltage, stateOfCharge;
    readNumbers(packet, &x, &y, &th, &voltage, &stateOfCharge, &vel, &rotVel, &latVel,
                &temperature);
    myRobotData->updateNumbers(x, y, th, voltage, stateOfCharge, vel, rotVel, latVel,
                               temperature);
    myGotNumbers = true;
    checkInitialized();
  }
  unlock();
}

void RyQClientRobotProducer::handleUpdateStringsPacket(RyNetPacket *packet)
{
  lock();
  if (checkPacket(packet, "handleUpdateStringsPacket"))
  {
    readStrings(packet);
    myRobotData->updateStrings(myStatusBuffer, myModeBuffer);
    myGotStrings = true;
    checkInitialized();
  }
  unlock();
}

// Validity is tested after each string, so a packet that breaks off there changes nothing in the
// data object and leaves myGotPhysicalInfo as it was.
void RyQClientRobotProducer::handlePhysicalInfoPacket(RyNetPacket *packet)
{
  lock();
  if (checkPacket(packet, "handlePhysicalInfoPacket"))
  {
    char type[512] = "";
    char subType[512] = "";
    packet->bufToStr(type, sizeof(type));
    if (RYQ_ASSERT(packet->isValid()))
    {
      packet->bufToStr(subType, sizeof(subType));
      if (RYQ_ASSERT(packet->isValid()))
      {
        const int width = packet->readInt16();
        const int lengthFront = packet->readInt16();
        const int lengthRear = packet->readInt16();
        const bool flag = packet->readInt8() == 1;
        myRobotData->setPhysicalInfo(type, subType, width, lengthFront, lengthRear, flag);
        myGotPhysicalInfo = true;
        checkInitialized();
      }
    }
  }
  unlock();
}

void RyQClientRobotProducer::handleBatteryInfoPacket(RyNetPacket *packet)
{
  lock();
  if (checkPacket(packet, "handleBatteryInfoPacket"))
  {
    const double low = packet->readDoubleText();
    const double shutdown = packet->readDoubleText();
    // The last byte is optional. The length is compared first so that a packet ending after the
    // two thresholds is not read past its end; it is then treated as giving voltages, as is any
    // byte other than 1.
    const bool isStateOfCharge =
        packet->getDataReadLength() < packet->getDataLength() && packet->readUInt8() == 1;
    // Set before the thresholds, and it also changes how readNumbers interprets the battery field
    // of later update packets.
    myRobotData->setHasStateOfCharge(isStateOfCharge);
    if (isStateOfCharge)
    {
      qDebug("RyQClientRobotProducer::handleBatteryInfoPacket() lowStateOfCharge = %f, "
             "shutdownStateOfCharge = %f",
             low, shutdown);
      myRobotData->setStateOfChargeThresholds(low, shutdown);
    }
    else
    {
      qDebug("RyQClientRobotProducer::handleBatteryInfoPacket() lowVoltage = %f, "
             "shutdownVoltage = %f",
             low, shutdown);
      myRobotData->setVoltageThresholds(low, shutdown);
    }
    myGotBatteryInfo = true;
    checkInitialized();
  }
  unlock();
}

void RyQClientRobotProducer::handleTemperatureInfoPacket(RyNetPacket *packet)
{
  lock();
  if (checkPacket(packet, "handleTemperatureInfoPacket"))
  {
    const int first = packet->readInt8();
    const int second = packet->readInt8();
    // From here on readNumbers takes one more byte from each update packet; until then it reads
    // none and reports -128 as the temperature.
    myRobotData->setHasTemperature(true);
    myRobotData->setTemperatureLimits(first, second);
    myGotTemperatureInfo = true;
    checkInitialized();
  }
  unlock();
}

// Needs the lock held and myRobotData set. Once the data object is initialized it stays so, even
// if start later finds more information on offer. Until then, each item offered must have arrived:
// with no periodic request and battery information alone on offer, the battery packet completes
// it, whereas with a periodic request both numbers and strings must have come too.
void RyQClientRobotProducer::checkInitialized()
{
  if (myRobotData->isInitialized())
  {
    myRobotData->setInitialized(true);
    return;
  }
  // Figures that were not asked for do not hold the subject up.
  const bool figures = !myIsPeriodicRequested || (myGotNumbers && myGotStrings);
  myRobotData->setInitialized(figures && (myGotPhysicalInfo || !myHasPhysicalInfo) &&
                              (myGotBatteryInfo || !myHasBatteryInfo) &&
                              (myGotTemperatureInfo || !myHasTemperatureInfo));
}
