/*
 * Replaces an object's parameter list with one of two stored copies, the new one on redo and the
 * old one on undo. The constructor makes the copies only if both lists agree in length and names,
 * and replace takes a missing copy as a sign to change nothing.
 */
#include "KwECmdMapItemSetParams.h"

#include "RyLog.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"

KwECmdMapItemSetParams::KwECmdMapItemSetParams(RyQMap *map, RyQCoordDataSubject *subject,
                                               const std::list<RyConfigArg> *newParams)
  : KwECmdMapItem(map, subject)
{
  if (!RYQ_ASSERT(subject != NULL))
    return;
  subject->lock();
  const std::list<RyConfigArg> *current = subject->params();
  // Equal sizes are also what lets the loop below advance b without testing it against its own
  // end.
  if (current != nullptr && newParams != nullptr && current->size() == newParams->size()) {
    auto oldList = std::make_unique<std::list<RyConfigArg>>();
    auto newList = std::make_unique<std::list<RyConfigArg>>();
    bool isMatch = true;
    auto a = current->begin();
    auto b = newParams->begin();
    for (; a != current->end(); ++a, ++b) {
      if (std::string(a->getName()) != std::string(b->getName())) {
        const QByteArray name = subject->getMapObjectName().toLatin1();
        qDebug("KwECmdMapItemSetParams::ctor params don't match for object %s (\"%s\" != \"%s\")",
               RyLog::escaped(name.constData()).c_str(), RyLog::escaped(a->getName()).c_str(),
               RyLog::escaped(b->getName()).c_str());
        isMatch = false;
        break;
      }
      oldList->push_back(*a);
      newList->push_back(*b);
    }
    // The members are filled only after a full match. With current names (speed, radius) and new
    // names (speed, delay) the second pair differs, so both stay null, although speed was already
    // copied.
    if (isMatch) {
      myOldParams = std::move(oldList);
      myNewParams = std::move(newList);
    }
  }
  subject->unlock();
  setDescription(tr("Edit %1 parameters").arg(displayedName(subject, map)));
}

KwECmdMapItemSetParams::~KwECmdMapItemSetParams() = default;

void KwECmdMapItemSetParams::replace(const std::list<RyConfigArg> *params)
{
  mySubjectPtr->lock();
  std::list<RyConfigArg> *current = mySubjectPtr->params();
  const bool changed = current != nullptr && params != nullptr;
  if (changed)
    *current = *params;
  // The lock is released before paramsChanged, so whatever that call sets off does not run under
  // it.
  mySubjectPtr->unlock();
  if (changed)
    mySubjectPtr->paramsChanged(true);
}

void KwECmdMapItemSetParams::doRedo()
{
  if (!RYQ_ASSERT((myMap != NULL) && (myMap->mapData() != NULL) && (mySubjectPtr)))
    return;
  replace(myNewParams.get());
  mapData()->setEdited(RyQMapData::VIZEV_INFO_DATA, true);
}

void KwECmdMapItemSetParams::undo()
{
  if (!RYQ_ASSERT(mySubjectPtr))
    return;
  replace(myOldParams.get());
}
