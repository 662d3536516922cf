/*
 * Keeps a map's optional origin (a position plus an altitude) and moves it to and from a one-line
 * text form. Parsing comes in through a callback registered with a file parser, and saving goes
 * out through a functor. A change made through the setter can also be recorded as a deleted line
 * and an added line in a change details object. The setter and clear stamp a new change time.
 */
#include "RyMapSupplement.h"

#include <cmath>

#include "RyArgumentBuilder.h"
#include "RyFileParser.h"
#include "RyLog.h"
#include "RyMapChangedHelper.h"
#include "RyMapChangeDetails.h"
#include "RyMapFileLineSetWriter.h"
#include "RyMathUtil.h"
#include "RyUtil.h"

// Ends the change lines; writeSupplementToFunctor takes its line ending from the caller instead.
const char *RyMapSupplement::EOL_CHARS = "";

namespace
{
// Shared by the line writers and the parser registration, so a written line comes back to
// handleOriginLatLongAlt.
const char ORIGIN_KEYWORD[] = "OriginLatLongAlt:";
}

RyMapSupplement::RyMapSupplement()
  : myHasOriginLatLongAlt(false),
    myOriginAltitude(0),
    myOriginLatLongAltCB(this, &RyMapSupplement::handleOriginLatLongAlt)
{
  myTimeChanged = RyMapChangedHelper::newChangeTime();
}

// The callback is built on this object rather than copied, or parsing through the copy would
// change the source object.
RyMapSupplement::RyMapSupplement(const RyMapSupplement &other)
  : RyMapSupplementInterface(other),
    myTimeChanged(other.myTimeChanged),
    myHasOriginLatLongAlt(other.myHasOriginLatLongAlt),
    myOriginLatLong(other.myOriginLatLong),
    myOriginAltitude(other.myOriginAltitude),
    myOriginLatLongAltCB(this, &RyMapSupplement::handleOriginLatLongAlt)
{}

// The callback is left alone: it is already bound to this object.
RyMapSupplement &RyMapSupplement::operator=(const RyMapSupplement &other)
{
  if (this != &other)
  {
    myTimeChanged = other.myTimeChanged;
    myHasOriginLatLongAlt = other.myHasOriginLatLongAlt;
    myOriginLatLong = other.myOriginLatLong;
    myOriginAltitude = other.myOriginAltitude;
  }
  return *this;
}

RyMapSupplement::~RyMapSupplement() {}

std::string RyMapSupplement::originText() const
{
  // Each number reads back as the same value (see RyUtil::fixedRealText).
  return RyUtil::fixedRealText(myOriginLatLong.getX()) + " " +
         RyUtil::fixedRealText(myOriginLatLong.getY()) + " " +
         RyUtil::fixedRealText(myOriginAltitude);
}

bool RyMapSupplement::hasOriginLatLongAlt() { return myHasOriginLatLongAlt; }
RyPose RyMapSupplement::getOriginLatLong() { return myOriginLatLong; }
double RyMapSupplement::getOriginAltitude() { return myOriginAltitude; }
RyTime RyMapSupplement::getTimeChanged() { return myTimeChanged; }

// Needs a non-null changeDetails. An unset origin gives the keyword alone, which the parse handler
// reads back as "no origin".
void RyMapSupplement::writeStateToLineSet(RyMapChangeDetails *changeDetails, int changeType)
{
  RyMapFileLineSetWriter writer(changeDetails->getSupplementLineSet(
    static_cast<RyMapChangeDetails::ChangeType>(changeType)));
  char line[1024];
  if (myHasOriginLatLongAlt)
    snprintf(line, sizeof(line), "%s %s%s", ORIGIN_KEYWORD, originText().c_str(), EOL_CHARS);
  else
    snprintf(line, sizeof(line), "%s%s", ORIGIN_KEYWORD, EOL_CHARS);
  writer.invoke(line);
}

void RyMapSupplement::setOriginLatLongAlt(bool hasOriginLatLong, const RyPose &originLatLong,
                                          double altitude, RyMapChangeDetails *changeDetails)
{
  // An unchanged origin leaves the change time and the line sets alone. Altitudes closer than
  // epsilon count as equal.
  if (hasOriginLatLong == myHasOriginLatLongAlt && originLatLong == myOriginLatLong &&
      std::fabs(altitude - myOriginAltitude) < RyMathUtil::epsilon())
    return;
  // Must run before the members are assigned, because the line is built from the current state.
  if (changeDetails != nullptr)
    writeStateToLineSet(changeDetails, RyMapChangeDetails::DELETED_LINES);
  myHasOriginLatLongAlt = hasOriginLatLong;
  myOriginLatLong = originLatLong;
  myOriginAltitude = altitude;
  myTimeChanged = RyMapChangedHelper::newChangeTime();
  if (changeDetails != nullptr)
    writeStateToLineSet(changeDetails, RyMapChangeDetails::ADDED_LINES);
}

void RyMapSupplement::writeSupplementToFunctor(RyFunctor1<const char *> *functor,
                                               const char *endOfLineChars)
{
  // Unlike the change lines, an unset origin writes nothing here.
  if (functor == nullptr || !myHasOriginLatLongAlt)
    return;
  char line[9999];
  snprintf(line, sizeof(line), "%s %s%s", ORIGIN_KEYWORD, originText().c_str(),
           endOfLineChars != nullptr ? endOfLineChars : "");
  // The text lives in a local array, so a functor that keeps it must copy it.
  functor->invoke(line);
}

void RyMapSupplement::clear()
{
  myTimeChanged = RyMapChangedHelper::newChangeTime();
  myHasOriginLatLongAlt = false;
  myOriginLatLong.setPose(0, 0, 0);
  myOriginAltitude = 0;
}

bool RyMapSupplement::addToFileParser(RyFileParser *fileParser)
{
  if (fileParser == nullptr)
    return false;
  // The parser receives the address of a member, so the registration must not outlive this object.
  if (!fileParser->addHandler(ORIGIN_KEYWORD, &myOriginLatLongAltCB))
  {
    RyLog::log(RyLog::Terse, "RyMapSupplement::addToFileParser: could not add handlers");
    return false;
  }
  RyLog::log(RyLog::Verbose, "RyMapSupplement::addToFileParser() successfully added handlers");
  return true;
}

bool RyMapSupplement::remFromFileParser(RyFileParser *fileParser)
{
  if (fileParser == nullptr)
    return false;
  fileParser->removeHandler(ORIGIN_KEYWORD, false);
  return true;
}

// Accepts no arguments (origin unset) or at least three numbers; further arguments are ignored.
// For "1.5 2.5 30" the pose becomes (1.5, 2.5, 0) and the altitude 30. A line with one or two
// arguments, or with text among the first three, returns false and keeps the earlier origin.
bool RyMapSupplement::handleOriginLatLongAlt(RyArgumentBuilder *arg)
{
  if (arg == nullptr)
    return false;
  if (arg->getCount() == 0)
  {
    myHasOriginLatLongAlt = false;
    myOriginLatLong.setPose(0, 0, 0);
    myOriginAltitude = 0;
    return true;
  }
  if (arg->getCount() >= 3 && arg->isDoubleAt(0) && arg->isDoubleAt(1) && arg->isDoubleAt(2))
  {
    myOriginLatLong.setPose(arg->getDoubleAt(0), arg->getDoubleAt(1), 0);
    myOriginAltitude = arg->getDoubleAt(2);
    myHasOriginLatLongAlt = true;
    return true;
  }
  RyLog::log(RyLog::Verbose,
             "RyMap::handleOriginLatLongAlt: line wrong, should be x, y, altitude point (in lat long altitude) as doulbles but is %s",
             RyLog::escaped(arg->getFullString()).c_str());
  return false;
}
