/*
 * Lists one camera's parameters for editing and passes the edits to the camera collection.
 * setCamera copies the parameters into myParams and builds the rows from them. An edit marks its
 * row and starts a timer; when that runs out, handleTimeout reads the marked rows back into
 * myParams and calls changeParam. In the other direction, paramUpdated refreshes a copy and its
 * row, and saves still awaited are counted by name.
 */
#include "RyQCameraParamTable.h"

#include <QHeaderView>
#include <QTimer>
#include <QtDebug>
#include <climits>

#include "RyLog.h"
#include "RyQCameraCollectionData.h"
#include "RyQGlobal.h"
#include "RyQTableSliderItem.h"

RyQCameraParamTable::RyQCameraParamTable(const QString &cameraName,
                                         RyQCameraCollectionData *collection, QWidget *parent)
  : RyQArgTable(parent)
{
  for (int column : {static_cast<int>(ICON_COLUMN), static_cast<int>(MIN_COLUMN),
                     static_cast<int>(MAX_COLUMN)})
    setColumnVisible(column, false);
  horizontalHeader()->setSectionResizeMode(VALUE_COLUMN, QHeaderView::Stretch);
  setCamera(cameraName, collection);
}

RyQCameraParamTable::~RyQCameraParamTable() = default;

void RyQCameraParamTable::setCamera(const QString &cameraName,
                                    RyQCameraCollectionData *collection)
{
  // Without myIsLoaded, a first call with an empty name and no collection would look like no
  // change and be skipped.
  if (myIsLoaded && cameraName == myCameraName && collection == myCameraCollection.data())
    return;
  myIsLoaded = true;
  if (myCameraCollection != nullptr)
    disconnect(myCameraCollection, nullptr, this, nullptr);
  // Unsent edits are dropped with the old camera, since their row numbers mean nothing in the new
  // table.
  if (mySendTimer != nullptr)
    mySendTimer->stop();
  myParams.clear();
  myPendingRows.clear();
  myPendingSaves.clear();
  myCameraName = cameraName;
  myCameraCollection = collection;
  beginUpdate();
  removeAllRows();
  if (collection != nullptr)
  {
    connect(collection, &RyQCameraCollectionData::paramUpdated, this,
            &RyQCameraParamTable::handleParamUpdated);
    connect(collection, &RyQCameraCollectionData::paramSaved, this,
            &RyQCameraParamTable::handleParamSaved);
    for (const QString &name : collection->getParamNames(cameraName))
    {
      RyConfigArg param;
      if (collection->getParam(cameraName, name, &param))
        myParams.push_back(param);
    }
    addArgs(&myParams, QString());
    resize(adjustColumns() + 10, height());
  }
  endUpdate();
}

// The limit is exclusive: 0 to 255 gets a slider, while 0 to 1000 gets the base class's item, as
// does a null arg.
RyQTableEditItem *RyQCameraParamTable::createIntItem(RyConfigArg *arg)
{
  // A small bounded range is easier to set with a slider.
  if (arg != nullptr && arg->getMinInt() != INT_MIN && arg->getMaxInt() != INT_MAX &&
      arg->getMaxInt() < 1000)
    return new RyQTableSliderItem(this, arg->getInt(), arg->getMinInt(), arg->getMaxInt());
  return RyQArgTable::createIntItem(arg);
}

void RyQCameraParamTable::handleValueChanged(int row, int column)
{
  RyQArgTable::handleValueChanged(row, column);
  myPendingRows.insert(row);
  if (mySendTimer == nullptr)
  {
    mySendTimer = new QTimer(this);
    mySendTimer->setSingleShot(true);
    connect(mySendTimer, &QTimer::timeout, this, &RyQCameraParamTable::handleTimeout);
  }
  // Every change restarts the single-shot timer, so a run of quick edits is sent once, SEND_MS
  // after the last one.
  mySendTimer->start(SEND_MS);
}

// The result points into myParams and is invalid once setCamera refills it.
RyConfigArg *RyQCameraParamTable::findArg(const QString &paramName)
{
  std::string name;
  RyQ::toStdString(&name, paramName);
  for (RyConfigArg &param : myParams)
    if (name == param.getName())
      return &param;
  return nullptr;
}

void RyQCameraParamTable::handleTimeout()
{
  if (!RYQ_ASSERT(myCameraCollection != NULL))
    return;
  for (int row : myPendingRows)
  {
    const QString name = paramName(row);
    if (name.isEmpty())
      continue;
    RyConfigArg *param = findArg(name);
    if (param == nullptr)
      continue;
    // The value is read into the stored copy, and the collection hears of it only when that
    // succeeds.
    if (readValue(row, param->getType(), param, true))
      myCameraCollection->changeParam(myCameraName, *param);
  }
  myPendingRows.clear();
}

void RyQCameraParamTable::handleParamUpdated(const QString &cameraName, const QString &paramName)
{
  if (cameraName != myCameraName)
    return;
  RyConfigArg *param = findArg(paramName);
  if (!RYQ_ASSERT((param != NULL) && (myCameraCollection != NULL)))
    return;
  if (myCameraCollection->getParam(myCameraName, paramName, param))
  {
    showArgValue(param, QString());
  }
  else
  {
    // Held in variables so that the character pointers stay valid for the qDebug call.
    const QByteArray camera = cameraName.toLocal8Bit();
    const QByteArray name = paramName.toLocal8Bit();
    qDebug("RyQCameraParamTable::handleParamUpdated() error camera = %s, param = %s",
           RyLog::escaped(camera.constData()).c_str(), RyLog::escaped(name.constData()).c_str());
  }
}

void RyQCameraParamTable::handleParamSaved(const QString &cameraName, const QString &paramName)
{
  if (cameraName == myCameraName)
    removePendingParam(paramName);
}

// Keeps a count per name, so two adds of one name need two saves before it is cleared. The signal
// is sent only when the first name arrives.
bool RyQCameraParamTable::addPendingParam(const QString &paramName)
{
  const bool wasEmpty = myPendingSaves.empty();
  ++myPendingSaves[paramName];
  if (wasEmpty)
    emit paramPendingChanged(true);
  return true;
}

bool RyQCameraParamTable::removePendingParam(const QString &paramName)
{
  auto it = myPendingSaves.find(paramName);
  if (it == myPendingSaves.end())
    return false;
  if (--it->second <= 0)
    myPendingSaves.erase(it);
  // An unknown name has returned above, so this fires only when the last awaited save is gone.
  if (myPendingSaves.empty())
    emit paramPendingChanged(false);
  return true;
}
