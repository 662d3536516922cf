/*
 * Keeps label and value texts for a robot, stored by index in a map that holds only entries
 * already written. setCount() has to come first, because setText() accepts only indexes below the
 * count, which starts at 0. Writing texts posts nothing: emitLabelsChanged() posts an event, and
 * customEvent() turns it into labelsChanged() on delivery.
 */
#include "RyQRobotAuxTextData.h"

#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"

RyQRobotAuxTextData::RyQRobotAuxTextData(int robotId, RyQDataProducer *producer)
  : RyQDataSubject(nullptr, nullptr, producer, true),
    myRobotId(robotId),
    myCount(0),
    myAuxTextProducer(producer)
{
  RYQ_ASSERT(producer != NULL);
  setObjectName("Robot Text Data");
}

RyQRobotAuxTextData::~RyQRobotAuxTextData() = default;

void RyQRobotAuxTextData::emitDataChanged() { RyQDataSubject::emitDataChanged(); }

int RyQRobotAuxTextData::robotId() { return myRobotId; }

QRecursiveMutex *RyQRobotAuxTextData::getMutex() { return &myMutex; }

void RyQRobotAuxTextData::emitLabelsChanged()
{
  postSignalEvent(new RyQEmitSignalEvent(LABELS_CHANGED_SIGNAL_ID));
}

int RyQRobotAuxTextData::labelCount()
{
  lock("RyQRobotAuxTextData::labelCount()");
  const int count = static_cast<int>(myLabels.size());
  unlock("RyQRobotAuxTextData::labelCount()");
  return count;
}

QString RyQRobotAuxTextData::label(int index)
{
  lock("RyQRobotAuxTextData::label()");
  // find() is used because the index operator would insert an empty record for an unknown index;
  // such an index gives a null QString.
  auto it = myLabels.find(index);
  const QString result = it != myLabels.end() ? RyQ::toQString(it->second.myLabel) : QString();
  unlock("RyQRobotAuxTextData::label()");
  return result;
}

QString RyQRobotAuxTextData::value(int index)
{
  lock("RyQRobotAuxTextData::value()");
  auto it = myLabels.find(index);
  const QString result = it != myLabels.end() ? RyQ::toQString(it->second.myValue) : QString();
  unlock("RyQRobotAuxTextData::value()");
  return result;
}

void RyQRobotAuxTextData::setCount(int count)
{
  lock("RyQRobotAuxTextData::setCount()");
  // A new count drops all texts, also when it grows from 3 to 4; the same count keeps them.
  if (count != myCount)
  {
    myCount = count;
    myLabels.clear();
  }
  unlock("RyQRobotAuxTextData::setCount()");
}

void RyQRobotAuxTextData::setText(int index, const char *text, bool isLabel)
{
  lock("RyQRobotAuxTextData::setText()");
  const int i = index;
  if (RYQ_ASSERT((i >= 0) && (i < myCount)))
  {
    // The first write to an index creates its record, with the other text still empty. A null text
    // is stored as an empty one.
    RyQRobotAuxTextLabel &record = myLabels[index];
    (isLabel ? record.myLabel : record.myValue) = text != nullptr ? text : "";
  }
  unlock("RyQRobotAuxTextData::setText()");
}

void RyQRobotAuxTextData::setLabel(int index, const char *text) { setText(index, text, true); }

void RyQRobotAuxTextData::setValue(int index, const char *text) { setText(index, text, false); }

void RyQRobotAuxTextData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent != nullptr && signalEvent->getSignalId() == LABELS_CHANGED_SIGNAL_ID)
  {
    emit labelsChanged();
    return;
  }
  RyQDataSubject::customEvent(event);
}
