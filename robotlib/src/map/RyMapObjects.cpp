/*
 * Keeps a list of map objects that it owns by pointer, fills it from map file lines and writes it
 * back as such lines. A parser the list is registered with hands lines to handleMapObject, which
 * appends an object and marks the list unsorted; sorting waits until getMapObjects or
 * setMapObjects needs the order. Copies are deep, so two lists share no objects. setMapObjects
 * replaces the contents with copies of another list and can report the difference as deleted and
 * added lines.
 */
#include "RyMapObjects.h"

#include <strings.h>

#include <unordered_set>

#include "RyArgumentBuilder.h"
#include "RyFileParser.h"
#include "RyLog.h"
#include "RyMapChangedHelper.h"
#include "RyMapChangeDetails.h"
#include "RyMapFileLineSetWriter.h"
#include "RyMapInterface.h"
#include "RyMapObject.h"

const char *RyMapObjects::DEFAULT_KEYWORD = "Vizev:";
const char *RyMapObjects::INACTIVE_KEYWORD = "_Vizev:";

namespace
{
// Puts null pointers before all objects and treats two nulls as equal, which keeps this a strict
// weak ordering as std::list::sort requires.
bool objectPtrLess(const RyMapObject *a, const RyMapObject *b)
{
  if (a == nullptr)
    return b != nullptr;
  if (b == nullptr)
    return false;
  return *a < *b;
}

// A null name or type matches anything, and letter case is ignored. With isIncludeWithHeading the
// base type is compared, so asking for "Goal" also finds an object of type "GoalWithHeading".
bool matches(RyMapObject *object, const char *name, const char *type,
             bool isIncludeWithHeading)
{
  if (object == nullptr)
    return false;
  if (name != nullptr && strcasecmp(object->getName(), name) != 0)
    return false;
  if (type != nullptr)
  {
    const char *objectType = isIncludeWithHeading ? object->getBaseType() : object->getType();
    if (strcasecmp(objectType, type) != 0)
      return false;
  }
  return true;
}
}

RyMapObjects::RyMapObjects(const char *keyword)
  : myIsSortedObjects(false),
    myKeyword(keyword != nullptr ? keyword : DEFAULT_KEYWORD),
    myKeywordHandler(this, &RyMapObjects::handleMapObject)
{
  myTimeChanged = RyMapChangedHelper::newChangeTime();
}

// The handler is bound to this list and not copied, since a copied one would append its objects to
// the other list. The new list is not tied to the other's parser.
RyMapObjects::RyMapObjects(const RyMapObjects &other)
  : RyMapObjectsInterface(other),
    myTimeChanged(other.myTimeChanged),
    myIsSortedObjects(other.myIsSortedObjects),
    myKeyword(other.myKeyword),
    myKeywordHandler(this, &RyMapObjects::handleMapObject)
{
  copyObjectsFrom(other);
}

RyMapObjects &RyMapObjects::operator=(const RyMapObjects &other)
{
  // Without this test, assigning a list to itself would delete the objects before they could be
  // copied.
  if (this != &other)
  {
    deleteObjects();
    myTimeChanged = other.myTimeChanged;
    myIsSortedObjects = other.myIsSortedObjects;
    myKeyword = other.myKeyword;
    copyObjectsFrom(other);
  }
  return *this;
}

RyMapObjects::~RyMapObjects() { deleteObjects(); }

// Appends without emptying the list first, so operator= calls deleteObjects before it. Null
// entries are dropped.
void RyMapObjects::copyObjectsFrom(const RyMapObjects &other)
{
  for (RyMapObject *object : other.myMapObjects)
    if (object != nullptr)
      myMapObjects.push_back(new RyMapObject(*object));
}

void RyMapObjects::deleteObjects()
{
  for (RyMapObject *object : myMapObjects)
    delete object;
  myMapObjects.clear();
}

// Frees at most count objects from the front, so a long list can be emptied in steps. With 5
// objects and a count of 3, the calls give 3, then 2, then 0.
size_t RyMapObjects::deleteSomeObjects(size_t count)
{
  size_t deleted = 0;
  while (deleted < count && !myMapObjects.empty())
  {
    delete myMapObjects.front();
    myMapObjects.pop_front();
    ++deleted;
  }
  return deleted;
}

void RyMapObjects::sortMapObjects(std::list<RyMapObject *> *mapObjects)
{
  mapObjects->sort(objectPtrLess);
}

// Goes through getMapObjects, so the list is sorted first and the match returned is the lowest in
// sort order, not the first one read. The object still belongs to this list.
RyMapObject *RyMapObjects::findFirstMapObject(const char *name, const char *type,
                                              bool isIncludeWithHeading)
{
  for (RyMapObject *object : *getMapObjects())
    if (matches(object, name, type, isIncludeWithHeading))
      return object;
  return nullptr;
}

RyMapObject *RyMapObjects::findMapObject(const char *name, const char *type,
                                         bool isIncludeWithHeading)
{
  return findFirstMapObject(name, type, isIncludeWithHeading);
}

// Walks the list as it stands, without sorting it. The pointers in the result are borrowed and end
// with the objects of this list.
std::list<RyMapObject *> RyMapObjects::findMapObjectsOfType(const char *type,
                                                            bool isIncludeWithHeading)
{
  std::list<RyMapObject *> found;
  for (RyMapObject *object : myMapObjects)
    if (matches(object, nullptr, type, isIncludeWithHeading))
      found.push_back(object);
  return found;
}

// Sorts on first use after a read. The caller gets the list itself, not a copy; sorting relinks
// the nodes, so object pointers taken earlier remain good.
std::list<RyMapObject *> *RyMapObjects::getMapObjects()
{
  if (!myIsSortedObjects)
  {
    sortMapObjects(&myMapObjects);
    myIsSortedObjects = true;
  }
  return &myMapObjects;
}

// Replaces the contents with copies of the given objects; a null list empties it. When
// isSortedObjects is true the caller's order is taken as it is, since the list counts as sorted
// afterwards.
void RyMapObjects::setMapObjects(const std::list<RyMapObject *> *mapObjects,
                                 bool isSortedObjects, RyMapChangeDetails *changeDetails)
{
  myTimeChanged = RyMapChangedHelper::newChangeTime();
  if (!myIsSortedObjects)
  {
    sortMapObjects(&myMapObjects);
    myIsSortedObjects = true;
  }

  // The caller may pass the pointer that getMapObjects gave out. The pointers are therefore copied
  // to source before the list is swapped away.
  bool isOwnList = mapObjects == &myMapObjects;
  std::list<RyMapObject *> source;
  if (mapObjects != nullptr)
  {
    source = *mapObjects;
    if (!isSortedObjects || isOwnList)
      sortMapObjects(&source);
  }

  RyMapFileLineSet origLines;
  // The old lines must be written now, while myMapObjects still holds the old objects.
  if (changeDetails != nullptr)
  {
    RyMapFileLineSetWriter writer(&origLines);
    writeObjectListToFunctor(&writer, "\n");
  }

  // The old objects are set aside and not deleted yet, because source may point to them and they
  // are still to be copied.
  std::list<RyMapObject *> oldObjects;
  oldObjects.swap(myMapObjects);
  for (RyMapObject *object : source)
    if (object != nullptr)
      myMapObjects.push_back(new RyMapObject(*object));

  if (changeDetails != nullptr)
  {
    RyMapFileLineSet newLines;
    RyMapFileLineSetWriter writer(&newLines);
    writeObjectListToFunctor(&writer, "\n");
    // A failure here is logged and nothing more; the new objects are already in place.
    if (!RyMapFileLineSet::calculateChanges(
          origLines, newLines,
          changeDetails->getObjectLineSet(RyMapChangeDetails::DELETED_LINES),
          changeDetails->getObjectLineSet(RyMapChangeDetails::ADDED_LINES), false))
      RyLog::log(RyLog::Normal, "RyMapObjects::setMapObjects() error calculating changes");
  }

  // Objects the caller handed in stay the caller's, unless they were ours.
  std::unordered_set<const RyMapObject *> callers;
  // An old object that also stands in a separate list of the caller is not deleted below; it is
  // the caller's from then on. For our own list the set stays empty, and all old objects go.
  if (mapObjects != nullptr && !isOwnList)
    callers.insert(mapObjects->begin(), mapObjects->end());
  for (RyMapObject *object : oldObjects)
    if (callers.count(object) == 0)
      delete object;
}

// Writes in the list's present order, without sorting. The line buffer is reused for the next
// object, so a functor that keeps the text must copy it.
void RyMapObjects::writeObjectListToFunctor(RyFunctor1<const char *> *functor,
                                            const char *endOfLineChars)
{
  if (functor == nullptr)
    return;
  const char *eol = endOfLineChars != nullptr ? endOfLineChars : "";
  std::string line;
  for (RyMapObject *object : myMapObjects)
  {
    if (object == nullptr)
      continue;
    object->lineText(myKeyword.c_str(), &line);
    RyMapInterface::finishLine(&line, eol);
    functor->invoke(line.c_str());
  }
}

void RyMapObjects::clear()
{
  myTimeChanged = RyMapChangedHelper::newChangeTime();
  deleteObjects();
}

bool RyMapObjects::addToFileParser(RyFileParser *fileParser)
{
  if (fileParser == nullptr)
    return false;
  if (!fileParser->addHandler(myKeyword.c_str(), &myKeywordHandler))
  {
    RyLog::log(RyLog::Terse, "RyMapObjects::addToFileParser: could not add handlers");
    return false;
  }
  // Kept only once the handler is in, since handleMapObject asks this parser for the text of the
  // current line.
  myFileParser = fileParser;
  return true;
}

bool RyMapObjects::remFromFileParser(RyFileParser *fileParser)
{
  if (fileParser == nullptr)
    return false;
  fileParser->removeHandler(myKeyword.c_str(), false);
  // Removal from some other parser must not drop the link to the one still in use.
  if (myFileParser == fileParser)
    myFileParser = nullptr;
  return true;
}

RyTime RyMapObjects::getTimeChanged() { return myTimeChanged; }

bool RyMapObjects::handleMapObject(RyArgumentBuilder *arg)
{
  // This must come before createFromArgs, which joins quoted words and so changes the count. The
  // cheap test of the builder's count comes first, so the words of the raw text are counted just
  // for lines that filled the builder.
  if (myFileParser != nullptr && myUncutLineHandler != nullptr && arg != nullptr &&
      arg->getCount() >= RyMapInterface::MAX_LINE_WORDS &&
      RyMapInterface::countWords(myFileParser->getCurrentArguments()) >
        RyMapInterface::MAX_LINE_WORDS)
    return handOnUncut(*arg);
  // The line's text, so that the object keeps its texts as the line held
  // them.
  RyMapObject *object = RyMapObject::createFromArgs(
    arg, myFileParser != nullptr ? myFileParser->getCurrentArguments() : nullptr);
  if (object == nullptr)
    return false;
  // Done after the object is made, because the line is kept only if its text equals what the
  // object gives.
  if (myFileParser != nullptr)
    object->keepKeywordAsRead(myFileParser->getCurrentLine(), myFileParser->getCurrentArguments(),
                              myKeyword.c_str());
  myMapObjects.push_back(object);
  myIsSortedObjects = false;
  return true;
}

bool RyMapObjects::handOnUncut(const RyArgumentBuilder &taken)
{
  // The parser dropped the words past what it takes, a closing quote
  // among them most likely.  The line goes on whole: the words the parser
  // took after its keyword (in the keyword's letters as read, since it is
  // no line of this list now), and the line as read but for carriage
  // returns, which the parser drops wherever they stand.
  const char *asRead = myFileParser->getCurrentLine();
  std::string whole;
  for (const char *c = asRead != nullptr ? asRead : ""; *c != '\0'; ++c)
    if (*c != '\r')
      whole += *c;
  // For "  Vizev: Goal" the keyword starts at 2 and ends at 8, which gives the 6 letters of
  // "Vizev:". If no blank follows, the end is npos and substr takes the rest.
  const size_t keywordStart = whole.find_first_not_of(" \t");
  const size_t keywordEnd = whole.find_first_of(" \t", keywordStart);
  RyLog::log(RyLog::Terse,
             "RyMapObjects: a '%s' line gives more words than a map file line holds (%i, at "
             "most %i after the keyword): kept as it stands, no object made of it",
             myKeyword.c_str(),
             static_cast<int>(RyMapInterface::countWords(myFileParser->getCurrentArguments())),
             static_cast<int>(RyMapInterface::MAX_LINE_WORDS));
  RyArgumentBuilder line(taken.getCount() + 2);
  if (keywordStart != std::string::npos)
    line.addUnsplit(whole.substr(keywordStart, keywordEnd - keywordStart).c_str());
  for (size_t i = 0; i < taken.getCount(); ++i)
    line.addUnsplit(taken.getArg(i));
  line.setLineAsRead(whole);
  // The handler's answer becomes the answer to the parser for this line.
  return myUncutLineHandler->invokeWithResult(&line);
}
