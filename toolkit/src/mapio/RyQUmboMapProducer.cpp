#include "RyQUmboMapProducer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyLineSegment.h"
#include "RyLog.h"
#include "RyMapChangeDetails.h"
#include "RyMapFileIdentity.h"
#include "RyMapInfoInterface.h"
#include "RyMapInterface.h"
#include "RyMapObject.h"
#include "RyMapObjects.h"
#include "RyMapObjectsInterface.h"
#include "RyMapSimple.h"
#include "RyMathUtil.h"
#include "RyPose.h"
#include "RyQArgInfo.h"
#include "RyQArgTaskBuilder.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQLineData.h"
#include "RyQMapData.h"
#include "RyQMapFileText.h"
#include "RyQMapInfo.h"
#include "RyQMapInfoArgDesc.h"
#include "RyQMapInfoBoundary.h"
#include "RyQMapInfoDock.h"
#include "RyQMapInfoFeedbackType.h"
#include "RyQMapInfoGoal.h"
#include "RyQMapInfoLocation.h"
#include "RyQMapInfoSector.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"
#include "RyQRedavUzov.h"
#include "RyQReleaseInParts.h"
#include "RyQRouteInfoList.h"
#include "RyQRouteInfoTask.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQUmboMapFileWriterThread.h"
#include "RyQUmboMapSectionFactory.h"
#include "md5.h"

namespace {

const char *const MAP_INFO = "MapInfo";
const char *const INACTIVE_MAP_INFO = "_MapInfo";
const char *const WITH_HEADING = "WithHeading";
const int WITH_HEADING_LENGTH = 11;
const char *const VIZEV_INFO = "RedavUzov";
/// How many lines back a line that makes nothing looks for the line it
/// follows in a save.
const size_t MAX_UNREAD_ANCHORS = 32;

/// Whether a line of the section that makes nothing is kept as read: the
/// sections of lines whose places the reader keeps no other way (the
/// types and values keep theirs by the names they give).
bool isUnreadKept(const std::string &section)
{
  return (section == "TaskInfo") || (section == "SchedTaskInfo") || (section == "RouteInfo") ||
         (section == "SchedInfo") || (section == "MetaInfo");
}

/// The key the lines after the n-th line that made nothing name it by: no
/// key of a line that made something begins with a line break.
std::string unreadKey(size_t index) { return "\n#unread" + std::to_string(index); }
const int EVENT_WAIT_MS = 3000;
const char *const UPDATE_OWNER = "RyQUmboMapProducer::updateUmboMap()";
const char *const PROCESS_OWNER = "RyQUmboMapProducer::processMap()";
/// The objects and lines of a map let go of between two looks at the
/// clock.
const size_t RELEASED_LINES_AT_ONCE = 16;

/// Process-wide table of section factories.
QMutex ourFactoryMutex;
std::map<std::string, std::shared_ptr<RyQUmboMapSectionFactory>> &factoryTable()
{
  static std::map<std::string, std::shared_ptr<RyQUmboMapSectionFactory>> table;
  return table;
}

std::string toStd(const QString &text)
{
  std::string result;
  RyQ::toStdString(&result, text);
  return result;
}

/// The type an object line names, without the suffix of a heading.
QString heldObjectType(const RyMapObject &object)
{
  QString type = RyQ::toQString(object.getType());
  if (type.endsWith(QLatin1String(WITH_HEADING)))
    type.chop(WITH_HEADING_LENGTH);
  return type;
}

/// A real coordinate as whole millimetres, truncated toward zero; a value
/// outside the integer range (or not a number) becomes the smallest integer.
int toInt(double value)
{
  if (!(value >= static_cast<double>(INT_MIN) && value < static_cast<double>(INT_MAX) + 1.0))
    return INT_MIN;
  return static_cast<int>(value);
}

/// A rectangle of whole millimetres, its corners ordered.
struct IntRect
{
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool hasArea() const { return (right != left) && (bottom != top); }
};

IntRect boundsOf(const RyPose &minPose, const RyPose &maxPose)
{
  IntRect rect;
  const int minX = toInt(minPose.getX());
  const int maxX = toInt(maxPose.getX());
  if ((minX == INT_MAX) || (maxX == INT_MIN))
    return rect;
  const int minY = toInt(minPose.getY());
  const int maxY = toInt(maxPose.getY());
  rect.left = std::min(minX, maxX);
  rect.right = std::max(minX, maxX);
  rect.top = std::min(minY, maxY);
  rect.bottom = std::max(minY, maxY);
  return rect;
}

/// A real coordinate of a map object as the nearest whole millimetre
/// (halves away from zero); a value outside the integer range (or not a
/// number) becomes the smallest integer.
int toNearestInt(double value) { return toInt(std::round(value)); }

/// Where the map shows a point of an object's line: in map coordinates
/// (a line's or an area's corners are given in the frame turned by its
/// heading) and in whole millimetres.
QPoint shownPoint(const RyMapObject &object, const RyPose &point)
{
  const RyPose shown = object.toMapFrame(point);
  return QPoint(toNearestInt(shown.getX()), toNearestInt(shown.getY()));
}

/// The ends of a line object as the map shows them; both at its pose for
/// a line that gives none.
std::pair<QPoint, QPoint> shownLineEnds(const RyMapObject &object)
{
  if (!object.isLineOrRegion())
  {
    const QPoint at(toNearestInt(object.getPose().getX()), toNearestInt(object.getPose().getY()));
    return {at, at};
  }
  return {shownPoint(object, object.getStartPose()), shownPoint(object, object.getEndPose())};
}

/// The corners of an area object in its own frame (the frame turned by its
/// heading), as its line gives them, in whole millimetres; both at its
/// pose for a line that gives none.
std::pair<QPoint, QPoint> frameCorners(const RyMapObject &object)
{
  auto whole = [](const RyPose &pose) {
    return QPoint(toNearestInt(pose.getX()), toNearestInt(pose.getY()));
  };
  if (!object.isLineOrRegion())
    return {whole(object.getPose()), whole(object.getPose())};
  return {whole(object.getStartPose()), whole(object.getEndPose())};
}

/// A tag for a library map object and the subject it stands for, unique in
/// the process (for 2^31 tags), never 0.
int newMapLineTag()
{
  static std::atomic<unsigned> next{0};
  return static_cast<int>(next.fetch_add(1) % static_cast<unsigned>(INT_MAX)) + 1;
}

/// Ties a subject made from an object line to that line.
void tagAsRead(RyMapObject *mapObject, RyQCoordDataSubject *subject)
{
  const int tag = newMapLineTag();
  mapObject->setTag(tag);
  subject->setMapLineTag(tag);
}

/// The library map's objects by their tags (the first of a tag).
using ObjectsByTag = std::unordered_map<int, const RyMapObject *>;

ObjectsByTag objectsByTag(const std::list<RyMapObject *> *objects)
{
  ObjectsByTag byTag;
  if (objects == nullptr)
    return byTag;
  byTag.reserve(objects->size());
  for (const RyMapObject *object : *objects)
    if ((object != nullptr) && (object->getTag() != 0))
      byTag.emplace(object->getTag(), object);
  return byTag;
}

/// Whether the object holds the type, name and description that a read of
/// the line gives it.
bool hasTextsAsRead(const RyMapObject &read, const QString &type, const std::string &name,
                    const std::string &description)
{
  QString readType = RyQ::toQString(read.getType());
  if (readType == QLatin1String("RobotHome"))
    readType = read.isLineOrRegion() ? QStringLiteral("HomeArea") : QStringLiteral("HomePoint");
  else if (!read.isLineOrRegion() && readType.endsWith(QLatin1String(WITH_HEADING)))
    readType.chop(WITH_HEADING_LENGTH);
  return (type == readType) && (name == read.getName()) && (description == read.getDescription());
}

/// Whether the pose shows all that a read of the line gives it: then its
/// line is written back as it was read, whatever form the line had.
bool isPoseAsRead(RyQPoseData *pose, const RyMapObject &read)
{
  const RyPose at = read.getPose();
  if ((pose->x() != toNearestInt(at.getX())) || (pose->y() != toNearestInt(at.getY())))
    return false;
  const int mode = pose->headingMode();
  // A pose without a heading keeps the heading its kind gives it.
  if ((mode != RyQPoseData::HEADING_NONE) && (pose->heading() != at.getTh()))
    return false;
  return (mode != RyQPoseData::HEADING_OPTIONAL) ||
         (pose->hasHeading() == QByteArray(read.getType()).endsWith(WITH_HEADING));
}

bool isLineAsRead(const QPolygon &points, const RyMapObject &read)
{
  const std::pair<QPoint, QPoint> ends = shownLineEnds(read);
  return (points.size() == 2) && (points.at(0) == ends.first) && (points.at(1) == ends.second);
}

bool isRectAsRead(RyQRectData *rect, const RyMapObject &read)
{
  const std::pair<QPoint, QPoint> corners = frameCorners(read);
  return rect->getGeometry() ==
         RyQRectData::rectGeometry(corners.first, corners.second, read.getPose().getTh());
}

/// The object line written for a subject as read: a copy of the line,
/// byte for byte.  The subject keeps its tag.
RyMapObject *writtenAsRead(const RyMapObject &read) { return new RyMapObject(read); }

/// The object line written anew for a subject: it keeps what of the line
/// read for it (if any) the editor does not show, the icon name and the
/// form of its texts, and the subject and the line share a new tag.
RyMapObject *writtenAnew(RyQCoordDataSubject *subject, const RyMapObject *read, const char *type,
                         const RyPose &pose, const std::string &description,
                         const std::string &name, bool hasFromTo, const RyPose &from,
                         const RyPose &to)
{
  auto *object = new RyMapObject(type, pose, description.c_str(),
                                 (read != nullptr) ? read->getIconName() : "ICON", name.c_str(),
                                 hasFromTo, from, to);
  if (read != nullptr)
    object->setTextsAsRead(read->getDescriptionAsRead(), read->getNameAsRead());
  const int tag = newMapLineTag();
  object->setTag(tag);
  subject->setMapLineTag(tag);
  return object;
}

QString digestText(const unsigned char *digest)
{
  static const char hex[] = "0123456789abcdef";
  QString text;
  for (int i = 0; i < 16; ++i)
  {
    text.append(QChar(hex[digest[i] >> 4]));
    text.append(QChar(hex[digest[i] & 0x0f]));
  }
  return text;
}

} // namespace

/// The producer's private record.
class RyQUmboMapProducerPrivate
{
public:
  ~RyQUmboMapProducerPrivate()
  {
    for (auto &section : myInfoParsers)
      for (auto &parser : section.second)
        delete parser.second;
    myInfoParsers.clear();
    myErrorLines.clear();
  }

  bool myIsMapEditable = false;
  bool myIsReadingInactive = false;
  /// Whether the last processMap copied the whole map into the map data.
  bool myIsLoadComplete = false;
  /// Whether the last processMap found every line of the file read and
  /// the data as many as the header counts.
  bool myIsReadWhole = false;
  /// True while startWrite copies the map data into the library map.
  bool myIsUpdating = false;
  RyQUmboMapFileWriterThread *myWriterThread = nullptr;
  std::map<std::string, std::map<std::string, RyQArgInfo *>> myInfoParsers;
  std::list<std::string> myErrorLines;
  /// Points of each scan type already turned into whole millimetres by the
  /// thread that read the map, so the GUI thread only takes them over.
  std::map<std::string, std::vector<QPoint>> myPreparedPoints;
  /// Why the last update of the library map failed; empty when unknown.
  QString myUpdateError;
  /// While createMapObjects runs: the objects it replaces, by their tags
  /// (see RyQCoordDataSubject::getMapLineTag).
  ObjectsByTag myReadObjects;
  /// MapInfo lines whose type could not be made and RedavUzov lines whose
  /// values no object could take, as they were read.
  std::vector<RyQUmboMapProducer::HeldLine> myHeldInfoLines;
  /// Object lines of the active objects that could not become objects.
  std::list<RyMapObject> myHeldObjects;
  /// The info lines of the last load that a save writes back as read
  /// while nobody edits them.
  RyQKeptInfoLines myKeptLines;
  /// A line of a task, route, schedule or meta info section that made
  /// nothing the editor writes (its parser refused it, or knows no line of
  /// its keyword, or it names a list kind no longer written, or a later
  /// line of the same thing replaced it), as it was read.  A save puts it
  /// back after the line it followed in the file.
  struct UnreadLine
  {
    std::string mySection;
    /// What the lines after it name it by (empty: none).
    std::string myKey;
    std::shared_ptr<RyArgumentBuilder> myLine;
    /// The keys of the lines before it in its section (its own kind's
    /// keys for unread lines), nearest first: it goes after the first
    /// of them that a save writes.
    std::vector<std::string> myAnchors;
    /// Whether it stands inside a route's, macro's or schedule's list: a
    /// reader takes it for that list's, so it goes with the list.
    bool myIsInList = false;
    /// For a line a later one of the same thing replaced: that thing's
    /// key.  It goes just before the line written for it, where the
    /// reader meets it first.
    std::string myTwinKey;
  };
  std::vector<UnreadLine> myUnreadLines;
  bool hasUnreadLines(const std::string &section) const
  {
    for (const UnreadLine &unread : myUnreadLines)
      if (unread.mySection == section)
        return true;
    return false;
  }
  /// While a section is written (mySectionWrites deep): what each line
  /// written so far stands for (RyQUmboMapProducer::keyWrittenLine).
  struct WrittenLine
  {
    std::string myKey;
    RyQTaskData *myTask = nullptr;
  };
  std::unordered_map<const RyArgumentBuilder *, WrittenLine> myWrittenLines;
  int mySectionWrites = 0;
  /// Whether the section being written has lines kept as read (or is
  /// written to learn them): only then are its lines named.
  bool myIsNamingLines = false;
  /// True while the sections are written to learn what the load left.
  bool myIsLearning = false;
};

namespace {

/// Completes the line written for an edited task with the values it
/// leaves out (those at their definition's), where the line read gave
/// words past its values: those words keep their places only behind every
/// value.
void fillValues(RyQUmboMapProducer *producer, const RyQKeptInfoLines::Line &read,
                RyQTaskData *task, const std::string &section, RyArgumentBuilder *line)
{
  if ((task == nullptr) || read.myUnused.empty() || (line->getCount() == 0))
    return;
  const size_t fields = RyQKeptInfoLines::fieldCount(*line);
  if (read.myUsedWords <= fields)
    return;
  auto *writer = dynamic_cast<RyQRouteInfoTask *>(producer->findInfoParser(
    RyQ::toQString(section.c_str()), RyQ::toQString(line->getArg(0))));
  std::list<RyConfigArg> *params = task->params();
  if ((writer == nullptr) || (params == nullptr) || (params->size() > read.myUsedWords))
    return;
  const size_t firstValue = read.myUsedWords - params->size();
  if (fields < firstValue)
    return;
  const size_t written = fields - firstValue;
  size_t index = 0;
  for (RyConfigArg &param : *params)
    if ((index++ >= written) && !writer->addParamArg(&param, line))
      return;
}

/// Lets the lines written for a section while it lives be named, where
/// the section has lines kept as read, and forgets their names once the
/// section is written.
class SectionWrite
{
public:
  SectionWrite(RyQUmboMapProducerPrivate *impl, const char *section) : myImpl(impl)
  {
    if (myImpl->mySectionWrites++ == 0)
      myImpl->myIsNamingLines = myImpl->myIsLearning || myImpl->myKeptLines.hasLines(section) ||
                                myImpl->hasUnreadLines(section);
  }
  ~SectionWrite()
  {
    if (--myImpl->mySectionWrites == 0)
    {
      // Let go of the table too: a section of a building's routes names
      // tens of thousands of lines.
      std::unordered_map<const RyArgumentBuilder *, RyQUmboMapProducerPrivate::WrittenLine>()
        .swap(myImpl->myWrittenLines);
      myImpl->myIsNamingLines = false;
    }
  }
  SectionWrite(const SectionWrite &) = delete;
  SectionWrite &operator=(const SectionWrite &) = delete;

private:
  RyQUmboMapProducerPrivate *myImpl;
};

} // namespace

// ---- Construction --------------------------------------------------------------

RyQUmboMapProducer::RyQUmboMapProducer(const char *sourceName, const char *sourceFileName,
                                       bool isMapEditable)
    : mySourceName(sourceName != nullptr ? sourceName : ""),
      mySourceFileName(sourceFileName != nullptr ? sourceFileName : ""), myUmboMap(nullptr),
      myImpl(std::make_unique<RyQUmboMapProducerPrivate>())
{
  myImpl->myIsMapEditable = isMapEditable;
  connect(RyQEnv::getIt(), &RyQEnv::aboutToDeleteMapData, this,
          &RyQUmboMapProducer::handleAboutToDeleteMapData);
  qDebug("%s:%s RyQUmboMapProducer created", RyLog::escaped(mySourceName).c_str(),
         RyLog::escaped(mySourceFileName).c_str());
}

RyQUmboMapProducer::~RyQUmboMapProducer()
{
  qDebug("%s:%s RyQUmboMapProducer destructor called", RyLog::escaped(mySourceName).c_str(),
         RyLog::escaped(mySourceFileName).c_str());
  // The writer uses this producer, its map and the map data until its job
  // ends: let it finish before anything goes.
  if (myImpl->myWriterThread != nullptr)
  {
    if (!myImpl->myWriterThread->isQuitRequested())
      myImpl->myWriterThread->requestQuit();
    myImpl->myWriterThread->wait();
    delete myImpl->myWriterThread;
    myImpl->myWriterThread = nullptr;
  }
  myImpl.reset();
  qDebug("%s:%s RyQUmboMapProducer destructor about to delete Umbo map",
         RyLog::escaped(mySourceName).c_str(), RyLog::escaped(mySourceFileName).c_str());
  // Nothing else holds the map now; one of many objects goes in parts, so
  // that the window whose map it was closes without holding the event
  // loop.
  RyMapSimple *map = myUmboMap;
  myUmboMap = nullptr;
  if (map != nullptr)
  {
    RyQReleaseInParts::later([map](const QDeadlineTimer &deadline) {
      while (!map->deleteSomeContent(RELEASED_LINES_AT_ONCE))
        if (RyQReleaseInParts::isPartOver(deadline))
          return false;
      delete map;
      return true;
    });
  }
  qDebug("%s:%s RyQUmboMapProducer destructor complete", RyLog::escaped(mySourceName).c_str(),
         RyLog::escaped(mySourceFileName).c_str());
}

void RyQUmboMapProducer::setSectionFactory(const QString &infoName,
                                           std::shared_ptr<RyQUmboMapSectionFactory> factory)
{
  QMutexLocker locker(&ourFactoryMutex);
  if (factory)
    factoryTable()[toStd(infoName)] = std::move(factory);
  else
    factoryTable().erase(toStd(infoName));
}

std::shared_ptr<RyQUmboMapSectionFactory> RyQUmboMapProducer::sectionFactory(const QString &infoName)
{
  QMutexLocker locker(&ourFactoryMutex);
  auto iter = factoryTable().find(toStd(infoName));
  return (iter != factoryTable().end()) ? iter->second : nullptr;
}

bool RyQUmboMapProducer::isMapEditable() { return myImpl->myIsMapEditable; }

void RyQUmboMapProducer::stopProduction()
{
  qDebug("%s:%s RyQUmboMapProducer stopProduction called", RyLog::escaped(mySourceName).c_str(),
         RyLog::escaped(mySourceFileName).c_str());
  RyQMapData *mapData = myMapDataPtr.data();
  if (mapData != nullptr)
  {
    mapData->lock("RyQUmboMapProducer::stopProduction()");
    myMapDataPtr = nullptr;
    mapData->unlock("RyQUmboMapProducer::stopProduction()");
    qDebug("%s:%s RyQUmboMapProducer stopProduction completed",
           RyLog::escaped(mySourceName).c_str(), RyLog::escaped(mySourceFileName).c_str());
  }
  else
  {
    qDebug("%s:%s RyQUmboMapProducer stopProduction null map data",
           RyLog::escaped(mySourceName).c_str(), RyLog::escaped(mySourceFileName).c_str());
  }
}

QStringList RyQUmboMapProducer::loadErrorLines()
{
  return RyQ::toShownLines(myImpl->myErrorLines);
}

void RyQUmboMapProducer::addLoadErrorLine(const QString &infoName, const QString &text)
{
  myImpl->myErrorLines.push_back(toStd(infoName) + ": " + toStd(text));
}

bool RyQUmboMapProducer::isLoadComplete() const { return myImpl->myIsLoadComplete; }

int RyQUmboMapProducer::heldLineCount() const
{
  return static_cast<int>(myImpl->myHeldInfoLines.size() + myImpl->myHeldObjects.size());
}

const std::vector<RyQUmboMapProducer::HeldLine> &RyQUmboMapProducer::heldLines() const
{
  return myImpl->myHeldInfoLines;
}

std::vector<std::pair<QString, bool>> RyQUmboMapProducer::heldLineTypes() const
{
  std::vector<std::pair<QString, bool>> types;
  for (const HeldLine &held : myImpl->myHeldInfoLines)
    types.emplace_back(held.myType, held.myIsData);
  for (const RyMapObject &held : myImpl->myHeldObjects)
    types.emplace_back(heldObjectType(held), false);
  return types;
}

bool RyQUmboMapProducer::isReadWhole() const
{
  return myImpl->myIsLoadComplete && myImpl->myIsReadWhole;
}

void RyQUmboMapProducer::createUmboMap()
{
  if (myUmboMap != nullptr)
  {
    qDebug("%s:%s RyQUmboMapProducer::createUmboMap() about to delete Umbo map",
           RyLog::escaped(mySourceName).c_str(), RyLog::escaped(mySourceFileName).c_str());
    delete myUmboMap;
    myUmboMap = nullptr;
  }
  qDebug("%s:%s RyQUmboMapProducer::createUmboMap() about to create Umbo map",
         RyLog::escaped(mySourceName).c_str(), RyLog::escaped(mySourceFileName).c_str());
  myUmboMap = new RyMapSimple("");
  myUmboMap->setSourceFileName(mySourceName.c_str(), mySourceFileName.c_str(), false);
  myUmboMap->setQuiet(true);
}

// ---- Parser registry --------------------------------------------------------

void RyQUmboMapProducer::removeInfoParsers(const QString &infoName)
{
  const std::string name = toStd(infoName);
  for (auto &section : myImpl->myInfoParsers)
  {
    if (!name.empty() && (section.first != name))
      continue;
    for (auto &parser : section.second)
      delete parser.second;
    section.second.clear();
  }
}

void RyQUmboMapProducer::addInfoParser(RyQArgInfo *info)
{
  if (!RYQ_ASSERT(info != NULL))
    return;
  if (myImpl->myIsReadingInactive)
  {
    RyQMapInfo *mapInfo = dynamic_cast<RyQMapInfo *>(info);
    if (mapInfo != nullptr)
      mapInfo->setActive(false);
  }
  std::map<std::string, RyQArgInfo *> &section = myImpl->myInfoParsers[toStd(info->infoName())];
  RyQArgInfo *&slot = section[toStd(info->keyword())];
  if ((slot != nullptr) && (slot != info))
    delete slot;
  slot = info;
}

RyQArgInfo *RyQUmboMapProducer::findInfoParser(const QString &infoName, const QString &keyword)
{
  auto sectionIter = myImpl->myInfoParsers.find(toStd(infoName));
  if (sectionIter == myImpl->myInfoParsers.end())
    return nullptr;
  auto iter = sectionIter->second.find(toStd(keyword));
  if (iter != sectionIter->second.end())
    return iter->second;
  iter = sectionIter->second.find(std::string());
  if (iter != sectionIter->second.end())
  {
    qDebug("RyQUmboMapProducer::findInfoParser() returning default parser for %s %s",
           RyLog::escaped(qPrintable(infoName)).c_str(),
           RyLog::escaped(qPrintable(keyword)).c_str());
    return iter->second;
  }
  return nullptr;
}

RyQArgInfo *RyQUmboMapProducer::findTaskBuilder(const QString &infoName, const QString &keyword)
{
  RyQArgInfo *info = findInfoParser(infoName, keyword);
  if ((info == nullptr) && !mySourceFileName.empty())
    qDebug("RyQUmboMapProducer::findTaskBuilder(%s, %s) could not find builder",
           RyLog::escaped(qPrintable(infoName)).c_str(),
           RyLog::escaped(qPrintable(keyword)).c_str());
  return info;
}

void RyQUmboMapProducer::createMapInfoParsers(const char *infoName)
{
  RyQMapData *mapData = myMapDataPtr.data();
  addInfoParser(new RyQMapInfoGoal(mapData, "GoalType", infoName));
  addInfoParser(new RyQMapInfoDock(mapData, "DockType", infoName));
  addInfoParser(new RyQMapInfoLocation(mapData, "LocationType", infoName));
  addInfoParser(new RyQMapInfoBoundary(mapData, "BoundaryType", infoName));
  addInfoParser(new RyQMapInfoSector(mapData, "SectorType", infoName));
  addInfoParser(new RyQMapInfoArgDesc(mapData, "ArgDesc", infoName));
  addInfoParser(new RyQMapInfoFeedbackType(mapData, "FeedbackType", infoName));
}

void RyQUmboMapProducer::createSectionParsers(const char *infoName)
{
  std::shared_ptr<RyQUmboMapSectionFactory> factory = sectionFactory(infoName);
  if (factory)
    factory->createParsers(this, myMapDataPtr.data(), RyQ::toQString(infoName));
}

// ---- Loading -------------------------------------------------------------------

namespace {

/// What became of one line of an object's values while its section is read.
struct ValuesLine
{
  RyArgumentBuilder *myLine = nullptr;
  /// The object the line named that took (myIsTaken) or refused it.
  RyQCoordDataSubject *myObject = nullptr;
  bool myIsTaken = false;
  /// Why the object refused it (RyQRedavUzov::refusal, refusalReason) and
  /// its values as the refusal left them.
  QString myRefusal;
  QString myReason;
  std::string myValuesAsRead;
};

/// Whether the line is a parameter of a type whose line was kept as read.
bool isOfHeldType(RyArgumentBuilder *line,
                  const std::vector<RyQUmboMapProducer::HeldLine> &heldLines)
{
  if (std::strcmp(line->getArg(0), "ArgDesc") != 0)
    return false;
  RyArgumentBuilder joined(*line);
  joined.joinQuoted(false);
  for (size_t i = 1; i < joined.getCount(); ++i)
  {
    if (RyQArgInfo::argKey(joined.getArg(i)) != QLatin1String("Parent"))
      continue;
    const QString parent = RyQArgInfo::argValue(joined.getArg(i));
    for (const RyQUmboMapProducer::HeldLine &held : heldLines)
      if ((held.myInfoName == QLatin1String(MAP_INFO)) && (held.myName == parent) &&
          (std::strcmp(held.myLine->getArg(0), "ArgDesc") != 0))
        return true;
  }
  return false;
}

} // namespace

bool RyQUmboMapProducer::processInfoLines(const QString &infoName,
                                          std::list<RyArgumentBuilder *> *lines)
{
  if (lines == nullptr)
    return true;
  bool isOk = true;
  const std::string name = toStd(infoName);
  // A line is listed as the file holds it, with its section's keyword.
  const std::string keyword = name + ":";
  const bool isValues = (infoName == QLatin1String(VIZEV_INFO));
  // A values line gives its object the values of the last line naming it
  // (names match without case), as a robot reads them: the earlier lines
  // that object took, and the lines no object could take, are kept as
  // read, once the whole section has told which object took which.
  std::vector<ValuesLine> valuesLines;
  std::unordered_map<RyQCoordDataSubject *, size_t> lastTaken;
  // The keys of the lines read so far, nearest first, for the place of a
  // line that makes nothing: back to the list the lines stand in.
  const bool isKeepingUnread = isUnreadKept(name);
  const bool isMetaInfo = (name == "MetaInfo");
  std::deque<std::string> recentKeys;
  bool isInList = false;
  size_t unreadCount = 0;
  auto keepUnread = [this, &name](const RyArgumentBuilder &line, const std::string &key,
                                  std::vector<std::string> anchors, bool isLineInList,
                                  const std::string &twinKey = std::string()) {
    RyQUmboMapProducerPrivate::UnreadLine unread;
    unread.mySection = name;
    unread.myKey = key;
    unread.myTwinKey = twinKey;
    unread.myLine = std::make_shared<RyArgumentBuilder>(line);
    unread.myAnchors = std::move(anchors);
    unread.myIsInList = isLineInList;
    myImpl->myUnreadLines.push_back(std::move(unread));
  };
  auto noteKey = [&recentKeys](const std::string &key) {
    recentKeys.push_front(key);
    if (recentKeys.size() > MAX_UNREAD_ANCHORS)
      recentKeys.pop_back();
  };
  // Of the meta info, a line the editor writes once: the last line read for
  // it, and the keys before it.
  std::unordered_map<std::string, std::pair<RyArgumentBuilder *, std::vector<std::string>>>
    metaLines;
  for (RyArgumentBuilder *line : *lines)
  {
    if ((line == nullptr) || (line->getCount() == 0))
      continue;
    RyQArgInfo *parser = findInfoParser(infoName, RyQ::toQString(line->getArg(0)));
    bool isLineFailed = false;
    bool isMadeNothing = true;
    if ((infoName == QLatin1String(MAP_INFO)) && isOfHeldType(line, myImpl->myHeldInfoLines))
    {
      // A parameter of a type whose line is kept as read stays with it.
      isLineFailed = true;
      parser = nullptr;
    }
    else if (parser != nullptr)
    {
      // The parser sees a copy, so that the map keeps the line as read.
      RyArgumentBuilder joined(*line);
      joined.joinQuoted(false);
      parser->clearReadLine();
      const int result = parser->process(&joined);
      if (result == RyQArgTaskBuilder::FAILED)
      {
        isLineFailed = true;
        qWarning("RyQUmboMapProducer::processInfoLines(%s) failed on \"%s\"",
                 RyLog::escaped(name).c_str(), RyLog::escaped(line->getFullString()).c_str());
      }
      else if (!parser->readLineKey().empty() && (infoName != QLatin1String(INACTIVE_MAP_INFO)))
      {
        // A line that names nothing it made (a list kind no longer
        // written, a step of no list) made nothing a save writes.
        isMadeNothing = (result == RyQArgTaskBuilder::NOT_HANDLED) ||
                        ((dynamic_cast<RyQRouteInfoTask *>(parser) != nullptr) &&
                         (RyQRouteInfo::currentTaskList() == nullptr));
        if (isKeepingUnread && !isMadeNothing)
        {
          const std::string &key = parser->readLineKey();
          if (dynamic_cast<RyQRouteInfoList *>(parser) != nullptr)
          {
            // A list's lines follow it; a line that makes nothing among
            // them is taken for that list's by a reader.
            recentKeys.clear();
            isInList = true;
          }
          if (isMetaInfo)
          {
            // A second line of what the editor writes once (the rotation,
            // the scan, a feature): the earlier one stays as it was read.
            auto earlier = metaLines.find(key);
            if (earlier != metaLines.end())
              keepUnread(*earlier->second.first, std::string(), earlier->second.second, false,
                         key);
            metaLines[key] = {line, std::vector<std::string>(recentKeys.begin(), recentKeys.end())};
          }
          noteKey(key);
        }
        myImpl->myKeptLines.read(name, parser->readLineKey(), line, joined,
                                 parser->unusedWords(), parser->usedWordCount());
      }
    }
    else
    {
      isLineFailed = true;
      qWarning("RyQUmboMapProducer::processInfoLines(%s) ignored \"%s\"",
               RyLog::escaped(name).c_str(), RyLog::escaped(line->getFullString()).c_str());
    }
    if (isKeepingUnread && isMadeNothing)
    {
      // The lines that follow it in the file follow it in a save.
      const std::string key = unreadKey(unreadCount++);
      keepUnread(*line, key, std::vector<std::string>(recentKeys.begin(), recentKeys.end()),
                 isInList);
      noteKey(key);
    }
    if (isValues)
    {
      ValuesLine values;
      values.myLine = line;
      auto *info = dynamic_cast<RyQRedavUzov *>(parser);
      if ((info != nullptr) && !isLineFailed)
      {
        values.myObject = info->takenObject();
        values.myIsTaken = true;
        auto taken = lastTaken.find(values.myObject);
        if (taken != lastTaken.end())
          valuesLines[taken->second].myIsTaken = false;
        lastTaken[values.myObject] = valuesLines.size();
      }
      else if (info != nullptr)
      {
        values.myObject = info->refusedObject();
        values.myRefusal = info->refusal();
        values.myReason = info->refusalReason();
        values.myValuesAsRead = info->refusedValues();
      }
      valuesLines.push_back(values);
      continue;
    }
    if (isLineFailed)
    {
      isOk = false;
      myImpl->myErrorLines.push_back(RyMapInterface::sectionLine(keyword.c_str(), *line));
      if (infoName == QLatin1String(MAP_INFO))
        holdInfoLine(infoName, line, parser);
    }
  }
  for (const ValuesLine &values : valuesLines)
  {
    if (values.myIsTaken)
      continue;
    isOk = false;
    myImpl->myErrorLines.push_back(RyMapInterface::sectionLine(keyword.c_str(), *values.myLine));
    // A line of an object that took another line's values stands in for
    // none: that object's own line carries them.
    const bool isTakenElsewhere =
      (values.myObject != nullptr) && (lastTaken.count(values.myObject) != 0);
    QString refusal = values.myRefusal;
    if (isTakenElsewhere)
    {
      const QString objectName = values.myObject->getMapObjectName();
      refusal =
        values.myRefusal.isEmpty()
          ? tr("A later line gives %1 its values; this line is kept in the file as it is.")
              .arg(objectName)
          : tr("The values of %1 on this line are not read (%2); it takes those of another "
               "line, and this line is kept in the file as it is.")
              .arg(objectName, values.myReason);
    }
    holdValuesLine(values.myLine, values.myObject, !isTakenElsewhere, values.myValuesAsRead,
                   refusal);
  }
  return isOk;
}


void RyQUmboMapProducer::holdInfoLine(const QString &infoName, RyArgumentBuilder *line,
                                      RyQArgInfo *parser)
{
  // A save never drops a line it read: the line goes back into the file as
  // it stands, among the written lines by the name it gives.
  RyArgumentBuilder joined(*line);
  joined.joinQuoted(false);
  HeldLine held;
  held.myInfoName = infoName;
  held.myLine = std::make_shared<RyArgumentBuilder>(*line);
  QString name;
  for (size_t i = 1; i < joined.getCount(); ++i)
  {
    const QString key = RyQArgInfo::argKey(joined.getArg(i));
    if ((key == QLatin1String("Name") && name.isNull()) || (key == QLatin1String("Parent")))
      name = RyQArgInfo::argValue(joined.getArg(i));
    else if (key == QLatin1String("IsData"))
    {
      const QString value = RyQArgInfo::argValue(joined.getArg(i));
      held.myIsData = (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) ||
                      (value == QLatin1String("1"));
    }
  }
  held.myName = name.isNull() ? QString("") : name;
  held.myType = held.myName;
  QString refusal;
  auto *mapInfo = dynamic_cast<RyQMapInfo *>(parser);
  if (mapInfo != nullptr)
    refusal = mapInfo->refusal();
  myImpl->myHeldInfoLines.push_back(held);
  if (!refusal.isEmpty())
    myImpl->myErrorLines.push_back("    " + toStd(refusal));
}

void RyQUmboMapProducer::holdValuesLine(RyArgumentBuilder *line, RyQCoordDataSubject *object,
                                        bool isStandIn, const std::string &valuesAsRead,
                                        const QString &refusal)
{
  // The values of an object: they belong to its type, or to the type of
  // the object line kept of that name.
  RyArgumentBuilder joined(*line);
  joined.joinQuoted(false);
  HeldLine held;
  held.myInfoName = QLatin1String(VIZEV_INFO);
  held.myLine = std::make_shared<RyArgumentBuilder>(*line);
  if (isStandIn)
  {
    held.myObject = object;
    held.myValuesAsRead = valuesAsRead;
  }
  held.myName = (joined.getCount() > 1) ? RyQArgInfo::unquote(RyQ::toQString(joined.getArg(1)))
                                        : QString("");
  if (object != nullptr)
    held.myType = object->getType();
  else
    for (const RyMapObject &heldObject : myImpl->myHeldObjects)
      if (RyQ::toQString(heldObject.getName()) == held.myName)
      {
        held.myType = heldObjectType(heldObject);
        break;
      }
  myImpl->myHeldInfoLines.push_back(held);
  if (!refusal.isEmpty())
    myImpl->myErrorLines.push_back("    " + toStd(refusal));
}

bool RyQUmboMapProducer::processSection(const char *infoName, const QString &message,
                                        QString *errorText)
{
  createSectionParsers(infoName);
  const std::string mapInfoName = std::string(infoName) + ":";
  bool isOk = processInfoLines(RyQ::toQString(infoName),
                               myUmboMap->getInfo(mapInfoName.c_str()));
  std::shared_ptr<RyQUmboMapSectionFactory> factory = sectionFactory(infoName);
  if (factory)
  {
    // A problem the factory finds once the whole section is read (a
    // reference to something no line defines) counts like a failed line.
    const size_t errorCount = myImpl->myErrorLines.size();
    factory->processingComplete(this, myMapDataPtr.data());
    if (myImpl->myErrorLines.size() > errorCount)
      isOk = false;
  }
  if (!isOk && (errorText != nullptr))
    errorText->append(message);
  return isOk;
}

bool RyQUmboMapProducer::processMap(QString *errorText)
{
  myImpl->myIsLoadComplete = false;
  myImpl->myIsReadWhole = false;
  RyQMapData *mapData = myMapDataPtr.data();
  if (!RYQ_ASSERT((mapData != NULL) && (myUmboMap != NULL)))
  {
    if (errorText != nullptr)
      errorText->append(tr("The map could not be loaded."));
    return false;
  }
  // One lock order on every road: the map data first, then the library map.
  mapData->lock(PROCESS_OWNER);
  myUmboMap->lock();
  myImpl->myErrorLines.clear();
  const std::list<std::string> scanTypeList = myUmboMap->getScanTypes();
  if (!RYQ_ASSERT((!scanTypeList.empty())))
  {
    myUmboMap->unlock();
    mapData->unlock(PROCESS_OWNER);
    if (errorText != nullptr)
      errorText->append(tr("The map lists no scan type; nothing was loaded."));
    return false;
  }
  // The types the read registers and removes are announced as one change,
  // once the read is through: whoever shows them all rebuilds once.
  RyQMapPrototypeMgr *types = mapData->getPrototypeMgr();
  types->beginTypeChanges();
  bool isOk = true;
  mapData->setScanTypes(scanTypeList);
  for (const std::string &scanType : scanTypeList)
    isOk = processMapScanData(scanType.c_str()) && isOk;

  // Lines the file reader skipped: the map lacks what they held, and the
  // user is to know it before the map is edited and saved.
  const std::list<std::string> unreadLines = myUmboMap->getUnreadLines();
  for (const std::string &line : unreadLines)
    myImpl->myErrorLines.push_back(line);
  const int unreadCount = myUmboMap->getUnreadLineCount();
  if (unreadCount > static_cast<int>(unreadLines.size()))
    myImpl->myErrorLines.push_back(
      toStd(tr("... and %1 more lines that could not be read")
              .arg(unreadCount - static_cast<int>(unreadLines.size()))));
  if ((unreadCount > 0) && (errorText != nullptr))
    errorText->append(tr("%1 lines of the map file could not be read.\n").arg(unreadCount));
  // Data the header counts but the file does not hold: the file lost its
  // end (or more), and a save would make the loss final.
  const std::list<std::string> countMismatches = myUmboMap->getDataCountMismatches();
  for (const std::string &text : countMismatches)
    myImpl->myErrorLines.push_back(text);
  if (!countMismatches.empty() && (errorText != nullptr))
    errorText->append(tr("The map file holds less or more data than its header says; it may "
                         "have been cut off.\n"));
  const bool isReadWhole = (unreadCount == 0) && countMismatches.empty();
  myImpl->myIsReadWhole = isReadWhole;

  RyQMapInfo::clearSeenTypes();
  removeInfoParsers(QString(""));
  myImpl->myHeldInfoLines.clear();
  myImpl->myHeldObjects.clear();
  myImpl->myKeptLines.clear();
  myImpl->myUnreadLines.clear();

  createMapInfoParsers(MAP_INFO);
  const bool isMapInfoOk = processInfoLines(MAP_INFO, myUmboMap->getMapInfo());
  if (!isMapInfoOk && (errorText != nullptr))
    errorText->append("Errors were detected in the MapInfo lines.\n");

  std::list<RyMapObject *> *objects = myUmboMap->getMapObjects();
  if (objects != nullptr)
    for (RyMapObject *object : *objects)
      isOk = processMapObject(object) && isOk;
  if (!isOk && (errorText != nullptr))
    errorText->append(tr("Errors were detected in the map object definitions.\n"));

  myImpl->myIsReadingInactive = true;
  createMapInfoParsers(INACTIVE_MAP_INFO);
  RyMapInfoInterface *inactiveInfo = myUmboMap->getInactiveInfo();
  if ((inactiveInfo != nullptr) &&
      !processInfoLines(INACTIVE_MAP_INFO, inactiveInfo->getMapInfo()) && (errorText != nullptr))
    errorText->append("Errors were detected in the inactive MapInfo lines.\n");
  RyMapObjectsInterface *inactiveObjects = myUmboMap->getInactiveObjects();
  if (inactiveObjects != nullptr)
  {
    bool isInactiveOk = true;
    std::list<RyMapObject *> *list = inactiveObjects->getMapObjects();
    if (list != nullptr)
      for (RyMapObject *object : *list)
        isInactiveOk = processMapObject(object) && isInactiveOk;
    if (!isInactiveOk)
      qDebug("RyQUmboMapProducer::processMap(%s) error processing inactive map objects",
             RyLog::escaped(qUtf8Printable(mapData->mapId().toQString())).c_str());
  }
  myImpl->myIsReadingInactive = false;
  RyQMapInfo::releaseBuiltInTypes(mapData);

  const bool isTaskInfoOk = processSection(
      "TaskInfo",
      tr("Errors were detected in the task definitions.  Select Routes, Download Robot Tasks "
         "to replace the task definitions.\n"),
      errorText);
  RyQTaskListData *masterList = mapData->taskList(RyQMapData::MASTER_TASK_LIST);
  if ((masterList != nullptr) && !masterList->isEmpty())
    masterList->setInitialized(true);

  const bool isRouteInfoOk = processSection(
      "RouteInfo",
      tr("Errors were detected in the route / macro definitions.\nPlease review the "
         "information in the  RouteBuilder and\ncorrect any errors before saving the map on "
         "the robot.\n\n"),
      errorText);
  RyQTaskListData *routeList = mapData->taskList(RyQMapData::ROUTE_LIST);
  if (routeList != nullptr)
    routeList->setInitialized(true);

  processSection("SchedTaskInfo", tr("Errors were detected in the schedule task definitions.\n"),
                 errorText);
  RyQTaskListData *schedTaskList = mapData->taskList(RyQMapData::SCHEDULE_TASK_LIST);
  if ((schedTaskList != nullptr) && !schedTaskList->isEmpty())
    schedTaskList->setInitialized(true);

  processSection("SchedInfo",
                 tr("Errors were detected in the schedule definitions.\nPlease review the "
                    "information in the  ScheduleBuilder and\ncorrect any errors before saving "
                    "the map on the robot.\n\n"),
                 errorText);
  processSection("MetaInfo", tr("Errors were detected in the meta info definitions. \n"),
                 errorText);
  processSection("RedavUzov",
                 tr("Errors were detected in the map object parameter definitions. \n"),
                 errorText);

  std::list<RyArgumentBuilder *> *remainder = myUmboMap->getRemainder();
  if (remainder != nullptr)
    for (RyArgumentBuilder *line : *remainder)
      if (line != nullptr)
        mapData->addRemainderLine(line->getLineToWrite());

  myImpl->myPreparedPoints.clear();
  types->endTypeChanges();
  learnWrittenLines(mapData);
  mapData->setInitialized(true);
  myImpl->myIsLoadComplete = true;
  myUmboMap->unlock();
  mapData->unlock(PROCESS_OWNER);
  return isOk && isReadWhole && isMapInfoOk && isTaskInfoOk && isRouteInfoOk;
}

void RyQUmboMapProducer::preparePoints()
{
  if (myUmboMap == nullptr)
    return;
  myUmboMap->lock();
  myImpl->myPreparedPoints.clear();
  for (const std::string &scanType : myUmboMap->getScanTypes())
  {
    std::vector<RyPose> *points = myUmboMap->getPoints(scanType.c_str());
    if ((points == nullptr) || points->empty())
      continue;
    std::vector<QPoint> &target = myImpl->myPreparedPoints[scanType];
    // Reserved, not resized: each point is written once, not zeroed first.
    target.reserve(points->size());
    for (const RyPose &point : *points)
      target.emplace_back(toInt(point.getX()), toInt(point.getY()));
  }
  myUmboMap->unlock();
}

bool RyQUmboMapProducer::processMapScanData(const char *scanType)
{
  if (!RYQ_ASSERT(scanType != NULL))
    return false;
  RyQMapData *mapData = myMapDataPtr.data();
  if (mapData == nullptr)
    return false;
  const IntRect pointRect =
      boundsOf(myUmboMap->getMinPose(scanType), myUmboMap->getMaxPose(scanType));
  const IntRect lineRect =
      boundsOf(myUmboMap->getLineMinPose(scanType), myUmboMap->getLineMaxPose(scanType));
  IntRect bounds = lineRect;
  if (pointRect.hasArea())
  {
    bounds = pointRect;
    if (lineRect.hasArea())
    {
      bounds.left = std::min(pointRect.left, lineRect.left);
      bounds.top = std::min(pointRect.top, lineRect.top);
      bounds.right = std::max(pointRect.right, lineRect.right);
      bounds.bottom = std::max(pointRect.bottom, lineRect.bottom);
    }
  }
  const char *display = myUmboMap->getDisplayString(scanType);
  if (display != nullptr)
    mapData->setScanTypeDisplay(scanType, display);
  mapData->setMinPos(QPoint(bounds.left, bounds.top), scanType);
  mapData->setMaxPos(QPoint(bounds.right, bounds.bottom), scanType);
  mapData->setResolution(myUmboMap->getResolution(""), scanType);

  std::vector<RyPose> *points = myUmboMap->getPoints(scanType);
  if (points != nullptr)
  {
    // The count comes from the map's own storage, so it is bounded by what
    // was read.
    auto prepared = myImpl->myPreparedPoints.find(scanType);
    RyQMapData::ScanData *freshScan = mapData->getMapScan(scanType);
    if ((prepared != myImpl->myPreparedPoints.end()) && (freshScan != nullptr) &&
        (prepared->second.size() == points->size()) && (points->size() <= INT_MAX) &&
        (freshScan->myPointIndex == 0))
    {
      // Taken over whole: no allocation and no pass over the points here.
      const int count = static_cast<int>(points->size());
      mapData->setNumPoints(0, scanType);
      freshScan->myPoints.swap(prepared->second);
      freshScan->myNumPoints = count;
      freshScan->myPointIndex = count;
      mapData->updateSummaryScan();
      myImpl->myPreparedPoints.erase(prepared);
    }
    else
    {
    mapData->setNumPoints(static_cast<int>(std::min<size_t>(points->size(), INT_MAX)), scanType);
    // The points go straight into the scan's storage, sized once above: a
    // map of millions of points must not keep the GUI thread for a lookup
    // per point.  The same limits apply as to appendScanPoint.
    RyQMapData::ScanData *scan = mapData->getMapScan(scanType);
    size_t room = 0;
    if ((scan != nullptr) && (scan->myPointIndex >= 0) && (scan->myPointIndex <= scan->myNumPoints))
      room = std::min(static_cast<size_t>(scan->myNumPoints - scan->myPointIndex),
                      scan->myPoints.size() - std::min(scan->myPoints.size(),
                                                       static_cast<size_t>(scan->myPointIndex)));
    const size_t count = std::min(room, points->size());
    QPoint *target = (count > 0) ? &scan->myPoints[static_cast<size_t>(scan->myPointIndex)] : nullptr;
    for (size_t i = 0; i < count; ++i)
      target[i] = QPoint(toInt((*points)[i].getX()), toInt((*points)[i].getY()));
    if (scan != nullptr)
      scan->myPointIndex += static_cast<int>(count);
    if (count < points->size())
      qDebug("RyQUmboMapProducer::processMapScanData(%s) error adding point",
             RyLog::escaped(qUtf8Printable(mapData->mapId().toQString())).c_str());
    }
  }
  else
  {
    mapData->setNumPoints(0, scanType);
  }

  std::vector<RyLineSegment> *lines = myUmboMap->getLines(scanType);
  if ((lines != nullptr) && !lines->empty())
  {
    const QString type = mapData->getDataLineType(scanType);
    for (const RyLineSegment &segment : *lines)
    {
      auto *line = new RyQLineData(QPoint(toInt(segment.getX1()), toInt(segment.getY1())),
                                   QPoint(toInt(segment.getX2()), toInt(segment.getY2())));
      line->setType(type);
      if (!mapData->addObject(type, line, false, true))
        delete line;
    }
  }
  return true;
}

bool RyQUmboMapProducer::processMapObject(RyMapObject *mapObject)
{
  if (!RYQ_ASSERT(mapObject != NULL))
    return false;
  RyQMapData *mapData = myMapDataPtr.data();
  if (mapData == nullptr)
    return false;
  bool isOk = false;
  QString type = RyQ::toQString(mapObject->getType());
  if (type == QLatin1String("RobotHome"))
  {
    isOk = processRobotHomeObject(mapObject);
  }
  else
  {
    if (type.endsWith(QLatin1String(WITH_HEADING)))
      type.chop(WITH_HEADING_LENGTH);
    RyQCoordDataSubject *prototype = mapData->getPrototypeMgr()->subjectPrototype(type);
    const bool isPoseType = qobject_cast<RyQPoseData *>(prototype) != nullptr;
    if ((prototype != nullptr) && (isPoseType == mapObject->isLineOrRegion()))
      // A point where the type draws lines or areas, or the other way: no
      // object of the type can be made from the line.
      qWarning("RyQUmboMapProducer::processMapObject() %s \"%s\" does not have the shape of "
               "its type",
               RyLog::escaped(mapObject->getType()).c_str(),
               RyLog::escaped(mapObject->getName()).c_str());
    else if (isPoseType)
      isOk = processMapPoseObject(mapObject);
    else if (qobject_cast<RyQLineData *>(prototype) != nullptr)
      isOk = processMapLineObject(mapObject);
    else if (qobject_cast<RyQRectData *>(prototype) != nullptr)
      isOk = processMapRectObject(mapObject);
    else
      qDebug("RyQUmboMapProducer::processMapObject() could not find shape for %s",
             RyLog::escaped(qPrintable(type)).c_str());
  }
  // Listed as its line stands in the file, its keyword included.
  if (!isOk)
    myImpl->myErrorLines.push_back(mapObject->lineText(
      myImpl->myIsReadingInactive ? RyMapObjects::INACTIVE_KEYWORD
                                  : RyMapObjects::DEFAULT_KEYWORD));
  // An active object the map could not make stays in the file as it was
  // read; the inactive objects are never rewritten.
  if (!isOk && !myImpl->myIsReadingInactive)
    myImpl->myHeldObjects.push_back(*mapObject);
  return isOk;
}

namespace {

/// A copy of the type's subject prototype when it is of class T, else null
/// (with the log line of a missing prototype).
template <class T>
T *cloneAs(RyQMapData *mapData, const QString &type, RyMapObject *mapObject)
{
  RyQCoordDataSubject *prototype = mapData->getPrototypeMgr()->subjectPrototype(type);
  RyQCoordDataSubject *copy = (prototype != nullptr) ? prototype->clone() : nullptr;
  T *subject = qobject_cast<T *>(copy);
  if (subject == nullptr)
  {
    delete copy;
    RyLog::log(RyLog::Normal,
               "Map object %s %s could not be created because there is no prototype; "
               "probably a MapInfo error",
               RyLog::escaped(mapObject->getType()).c_str(),
               RyLog::escaped(mapObject->getName()).c_str());
  }
  return subject;
}

} // namespace

bool RyQUmboMapProducer::processMapPoseObject(RyMapObject *mapObject)
{
  if (!RYQ_ASSERT(mapObject != NULL))
    return false;
  RyQMapData *mapData = myMapDataPtr.data();
  RYQ_ASSERT(!mapObject->isLineOrRegion());
  QString type = RyQ::toQString(mapObject->getType());
  const bool hasHeadingSuffix = type.endsWith(QLatin1String(WITH_HEADING));
  if (hasHeadingSuffix)
    type.chop(WITH_HEADING_LENGTH);
  RyQPoseData *poseData = cloneAs<RyQPoseData>(mapData, type, mapObject);
  if (!RYQ_ASSERT(poseData != NULL))
    return false;
  const RyPose pose = mapObject->getPose();
  poseData->setMapObjectName(RyQ::toQString(mapObject->getName()));
  poseData->setDescription(RyQ::toQString(mapObject->getDescription()));
  // Shown at the nearest millimetre; its line keeps what it gave.
  poseData->setPosition(toNearestInt(pose.getX()), toNearestInt(pose.getY()));
  if (poseData->headingMode() == 1)
    poseData->setHasHeading(hasHeadingSuffix);
  poseData->setHeading(pose.getTh());
  poseData->setType(type);
  tagAsRead(mapObject, poseData);
  if (!mapData->addObject(type, poseData, false, !myImpl->myIsReadingInactive))
  {
    delete poseData;
    return false;
  }
  return true;
}

bool RyQUmboMapProducer::processMapLineObject(RyMapObject *mapObject)
{
  if (!RYQ_ASSERT(mapObject != NULL))
    return false;
  RyQMapData *mapData = myMapDataPtr.data();
  const QString type = RyQ::toQString(mapObject->getType());
  RyQLineData *lineData = cloneAs<RyQLineData>(mapData, type, mapObject);
  if (!RYQ_ASSERT(lineData != NULL))
    return false;
  bool isOk = true;
  // The line's ends are given in the frame turned by its heading: the map
  // shows them where a robot reads them, in map coordinates.
  const std::pair<QPoint, QPoint> ends = shownLineEnds(*mapObject);
  if (!RYQ_ASSERT(mapObject->isLineOrRegion()))
  {
    RyLog::log(RyLog::Normal, "Map object %s %s is missing an endpoint; creating empty area at (%i, %i)",
               RyLog::escaped(mapObject->getType()).c_str(),
               RyLog::escaped(mapObject->getName()).c_str(), ends.first.x(), ends.first.y());
    isOk = false;
  }
  lineData->setMapObjectName(RyQ::toQString(mapObject->getName()));
  lineData->setDescription(RyQ::toQString(mapObject->getDescription()));
  lineData->setPoints(ends.first, ends.second);
  lineData->setType(type);
  lineData->setInitialized(true);
  tagAsRead(mapObject, lineData);
  if (!mapData->addObject(type, lineData, false, !myImpl->myIsReadingInactive))
  {
    delete lineData;
    return false;
  }
  return isOk;
}

bool RyQUmboMapProducer::processMapRectObject(RyMapObject *mapObject)
{
  if (!RYQ_ASSERT(mapObject != NULL))
    return false;
  RyQMapData *mapData = myMapDataPtr.data();
  const QString type = RyQ::toQString(mapObject->getType());
  RyQRectData *rectData = cloneAs<RyQRectData>(mapData, type, mapObject);
  if (!RYQ_ASSERT(rectData != NULL))
    return false;
  bool isOk = true;
  const std::pair<QPoint, QPoint> corners = frameCorners(*mapObject);
  if (!RYQ_ASSERT(mapObject->isLineOrRegion()))
  {
    RyLog::log(RyLog::Normal, "Map object %s %s is missing an endpoint; creating empty area at (%i, %i)",
               RyLog::escaped(mapObject->getType()).c_str(),
               RyLog::escaped(mapObject->getName()).c_str(), corners.first.x(), corners.first.y());
    isOk = false;
  }
  rectData->setMapObjectName(RyQ::toQString(mapObject->getName()));
  rectData->setDescription(RyQ::toQString(mapObject->getDescription()));
  rectData->setRect(corners.first, corners.second, mapObject->getPose().getTh());
  rectData->setType(type);
  rectData->setInitialized(true);
  tagAsRead(mapObject, rectData);
  if (!mapData->addObject(type, rectData, false, !myImpl->myIsReadingInactive))
  {
    delete rectData;
    return false;
  }
  return isOk;
}

bool RyQUmboMapProducer::processRobotHomeObject(RyMapObject *mapObject)
{
  if (!RYQ_ASSERT(mapObject != NULL))
    return false;
  RyQMapData *mapData = myMapDataPtr.data();
  const RyPose pose = mapObject->getPose();
  RyQCoordDataSubject *subject = nullptr;
  QString type;
  if (mapObject->isLineOrRegion())
  {
    auto *rectData = new RyQRectData();
    rectData->setMapObjectName(RyQ::toQString(mapObject->getName()));
    rectData->setDescription(RyQ::toQString(mapObject->getDescription()));
    const std::pair<QPoint, QPoint> corners = frameCorners(*mapObject);
    rectData->setRect(corners.first, corners.second, pose.getTh());
    rectData->setInitialized(true);
    subject = rectData;
    type = QStringLiteral("HomeArea");
  }
  else
  {
    auto *poseData = new RyQPoseData(0, 0, false);
    poseData->setMapObjectName(RyQ::toQString(mapObject->getName()));
    poseData->setDescription(RyQ::toQString(mapObject->getDescription()));
    poseData->setPosition(toNearestInt(pose.getX()), toNearestInt(pose.getY()));
    poseData->setHeading(pose.getTh());
    poseData->setInitialized(true);
    subject = poseData;
    type = QStringLiteral("HomePoint");
  }
  subject->setType(type);
  tagAsRead(mapObject, subject);
  if (!mapData->addObject(type, subject, false, !myImpl->myIsReadingInactive))
    delete subject;
  return true;
}

// ---- Saving ----------------------------------------------------------------------

void RyQUmboMapProducer::saveDataAs(const QString &fileName, const QString &sourceName,
                                    const QString &sourceFileName)
{
  startWrite(fileName, sourceName, sourceFileName, true);
}

bool RyQUmboMapProducer::isSaving()
{
  return myImpl->myIsUpdating ||
         ((myImpl->myWriterThread != nullptr) && myImpl->myWriterThread->isRunning());
}

void RyQUmboMapProducer::waitForWriter()
{
  if (myImpl->myWriterThread != nullptr)
    myImpl->myWriterThread->wait();
}

void RyQUmboMapProducer::handleAboutToDeleteMapData(const QString &mapName)
{
  RyQMapData *mapData = myMapDataPtr.data();
  if ((mapData != nullptr) && (mapData->mapId().toQString() == mapName))
    waitForWriter();
}

void RyQUmboMapProducer::startWrite(const QString &fileName, const QString &sourceName,
                                    const QString &sourceFileName, bool isSaveAs)
{
  qDebug("RyQUmboMapProducer::startWrite(%s, %i)", RyLog::escaped(qPrintable(fileName)).c_str(),
         isSaveAs ? 1 : 0);
  // A save is under way from the start of the copy into the library map
  // (which lets the GUI process events) until the writer has finished.
  if (isSaving())
  {
    qWarning("RyQUmboMapProducer::startWrite() %s is already being saved",
             RyLog::escaped(qPrintable(fileName)).c_str());
    RyQMapData *mapData = myMapDataPtr.data();
    if (mapData != nullptr)
      mapData->emitSaveComplete(false, tr("Map save already in progress"));
    return;
  }
  if (myImpl->myWriterThread == nullptr)
    myImpl->myWriterThread = new RyQUmboMapFileWriterThread(this);
  // The file names are paths (the source file name one on the robot): the
  // file system's encoding, never Latin-1.
  mySourceName = toStd(sourceName);
  mySourceFileName = RyQ::toStdPath(sourceFileName);
  QPointer<RyQMapData> mapData(myMapDataPtr.data());
  // updateUmboMap lets the GUI process events: a second save is refused
  // meanwhile, and this producer may even be deleted (then nothing below
  // may touch it).
  QPointer<RyQUmboMapProducer> self(this);
  myImpl->myIsUpdating = true;
  const bool isUpdated = updateUmboMap();
  if (self.isNull())
    return;
  myImpl->myIsUpdating = false;
  if (!RYQ_ASSERT(mapData != NULL))
    return;
  myImpl->myWriterThread->setJob(RyQ::toStdPath(fileName), mySourceName, mySourceFileName,
                                 mapData.data(), isSaveAs, isUpdated);
  myImpl->myWriterThread->setUpdateError(myImpl->myUpdateError);
  myImpl->myWriterThread->start();
}

bool RyQUmboMapProducer::updateUmboMap()
{
  if (!RYQ_ASSERT((myImpl->myIsMapEditable) && (myUmboMap != NULL) && (myMapDataPtr)))
    return false;
  QPointer<RyQUmboMapProducer> self(this);
  QPointer<RyQMapData> mapData(myMapDataPtr.data());
  myImpl->myUpdateError.clear();
  mapData->lock(UPDATE_OWNER);
  myUmboMap->lock();
  qDebug("RyQUmboMapProducer::updateUmboMap() about to save map. Edited:\n"
         "    POINT_DATA = %i,\n    LINE_DATA = %i,\n    MAP_OBJECT_DATA = %i,\n"
         "    VIZEV_INFO_DATA = %i,\n    META_INFO_DATA = %i\n    MAP_INFO_DATA = %i,\n"
         "    TASK_INFO_DATA = %i,\n    ROUTE_INFO_DATA = %i\n    SCHED_INFO_DATA = %i\n",
         mapData->isEdited(RyQMapData::POINT_DATA), mapData->isEdited(RyQMapData::LINE_DATA),
         mapData->isEdited(RyQMapData::MAP_OBJECT_DATA),
         mapData->isEdited(RyQMapData::VIZEV_INFO_DATA),
         mapData->isEdited(RyQMapData::META_INFO_DATA),
         mapData->isEdited(RyQMapData::MAP_INFO_DATA),
         mapData->isEdited(RyQMapData::TASK_INFO_DATA),
         mapData->isEdited(RyQMapData::ROUTE_INFO_DATA),
         mapData->isEdited(RyQMapData::SCHED_INFO_DATA));
  bool isFull = false;
  if (!mapData->isFeatureSupported("ChangeProcessing"))
  {
    isFull = true;
    qDebug("RyQUmboMapProducer::updateUmboMap() Feature ChangeProcessing not yet supported, "
           "updating all map");
    mapData->addSupportedFeature("ChangeProcessing");
  }
  RyMapChangeDetails *changes = mapChangeDetails();
  if (changes != nullptr)
  {
    RyMapFileIdentity mapId;
    myUmboMap->getMapId(&mapId, true);
    changes->setOrigMapId(mapId);
  }
  myUmboMap->setSourceFileName(mySourceName.c_str(), mySourceFileName.c_str(), true);
  bool result = true;

  const QStringList dataScanTypes = mapData->scanTypeList();
  const std::list<std::string> mapScanTypes = myUmboMap->getScanTypes();
  bool isScanTypesChanged = (static_cast<size_t>(dataScanTypes.size()) != mapScanTypes.size());
  if (!isScanTypesChanged)
  {
    auto mapIter = mapScanTypes.begin();
    for (const QString &dataType : dataScanTypes)
    {
      if (!RYQ_ASSERT(!dataType.isNull()))
        continue;
      if (dataType.compare(RyQ::toQString(*mapIter), Qt::CaseInsensitive) != 0)
        isScanTypesChanged = true;
      ++mapIter;
    }
  }
  if (isScanTypesChanged)
  {
    mapData->setEdited(RyQMapData::POINT_DATA, true);
    mapData->setEdited(RyQMapData::LINE_DATA, true);
    std::list<std::string> newTypes;
    RyQ::toStdList(&newTypes, dataScanTypes);
    myUmboMap->setScanTypes(newTypes);
  }
  for (const QString &scanType : dataScanTypes)
  {
    const std::string type = toStd(scanType);
    myUmboMap->setResolution(mapData->resolution(type.c_str()), type.c_str(), changes);
  }
  if (isFull || mapData->isEdited(RyQMapData::META_INFO_DATA))
    result = createMetaInfo(mapData.data());
  if (isFull || mapData->isEdited(RyQMapData::MAP_INFO_DATA))
    result = createMapInfo(mapData.data()) && result;

  // Between the stretches the GUI stays responsive; whatever was deleted
  // meanwhile ends the update.
  auto pause = [&]() -> bool {
    myUmboMap->unlock();
    mapData->unlock(UPDATE_OWNER);
    QCoreApplication::processEvents(QEventLoop::AllEvents, EVENT_WAIT_MS);
    if (self.isNull() || mapData.isNull())
      return false;
    mapData->lock(UPDATE_OWNER);
    myUmboMap->lock();
    return true;
  };

  if (!pause())
    return false;
  if (isFull || mapData->isEdited(RyQMapData::MAP_OBJECT_DATA) ||
      mapData->isEdited(RyQMapData::LINE_DATA))
    result = createMapObjects(mapData.data()) && result;

  if (!pause())
    return false;
  if (isFull || mapData->isEdited(RyQMapData::VIZEV_INFO_DATA))
    result = createRedavUzov(mapData.data()) && result;
  if (isFull || mapData->isEdited(RyQMapData::TASK_INFO_DATA))
    result = createTaskInfo(mapData.data()) && result;
  if (isFull || mapData->isEdited(RyQMapData::ROUTE_INFO_DATA))
    result = createRouteInfo(mapData.data()) && result;

  if (!pause())
    return false;
  if (isFull || mapData->isEdited(RyQMapData::SCHED_TASK_INFO_DATA))
    result = createSchedTaskInfo(mapData.data()) && result;
  if (isFull || mapData->isEdited(RyQMapData::SCHED_INFO_DATA))
    result = createSchedInfo(mapData.data()) && result;

  if (!pause())
    return false;
  if (isFull || mapData->isEdited(RyQMapData::POINT_DATA) || !myUmboMap->isSortedPoints(nullptr))
    result = createScanPoints(mapData.data()) && result;
  myUmboMap->unlock();
  mapData->unlock(UPDATE_OWNER);
  return result;
}

bool RyQUmboMapProducer::writeFile(const QString &fileName, const QString &sourceName,
                                   const QString &sourceFileName, RyQMapData *reportTo)
{
  myLastWriteError = 0;
  const bool isOk = doWriteFile(fileName, sourceName, sourceFileName, reportTo);
  // The user is told which file could not be written and the system's
  // reason, when the library map knows it.
  QString errorText("");
  if (!isOk && myLastWriteError != 0)
    errorText = tr("The file %1 could not be written: %2.")
                    .arg(fileName, qt_error_string(myLastWriteError));
  else if (!isOk)
    errorText = tr("An error occurred while attempting to write the map file.");
  if (reportTo != nullptr)
    reportTo->emitSaveComplete(isOk, errorText);
  return isOk;
}

bool RyQUmboMapProducer::doWriteFile(const QString &fileName, const QString &,
                                     const QString &, RyQMapData *reportTo)
{
  // The job's map data: the writer holds it alive (see
  // handleAboutToDeleteMapData), unlike the guarded pointer, which only the
  // GUI thread may read.
  RyQMapData *mapData = reportTo;
  if (!RYQ_ASSERT(mapData != NULL) || (myUmboMap == nullptr))
    return false;
  mapData->lock();
  unsigned char digest[16] = {0};
  const std::string path = RyQ::toStdPath(fileName);
  const bool isOk = myUmboMap->writeFile(path.c_str(), false, digest, sizeof(digest), -1);
  myLastWriteError = isOk ? 0 : myUmboMap->getLastWriteError();
  qDebug("RyQUmboMapProducer::writeFile() md5 digest = \"%s\"", qPrintable(digestText(digest)));
  if (isOk)
  {
    RyMapChangeDetails *changes = mapChangeDetails();
    if (changes != nullptr)
    {
      RyMapFileIdentity mapId;
      myUmboMap->getMapId(&mapId, false);
      changes->setNewMapId(mapId);
    }
    mapData->setMapId(RyQNullableString(fileName));
  }
  mapData->unlock();
  return isOk;
}

RyMapChangeDetails *RyQUmboMapProducer::mapChangeDetails() { return nullptr; }

// ---- Section writers ----------------------------------------------------------

bool RyQUmboMapProducer::writeSection(const char *infoName, RyQMapData *mapData)
{
  std::shared_ptr<RyQUmboMapSectionFactory> factory = sectionFactory(infoName);
  if (!factory)
    return true; // the section stays as the map holds it
  // A map that was never loaded through processMap (a new map) has no
  // parsers for the section yet: without them the section would be left
  // out of its first save, and written by a later one.
  auto section = myImpl->myInfoParsers.find(infoName);
  if ((section == myImpl->myInfoParsers.end()) || section->second.empty())
    factory->createParsers(this, mapData, RyQ::toQString(infoName));
  SectionWrite write(myImpl.get(), infoName);
  return factory->writeSection(this, mapData);
}

void RyQUmboMapProducer::learnWrittenLines(RyQMapData *mapData)
{
  RyQKeptInfoLines &kept = myImpl->myKeptLines;
  // A map that is never saved keeps nothing for a save.
  if (!myImpl->myIsMapEditable)
  {
    kept.clear();
    return;
  }
  myImpl->myIsLearning = true;
  if (kept.hasLines(MAP_INFO))
    createMapInfo(mapData);
  if (kept.hasLines("TaskInfo"))
    createTaskInfo(mapData);
  if (kept.hasLines("RouteInfo"))
    createRouteInfo(mapData);
  if (kept.hasLines("SchedTaskInfo"))
    createSchedTaskInfo(mapData);
  if (kept.hasLines("SchedInfo"))
    createSchedInfo(mapData);
  if (kept.hasLines("MetaInfo"))
    createMetaInfo(mapData);
  if (kept.hasLines(VIZEV_INFO))
    createRedavUzov(mapData);
  myImpl->myIsLearning = false;
  kept.settle();
}

const RyQKeptInfoLines &RyQUmboMapProducer::keptInfoLines() const { return myImpl->myKeptLines; }

void RyQUmboMapProducer::keepTypeLinesOf(const RyQUmboMapProducer &other, const QString &type)
{
  const std::string name = toStd(type);
  const std::string paramPrefix = RyQKeptInfoLines::nameKey("ArgDesc", name) + '\n';
  myImpl->myKeptLines.copyLines(other.keptInfoLines(), MAP_INFO, [&](const std::string &key) {
    for (const char *keyword : {"GoalType", "DockType", "LocationType", "BoundaryType",
                                "SectorType"})
      if (key == RyQKeptInfoLines::nameKey(keyword, name))
        return true;
    return key.compare(0, paramPrefix.size(), paramPrefix) == 0;
  });
}

void RyQUmboMapProducer::keyWrittenLine(const RyArgumentBuilder *line, const std::string &key,
                                        RyQTaskData *task)
{
  if ((line == nullptr) || key.empty() || !myImpl->myIsNamingLines)
    return;
  myImpl->myWrittenLines[line] = {key, task};
}

bool RyQUmboMapProducer::setInfoLines(const char *infoName,
                                      std::list<RyArgumentBuilder *> *lines)
{
  const std::string section = (infoName != nullptr) ? infoName : "";
  const std::string keyword = section + ":";
  RyQKeptInfoLines &kept = myImpl->myKeptLines;
  auto &written = myImpl->myWrittenLines;
  if (myImpl->myIsLearning)
  {
    if (lines != nullptr)
      for (RyArgumentBuilder *line : *lines)
      {
        auto iter = written.find(line);
        if ((line != nullptr) && (iter != written.end()))
          kept.learnWritten(section, iter->second.myKey, *line);
      }
    return true;
  }
  if (!RYQ_ASSERT(myUmboMap != NULL))
    return false;
  // What each line stands for, before the lines written as read replace
  // theirs: the lines that made nothing go back after them.
  std::vector<std::string> lineKeys;
  const bool hasUnread = (lines != nullptr) && myImpl->hasUnreadLines(section);
  if (hasUnread)
    for (RyArgumentBuilder *line : *lines)
    {
      auto iter = written.find(line);
      lineKeys.push_back(iter != written.end() ? iter->second.myKey : std::string());
    }
  bool isOk = true;
  if (lines != nullptr)
    for (RyArgumentBuilder *&line : *lines)
    {
      if (line == nullptr)
        continue;
      auto iter = written.find(line);
      const RyQKeptInfoLines::Line *read =
        (iter != written.end()) ? kept.find(section, iter->second.myKey) : nullptr;
      if ((read != nullptr) && (read->myWritten == line->getFullString()))
      {
        // Nobody edited what the line made: it goes back as the file held
        // it, its words past what a robot reads included.
        written.erase(iter);
        delete line;
        line = RyQKeptInfoLines::asRead(*read);
        continue;
      }
      if (read != nullptr)
      {
        fillValues(this, *read, iter->second.myTask, section, line);
        RyQKeptInfoLines::addUnused(*read, line);
      }
      // Written anew, a line must be one a robot reads whole.
      if (isOk && !checkInfoLine(keyword.c_str(), line))
        isOk = false;
    }
  if (hasUnread)
    insertUnreadLines(section, lineKeys, lines);
  myUmboMap->setInfo(keyword.c_str(), lines, mapChangeDetails());
  return isOk;
}

void RyQUmboMapProducer::insertUnreadLines(const std::string &section,
                                           const std::vector<std::string> &lineKeys,
                                           std::list<RyArgumentBuilder *> *lines)
{
  // Where each written line stands; a key given twice (a copy of a list
  // or a step carries its original's) goes by its first line.
  std::unordered_map<std::string, size_t> places;
  for (size_t i = 0; i < lineKeys.size(); ++i)
    if (!lineKeys[i].empty())
      places.emplace(lineKeys[i], i + 1);
  // The lines that go after a written line, by its place (0: before the
  // first).
  std::map<size_t, std::vector<RyArgumentBuilder *>> after;
  std::unordered_map<std::string, size_t> placedUnread;
  for (const RyQUmboMapProducerPrivate::UnreadLine &unread : myImpl->myUnreadLines)
  {
    if (unread.mySection != section)
      continue;
    size_t place = SIZE_MAX;
    if (!unread.myTwinKey.empty())
    {
      auto twin = places.find(unread.myTwinKey);
      if (twin != places.end())
        place = twin->second - 1;
    }
    for (const std::string &anchor : unread.myAnchors)
    {
      if (place != SIZE_MAX)
        break;
      auto line = places.find(anchor);
      if (line != places.end())
      {
        place = line->second;
        break;
      }
      auto before = placedUnread.find(anchor);
      if (before != placedUnread.end())
      {
        place = before->second;
        break;
      }
    }
    if (place == SIZE_MAX)
    {
      // Nothing before it in the file is written any more: a line that
      // came first still comes first; one of a list goes with its list;
      // the others go at the end.
      if (unread.myAnchors.empty())
        place = 0;
      else if (unread.myIsInList)
        continue;
      else
        place = lineKeys.size();
    }
    after[place].push_back(new RyArgumentBuilder(*unread.myLine));
    if (!unread.myKey.empty())
      placedUnread[unread.myKey] = place;
  }
  auto iter = lines->begin();
  size_t place = 0;
  for (const auto &entry : after)
  {
    // Before the line after the entry's place-th written line.
    for (; (place < entry.first) && (iter != lines->end()); ++place)
      ++iter;
    for (RyArgumentBuilder *line : entry.second)
      lines->insert(iter, line);
  }
}

bool RyQUmboMapProducer::createTaskInfo(RyQMapData *mapData)
{
  return writeSection("TaskInfo", mapData);
}

bool RyQUmboMapProducer::createRouteInfo(RyQMapData *mapData)
{
  return writeSection("RouteInfo", mapData);
}

bool RyQUmboMapProducer::createSchedTaskInfo(RyQMapData *mapData)
{
  return writeSection("SchedTaskInfo", mapData);
}

bool RyQUmboMapProducer::createSchedInfo(RyQMapData *mapData)
{
  return writeSection("SchedInfo", mapData);
}

bool RyQUmboMapProducer::createMetaInfo(RyQMapData *mapData)
{
  return writeSection("MetaInfo", mapData);
}

bool RyQUmboMapProducer::createRedavUzov(RyQMapData *mapData)
{
  return writeSection("RedavUzov", mapData);
}

bool RyQUmboMapProducer::createMapObjects(RyQMapData *mapData)
{
  if (!RYQ_ASSERT((myImpl->myIsMapEditable) && (myUmboMap != NULL) && (mapData)))
    return false;
  std::list<RyMapObject *> objects;
  bool isOk = true;
  myImpl->myReadObjects = objectsByTag(myUmboMap->getMapObjects());
  RyQMapPrototypeMgr *prototypes = mapData->getPrototypeMgr();
  const QStringList types = prototypes->registeredTypes();
  for (const QString &type : types)
  {
    bool isTypeOk = true;
    if (mapData->isDataLineType(type))
    {
      if (mapData->isEdited(RyQMapData::LINE_DATA) || !myUmboMap->isSortedLines(nullptr))
        isTypeOk = createScanLines(mapData);
    }
    else if (type == QLatin1String("HomeArea"))
    {
      isTypeOk = createRectObjects(mapData, type, "RobotHome", &objects);
    }
    else if (type == QLatin1String("HomePoint"))
    {
      isTypeOk = createPoseObjects(mapData, type, "RobotHome", &objects);
    }
    else
    {
      RyQCoordDataSubject *subject = prototypes->subjectPrototype(type);
      if (!RYQ_ASSERT(subject != NULL))
        continue;
      const std::string fileType = toStd(type);
      if (qobject_cast<RyQPoseData *>(subject) != nullptr)
        isTypeOk = createPoseObjects(mapData, type, fileType.c_str(), &objects);
      else if (qobject_cast<RyQRectData *>(subject) != nullptr)
        isTypeOk = createRectObjects(mapData, type, fileType.c_str(), &objects);
      else
        isTypeOk = createLineObjects(mapData, type, fileType.c_str(), &objects);
    }
    isOk = isTypeOk && isOk;
  }
  myImpl->myReadObjects = ObjectsByTag();
  // The lines the map could not make into objects go back as they were.
  for (const RyMapObject &held : myImpl->myHeldObjects)
    objects.push_back(new RyMapObject(held));
  myUmboMap->setMapObjects(&objects, false, mapChangeDetails());
  for (RyMapObject *object : objects)
    delete object;
  if (!isOk)
    qWarning("RyQUmboMapProducer::createMapObjects() an error occurred while saving the map items");
  return isOk;
}

QString RyQUmboMapProducer::updateError() const { return myImpl->myUpdateError; }

bool RyQUmboMapProducer::checkObjectTexts(RyQCoordDataSubject *object, const QString &type)
{
  const QString name = object->getMapObjectName();
  // A name or a description read from a file is written as it was read,
  // escaped where the plain form would not read back; only what no line
  // can hold is refused.
  if (RyQMapFileText::isWritable(name) && RyQMapFileText::isWritable(object->getDescription()))
    return true;
  // A file that could not be read back is never written.
  qWarning("RyQUmboMapProducer::createMapObjects() %s \"%s\" has a name or description that "
           "a map file cannot keep",
           RyLog::escaped(qUtf8Printable(type)).c_str(),
           RyLog::escaped(qUtf8Printable(name)).c_str());
  myImpl->myUpdateError =
    tr("The %1 \"%2\" has a name or description that a map file cannot keep: names and "
       "descriptions may not hold a tab, a line break or a letter outside Latin-1.")
      .arg(type, RyQMapFileText::shownText(name));
  return false;
}

bool RyQUmboMapProducer::checkObjectLine(const RyMapObject *mapObject,
                                         RyQCoordDataSubject *object, const QString &type)
{
  const size_t length = std::strlen(RyMapObjects::DEFAULT_KEYWORD) + 1 +
                        std::strlen(mapObject->toString()) + 1;
  const size_t words = RyMapInterface::countWords(mapObject->toString());
  if (length <= RyMapInterface::MAX_LINE_LENGTH && words <= RyMapInterface::MAX_LINE_WORDS)
    return true;
  // Cut, the line would lose the rest of its texts and their closing
  // quote (and a reader, whose words it would then lack, the whole map):
  // the save is refused instead.
  const QString name = object->getMapObjectName();
  if (words > RyMapInterface::MAX_LINE_WORDS)
  {
    qWarning("RyQUmboMapProducer::createMapObjects() the line of %s \"%s\" would have %i words",
             RyLog::escaped(qUtf8Printable(type)).c_str(),
             RyLog::escaped(qUtf8Printable(name)).c_str(), static_cast<int>(words));
    myImpl->myUpdateError =
      tr("The %1 \"%2\" has a name and a description that a map file cannot keep: together "
         "they have more words than the object's line in the file holds (%3 at most).")
        .arg(type, RyQMapFileText::shownText(name),
             QString::number(RyMapObject::maxTextWords(mapObject->isLineOrRegion())));
    return false;
  }
  qWarning("RyQUmboMapProducer::createMapObjects() the line of %s \"%s\" would be %i "
           "characters long",
           RyLog::escaped(qUtf8Printable(type)).c_str(),
           RyLog::escaped(qUtf8Printable(name)).c_str(), static_cast<int>(length));
  myImpl->myUpdateError =
    tr("The %1 \"%2\" has a name and a description that a map file cannot keep: together "
       "they are too long for the object's line in the file.")
      .arg(type, RyQMapFileText::shownText(name));
  return false;
}

bool RyQUmboMapProducer::checkInfoLines(const char *keyword,
                                        const std::list<RyArgumentBuilder *> &lines)
{
  for (const RyArgumentBuilder *line : lines)
    if ((line != nullptr) && !checkInfoLine(keyword, line))
      return false;
  return true;
}

bool RyQUmboMapProducer::checkInfoLine(const char *keyword, const RyArgumentBuilder *line)
{
  if (keyword == nullptr)
    keyword = "";
  const size_t length = std::strlen(keyword) + 1 + std::strlen(line->getFullString()) + 1;
  if (RyMapInterface::countWords(line->getFullString()) > RyMapInterface::MAX_LINE_WORDS)
  {
    const QString text = RyQ::toQString(line->getFullString());
    // A reader would drop the words past them, a closing quote among them.
    qWarning("RyQUmboMapProducer: a %s line has more words than a map file line holds",
             keyword);
    myImpl->myUpdateError =
      tr("A line of the map's %1 section has more words than a map file's line holds (%2 at "
         "most): %3")
        .arg(RyQ::toQString(keyword), QString::number(RyMapInterface::MAX_LINE_WORDS),
             RyQMapFileText::shownText(text));
    return false;
  }
  if (length <= RyMapInterface::MAX_LINE_LENGTH)
    return true;
  // A cut line would lose its end and the closing quote of a name on it.
  qWarning("RyQUmboMapProducer: a %s line of %i characters is too long for a map file", keyword,
           static_cast<int>(length));
  myImpl->myUpdateError =
    tr("A line of the map's %1 section is too long for a map file (a name or a value on it is "
       "too long): %2")
      .arg(RyQ::toQString(keyword),
           RyQMapFileText::shownText(RyQ::toQString(line->getFullString())));
  return false;
}

int RyQUmboMapProducer::maxObjectTextWords(RyQCoordDataSubject *object)
{
  return static_cast<int>(
    RyMapObject::maxTextWords(qobject_cast<RyQPoseData *>(object) == nullptr));
}

int RyQUmboMapProducer::maxObjectTextLength(RyQCoordDataSubject *object, const QString &type)
{
  QString fileType = type;
  bool hasFromTo = true;
  if (type == QLatin1String("HomeArea") || type == QLatin1String("HomePoint"))
    fileType = QStringLiteral("RobotHome");
  auto *pose = qobject_cast<RyQPoseData *>(object);
  if (pose != nullptr)
  {
    hasFromTo = false;
    // The heading may be switched on later: the longer type is counted.
    if (pose->headingMode() == 1)
      fileType += QLatin1String(WITH_HEADING);
  }
  return static_cast<int>(RyMapObject::maxTextLength(RyMapObjects::DEFAULT_KEYWORD,
                                                     toStd(fileType).c_str(), "ICON", hasFromTo));
}

const RyMapObject *RyQUmboMapProducer::readObjectOf(RyQCoordDataSubject *object) const
{
  auto iter = myImpl->myReadObjects.find(object->getMapLineTag());
  return (iter != myImpl->myReadObjects.end()) ? iter->second : nullptr;
}

bool RyQUmboMapProducer::addObjectLine(
  RyQCoordDataSubject *object, const QString &type,
  const std::function<bool(const RyMapObject &read)> &isShownAsRead,
  const std::function<RyMapObject *(const RyMapObject *read, const std::string &description,
                                    const std::string &name)> &writeAnew,
  std::list<RyMapObject *> *objects)
{
  bool isOk = checkObjectTexts(object, type);
  const std::string description = toStd(object->getDescription());
  const std::string name = toStd(object->getMapObjectName());
  const RyMapObject *read = readObjectOf(object);
  RyMapObject *mapObject =
    ((read != nullptr) && hasTextsAsRead(*read, type, name, description) && isShownAsRead(*read))
      ? writtenAsRead(*read)
      : writeAnew(read, description, name);
  isOk = checkObjectLine(mapObject, object, type) && isOk;
  objects->push_back(mapObject);
  return isOk;
}

bool RyQUmboMapProducer::createPoseObjects(RyQMapData *mapData, const QString &type,
                                           const char *fileType, std::list<RyMapObject *> *objects)
{
  bool isOk = true;
  for (RyQCoordDataSubject *object : mapData->objects(type, true))
  {
    RyQPoseData *poseData = qobject_cast<RyQPoseData *>(object);
    if (!RYQ_ASSERT(poseData != NULL))
      continue;
    auto isShownAsRead = [poseData](const RyMapObject &read) {
      return isPoseAsRead(poseData, read);
    };
    auto writeAnew = [poseData, fileType](const RyMapObject *read, const std::string &description,
                                          const std::string &name) {
      std::string writtenType = fileType != nullptr ? fileType : "";
      // A kind without headings shows none and takes none: the heading its
      // line gave stays.
      const bool isHeadingKept =
        (read != nullptr) && (poseData->headingMode() == RyQPoseData::HEADING_NONE);
      const RyPose pose(poseData->x(), poseData->y(),
                        isHeadingKept ? read->getPose().getTh()
                                      : RyMathUtil::normalizeAngle(poseData->heading()));
      if (poseData->headingMode() == 1)
      {
        if (poseData->hasHeading())
          writtenType += WITH_HEADING;
      }
      else if ((read != nullptr) && (read->getType() == writtenType + WITH_HEADING))
      {
        // Where the kind decides the heading, the type reads the same with
        // and without the heading's suffix: the form the file held stays.
        writtenType = read->getType();
      }
      return writtenAnew(poseData, read, writtenType.c_str(), pose, description, name, false, pose,
                         pose);
    };
    isOk = addObjectLine(poseData, type, isShownAsRead, writeAnew, objects) && isOk;
  }
  return isOk;
}

bool RyQUmboMapProducer::createLineObjects(RyQMapData *mapData, const QString &type,
                                           const char *fileType, std::list<RyMapObject *> *objects)
{
  bool isOk = true;
  for (RyQCoordDataSubject *object : mapData->objects(type, true))
  {
    if (!RYQ_ASSERT(object != NULL))
      continue;
    const QPolygon points = object->getPoints();
    if (!RYQ_ASSERT(points.count() == 2))
      continue;
    auto isShownAsRead = [&points](const RyMapObject &read) { return isLineAsRead(points, read); };
    auto writeAnew = [object, &points, fileType](const RyMapObject *read,
                                                 const std::string &description,
                                                 const std::string &name) {
      // Written anew, a line is given unturned: its ends in map
      // coordinates, where the map shows them, and its own pose its
      // midpoint, as map files carry it.
      const RyPose from(points.at(0).x(), points.at(0).y(), 0);
      const RyPose to(points.at(1).x(), points.at(1).y(), 0);
      const RyPose pose((from.getX() + to.getX()) / 2.0, (from.getY() + to.getY()) / 2.0, 0);
      return writtenAnew(object, read, fileType, pose, description, name, true, from, to);
    };
    isOk = addObjectLine(object, type, isShownAsRead, writeAnew, objects) && isOk;
  }
  return isOk;
}

bool RyQUmboMapProducer::createRectObjects(RyQMapData *mapData, const QString &type,
                                           const char *fileType, std::list<RyMapObject *> *objects)
{
  bool isOk = true;
  for (RyQCoordDataSubject *object : mapData->objects(type, true))
  {
    RyQRectData *rectData = qobject_cast<RyQRectData *>(object);
    if (!RYQ_ASSERT(rectData != NULL))
      continue;
    auto isShownAsRead = [rectData](const RyMapObject &read) {
      return isRectAsRead(rectData, read);
    };
    auto writeAnew = [rectData, fileType](const RyMapObject *read, const std::string &description,
                                          const std::string &name) {
      // A map file gives the corners in the frame turned by the heading
      // about the map origin.  The rectangle's own frame also holds where
      // it was moved and the shift of a turn about its centre, so the
      // corners are taken into the file's frame (not its local corners as
      // they are).
      const RyQRect frame = rectData->getOriginFrameRect();
      const double rotation = RyMathUtil::normalizeAngle(rectData->getRotation());
      const RyPose from(frame.left(), frame.top(), 0);
      const RyPose to(frame.right(), frame.bottom(), 0);
      // The object's own pose is the centre of the turned rectangle, as
      // map files carry it.
      const double midX = (from.getX() + to.getX()) / 2.0;
      const double midY = (from.getY() + to.getY()) / 2.0;
      const double radians = rotation * M_PI / 180.0;
      const RyPose pose(midX * std::cos(radians) - midY * std::sin(radians),
                        midX * std::sin(radians) + midY * std::cos(radians), rotation);
      return writtenAnew(rectData, read, fileType, pose, description, name, true, from, to);
    };
    isOk = addObjectLine(rectData, type, isShownAsRead, writeAnew, objects) && isOk;
  }
  return isOk;
}

bool RyQUmboMapProducer::createScanPoints(RyQMapData *mapData)
{
  if (!RYQ_ASSERT((myImpl->myIsMapEditable) && (myUmboMap != NULL) && (mapData)))
    return false;
  for (const QString &scanType : mapData->scanTypeList())
  {
    const std::string type = toStd(scanType);
    std::vector<RyPose> points;
    const RyQMapData::ScanData *scan = mapData->getMapScan(type.c_str());
    if (scan != nullptr)
    {
      const size_t count =
          std::min(scan->myPoints.size(), static_cast<size_t>(std::max(0, scan->myPointIndex)));
      points.reserve(count);
      for (size_t i = 0; i < count; ++i)
        points.emplace_back(scan->myPoints[i].x(), scan->myPoints[i].y(), 0);
    }
    std::sort(points.begin(), points.end());
    myUmboMap->setPoints(&points, type.c_str(), true, mapChangeDetails());
  }
  return true;
}

bool RyQUmboMapProducer::createScanLines(RyQMapData *mapData)
{
  if (!RYQ_ASSERT((myImpl->myIsMapEditable) && (myUmboMap != NULL) && (mapData)))
    return false;
  for (const QString &scanType : mapData->scanTypeList())
  {
    const std::string type = toStd(scanType);
    std::vector<RyLineSegment> lines;
    for (RyQCoordDataSubject *object : mapData->objects(mapData->getDataLineType(type.c_str()), true))
    {
      RyQLineData *line = qobject_cast<RyQLineData *>(object);
      if (line == nullptr)
        continue;
      const QPoint start = line->getStartPoint();
      const QPoint end = line->getEndPoint();
      lines.emplace_back(start.x(), start.y(), end.x(), end.y());
    }
    std::sort(lines.begin(), lines.end());
    myUmboMap->setLines(&lines, type.c_str(), true, mapChangeDetails());
  }
  return true;
}

bool RyQUmboMapProducer::createTaskListInfo(RyQTaskListData *taskList,
                                            RyQArgTaskBuilder *listBuilder,
                                            RyQArgTaskBuilder *taskBuilder,
                                            RyQArgTaskBuilder *paramBuilder,
                                            std::list<RyArgumentBuilder *> *lines, bool skipMacros)
{
  if (!RYQ_ASSERT(taskList != NULL))
    return false;
  // Each line a builder appends is named after what it stands for, so
  // that the save finds the line the file held for it (setInfoLines).
  const bool isNaming = myImpl->myIsNamingLines && (lines != nullptr);
  auto lastLine = [lines]() { return lines->empty() ? lines->end() : std::prev(lines->end()); };
  auto nameAppended = [this, lines](std::list<RyArgumentBuilder *>::iterator last,
                                    const std::function<std::string(RyArgumentBuilder *)> &key,
                                    RyQTaskData *task) {
    for (auto iter = (last == lines->end()) ? lines->begin() : std::next(last);
         iter != lines->end(); ++iter)
      if ((*iter != nullptr) && ((*iter)->getCount() > 0))
        keyWrittenLine(*iter, key(*iter), task);
  };
  bool isOk = true;
  if (listBuilder != nullptr)
  {
    auto last = isNaming ? lastLine() : std::list<RyArgumentBuilder *>::iterator();
    isOk = listBuilder->addArgBuilder(lines, taskList, nullptr, nullptr) !=
           RyQArgTaskBuilder::FAILED;
    if (isNaming && (taskList->lineTag() != 0))
    {
      const int tag = taskList->lineTag();
      nameAppended(
        last,
        [tag](RyArgumentBuilder *line) { return RyQKeptInfoLines::taskKey(line->getArg(0), tag); },
        nullptr);
    }
  }
  std::vector<RyQTaskData *> tasks;
  for (int i = 0; i < taskList->count(); ++i)
    tasks.push_back(taskList->task(i));
  if (taskList->isNameIndexed())
    std::stable_sort(tasks.begin(), tasks.end(), [](RyQTaskData *a, RyQTaskData *b) {
      if ((a == nullptr) || (b == nullptr))
        return (a != nullptr) && (b == nullptr);
      return a->taskName().compare(b->taskName(), Qt::CaseInsensitive) < 0;
    });
  for (RyQTaskData *task : tasks)
  {
    if (!RYQ_ASSERT(task != NULL))
      continue;
    if (skipMacros && task->isMacroTask())
      continue;
    const bool isNamingTask = isNaming && (task->lineTag() != 0);
    if (taskBuilder != nullptr)
    {
      auto last = isNamingTask ? lastLine() : std::list<RyArgumentBuilder *>::iterator();
      isOk = (taskBuilder->addArgBuilder(lines, taskList, task, nullptr) !=
              RyQArgTaskBuilder::FAILED) &&
             isOk;
      // A task's lines (a goal's switches, a group's routes) are told
      // apart by their keywords, the n-th of a keyword by its place.
      std::vector<std::pair<std::string, int>> keywordCounts;
      if (isNamingTask)
        nameAppended(
          last,
          [&keywordCounts, task](RyArgumentBuilder *line) {
            const std::string keyword = line->getArg(0);
            auto count = std::find_if(keywordCounts.begin(), keywordCounts.end(),
                                      [&keyword](const auto &k) { return k.first == keyword; });
            if (count == keywordCounts.end())
              count = keywordCounts.insert(keywordCounts.end(), {keyword, 0});
            return RyQKeptInfoLines::taskKey(keyword, task->lineTag(), count->second++);
          },
          task);
    }
    if (paramBuilder != nullptr)
    {
      std::list<RyConfigArg> *params = task->params();
      if (!RYQ_ASSERT(params != NULL))
        continue;
      for (RyConfigArg &param : *params)
      {
        auto last = isNamingTask ? lastLine() : std::list<RyArgumentBuilder *>::iterator();
        isOk = (paramBuilder->addArgBuilder(lines, taskList, task, &param) !=
                RyQArgTaskBuilder::FAILED) &&
               isOk;
        if (isNamingTask)
        {
          const std::string paramName = (param.getName() != nullptr) ? param.getName() : "";
          nameAppended(
            last,
            [task, &paramName](RyArgumentBuilder *line) {
              return RyQKeptInfoLines::taskKey(line->getArg(0), task->lineTag(), 0, paramName);
            },
            task);
        }
      }
    }
  }
  return isOk;
}

bool RyQUmboMapProducer::createMapInfo(RyQMapData *mapData)
{
  if (!RYQ_ASSERT((mapData) && (myUmboMap != NULL)))
    return false;
  // A map that was never loaded through processMap has no descriptors yet.
  if (findInfoParser(MAP_INFO, "GoalType") == nullptr)
    createMapInfoParsers(MAP_INFO);
  SectionWrite write(myImpl.get(), MAP_INFO);
  static const char *const keywords[][2] = {{"GoalType", "Goal"},
                                            {"DockType", "Dock"},
                                            {"LocationType", "Location"},
                                            {"BoundaryType", "Boundary"},
                                            {"SectorType", "Sector"}};
  std::map<QString, RyQMapInfo *> parentTypeToInfoMap;
  for (const auto &pair : keywords)
  {
    RyQMapInfo *mapInfo = dynamic_cast<RyQMapInfo *>(findInfoParser(MAP_INFO, pair[0]));
    if (RYQ_ASSERT(mapInfo != NULL))
      parentTypeToInfoMap[QString(pair[1])] = mapInfo;
  }
  RyQMapInfoArgDesc *argDesc = dynamic_cast<RyQMapInfoArgDesc *>(findInfoParser(MAP_INFO, "ArgDesc"));
  RyQMapInfoFeedbackType *feedback =
      dynamic_cast<RyQMapInfoFeedbackType *>(findInfoParser(MAP_INFO, "FeedbackType"));

  RyQMapPrototypeMgr *prototypes = mapData->getPrototypeMgr();
  // Ordered by lower-case name; of two names equal but for case the one
  // registered later stays (loading refuses such pairs).
  std::map<QString, QString> typesByLowerName;
  for (const QString &type : prototypes->registeredTypes())
  {
    const QString lower = type.toLower();
    auto iter = typesByLowerName.find(lower);
    if (iter != typesByLowerName.end())
      qWarning("RyQUmboMapProducer::createMapInfo() type %s replaces type %s",
               RyLog::escaped(qPrintable(type)).c_str(),
               RyLog::escaped(qPrintable(iter->second)).c_str());
    typesByLowerName[lower] = type;
  }
  // The lines whose type could not be made, as they were read: each after
  // the type of its name in any letter case, in the order they were read.
  std::multimap<QString, RyArgumentBuilder *> heldByLowerName;
  std::set<QString> heldNames;
  for (const RyQUmboMapProducer::HeldLine &held : myImpl->myHeldInfoLines)
  {
    if (held.myInfoName != QLatin1String(MAP_INFO))
      continue;
    heldByLowerName.emplace(held.myName.toLower(), held.myLine.get());
    heldNames.insert(held.myName);
    typesByLowerName.emplace(held.myName.toLower(), QString());
  }
  std::list<RyArgumentBuilder *> lines;
  for (const auto &entry : typesByLowerName)
  {
    const QString &type = entry.second;
    // A type without a parent is one of the map data's built-in types.  A
    // MapInfo line gives every other type a parent; the built-in goal and
    // dock are written with the keyword of their kind, unless a line kept
    // as it was read stands for them; the other built-in types (forbidden
    // lines and areas, home, data lines) have no keyword.
    QString parent = type.isEmpty() ? QString() : prototypes->parentType(type);
    if (parent.isEmpty() && ((type == QLatin1String("Goal")) || (type == QLatin1String("Dock"))) &&
        (heldNames.count(type) == 0))
      parent = type;
    auto mapIter = parentTypeToInfoMap.find(parent);
    if (!parent.isEmpty() && RYQ_ASSERT(mapIter != parentTypeToInfoMap.end()))
    {
      const std::string typeName = toStd(type);
      const size_t before = lines.size();
      const int result = mapIter->second->addArgBuilder(&lines, type);
      if (result == RyQArgTaskBuilder::NOT_HANDLED)
        qDebug("RyQUmboMapProducer::createMapInfo() error saving map info for %s",
               RyLog::escaped(qPrintable(type)).c_str());
      if (lines.size() > before)
        keyWrittenLine(lines.back(), RyQKeptInfoLines::nameKey(lines.back()->getArg(0), typeName));
      // A type's parameters follow its own line, where the reader expects them.
      const size_t typeLines = lines.size();
      if ((result == RyQArgTaskBuilder::ADDED) && (argDesc != nullptr) &&
          (argDesc->addArgBuilder(&lines, type) != RyQArgTaskBuilder::ADDED))
        qDebug("RyQUmboMapProducer::createMapInfo() error saving parameters of %s",
               RyLog::escaped(qPrintable(type)).c_str());
      auto param = lines.end();
      for (size_t i = typeLines; i < lines.size(); ++i)
        --param;
      for (; param != lines.end(); ++param)
        keyWrittenLine(*param, RyQKeptInfoLines::nameKey(
                                 (*param)->getArg(0), typeName,
                                 RyQKeptInfoLines::pairValue(**param, "Name")));
    }
    const auto held = heldByLowerName.equal_range(entry.first);
    for (auto iter = held.first; iter != held.second; ++iter)
      lines.push_back(new RyArgumentBuilder(*iter->second));
  }
  if (feedback != nullptr)
    feedback->addArgBuilder(&lines);
  const bool isOk = setInfoLines(MAP_INFO, &lines);
  for (RyArgumentBuilder *line : lines)
    delete line;
  return isOk;
}
