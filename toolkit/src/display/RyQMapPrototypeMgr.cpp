/*
 * Keeps a registry of map item types by name, each with an item prototype, a subject prototype or
 * both, and an icon painted on demand. Registration and removal update the records, the name
 * lists, the case-folded index and the sub-type lists under one mutex, so readers, which take the
 * same mutex, find them in step. Changes are not signalled in place: they are posted as events to
 * this object, and customEvent() turns them into signals in the thread it lives in. Counters of
 * open batches and pending events merge many changes into one closing signal.
 */
#include "RyQMapPrototypeMgr.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <algorithm>

#include "RyLog.h"
#include "RyQCoordDataSubject.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMapCoordItem.h"
#include "RyQMapItemUserPrefs.h"

/// One registered type; it owns both prototypes and the icon.
struct RyQMapPrototypeMgr::TypeRecord
{
  // Both prototypes are handed out as bare pointers by itemPrototype() and subjectPrototype(), so
  // destroying a record invalidates what callers still hold. One of the two may be null;
  // registerType() turns away a type with neither.
  std::unique_ptr<RyQMapCoordItem> myItemPrototype;
  std::unique_ptr<RyQCoordDataSubject> mySubjectPrototype;
  // Null until pixmap() first paints the icon, and still null after a failed attempt, so that the
  // next call tries again.
  std::unique_ptr<QPixmap> myPixmap;
  std::string myDisplay;
  std::string myParentType;
  std::string myDescription;
  int myVisibility = DefaultOn;
  bool myIsMapDataItem = false;
  bool myIsActive = true;
};

namespace {

// The position of a text is the numeric value of its visibility: toVisibility() casts the index to
// the enum and toVisibilityText() indexes with it. The order must therefore follow the
// enumerators, and the number of texts must match VISIBILITY_COUNT.
const char *const VISIBILITY_TEXTS[] = {"AlwaysOn", "DefaultOn", "DefaultOff",
                                        "AlwaysOff"};
constexpr int VISIBILITY_COUNT = 4;

std::string toKey(const QString &text)
{
  std::string key;
  RyQ::toStdString(&key, text);
  return key;
}

void appendOnce(std::vector<std::string> *list, const std::string &name)
{
  if (std::find(list->begin(), list->end(), name) == list->end())
    list->push_back(name);
}

void removeAll(std::vector<std::string> *list, const std::string &name)
{
  list->erase(std::remove(list->begin(), list->end(), name), list->end());
}

QStringList toStringList(const std::vector<std::string> &list)
{
  QStringList result;
  result.reserve(static_cast<int>(list.size()));
  for (const std::string &name : list)
    result.append(RyQ::toQString(name));
  return result;
}

/// The types a type can be changed into, itself among them: its parent's
/// sub-types, and the parent when that is a built-in kind (registered
/// without a parent).  A built-in kind heads the family of the map's own
/// types filed under its name: a goal can become a Pickup and back although
/// the map keeps the built-in Goal.  types are the registered types'
/// records by name.
template <typename Types>
std::vector<std::string>
familyOf(const std::string &type, const std::map<std::string, std::vector<std::string>> &subTypes,
         const Types &types)
{
  auto parentOf = [&types](const std::string &name) -> const std::string * {
    auto found = types.find(name);
    return found != types.end() ? &found->second->myParentType : nullptr;
  };
  std::vector<std::string> family;
  const std::string *parentOfType = parentOf(type);
  if (parentOfType == nullptr)
    return family;
  // With Goal registered without a parent and Pickup filed under it, asking for Pickup gives the
  // parent Goal, and asking for Goal gives Goal itself. Both therefore arrive at the same family:
  // Goal, Pickup.
  const std::string parent = parentOfType->empty() ? type : *parentOfType;
  auto it = subTypes.find(parent);
  if (it == subTypes.end())
    return family;
  const std::string *parentOfHead = parentOf(parent);
  if (parentOfHead != nullptr && parentOfHead->empty())
    family.push_back(parent);
  for (const std::string &sub : it->second)
    appendOnce(&family, sub);
  return family;
}

} // namespace

RyQMapPrototypeMgr::RyQMapPrototypeMgr() : QObject(nullptr) {}

RyQMapPrototypeMgr::~RyQMapPrototypeMgr() = default;

RyQMapPrototypeMgr::Visibility RyQMapPrototypeMgr::toVisibility(const QString &text)
{
  for (int i = 0; i < VISIBILITY_COUNT; ++i)
  {
    if (text.compare(QLatin1String(VISIBILITY_TEXTS[i]), Qt::CaseInsensitive) == 0)
      return static_cast<Visibility>(i);
  }
  qDebug("RyQMapPrototypeMgr::toVisibility(%s) unrecognized text, returning default",
         RyLog::escaped(qUtf8Printable(text)).c_str());
  return DefaultOn;
}

QString RyQMapPrototypeMgr::toVisibilityText(int visibility)
{
  if (visibility < 0 || visibility >= VISIBILITY_COUNT)
    return QString("");
  return QString(VISIBILITY_TEXTS[visibility]);
}

void RyQMapPrototypeMgr::disconnectAll()
{
  lock("RyQMapPrototypeMgr::disconnectAll()");
  for (auto &entry : myTypes) {
    RyQMapCoordItem *item = entry.second->myItemPrototype.get();
    // The null arguments drop every connection from the signals of the prefs object, also those of
    // other receivers sharing the prefs. Records with only a subject have no prefs to release.
    if (item != nullptr && item->userPrefs() != nullptr)
      QObject::disconnect(item->userPrefs(), nullptr, nullptr, nullptr);
  }
  unlock("RyQMapPrototypeMgr::disconnectAll()");
}

void RyQMapPrototypeMgr::destroy()
{
  // Both steps go through the event queue, in this order: customEvent() gets to announce the end
  // while the object is still whole, and the deferred deletion follows.
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(DESTROY_SIGNAL_ID));
  deleteLater();
}

bool RyQMapPrototypeMgr::registerType(const QString &type, RyQMapCoordItem *item,
                                      RyQCoordDataSubject *subject,
                                      const QString &display, const QString &parentType,
                                      const QString &description, int visibility,
                                      bool isMapDataItem, bool isActive)
{
  // On success the registry owns both prototypes; with neither given, nothing is stored.
  if (!RYQ_ASSERT((item != NULL) || (subject != NULL)))
  {
    qDebug("RyQMapPrototypeMgr::registerType() no prototype for %s",
           RyLog::escaped(qUtf8Printable(type)).c_str());
    return false;
  }
  if (subject != nullptr)
    subject->setType(type);
  // The prototype's visible flag decides whether new items of the type
  // start shown.
  if (item != nullptr) {
    if (visibility == AlwaysOn || visibility == DefaultOn)
      item->setVisible(true);
    else if (visibility == DefaultOff || visibility == AlwaysOff)
      item->setVisible(false);
  }

  auto record = std::make_unique<TypeRecord>();
  record->myItemPrototype.reset(item);
  record->mySubjectPrototype.reset(subject);
  record->myDisplay = toKey(display.isEmpty() ? type : display);
  record->myParentType = toKey(parentType);
  record->myDescription = toKey(description);
  record->myVisibility = visibility;
  record->myIsMapDataItem = isMapDataItem;
  record->myIsActive = isActive;

  const std::string key = toKey(type);
  lock("RyQMapPrototypeMgr::registerType()");
  std::unique_ptr<TypeRecord> &slot = myTypes[key];
  // A new type is in no list yet: it is appended without a search, so
  // that a map's thousands of types are registered in linear time.
  const bool isNew = !slot;
  if (slot)
  {
    // A replaced record that named another parent leaves that parent.
    if (!slot->myParentType.empty() && slot->myParentType != record->myParentType)
    {
      auto subIt = mySubTypes.find(slot->myParentType);
      if (subIt != mySubTypes.end())
      {
        removeAll(&subIt->second, key);
        if (subIt->second.empty())
          mySubTypes.erase(subIt);
      }
    }
    // A type sits in one of the two name lists at a time, so a switch between active and inactive
    // takes it out of the old one before listType() adds it to the other. With the flag unchanged
    // it keeps its place, and listType() finds it there and returns.
    if (slot->myIsActive != isActive)
      unlistType(slot->myIsActive, key);
    // The old record is parked rather than destroyed, so prototype pointers handed out earlier
    // outlive the replacement.
    myReplacedRecords.push_back(std::move(slot));
  }
  slot = std::move(record);
  listType(isActive, key);
  // The place among the siblings and the announcement are for active types with a parent; a
  // built-in kind or an inactive type is registered silently.
  if (isActive && !parentType.isEmpty())
  {
    std::vector<std::string> &siblings = mySubTypes[toKey(parentType)];
    if (isNew)
      siblings.push_back(key);
    else
      appendOnce(&siblings, key);
    postTypeChange(type, true);
  }
  unlock("RyQMapPrototypeMgr::registerType()");
  return true;
}

bool RyQMapPrototypeMgr::unregisterType(const QString &type)
{
  const std::string key = toKey(type);
  lock("RyQMapPrototypeMgr::unregisterType()");
  auto it = myTypes.find(key);
  if (it == myTypes.end())
  {
    qDebug("RyQMapPrototypeMgr::unregisterType(%s) not registered",
           RyLog::escaped(qUtf8Printable(type)).c_str());
    unlock("RyQMapPrototypeMgr::unregisterType()");
    return false;
  }
  if (!it->second->myParentType.empty())
  {
    auto subIt = mySubTypes.find(it->second->myParentType);
    if (subIt != mySubTypes.end())
    {
      removeAll(&subIt->second, key);
      if (subIt->second.empty())
        mySubTypes.erase(subIt);
    }
  }
  // Moving the record out keeps the prototypes alive until the lists no longer name the type; they
  // are destroyed at the reset, still under the lock. Bare pointers from itemPrototype() or
  // subjectPrototype() dangle from then on.
  std::unique_ptr<TypeRecord> record = std::move(it->second);
  myTypes.erase(it);
  // Each call does nothing when the name is absent from its list, so both can run without asking
  // which one holds the type.
  unlistType(true, key);
  unlistType(false, key);
  record.reset();
  postTypeChange(type, false);
  unlock("RyQMapPrototypeMgr::unregisterType()");
  return true;
}

QString RyQMapPrototypeMgr::typeDifferingInCase(const QString &name, bool isActive)
{
  lock("RyQMapPrototypeMgr::typeDifferingInCase()");
  QString result;
  // The folded index narrows the search to names equal but for case. If Goal is registered, "goal"
  // yields Goal, while "Goal" itself yields an empty string unless another spelling such as GOAL
  // is registered too, because an exact match is skipped.
  const auto &index = myFoldedTypes[isActive ? 1 : 0];
  auto found = index.find(name.toCaseFolded());
  if (found != index.end())
    for (const std::string &key : found->second)
    {
      const QString type = RyQ::toQString(key);
      if ((type != name) && (type.compare(name, Qt::CaseInsensitive) == 0))
      {
        result = type;
        break;
      }
    }
  unlock("RyQMapPrototypeMgr::typeDifferingInCase()");
  return result;
}

void RyQMapPrototypeMgr::beginTypeChanges()
{
  lock("RyQMapPrototypeMgr::beginTypeChanges()");
  // Holds nest, possibly across threads: the closing signal waits until each begin has met its
  // endTypeChanges(). The single changes are still announced one by one meanwhile.
  ++myBatchHolds;
  unlock("RyQMapPrototypeMgr::beginTypeChanges()");
}

void RyQMapPrototypeMgr::endTypeChanges()
{
  lock("RyQMapPrototypeMgr::endTypeChanges()");
  if (!RYQ_ASSERT(myBatchHolds > 0))
  {
    unlock("RyQMapPrototypeMgr::endTypeChanges()");
    return;
  }
  // The end goes through the event loop behind the batch's announcements,
  // whichever thread held it.
  if ((--myBatchHolds == 0) && myIsBatchChanged)
  {
    // The end event counts as pending like any change. If the loop delivers two announced
    // registrations while the batch is still open, the count falls to 0 but the hold blocks the
    // closing signal. The end event then raises the count to 1 and, once delivered, back to 0 with
    // no hold left, which releases the signal.
    ++myPendingBatchEvents;
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(TYPE_BATCH_END_SIGNAL_ID));
  }
  unlock("RyQMapPrototypeMgr::endTypeChanges()");
}

QStringList RyQMapPrototypeMgr::registeredTypes()
{
  lock("RyQMapPrototypeMgr::registeredTypes()");
  const QStringList result = toStringList(myRegisteredTypes);
  unlock("RyQMapPrototypeMgr::registeredTypes()");
  return result;
}

QStringList RyQMapPrototypeMgr::inactiveTypes()
{
  lock("RyQMapPrototypeMgr::inactiveTypes()");
  const QStringList result = toStringList(myInactiveTypes);
  unlock("RyQMapPrototypeMgr::inactiveTypes()");
  return result;
}

RyQMapCoordItem *RyQMapPrototypeMgr::itemPrototype(const QString &type)
{
  lock("RyQMapPrototypeMgr::itemPrototype()");
  TypeRecord *record = findRecord(type);
  // The registry keeps ownership. The lock covers the lookup and not the later use of the pointer,
  // which ends at the latest when the type is unregistered.
  RyQMapCoordItem *result = record != nullptr ? record->myItemPrototype.get() : nullptr;
  unlock("RyQMapPrototypeMgr::itemPrototype()");
  return result;
}

RyQCoordDataSubject *RyQMapPrototypeMgr::subjectPrototype(const QString &type)
{
  lock("RyQMapPrototypeMgr::subjectPrototype()");
  TypeRecord *record = findRecord(type);
  RyQCoordDataSubject *result =
      record != nullptr ? record->mySubjectPrototype.get() : nullptr;
  unlock("RyQMapPrototypeMgr::subjectPrototype()");
  return result;
}

QString RyQMapPrototypeMgr::toDisplay(const QString &type)
{
  lock("RyQMapPrototypeMgr::toDisplay()");
  TypeRecord *record = findRecord(type);
  const QString result = record != nullptr ? RyQ::toQString(record->myDisplay) : QString("");
  unlock("RyQMapPrototypeMgr::toDisplay()");
  return result;
}

QString RyQMapPrototypeMgr::description(const QString &type)
{
  lock("RyQMapPrototypeMgr::description()");
  TypeRecord *record = findRecord(type);
  const QString result =
      record != nullptr ? RyQ::toQString(record->myDescription) : QString("");
  unlock("RyQMapPrototypeMgr::description()");
  return result;
}

RyQMapPrototypeMgr::Visibility RyQMapPrototypeMgr::visibility(const QString &type)
{
  lock("RyQMapPrototypeMgr::visibility()");
  TypeRecord *record = findRecord(type);
  const Visibility result =
      record != nullptr ? static_cast<Visibility>(record->myVisibility) : DefaultOn;
  unlock("RyQMapPrototypeMgr::visibility()");
  return result;
}

bool RyQMapPrototypeMgr::isMapDataItem(const QString &type)
{
  lock("RyQMapPrototypeMgr::isMapDataItem()");
  TypeRecord *record = findRecord(type);
  const bool result = record != nullptr && record->myIsMapDataItem;
  unlock("RyQMapPrototypeMgr::isMapDataItem()");
  return result;
}

bool RyQMapPrototypeMgr::isActive(const QString &type)
{
  lock("RyQMapPrototypeMgr::isActive()");
  TypeRecord *record = findRecord(type);
  const bool result = record != nullptr && record->myIsActive;
  unlock("RyQMapPrototypeMgr::isActive()");
  return result;
}

QStringList RyQMapPrototypeMgr::subTypes(const QString &parentType)
{
  lock("RyQMapPrototypeMgr::subTypes()");
  QStringList result;
  auto it = mySubTypes.find(toKey(parentType));
  if (it != mySubTypes.end())
    result = toStringList(it->second);
  unlock("RyQMapPrototypeMgr::subTypes()");
  return result;
}

QString RyQMapPrototypeMgr::parentType(const QString &type)
{
  lock("RyQMapPrototypeMgr::parentType()");
  TypeRecord *record = findRecord(type);
  const QString result =
      record != nullptr ? RyQ::toQString(record->myParentType) : QString("");
  unlock("RyQMapPrototypeMgr::parentType()");
  return result;
}

bool RyQMapPrototypeMgr::hasSiblings(const QString &type)
{
  lock("RyQMapPrototypeMgr::hasSiblings()");
  // The family can include the type itself, so at least two members are needed for there to be
  // something to change into.
  const bool result = familyOf(toKey(type), mySubTypes, myTypes).size() > 1;
  unlock("RyQMapPrototypeMgr::hasSiblings()");
  return result;
}

QStringList RyQMapPrototypeMgr::siblings(const QString &type)
{
  lock("RyQMapPrototypeMgr::siblings()");
  const std::vector<std::string> family = familyOf(toKey(type), mySubTypes, myTypes);
  const QStringList result = family.size() > 1 ? toStringList(family) : QStringList();
  unlock("RyQMapPrototypeMgr::siblings()");
  return result;
}

bool RyQMapPrototypeMgr::registerParentType(const QString &parentType,
                                            const QString &display,
                                            const QString &pluralDisplay)
{
  if (parentType.isEmpty())
    return false;
  lock("RyQMapPrototypeMgr::registerParentType()");
  // Parent texts live in a table of their own: the parent need not be registered as a type, and a
  // second call for the same name overwrites both texts.
  ParentRecord &record = myParents[toKey(parentType)];
  record.myDisplay = toKey(display);
  record.myPluralDisplay = toKey(pluralDisplay);
  unlock("RyQMapPrototypeMgr::registerParentType()");
  return true;
}

QString RyQMapPrototypeMgr::parentDisplay(const QString &parentType)
{
  lock("RyQMapPrototypeMgr::parentDisplay()");
  auto it = myParents.find(toKey(parentType));
  const QString result =
      it != myParents.end() ? RyQ::toQString(it->second.myDisplay) : QString("");
  unlock("RyQMapPrototypeMgr::parentDisplay()");
  return result;
}

QString RyQMapPrototypeMgr::parentPluralDisplay(const QString &parentType)
{
  lock("RyQMapPrototypeMgr::parentPluralDisplay()");
  auto it = myParents.find(toKey(parentType));
  const QString result =
      it != myParents.end() ? RyQ::toQString(it->second.myPluralDisplay) : QString("");
  unlock("RyQMapPrototypeMgr::parentPluralDisplay()");
  return result;
}

QStringList RyQMapPrototypeMgr::registeredTaskListIds()
{
  lock("RyQMapPrototypeMgr::registeredTaskListIds()");
  QStringList result;
  for (const auto &entry : myTypes)
  {
    RyQCoordDataSubject *subject = entry.second->mySubjectPrototype.get();
    if (subject == nullptr)
      continue;
    const int count = subject->taskListCount();
    for (int i = 0; i < count; ++i)
    {
      const QString id = subject->getTaskListId(i);
      if (!id.isEmpty() && !result.contains(id))
        result.append(id);
    }
  }
  unlock("RyQMapPrototypeMgr::registeredTaskListIds()");
  return result;
}

void RyQMapPrototypeMgr::registerFeedbackType(const QString &type)
{
  lock("RyQMapPrototypeMgr::registerFeedbackType()");
  myFeedbackTypes.push_back(toKey(type));
  unlock("RyQMapPrototypeMgr::registerFeedbackType()");
}

QStringList RyQMapPrototypeMgr::registeredFeedbackTypes()
{
  lock("RyQMapPrototypeMgr::registeredFeedbackTypes()");
  const QStringList result = toStringList(myFeedbackTypes);
  unlock("RyQMapPrototypeMgr::registeredFeedbackTypes()");
  return result;
}

// Locking is done by hand with no guard object, so each early return has to unlock first. pixmap()
// reaches itemPrototype() while holding the lock, which requires myMutex to be recursive. The
// caller's name is not used here.
void RyQMapPrototypeMgr::lock(const char *) { myMutex.lock(); }

void RyQMapPrototypeMgr::unlock(const char *) { myMutex.unlock(); }

void RyQMapPrototypeMgr::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent == nullptr)
  {
    QObject::customEvent(event);
    return;
  }
  switch (signalEvent->getSignalId())
  {
  case TYPE_CHANGE_SIGNAL_ID:
    if (signalEvent->getSignalParam() != nullptr && signalEvent->getSignalParam2() != nullptr)
      emit registeredTypeChange(signalEvent->getSignalParam()->toString(),
                                signalEvent->getSignalParam2()->toBool());
    // Runs even when the parameters are missing: each posted change raised the pending count, and
    // one left uncounted would hold back registeredTypesChanged() for good.
    finishBatchEvent();
    break;
  case TYPE_BATCH_END_SIGNAL_ID:
    finishBatchEvent();
    break;
  case DESTROY_SIGNAL_ID:
    lock("RyQMapPrototypeMgr::customEvent()");
    // Emitted by hand while the object is still complete. The QObject destructor emits destroyed()
    // again, so the connections are cut right after to keep receivers from hearing it twice.
    emit destroyed(this);
    disconnect();
    unlock("RyQMapPrototypeMgr::customEvent()");
    break;
  default:
    QObject::customEvent(event);
    break;
  }
}

RyQMapPrototypeMgr::TypeRecord *RyQMapPrototypeMgr::findRecord(const QString &type) const
{
  // Takes no lock itself: the caller must hold it for the lookup and for as long as it uses the
  // record.
  auto it = myTypes.find(toKey(type));
  return it != myTypes.end() ? it->second.get() : nullptr;
}

void RyQMapPrototypeMgr::postTypeChange(const QString &type, bool isRegistered)
{
  // Called with the lock held, since the count and the flag are shared with finishBatchEvent(),
  // which may run in another thread. postEvent() takes over the event and returns at once, so
  // receivers hear of the change later.
  ++myPendingBatchEvents;
  myIsBatchChanged = true;
  QCoreApplication::postEvent(
      this, new RyQEmitSignalEvent(TYPE_CHANGE_SIGNAL_ID, new QVariant(type),
                                   new QVariant(isRegistered)));
}

void RyQMapPrototypeMgr::listType(bool isActive, const std::string &key)
{
  // Names that differ in case share one folded entry: Goal and GOAL both go under "goal". Checking
  // that short entry for a duplicate spares a search through the full name list, which keeps the
  // registration of many types fast.
  std::vector<std::string> &names =
      myFoldedTypes[isActive ? 1 : 0][RyQ::toQString(key).toCaseFolded()];
  if (std::find(names.begin(), names.end(), key) != names.end())
    return;
  names.push_back(key);
  (isActive ? myRegisteredTypes : myInactiveTypes).push_back(key);
}

void RyQMapPrototypeMgr::unlistType(bool isActive, const std::string &key)
{
  auto &index = myFoldedTypes[isActive ? 1 : 0];
  auto found = index.find(RyQ::toQString(key).toCaseFolded());
  if (found == index.end())
    return;
  removeAll(&found->second, key);
  if (found->second.empty())
    index.erase(found);
  removeAll(isActive ? &myRegisteredTypes : &myInactiveTypes, key);
}

void RyQMapPrototypeMgr::finishBatchEvent()
{
  lock("RyQMapPrototypeMgr::finishBatchEvent()");
  if (myPendingBatchEvents > 0)
    --myPendingBatchEvents;
  // The closing signal needs no event outstanding, no batch open and a change not yet reported.
  // Three announced registrations queued before the loop runs take the count from 3 to 0 and give
  // a single registeredTypesChanged(), after the last of them.
  const bool isBatchEnd = (myPendingBatchEvents == 0) && (myBatchHolds == 0) && myIsBatchChanged;
  if (isBatchEnd)
    myIsBatchChanged = false;
  unlock("RyQMapPrototypeMgr::finishBatchEvent()");
  // Emitted unlocked: a receiver reads the registry, possibly while another
  // thread registers the next batch.
  if (isBatchEnd)
    emit registeredTypesChanged();
}

QPixmap RyQMapPrototypeMgr::pixmap(const QString &type)
{
  // Pixmaps belong to the GUI thread; other threads may read the tables
  // but get no icon.
  QCoreApplication *app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread()) {
    qWarning("RyQMapPrototypeMgr::pixmap(%s) called outside the GUI thread",
             RyLog::escaped(qUtf8Printable(type)).c_str());
    return QPixmap();
  }
  lock("RyQMapPrototypeMgr::pixmap()");
  TypeRecord *record = findRecord(type);
  QPixmap result;
  if (record != nullptr) {
    // Painted once per record and cached; a replaced type has a new record and so gets a fresh
    // icon. An unknown type gives a null pixmap.
    if (!record->myPixmap)
      record->myPixmap.reset(createPixmap(type));
    if (record->myPixmap)
      result = *record->myPixmap;
  }
  unlock("RyQMapPrototypeMgr::pixmap()");
  return result;
}

QPixmap RyQMapPrototypeMgr::checkedPixmap(const QPixmap &pixmap)
{
  // Loaded on first use and shared by later calls. Painting on the copy detaches it from the
  // shared data, so the caller's pixmap stays unchanged; a null pixmap comes back null.
  static const QPixmap check = RyQEnv::getIt()->getPixmap("check.png", "draw/");
  QPixmap result = pixmap;
  if (!result.isNull() && !check.isNull()) {
    QPainter painter(&result);
    painter.drawPixmap(0, 0, check);
  }
  return result;
}

QPixmap *RyQMapPrototypeMgr::createPixmap(const QString &type)
{
  RyQMapCoordItem *item = itemPrototype(type);
  if (!RYQ_ASSERT(item != NULL))
    return nullptr;
  QPixmap *result = new QPixmap(PIXMAP_SIZE, PIXMAP_SIZE);
  result->fill(Qt::white);
  // The mask is set before the painter opens, since a pixmap's mask must not change while it is
  // being painted on.
  result->setMask(pixmapMask());
  QPainter painter(result);
  // Flips the y axis, so that a symbol drawn towards larger y points up in the icon. The centre is
  // given as y = -PIXMAP_SIZE / 2, which the flip brings back to +PIXMAP_SIZE / 2, the middle of
  // the pixmap.
  painter.setWorldTransform(QTransform(1, 0, 0, -1, 0, 0));
  item->drawSymbol(PIXMAP_SIZE / 2, -PIXMAP_SIZE / 2, ICON_SIZE, ICON_SIZE, &painter, 0);
  return result;
}

QBitmap RyQMapPrototypeMgr::pixmapMask()
{
  static const QBitmap mask = [] {
    QBitmap bitmap(PIXMAP_SIZE, PIXMAP_SIZE);
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    // In a mask color1 stands for opaque and color0 for transparent, so this opens a square of
    // ICON_SIZE + 3 pixels a side that starts at (2, 1).
    painter.fillRect(2, 1, ICON_SIZE + 3, ICON_SIZE + 3, Qt::color1);
    return bitmap;
  }();
  return mask;
}
