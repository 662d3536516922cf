/*
 * Turns the lines of a map file that define custom object types into registered prototypes, and
 * writes such types back as lines. On reading, process() notes the family's parent type, and
 * registerShapedType() asks refusalOf() whether the name may be used before it hands the subject
 * and item to the prototype manager. On saving, addArgBuilder() writes the name and texts of a
 * type plus the settings that differ from the param defaults. Three static lists, shared by all
 * instances, carry what was seen from one line to the next: releaseBuiltInTypes() needs them after
 * the objects are read, and clearSeenTypes() empties them.
 */
#include "RyQMapInfo.h"

#include <QFont>
#include <QObject>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQKeptInfoLines.h"
#include "RyQMapData.h"
#include "RyQMapInfoItemUserPrefs.h"
#include "RyQMapItemProxy.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPrototypeMgr.h"

// Parent types of the families that had a line processed, each held once; releaseBuiltInTypes()
// walks this list.
std::list<std::string> RyQMapInfo::ourSeenTypes;
// Built-in types that an active line named itself. Being listed here keeps a type from being
// unregistered by releaseBuiltInTypes().
std::list<std::string> RyQMapInfo::ourNamedBuiltIns;
// Names that registerShapedType() handed to the prototype manager, by which refusalOf() tells a
// second line of the same name from a type that was already registered before.
std::list<std::string> RyQMapInfo::ourLoadTypes;

namespace {

/// The keys a type line may give.
const char *const TYPE_KEYS[] = {"Name",          "Label",          "Desc",        "Vis",
                                 "IsData",        "NameRequired",   "TaskListCount",
                                 "TaskListIds",   "TaskListLabels", "TaskClasses", "Color0",
                                 "Color1",        "Color2",         "Size",        "FtFix",
                                 "FtSize",        "Shape",          "Heading"};

/// The suffix of a pose object's type in a map file when it has a heading.
const char *const WITH_HEADING_SUFFIX = "WithHeading";

bool contains(const std::list<std::string> &list, const std::string &text)
{
  return std::find(list.begin(), list.end(), text) != list.end();
}

std::string toKey(const QString &text)
{
  std::string key;
  RyQ::toStdString(&key, text);
  return key;
}

/// A type the map data registers itself (no parent, or a data line's).
bool isBuiltInType(RyQMapPrototypeMgr *mgr, const QString &type)
{
  const QString parent = mgr->parentType(type);
  return parent.isEmpty() || (parent == QLatin1String("DataLine"));
}

} // namespace

// The defaults set here apply to every family; a derived constructor runs afterwards and adds or
// replaces its own. They serve both directions: a key missing from a line reads as its default,
// and addArgBuilder() leaves out a value equal to it. Changing a default therefore changes the
// meaning of files already saved without that key.
RyQMapInfo::RyQMapInfo(const char *parentType, RyQMapData *mapData, const char *keyword,
                       const char *infoName)
    : RyQArgInfo(mapData, keyword, infoName),
      myParentType(parentType != nullptr ? parentType : ""), myIsActive(true)
{
  setParamDefault("Vis", RyQMapPrototypeMgr::toVisibilityText(1));
  setParamDefault("IsData", 0);
  setParamDefault("TaskListCount", 0);
  setParamDefault("TaskListIds", QString(""));
  setParamDefault("TaskListLabels", QString(""));
  setParamDefault("TaskClasses", QString(""));
}

RyQMapInfo::~RyQMapInfo() = default;

// Has to run between two loads. Names left in ourLoadTypes would make the next map's lines look
// like duplicates for as long as those types stay registered.
void RyQMapInfo::clearSeenTypes()
{
  ourSeenTypes.clear();
  ourNamedBuiltIns.clear();
  ourLoadTypes.clear();
}

// Unregisters the built-in type of a family when the map has lines of that family but no use for
// the built-in type itself. With a Goal family line named "FastGoal" and no object of type Goal,
// the built-in Goal goes; a single Goal object, under either value of the flag given to objects(),
// keeps it. It must therefore run after the objects are read and before clearSeenTypes().
void RyQMapInfo::releaseBuiltInTypes(RyQMapData *mapData)
{
  if (mapData == nullptr)
    return;
  RyQMapPrototypeMgr *mgr = mapData->getPrototypeMgr();
  for (const std::string &parent : ourSeenTypes)
  {
    const QString type = RyQ::toQString(parent);
    // Only a type registered without a parent is the built-in one; a line
    // named "Goal" of its own would have a parent.
    if ((mgr->subjectPrototype(type) == nullptr) || !mgr->parentType(type).isEmpty() ||
        contains(ourNamedBuiltIns, parent) || !mapData->objects(type, true).isEmpty() ||
        !mapData->objects(type, false).isEmpty())
      continue;
    mgr->unregisterType(type);
  }
}

RyQMapPrototypeMgr *RyQMapInfo::prototypeMgr()
{
  return (myMapData != nullptr) ? myMapData->getPrototypeMgr() : nullptr;
}

int RyQMapInfo::process(RyArgumentBuilder *arg)
{
  // The built-in type of the parent is removed only once the whole map is
  // read (releaseBuiltInTypes): its objects, and a line standing for it,
  // keep it.
  if (!contains(ourSeenTypes, myParentType))
    ourSeenTypes.push_back(myParentType);
  // A line can fail before refusalOf() is reached, and the refusal of the line before it would
  // then still stand.
  myRefusal = QString();
  const int result = RyQArgInfo::process(arg);
  // The type's line, which a save writes back (the inactive section is
  // never rewritten).
  if ((result == ADDED) && myIsActive)
    setReadLineKey(RyQKeptInfoLines::nameKey(myKeyword, toKey(getParamValue(NAME_KEY))));
  return result;
}

QString RyQMapInfo::parentType() { return RyQ::toQString(myParentType); }

bool RyQMapInfo::isActive() { return myIsActive; }

void RyQMapInfo::setActive(bool isActive) { myIsActive = isActive; }

// Reads a colour as a number in C notation, with red in bits 16 to 23, green in 8 to 15 and blue
// in 0 to 7; higher bits are ignored. "0xff8000" and "16744448" both give (255, 128, 0), while a
// leading zero without x means octal. Text that is no number gives black with ok set to false, so
// a caller that must tell it from a real black has to pass ok.
QColor RyQMapInfo::colorOf(const QString &text, bool *ok)
{
  std::string value;
  RyQ::toStdString(&value, text.trimmed());
  char *end = nullptr;
  const unsigned long number = std::strtoul(value.c_str(), &end, 0);
  // strtoul() accepts a minus sign and wraps the value round, so "-1" would come out as white;
  // hence the test of the first character. The test of *end rejects trailing text such as "12abc",
  // and also "#ff0000", where nothing is converted.
  const bool isOk = !value.empty() && (end != nullptr) && (*end == '\0') && (value[0] != '-');
  if (ok != nullptr)
    *ok = isOk;
  if (!isOk)
    return QColor(0, 0, 0);
  return QColor(static_cast<int>((number >> 16) & 0xff), static_cast<int>((number >> 8) & 0xff),
                static_cast<int>(number & 0xff));
}

// Sets ok to false both when getParamValue() reports no value and when the text is not a number;
// the colour is black in either case.
QColor RyQMapInfo::getParamColor(const QString &key, bool *ok)
{
  bool isOk = false;
  const QString text = getParamValue(key, &isOk);
  QColor color(0, 0, 0);
  if (isOk)
    color = colorOf(text, &isOk);
  if (ok != nullptr)
    *ok = isOk;
  return color;
}

// Stores the decimal form of rgb(), which includes an alpha of 0xff: yellow (255, 255, 0) becomes
// 0xffffff00, written "4294967040". That exceeds a signed int, so the default has to be read back
// as unsigned, as getParamDefaultColor() does.
void RyQMapInfo::setParamDefaultColor(const QString &key, const QColor &color)
{
  setParamDefault(key, QString::number(static_cast<unsigned int>(color.rgb())));
}

QColor RyQMapInfo::getParamDefaultColor(const QString &key)
{
  bool ok = false;
  // toUInt() overwrites what getParamDefault() put into ok, so only the conversion decides. A key
  // whose default is no number counts as black, and addColorArgs() then leaves a black colour out
  // of the line.
  const unsigned int number = getParamDefault(key, &ok).toUInt(&ok);
  if (!ok)
    return QColor(0, 0, 0);
  return QColor(static_cast<int>((number >> 16) & 0xff), static_cast<int>((number >> 8) & 0xff),
                static_cast<int>(number & 0xff));
}

int RyQMapInfo::getParamVisibility(const QString &key, bool *ok)
{
  return RyQMapPrototypeMgr::toVisibility(getParamValue(key, ok));
}

QString RyQMapInfo::listText(const QStringList &list) { return list.join(QChar('|')); }

// Empty parts are dropped: "a||b" gives two entries and an empty text gives none, which is what
// matches a TaskListCount of 0.
QStringList RyQMapInfo::listValue(const QString &text)
{
  return text.split(QChar('|'), Qt::SkipEmptyParts);
}

// Six hex digits padded with zeros and without alpha, so (0, 128, 128) gives "0x008080", a form
// colorOf() reads back.
QString RyQMapInfo::colorText(const QColor &color)
{
  return QString("0x%1").arg(color.rgb() & 0xffffff, 6, 16, QChar('0'));
}

// Copies the task params of the line to the subject. With classesOnly the count, ids and labels
// are not looked at and only the classes are set. Otherwise the count must equal the number of ids
// and of labels after empty parts are dropped: a count of 3 with ids "1|2|" yields two ids, so the
// function warns and returns with the subject unchanged, its classes included.
void RyQMapInfo::setTaskListInfo(RyQCoordDataSubject *subject, bool classesOnly)
{
  if (!RYQ_ASSERT(subject != NULL))
    return;
  int count = 0;
  QStringList ids;
  QStringList labels;
  if (!classesOnly)
  {
    count = getParamInt("TaskListCount");
    if (count < 0)
    {
      qWarning("RyQMapInfo::setTaskListInfo() type %s has invalid task list count %i",
               RyLog::escaped(qPrintable(subject->getType())).c_str(), count);
      return;
    }
    ids = listValue(getParamValue("TaskListIds"));
    labels = listValue(getParamValue("TaskListLabels"));
    if (!RYQ_ASSERT((ids.count() == count) && (labels.count() == count)))
    {
      qWarning("RyQMapInfo::setTaskListInfo() taskListCount = %i does not match number of ids / "
               "names",
               count);
      return;
    }
  }
  const QStringList classes = listValue(getParamValue("TaskClasses"));
  if (classesOnly)
    subject->setTaskClasses(classes);
  else
    subject->setTaskListInfo(count, ids, labels, classes);
}

bool RyQMapInfo::isCaseConflict(const QString &name)
{
  RyQMapPrototypeMgr *mgr = prototypeMgr();
  if (mgr == nullptr)
    return false;
  // Asked of the registry's index: a walk over every type for each of a
  // map's thousands of types would make the read quadratic.
  const QString type = mgr->typeDifferingInCase(name, myIsActive);
  if (type.isNull())
    return false;
  qWarning("RyQMapInfo::processParams() type %s differs from type %s only in letter case",
           RyLog::escaped(qPrintable(name)).c_str(), RyLog::escaped(qPrintable(type)).c_str());
  return true;
}

// Decides whether the current line may make a type called name. A null result means it may, or
// that the line merely stands for the built-in type, in which case myIsBuiltInLine is true; a text
// is the refusal to show. The name must not be empty, which readTypeName() rules out. A type that
// is registered but neither built in nor in ourLoadTypes goes on to the letter case check and is
// not treated as a duplicate.
QString RyQMapInfo::refusalOf(const QString &name)
{
  RyQMapPrototypeMgr *mgr = prototypeMgr();
  if (mgr == nullptr)
    return QString();
  QString reason;
  // Reset for each name, because registerShapedType() reads the flag right after this call.
  myIsBuiltInLine = false;
  const bool isCarried =
      std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.isSpace() || (c == QChar('"')) || (c.unicode() < 0x20) || (c.unicode() == 0x7f);
      });
  if (!isCarried)
    reason = QObject::tr("an object's line in a map file cannot carry a type name with a blank "
                         "or a double quote");
  else if (name.endsWith(QLatin1String(WITH_HEADING_SUFFIX)) ||
           (name == QLatin1String("RobotHome")))
    reason = QObject::tr("a map file gives objects of other kinds that name");
  else if ((mgr->subjectPrototype(name) != nullptr) &&
           (isBuiltInType(mgr, name) || contains(ourLoadTypes, toKey(name))))
  {
    // Take active lines named "Goal" in the Goal family. One that matches the built-in type sets
    // myIsBuiltInLine; one that differs returns null with the flag false and so replaces the type.
    // From then on Goal has a parent and is in ourLoadTypes, so a further such line is refused as
    // defined earlier.
    const std::string key = toKey(name);
    const bool isBuiltIn = isBuiltInType(mgr, name);
    const bool isOwnName = (key == myParentType);
    const bool isOwnBuiltIn = isBuiltIn && isOwnName;
    if (isOwnBuiltIn && myIsActive && !contains(ourNamedBuiltIns, key))
      ourNamedBuiltIns.push_back(key);
    // The line the built-in Goal or Dock is saved with stands for it; the
    // inactive section, which is never rewritten, may name the kind too
    // (also where an active line defined it).
    if ((isOwnName && !myIsActive) || (isOwnBuiltIn && isLineOf(name)))
    {
      myIsBuiltInLine = true;
      return QString();
    }
    // Any other line of the family's own name defines that kind: the map's
    // goals (or docks) are of the type the line makes, in place of the
    // built-in one.
    if (isOwnBuiltIn)
      return QString();
    // Reached by a built-in type of another family, such as a Dock line named "Goal", and by a
    // type that an earlier line made.
    if (isBuiltIn)
      reason = QObject::tr("%1 is a built-in kind").arg(name);
    else
      reason = QObject::tr("an earlier line defines the type %1").arg(name);
  }
  else if (isCaseConflict(name))
    reason = QObject::tr("its name differs from that of another kind only in letter case");
  // With no reason given, myRefusal is still the null text that process() set, and that is what is
  // returned.
  if (!reason.isEmpty())
  {
    myRefusal = QObject::tr("The type %1 is not made (%2); its line and the lines of its "
                            "objects are kept in the file as they are.")
                    .arg(name, reason);
    qWarning("RyQMapInfo::processParams() type %s refused: %s",
             RyLog::escaped(qUtf8Printable(name)).c_str(),
             RyLog::escaped(qUtf8Printable(reason)).c_str());
  }
  return myRefusal;
}

// Tells whether the current line describes the type as it is now registered, by building the line
// a save would write and comparing the two key by key. Only keys the line gives are compared, so a
// line with nothing but the name matches.
bool RyQMapInfo::isLineOf(const QString &type)
{
  std::list<RyArgumentBuilder *> lines;
  if (addArgBuilder(&lines, type) != ADDED)
    return false;
  // addArgBuilder() leaves the new builder to its caller, so it is taken over here and freed on
  // each way out.
  std::unique_ptr<RyArgumentBuilder> line(lines.front());
  line->joinQuoted(false);
  std::map<QString, QString> written;
  // Argument 0 is the keyword, so the keys start at 1.
  for (size_t i = 1; i < line->getCount(); ++i)
    written[argKey(line->getArg(i))] = argValue(line->getArg(i));
  for (const char *key : TYPE_KEYS)
  {
    bool isGiven = false;
    const QString value = lineValue(key, &isGiven);
    if (!isGiven)
      continue;
    auto iter = written.find(key);
    // A key the save would leave out has its default value, so the given value is compared with
    // that.
    const QString own = (iter != written.end()) ? iter->second : getParamDefault(key);
    const bool isColor = QString(key).startsWith(QLatin1String("Color"));
    // Colours are compared as numbers, since "0x00ff00" and "65280" are the same green in
    // different texts.
    if (isColor ? (colorOf(value, nullptr) != colorOf(own, nullptr)) : (value != own))
      return false;
  }
  return true;
}

QString RyQMapInfo::readTypeName(const char *warning)
{
  bool ok = false;
  const QString name = getParamValue(NAME_KEY, &ok);
  if (!ok || name.isEmpty())
  {
    qWarning("%s", warning);
    return QString();
  }
  return name;
}

QString RyQMapInfo::readTypeLabel(const QString &name)
{
  bool ok = false;
  const QString label = getParamValue("Label", &ok);
  return (ok && !label.isEmpty()) ? label : name;
}

void RyQMapInfo::readFont(RyQMapItemUserPrefs *userPrefs)
{
  const int fixed = getParamInt("FtFix");
  const int fontSize = boundedParamInt("FtSize", MAX_FONT_SIZE);
  QFont font = userPrefs->getFont();
  // A point size Qt refuses (0 or less) keeps the font's own.
  if (fontSize > 0)
    font.setPointSize(fontSize);
  userPrefs->setFont(font, fixed == 0);
}

// Reads the value in 64 bits and limits it to the range from -max to max. With a max of 1000,
// "5000000000" gives 1000, although it does not fit an int. Text that is no number, or is too
// large even for 64 bits, is left to getParamInt().
int RyQMapInfo::boundedParamInt(const QString &key, int max)
{
  bool ok = false;
  const qlonglong value = getParamValue(key).trimmed().toLongLong(&ok);
  if (!ok)
    return getParamInt(key);
  return static_cast<int>(std::max<qlonglong>(-max, std::min<qlonglong>(max, value)));
}

void RyQMapInfo::keepReadTexts(RyQMapInfoItemUserPrefs *userPrefs)
{
  // Only a value cut to what is drawn keeps its text; the others are
  // written in the usual form.  (A look at what the line gave: a key its
  // family does not read stays one the editor does not use.)
  auto keepBounded = [this, userPrefs](const char *key, int drawn) {
    bool ok = false;
    bool isGiven = false;
    const QString given = lineValue(key, &isGiven);
    const qlonglong value = given.trimmed().toLongLong(&ok);
    if (isGiven && ok && (value != drawn))
      userPrefs->setReadText(key, given, drawn);
  };
  keepBounded("Size", userPrefs->getDimension());
  keepBounded("FtSize", userPrefs->requestedFont().pointSize());
  const char *const colorKeys[] = {"Color0", "Color1", "Color2"};
  for (int i = 0; i < 3; ++i)
  {
    bool isGiven = false;
    const QString given = lineValue(colorKeys[i], &isGiven);
    const std::string text = toKey(given.trimmed());
    // Only a number above 0xffffff has its text kept: "0xff112233" is drawn as 0x112233 and would
    // lose its upper digits on a save. "0x112233" is not kept, as colorText() writes it the same
    // way.
    const unsigned long long number = std::strtoull(text.c_str(), nullptr, 0);
    if (isGiven && (number > 0xffffffULL))
      userPrefs->setReadText(
          colorKeys[i], given,
          userPrefs->getColor(static_cast<RyQMapItemUserPrefs::ColorId>(i)).rgb() & 0xffffff);
  }
}

// Registers the type a line defines and returns true on success, or when the line only stands for
// the built-in type. It takes over userPrefs and subject: both are deleted when nothing is
// registered, so the caller must not touch them afterwards. A null shapeItem means the shape was
// not recognised; plainItem is then used and the shape's text is remembered for the save.
bool RyQMapInfo::registerShapedType(const char *caller, const QString &name,
                                    const QString &label, const QString &shape,
                                    RyQMapInfoItemUserPrefs *userPrefs,
                                    RyQCoordDataSubject *subject, RyQMapCoordItem *shapeItem,
                                    RyQMapCoordItem *plainItem, int layer)
{
  if (!RYQ_ASSERT(subject != NULL))
  {
    delete userPrefs;
    return false;
  }
  if (shapeItem == nullptr)
  {
    qDebug("%s unrecognized shape = %s, using default for %s", caller,
           RyLog::escaped(qUtf8Printable(shape)).c_str(),
           RyLog::escaped(qUtf8Printable(name)).c_str());
    shapeItem = plainItem;
    userPrefs->setUnknownShape(shape);
  }
  RyQMapPrototypeMgr *mgr = prototypeMgr();
  const bool isRefused = !refusalOf(name).isNull();
  // Valid only after the call of refusalOf() above, which sets myIsBuiltInLine.
  const bool isBuiltInKept = !isRefused && myIsBuiltInLine;
  if (!RYQ_ASSERT(shapeItem != NULL) || !RYQ_ASSERT(mgr != NULL) || isRefused || isBuiltInKept)
  {
    delete subject;
    delete userPrefs;
    return isBuiltInKept;
  }
  // Needs the prefs as the line set them, since it compares the given texts with the values that
  // will be drawn.
  keepReadTexts(userPrefs);
  shapeItem->setItemPrefs(userPrefs);
  auto *proxy = new RyQMapItemProxy(subject, shapeItem, nullptr, layer);
  // Recorded so that a later line of the same name is refused instead of replacing this type.
  ourLoadTypes.push_back(toKey(name));
  return mgr->registerType(name, proxy, subject, label, RyQ::toQString(myParentType),
                           getParamValue("Desc"), getParamVisibility("Vis"),
                           getParamBool("IsData"), myIsActive);
}

void RyQMapInfo::addSizeAndFontArgs(RyArgumentBuilder *builder, RyQMapItemUserPrefs *userPrefs)
{
  bool ok = false;
  // A family without a numeric default for Size gets no Size argument, as ok is then false.
  const int defaultSize = getParamDefault("Size").toInt(&ok);
  // A declared type's values as its line gave them, where they are what
  // is drawn (a size beyond what can be drawn is drawn smaller).
  auto *declared = dynamic_cast<RyQMapInfoItemUserPrefs *>(userPrefs);
  auto valueText = [declared](const char *key, qint64 value) {
    const QString text = (declared != nullptr) ? declared->readText(key, value) : QString();
    return text.isNull() ? QString::number(value) : text;
  };
  if (ok && (defaultSize != userPrefs->getDimension()))
    addArg(builder, "Size", valueText("Size", userPrefs->getDimension()));
  bool isFixOk = false;
  bool isSizeOk = false;
  const int defaultFix = getParamDefault("FtFix").toInt(&isFixOk);
  const int defaultFontSize = getParamDefault("FtSize").toInt(&isSizeOk);
  // A declared type's font as its line asked for it; a built-in type's as
  // it is drawn.
  const bool isFixed = (declared != nullptr) ? !declared->isRequestedFontScalable()
                                             : !userPrefs->isFontScalable();
  const int fontSize =
      ((declared != nullptr) ? declared->requestedFont() : userPrefs->getFont()).pointSize();
  // A built-in type (the goal and the dock) is drawn in the machine's
  // font, which is no part of the map.
  if ((declared != nullptr) && isFixOk && isSizeOk &&
      (((defaultFix != 0) != isFixed) || (defaultFontSize != fontSize)))
  {
    // Both keys are written as soon as one differs. With defaults of 0 and 300, a fixed font of
    // size 300 gives FtFix 1 together with FtSize 300.
    addArg(builder, "FtFix", QString(isFixed ? "1" : "0"));
    addArg(builder, "FtSize", valueText("FtSize", fontSize));
  }
}

void RyQMapInfo::addShapeArg(RyArgumentBuilder *builder, RyQMapItemUserPrefs *userPrefs,
                             const QString &shapeId)
{
  // A shape this program cannot draw stays in the file as it was read.
  auto *declared = dynamic_cast<RyQMapInfoItemUserPrefs *>(userPrefs);
  const QString shape = ((declared != nullptr) && !declared->unknownShape().isNull())
                            ? declared->unknownShape()
                            : shapeId;
  if (shape != getParamDefault("Shape"))
    addArg(builder, "Shape", shape);
}

// Appends one line describing the type to lines; the caller then owns the builder. All checks come
// before the builder is created, so a failure leaves the list unchanged and nothing to free.
// isLineOf() relies on this output too, so a key added here also belongs in TYPE_KEYS if it is to
// be compared.
int RyQMapInfo::addArgBuilder(std::list<RyArgumentBuilder *> *lines, const QString &type)
{
  if (!RYQ_ASSERT((!type.isNull()) && (!type.isEmpty())))
    return NOT_HANDLED;
  RyQMapPrototypeMgr *mgr = prototypeMgr();
  if (!RYQ_ASSERT(mgr != NULL))
    return FAILED;
  RyQMapCoordItem *item = mgr->itemPrototype(type);
  RyQCoordDataSubject *subject = mgr->subjectPrototype(type);
  if (!RYQ_ASSERT((item != NULL) && (subject != NULL)) || !RYQ_ASSERT(lines != NULL))
    return FAILED;
  auto *builder = new RyArgumentBuilder(ARG_CAPACITY, '\0');
  addKeyword(builder);
  addArg(builder, NAME_KEY, type);
  const QString label = mgr->toDisplay(type);
  if (!label.isEmpty())
    addArg(builder, "Label", label);
  const QString description = mgr->description(type);
  if (!description.isEmpty())
    addArg(builder, "Desc", description);
  const QString visibility = RyQMapPrototypeMgr::toVisibilityText(mgr->visibility(type));
  if (visibility != getParamDefault("Vis"))
    addArg(builder, "Vis", visibility);
  const bool isData = mgr->isMapDataItem(type);
  if (isData != (getParamDefault("IsData") == QLatin1String("1")))
    addArg(builder, "IsData", QString(isData ? "1" : "0"));
  bool hasNameDefault = false;
  const bool nameDefault = (getParamDefault("NameRequired", &hasNameDefault) == QLatin1String("1"));
  const bool isNameRequired = subject->isNameRequired();
  // A family without a default for NameRequired counts as not requiring a name, so for it only a
  // value of 1 is written.
  if (isNameRequired != (hasNameDefault && nameDefault))
    addArg(builder, "NameRequired", QString(isNameRequired ? "1" : "0"));
  addShapeArgs(builder, type, mgr, item, subject);
  // The task list and the classes are written by separate methods so that a family can drop one
  // and keep the other, as RyQMapInfoGoal does with the list.
  addTaskListArgs(builder, type, mgr, item, subject);
  addTaskClassArgs(builder, type, mgr, item, subject);
  lines->push_back(builder);
  return ADDED;
}

// A family with shapes, colours or fonts supplies its own version; this one adds no arguments.
void RyQMapInfo::addShapeArgs(RyArgumentBuilder *builder, const QString &, RyQMapPrototypeMgr *,
                              RyQMapCoordItem *item, RyQCoordDataSubject *subject)
{
  RYQ_ASSERT((builder != NULL) && (item != NULL) && (subject != NULL));
}

void RyQMapInfo::addTaskListArgs(RyArgumentBuilder *builder, const QString &,
                                 RyQMapPrototypeMgr *, RyQMapCoordItem *,
                                 RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (subject != NULL)))
    return;
  if (subject->taskListCount() > 0)
    addArg(builder, "TaskListCount", subject->taskListCount());
  const QStringList ids = subject->getTaskListIds();
  if (!ids.isEmpty())
    addArg(builder, "TaskListIds", listText(ids));
  const QStringList labels = subject->getTaskListLabels();
  if (!labels.isEmpty())
    addArg(builder, "TaskListLabels", listText(labels));
}

void RyQMapInfo::addTaskClassArgs(RyArgumentBuilder *builder, const QString &,
                                  RyQMapPrototypeMgr *, RyQMapCoordItem *,
                                  RyQCoordDataSubject *subject)
{
  if (!RYQ_ASSERT((builder != NULL) && (subject != NULL)))
    return;
  const QStringList classes = subject->getTaskClasses();
  if (!classes.isEmpty())
    addArg(builder, "TaskClasses", listText(classes));
}

// The position in keys is the colour's index in the prefs, so the keys must be in ColorId order;
// entries after the third are ignored. Alpha is masked off on both sides, so only red, green and
// blue decide whether a colour equals its default and is left out.
void RyQMapInfo::addColorArgs(RyArgumentBuilder *builder, RyQMapItemUserPrefs *userPrefs,
                              const QStringList &keys)
{
  if (!RYQ_ASSERT((builder != NULL) && (userPrefs != NULL)))
    return;
  auto *declared = dynamic_cast<RyQMapInfoItemUserPrefs *>(userPrefs);
  for (int i = 0; (i < keys.count()) && (i < 3); ++i)
  {
    const QColor color = userPrefs->getColor(static_cast<RyQMapItemUserPrefs::ColorId>(i));
    const QRgb rgb = color.rgb() & 0xffffff;
    if (rgb == (getParamDefaultColor(keys.at(i)).rgb() & 0xffffff))
      continue;
    // A colour the line gave in another form (more digits, decimal) is
    // written as it was read while it is the colour drawn.
    const QString text = (declared != nullptr) ? declared->readText(keys.at(i), rgb) : QString();
    addArg(builder, keys.at(i), text.isNull() ? colorText(color) : text);
  }
}
