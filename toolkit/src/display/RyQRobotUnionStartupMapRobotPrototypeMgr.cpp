/*
 * Presents the prototype managers of several robots as one. addRobot() and removeRobot() maintain
 * the member list, and the queries ask the members in the order they were added. Most take the
 * first useful answer, so an earlier member wins over a later one; visibility() and the type list
 * combine the answers instead.
 */
#include "RyQRobotUnionStartupMapRobotPrototypeMgr.h"

#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

RyQRobotUnionStartupMapRobotPrototypeMgr::RyQRobotUnionStartupMapRobotPrototypeMgr(int robotId)
  : RyQMapRobotPrototypeMgr(robotId)
{
}

RyQRobotUnionStartupMapRobotPrototypeMgr::~RyQRobotUnionStartupMapRobotPrototypeMgr()
{
  myMembers.clear();
  myTypes.clear();
}

// Positions match myMembers, so the entry of a manager that has been deleted is null. The queries
// use liveMembers(), which leaves such entries out.
QList<RyQMapRobotPrototypeMgr *> RyQRobotUnionStartupMapRobotPrototypeMgr::members() const
{
  QList<RyQMapRobotPrototypeMgr *> result;
  for (const QPointer<RyQMapRobotPrototypeMgr> &member : myMembers)
    result.append(member.data());
  return result;
}

QList<RyQMapRobotPrototypeMgr *> RyQRobotUnionStartupMapRobotPrototypeMgr::liveMembers() const
{
  QList<RyQMapRobotPrototypeMgr *> result;
  for (const QPointer<RyQMapRobotPrototypeMgr> &member : myMembers)
  {
    RyQMapRobotPrototypeMgr *curProtoMgr = member.data();
    if (RYQ_ASSERT(curProtoMgr != NULL))
      result.append(curProtoMgr);
  }
  return result;
}

QStringList RyQRobotUnionStartupMapRobotPrototypeMgr::registeredTypes()
{
  // The members are asked on the first call only; later calls return the stored list.
  if (!myIsTypesCollected)
  {
    for (RyQMapRobotPrototypeMgr *curProtoMgr : liveMembers())
    {
      for (const QString &cur : curProtoMgr->registeredTypes())
      {
        if (!RYQ_ASSERT(!RyQ::isStringEmpty(cur)))
          continue;
        // Keeps the first occurrence: members with types a, b and b, c give a, b, c.
        if (!myTypes.contains(cur))
          myTypes.append(cur);
      }
    }
    myIsTypesCollected = true;
  }
  return myTypes;
}

RyQMapCoordItem *RyQRobotUnionStartupMapRobotPrototypeMgr::itemPrototype(const QString &type)
{
  for (RyQMapRobotPrototypeMgr *curProtoMgr : liveMembers())
    if (RyQMapCoordItem *item = curProtoMgr->itemPrototype(type))
      return item;
  return nullptr;
}

RyQCoordDataSubject *RyQRobotUnionStartupMapRobotPrototypeMgr::subjectPrototype(
    const QString &type)
{
  for (RyQMapRobotPrototypeMgr *curProtoMgr : liveMembers())
    if (RyQCoordDataSubject *subject = curProtoMgr->subjectPrototype(type))
      return subject;
  return nullptr;
}

QString RyQRobotUnionStartupMapRobotPrototypeMgr::toDisplay(const QString &type)
{
  // A member that returns an empty text counts as not knowing the type, and the next one is asked.
  for (RyQMapRobotPrototypeMgr *curProtoMgr : liveMembers())
  {
    const QString text = curProtoMgr->toDisplay(type);
    if (!RyQ::isStringEmpty(text))
      return text;
  }
  return QString("");
}

QString RyQRobotUnionStartupMapRobotPrototypeMgr::description(const QString &type)
{
  for (RyQMapRobotPrototypeMgr *curProtoMgr : liveMembers())
  {
    const QString text = curProtoMgr->description(type);
    if (!RyQ::isStringEmpty(text))
      return text;
  }
  return QString("");
}

RyQMapPrototypeMgr::Visibility
RyQRobotUnionStartupMapRobotPrototypeMgr::visibility(const QString &type)
{
  // This start value is also the answer when no member has a prototype for the type.
  Visibility result = AlwaysOff;
  for (RyQMapRobotPrototypeMgr *curProtoMgr : liveMembers())
  {
    // A member without a prototype has no say, so its visibility cannot affect the result.
    if (curProtoMgr->itemPrototype(type) == nullptr)
      continue;
    const Visibility memberVisibility = curProtoMgr->visibility(type);
    // The lowest enum value among the members wins, so this depends on the order in which
    // Visibility declares its values. AlwaysOn ends the search early.
    if (memberVisibility < result)
      result = memberVisibility;
    if (result == AlwaysOn)
      break;
  }
  return result;
}

bool RyQRobotUnionStartupMapRobotPrototypeMgr::isMapDataItem(const QString &type)
{
  for (RyQMapRobotPrototypeMgr *curProtoMgr : liveMembers())
    if (curProtoMgr->itemPrototype(type) != nullptr && curProtoMgr->isMapDataItem(type))
      return true;
  return false;
}

QPixmap RyQRobotUnionStartupMapRobotPrototypeMgr::pixmap(const QString &type)
{
  for (RyQMapRobotPrototypeMgr *curProtoMgr : liveMembers())
  {
    const QPixmap icon = curProtoMgr->pixmap(type);
    if (!icon.isNull())
      return icon;
  }
  return QPixmap();
}

void RyQRobotUnionStartupMapRobotPrototypeMgr::addRobot(int aRobotId)
{
  // Refuses the union's own id: a union that was its own member would pass its queries to itself
  // without end.
  if (!RYQ_ASSERT(aRobotId != robotId()))
    return;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(aRobotId);
  RyQMapRobotPrototypeMgr *data = toolkit != nullptr ? toolkit->getPrototypeMgr() : nullptr;
  // A robot that has no toolkit or prototype manager yet is not added, and the caller is not told.
  if (data == nullptr)
    return;
  myMembers.append(data);
}

void RyQRobotUnionStartupMapRobotPrototypeMgr::removeRobot(int aRobotId)
{
  for (int i = 0; i < myMembers.size(); ++i)
  {
    RyQMapRobotPrototypeMgr *data = myMembers.at(i).data();
    if (!RYQ_ASSERT(data != NULL))
      continue;
    if (data->robotId() == aRobotId)
    {
      // Only the first match is removed. Returning at once avoids going on with an index into the
      // shortened list.
      myMembers.removeAt(i);
      return;
    }
  }
}
