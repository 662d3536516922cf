#include "KwEEditMapWindow.h"
#include "KwEActionsRobotServer.h"
#include "KwEActionsRoute.h"
#include "KwEConfigChecker.h"
#include "KwEToolBarMap.h"
#include "RyLog.h"
#include "RyQAction.h"
#include "RyQActionsMap.h"

#include "KwEPaneRobot.h"
#include "KwEPaneRoutes.h"
#include "KwEPaneSchedules.h"

#include <QApplication>
#include <QBitmap>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSplitter>
#include <QVBoxLayout>
#include <QStatusBar>
#include <QTimer>
#include <QtDebug>
#include <algorithm>
#include <climits>
#include <cmath>

#include "KwECmdMapItemDelete.h"
#include "KwECmdTaskListRemove.h"
#include "KwECmdTaskSetParams.h"
#include "KwECommand.h"
#include "KwEEditInputGuard.h"
#include "KwEEditMapWindowUserPrefs.h"
#include "KwEFileFormats.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEImagePrefsBox.h"
#include "KwEImagePrefsDialog.h"
#include "KwEImageUserPrefs.h"
#include "KwELocalRobotToolkit.h"
#include "KwEMainSplitterPane.h"
#include "KwEMainWindow.h"
#include "KwEMapErrorDialog.h"
#include "RyQMapFileText.h"
#include "KwEMapInserter.h"
#include "KwEMapViewModeManager.h"
#include "KwEPaneMap.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEUndoStack.h"
#include "QtUndoManager.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQGoalTaskData.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapView.h"
#include "RyQMapViewUserPrefs.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQRobotToolkit.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQUmboMapFromFileProducer.h"
#include "RyUtil.h"

KwEImageUserPrefs *KwEEditMapWindow::ourImageUserPrefs = nullptr;

namespace {
/// The map's own list that holds the task whose list this is. A route's or
/// a macro's own list has no Qt parent, so the walk up from one of its
/// steps (`RyQTaskData::topLevelTaskList`) ends at it; without this, a goal
/// that routes go to was deleted without a question and left their steps
/// naming a goal that no longer exists.
RyQTaskListData *mapListHolding(RyQMapData *data, RyQTaskListData *list)
{
  for (int index = 0; index < RyQMapData::TASK_LIST_COUNT; ++index) {
    RyQTaskListData *mapList = data->taskList(index);
    for (int i = 0; mapList != nullptr && i < mapList->count(); ++i) {
      RyQTaskData *owner = mapList->task(i);
      for (int k = 0; owner != nullptr && k < owner->taskListCount(); ++k)
        if (owner->taskList(k) == list)
          return mapList;
    }
  }
  return nullptr;
}

/// Routes and macros are saved as lines that name the definitions of their
/// steps: a goal's step needs the definition of "goto", which a map without
/// task definitions lacks (its goals' tasks are then made from the goal
/// task's own).  Before such a map is saved with a goal in a route or a
/// macro, that definition goes into its task definitions, so that the
/// routes are written and read back; the file keeps it from then on.
void defineGoalTaskForRoutes(RyQMapData *data)
{
  RyQTaskListData *definitions =
      data != nullptr ? data->taskList(RyQMapData::MASTER_TASK_LIST) : nullptr;
  if (definitions == nullptr || definitions->findTask(QStringLiteral("goto")) != nullptr)
    return;
  bool hasGoalStep = false;
  for (int index : {RyQMapData::MACRO_TASK_LIST, RyQMapData::ROUTE_LIST}) {
    RyQTaskListData *list = data->taskList(index);
    for (int i = 0; list != nullptr && !hasGoalStep && i < list->count(); ++i) {
      RyQTaskData *owner = list->task(i);
      RyQTaskListData *steps =
          owner != nullptr && owner->taskListCount() > 0 ? owner->taskList(0) : nullptr;
      for (int k = 0; steps != nullptr && !hasGoalStep && k < steps->count(); ++k)
        hasGoalStep = steps->task(k) != nullptr && steps->task(k)->isGoalTask();
    }
  }
  if (!hasGoalStep)
    return;
  auto *definition = new RyQGoalTaskData(static_cast<RyQGoalData *>(nullptr));
  definition->setMapData(data);
  if (!definitions->append(definition, true)) {
    delete definition;
    return;
  }
  qDebug("KwEEditMapWindow: the goal task is defined for the routes of %s",
         RyLog::escaped(qUtf8Printable(data->mapId().toQString())).c_str());
  data->setEdited(RyQMapData::TASK_INFO_DATA, true);
}

QString appName()
{
  return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
}

} // namespace

KwEEditMapWindow::KwEEditMapWindow(const QString &filePathName, QWidget *parent, const char *name,
                                   bool isNewFile)
  : KwEEditWindow(filePathName, parent, name, isNewFile)
{
  createSplitter();
}

KwEEditMapWindow::~KwEEditMapWindow()
{
  // Shutting the toolkit down waits for its file threads: the wait cursor
  // shows it (restored with the window's others below).
  setWaitCursor();
  myModeManager.reset();
  RyQEnv *env = RyQEnv::getIt();
  if (myLocalRobotId != 0 && env != nullptr) {
    env->clearRobotMap(myLocalRobotId);
    if (RyQRobotToolkit *toolkit = env->getToolkit(myLocalRobotId)) {
      qDebug("KwEEditMapWindow::dtor about to shutdown toolkit %i", myLocalRobotId);
      // The environment takes the toolkit out of its tables and deletes
      // it, with its map producer (which waits for its reader and writer
      // threads), once it is ready; a local toolkit always is, so it goes
      // with the window's deferred deletions rather than a round later.
      toolkit->shutdown();
      env->deleteToolkits();
    }
  }
  while (myWaitCursorCount > 0)
    restoreWaitCursor();
  if (myMapViewPtr && myMapViewPtr->mapData() != nullptr)
    myMapViewPtr->mapData()->disconnectPrototypes();
  // The window may go while the map is still building its tiles: a close
  // handled inside the builder's event processing deletes the window there.
  // Deleting the map with it would pull the map out from under the builder,
  // so the map leaves the window and deletes itself once it may.
  if (RyQMap *map = myMap.data()) {
    disconnect(map, nullptr, this, nullptr);
    if (myMapViewPtr)
      myMapViewPtr->setMap(nullptr);
    map->setParent(nullptr);
    map->destroy();
  }
}

QString KwEEditMapWindow::getFileFormat()
{
  return KwEFileFormats::MAP;
}

QString KwEEditMapWindow::getSaveFilter()
{
  KwEFileFormats *ff = KwEFileFormats::getIt();
  if (!RYQ_ASSERT(ff != NULL))
    return QString();
  QString filter = ff->addFilter(KwEFileFormats::MAP, QString());
  for (const QString &format : {KwEFileFormats::JPEG, KwEFileFormats::PNG, KwEFileFormats::BMP})
    if (ff->canWriteImage(format))
      filter = ff->addFilter(format, filter);
  return filter;
}

QString KwEEditMapWindow::getSaveFileName()
{
  return KwEFileFormats::getIt()->removeExtension(getSaveFilePath(), KwEFileFormats::MAP);
}

bool KwEEditMapWindow::prepareSaveAs(const QString &, const QString &filter)
{
  if (!RYQ_ASSERT(myMapViewPtr))
    return false;
  KwEFileFormats *ff = KwEFileFormats::getIt();
  if (!RYQ_ASSERT(ff != NULL))
    return false;
  if (!isImageFormat(ff->getFormatFromFilter(filter)))
    return true;
  const int degrees = static_cast<int>(myMapViewPtr->rotation());
  KwEImageUserPrefs *prefs = imageUserPrefs();
  prefs->setLandscape(degrees % 90 == 0 && (degrees == 90 || degrees == 270));
  KwEImagePrefsDialog dialog(tr("Image Settings"), prefs, KwEMainWindow::peekIt());
  const int result = dialog.exec();
  if (result == QDialog::Rejected)
    return false;
  if (result == QDialog::Accepted)
    prefs->saveState();
  return true;
}

QString KwEEditMapWindow::adjustSaveFileName(const QString &fileName, const QString &filter)
{
  KwEFileFormats *ff = KwEFileFormats::getIt();
  const QString format = ff->getFormatFromFilter(filter);
  KwEImageUserPrefs *prefs = imageUserPrefs();
  if (isImageFormat(format) && prefs->isIncludeScaleInName() && myMap && myMapViewPtr) {
    // The scale is that of the picture's width, which is the map's turned
    // as the view turns it.
    const QSizeF extent = imageExtent(pictureRect(), myMapViewPtr->rotation());
    const RyQRect rect(0, 0, extent.width() - 1, extent.height() - 1);
    return makeScaledImageName(fileName, format, rect, prefs->getJpegResolution(), 0, 1);
  }
  return ff->replaceExtension(fileName, filter, KwEFileFormats::MAP);
}

int KwEEditMapWindow::saveAs(const QString &fileName, const QString &text1, const QString &text2,
                             const QString &filter)
{
  if (!RYQ_ASSERT(myMapViewPtr && myMapViewPtr->map() && (myMapViewPtr->userPrefs())))
    return 2;
  KwEFileFormats *ff = KwEFileFormats::getIt();
  const QString format = ff->getFormatFromFilter(filter);
  int result = 2;
  if (format == KwEFileFormats::MAP) {
    qDebug("KwEEditMapWindow::saveAs() old = %s new = %s",
           RyLog::escaped(qUtf8Printable(getFileName())).c_str(),
           RyLog::escaped(qUtf8Printable(fileName)).c_str());
    if (myIsSaving) {
      // One save at a time: the producer refuses a second one, and the
      // window would then take the refusal for the outcome of the first.
      qWarning("KwEEditMapWindow::saveAs() a save of %s is under way",
               RyLog::escaped(qUtf8Printable(getFileName())).c_str());
    } else {
      setWaitCursor();
      myLastSaveOk = false;
      setSaving(true);
      // The window keeps its name, its file and its place in the recent
      // files until the new file has been written (takeSaveAsPath): a
      // failed Save As leaves them as they were.
      mySaveAsPath = fileName;
      defineGoalTaskForRoutes(myMapViewPtr->map()->mapData());
      myMapViewPtr->map()->saveAs(fileName, text1, text2);
      result = 0;
    }
  } else if (isImageFormat(format) && ff->getImageFormat(format) != nullptr) {
    result = saveImage(fileName, QString::fromLatin1(ff->getImageFormat(format)));
  } else {
    RyQMessageBox::warning(parentWidget(), appName(),
                           tr("An error occurred while attempting to save %1.%2")
                               .arg(RyQFileData::getFileName(fileName),
                                    tr("\n\nThe file format was not recognized.")),
                           tr("&OK"), QString(), QString(), 0, -1, Qt::PlainText);
  }
  if (KwEMainWindow::peekIt() != nullptr)
    KwEMainWindow::peekIt()->notifyActiveWindowObservers();
  return result;
}

bool KwEEditMapWindow::saveAndWait()
{
  if (myIsSaving)
    return false;
  myLastSaveOk = false;
  // The user decides whether the file is written over (Save As keeps it).
  auto isSaveAgreed = [this](const QString &question, const char *why) {
    const int answer = RyQMessageBox::warning(parentWidget(), appName(), question, tr("&Save"),
                                              tr("Cancel"), QString(), 1, 1, Qt::PlainText);
    if (answer != 0)
      qDebug("KwEEditMapWindow::saveAndWait() %s %s, not saved",
             RyLog::escaped(qUtf8Printable(getFileName())).c_str(),
             why);
    return answer == 0;
  };
  // The file holds more than the map read from it: writing the map over
  // it makes the loss final.
  if (myIsReadInPart &&
      !isSaveAgreed(
          tr("%1 was not read whole when it was opened: some of its lines could not be "
             "read, or it holds less data than its header says.\n\nSaving replaces the file "
             "with the map as it was read, and what could not be read is lost.  Use \"Save "
             "As...\" to keep the file as it is.\n\nSave %1 anyway?")
              .arg(getDisplayName()),
          "read in part"))
    return false;
  // Types, objects and object values the map could not make stay in the
  // file as they were read, but the user does not see them: each save over
  // the file asks.
  RyQUmboMapFromFileProducer *producer = mapProducer();
  const int heldCount = (producer != nullptr) ? producer->heldLineCount() : 0;
  if ((heldCount > 0) &&
      !isSaveAgreed(
          tr("%1 holds %2 lines of map object types, objects and object values that could not "
             "be made (they were listed when the map was opened).  They are not shown and "
             "cannot be edited.\n\nSaving writes them back into the file as they were read.  "
             "Use \"Save As...\" to keep the file as it is.\n\nSave %1?")
              .arg(getDisplayName(), QString::number(heldCount)),
          "holds lines it could not use"))
    return false;
  // The events handled while waiting may close the window: a close waits
  // for the save, but the wait must not outlive the window either way.
  QPointer<KwEEditMapWindow> self(this);
  save();
  while (self && myIsSaving) {
    QCoreApplication::processEvents();
    RyUtil::sleep(50);
  }
  if (!self)
    return false;
  restoreWaitCursor();
  return myLastSaveOk;
}

bool KwEEditMapWindow::saveAsAndWait(const QString &fileName, const QString &text1,
                                     const QString &text2, const QString &filter)
{
  const QString format = KwEFileFormats::getIt()->getFormatFromFilter(filter);
  const int result = saveAs(fileName, text1, text2, filter);
  if (result != 0)
    return false;
  if (format != KwEFileFormats::MAP)
    return true;
  QPointer<KwEEditMapWindow> self(this);
  while (self && myIsSaving)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!self)
    return false;
  restoreWaitCursor();
  return myLastSaveOk;
}

bool KwEEditMapWindow::canCut()
{
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map() != NULL)))
    return false;
  return myMapViewPtr->map()->selectedCount() > 0 && canDraw();
}

bool KwEEditMapWindow::canDraw()
{
  return !isInserting() && !isPaneVisible(ROBOT_PANE);
}

bool KwEEditMapWindow::canSave()
{
  if (myIsSaving || isInserting())
    return false;
  // A robot that is changing its map would have the file replaced under
  // the save.
  return !(isRemoteFile() && isRobotMapChangeInProgress());
}

KwEUndoStack *KwEEditMapWindow::undoStack()
{
  // While a map is being placed, its moves, turns and region rectangles
  // are undone on the inserter's stack; the merge lands on the window's.
  if (myMapInserter && myMapInserter->state() != KwEMapInserter::NO_INSERT &&
      myMapInserter->state() != KwEMapInserter::COMMITTING) {
    KwEUndoStack *inserting = myMapInserter->undoStack();
    if (myStackOwner != 1) {
      myStackOwner = 1;
      QtUndoManager *manager = QtUndoManager::manager();
      manager->disassociateView(this);
      manager->associateView(this, inserting->getStack());
    }
    return inserting;
  }
  KwEUndoStack *own = KwEEditWindow::undoStack();
  if (myStackOwner != 0) {
    myStackOwner = 0;
    QtUndoManager *manager = QtUndoManager::manager();
    manager->disassociateView(this);
    if (own != nullptr)
      manager->associateView(this, own->getStack());
  }
  return own;
}

RyQMap *KwEEditMapWindow::map()
{
  return myMap;
}

RyQMapView *KwEEditMapWindow::mapView()
{
  return myMapViewPtr;
}

RyQMapView *KwEEditMapWindow::getMapView()
{
  return mapView();
}

int KwEEditMapWindow::getLocalRobotId()
{
  return myLocalRobotId;
}

RyQUmboMapFromFileProducer *KwEEditMapWindow::mapProducer()
{
  KwELocalRobotToolkit *toolkit = localToolkit();
  return toolkit != nullptr ? qobject_cast<RyQUmboMapFromFileProducer *>(toolkit->getMapProducer())
                            : nullptr;
}

KwELocalRobotToolkit *KwEEditMapWindow::localToolkit()
{
  if (myLocalRobotId == 0 || RyQEnv::getIt() == nullptr)
    return nullptr;
  return qobject_cast<KwELocalRobotToolkit *>(RyQEnv::getIt()->getToolkit(myLocalRobotId));
}

RyQMapData *KwEEditMapWindow::mapData()
{
  return myMap ? myMap->mapData() : nullptr;
}

KwEMapViewModeManager *KwEEditMapWindow::modeManager()
{
  if (!myModeManager && myMapViewPtr) {
    myModeManager = std::make_unique<KwEMapViewModeManager>(this);
    myModeManager->setParent(nullptr);
  }
  return myModeManager.get();
}

bool KwEEditMapWindow::isImageFormat(const QString &format)
{
  return format == KwEFileFormats::JPEG || format == KwEFileFormats::PNG ||
         format == KwEFileFormats::BMP;
}

QString KwEEditMapWindow::makeScaledImageName(const QString &fileName, const QString &format,
                                              const RyQRect &rect, int resolution, int margin,
                                              double ratio)
{
  if (margin != 0 || resolution <= 0 || ratio == 0)
    return fileName;
  const double width =
      resolution * std::trunc(2.0 * margin + (rect.right() - rect.left()) / resolution + 1) / ratio;
  QString scale = QString::number(width, 'f', 6);
  scale.replace(QLatin1Char('.'), QLatin1Char('_'));
  KwEFileFormats *ff = KwEFileFormats::getIt();
  const QString base = ff->removeExtension(fileName, format);
  const QString extension = ff->getExtension(format);
  const QString result = base.endsWith(scale) ? base + extension : base + "_" + scale + extension;
  qDebug("KwEEditMapWindow::makeScaledImageName(%s) = %s",
         RyLog::escaped(qUtf8Printable(fileName)).c_str(),
         RyLog::escaped(qUtf8Printable(result)).c_str());
  return result;
}

KwEImageUserPrefs *KwEEditMapWindow::imageUserPrefs()
{
  if (ourImageUserPrefs == nullptr) {
    ourImageUserPrefs = new KwEImageUserPrefs(true, nullptr, "imageUserPrefs");
    qAddPostRoutine(&KwEEditMapWindow::deleteImageUserPrefs);
  }
  return ourImageUserPrefs;
}

void KwEEditMapWindow::deleteImageUserPrefs()
{
  delete ourImageUserPrefs;
  ourImageUserPrefs = nullptr;
}

int KwEEditMapWindow::saveImage(const QString &fileName, const QString &format)
{
  if (!RYQ_ASSERT(myMapViewPtr) || !myMap)
    return 2;
  KwEImageUserPrefs *prefs = imageUserPrefs();
  // The picture shows the map turned as the view shows it, whatever the
  // angle and whether the turn is the map's default or the user's own.
  const double rotation = myMapViewPtr->rotation();
  myMap->clearSelection();

  const RyQRect worldRect = pictureRect();
  const int margin = prefs->isIncludeScaleInName() ? 0 : 10;
  // The preferences check no range: a resolution below 1 mm per pixel is
  // taken as 1.
  const double resolution = std::max(1, prefs->getJpegResolution());
  const QSize size = imageSize(worldRect, rotation, resolution, margin);
  // Sizes beyond what a pixmap can address are treated as a failed
  // allocation below.
  const bool isSizeOk = !size.isEmpty();
  const int width = size.width();
  const int height = size.height();

  std::unique_ptr<RyQMapView> tempView(new RyQMapView(myMap));
  if (!RYQ_ASSERT(tempView))
    return 2;
  // The picture's view keeps its preferences to itself: none are read from
  // or saved to the store.  It shares the map, and with it the map's
  // default rotation: its own turn is what the window's view adds to that.
  RyQMapViewUserPrefs *tempPrefs = tempView->userPrefs(false);
  RyQMapData *data = myMap->mapData();
  double ownTurn = std::fmod(rotation - (data != nullptr ? data->defaultRotation() : 0), 360.0);
  if (ownTurn < 0)
    ownTurn += 360.0;
  if (tempPrefs != nullptr)
    tempPrefs->setUserDegreesRotated(ownTurn);
  tempView->resize(width, height);
  tempView->updateScreenRect(QSize(width, height));
  tempView->setPalette(myMapViewPtr->palette());
  tempView->setLayerVisible(RyQ::UI_LAYER, false);
  for (int layer = -70; layer <= -51; ++layer)
    tempView->setLayerVisible(layer, myMapViewPtr->isLayerVisible(layer));
  for (int layer = -40; layer <= -21; ++layer)
    tempView->setLayerVisible(layer, myMapViewPtr->isLayerVisible(layer));
  // The map fills the picture inside the margin, at the resolution asked
  // for (points on the map's edge are not cut by the picture's).
  if (isSizeOk && !isEmptyExtent(worldRect)) {
    const QSizeF extent = imageExtent(worldRect, tempView->rotation());
    const double zoom = std::min((width - 2 * margin) / extent.width(),
                                 (height - 2 * margin) / extent.height());
    tempView->setZoom(QPointF(worldRect.left() + (worldRect.right() - worldRect.left() + 1) * 0.5,
                              worldRect.top() + (worldRect.bottom() - worldRect.top() + 1) * 0.5),
                      zoom);
  }

  std::unique_ptr<QPixmap> pixmap;
  if (isSizeOk)
    pixmap = std::make_unique<QPixmap>(width, height);
  if (!pixmap || pixmap->isNull()) {
    pixmap.reset();
    if (isSizeOk)
      pixmap = std::make_unique<QBitmap>(width, height);
    if (pixmap && !pixmap->isNull()) {
      const int answer = RyQMessageBox::warning(
          parentWidget(), appName(),
          tr("There is not enough memory available to save\na color image of this size.\n\n"
             "To fix the problem, either:\n    Save the image in black and white,\nor\n"
             "    Change the image settings to a lower resolution\n    (i.e. increase the "
             "mm/pixel).\n"),
          tr("Save Black && White"), tr("Change Settings"), tr("Cancel"), 2, 2, Qt::PlainText);
      if (answer != 0)
        return answer == 1 ? 1 : 2;
    } else {
      const int answer = RyQMessageBox::warning(
          parentWidget(), appName(),
          tr("There is not enough memory available to save\nan image of this size.\n\n"
             "To fix the problem, change the image settings to a\nlower resolution (i.e. "
             "increase the mm/pixel).\n"),
          tr("Change Settings"), tr("Cancel"), QString(), 1, 1, Qt::PlainText);
      return answer == 0 ? 1 : 2;
    }
  }

  setWaitCursor();
  pixmap->fill(Qt::white);
  bool isWritten = false;
  {
    QPainter painter(pixmap.get());
    painter.fillRect(QRect(0, 0, width, height), tempView->palette().color(tempView->backgroundRole()));
    painter.setWorldTransform(tempView->screenToMapMatrix().inverted());
    myMap->draw(tempView.get(), worldRect, &painter, tempView->detailLevel(tempView->zoom()));
  }
  // Written beside the target and renamed into place, so that a failed
  // write leaves an existing file as it was.
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly)) {
    const QByteArray formatName = format.toLatin1();
    // The quality is JPEG's; other formats take their own default (for
    // PNG a quality of 90 would mean hardly any compression).
    const int quality =
        formatName.compare("JPEG", Qt::CaseInsensitive) == 0 ||
                formatName.compare("JPG", Qt::CaseInsensitive) == 0
            ? prefs->getJpegQuality()
            : -1;
    isWritten = pixmap->save(&file, formatName.constData(), quality) && file.commit();
  }
  restoreWaitCursor();
  int result = 2;
  if (isWritten) {
    result = 0;
    KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
    if (mainWindow != nullptr)
      mainWindow->statusBar()->showMessage(
          tr("Saved file %1").arg(RyQFileData::getFileName(fileName)), 5000);
  } else {
    qWarning("KwEEditMapWindow::saveImage() could not write %s: %s",
             RyLog::escaped(qUtf8Printable(fileName)).c_str(),
             RyLog::escaped(qUtf8Printable(file.errorString())).c_str());
    const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : QString();
    const QString detail = reason.isEmpty()
                               ? tr("\n\nThe file could not be written.")
                               : tr("\n\nThe file %1 could not be written: %2.").arg(fileName, reason);
    RyQMessageBox::warning(parentWidget(), appName(),
                           tr("An error occurred while attempting to save %1.%2")
                               .arg(RyQFileData::getFileName(fileName), detail),
                           tr("&OK"), QString(), QString(), 0, -1, Qt::PlainText);
  }
  return result;
}

QSizeF KwEEditMapWindow::imageExtent(const RyQRect &worldRect, double rotation)
{
  return RyQMapView::turnedExtent(worldRect.right() - worldRect.left() + 1,
                                  worldRect.bottom() - worldRect.top() + 1, rotation);
}

RyQRect KwEEditMapWindow::pictureRect()
{
  return KwEImagePrefsBox::pictureExtent(myMap, myMapViewPtr);
}

bool KwEEditMapWindow::isEmptyExtent(const RyQRect &worldRect)
{
  return !(worldRect.right() > worldRect.left()) || !(worldRect.bottom() > worldRect.top());
}

QSize KwEEditMapWindow::imageSize(const RyQRect &worldRect, double rotation, double resolution,
                                  int margin)
{
  if (!(resolution > 0))
    return QSize();
  const QSizeF extent = imageExtent(worldRect, rotation);
  const double width = std::round(extent.width() / resolution) + 2 * margin + 1;
  const double height = std::round(extent.height() / resolution) + 2 * margin + 1;
  if (!(width > 0 && height > 0 && width < 32768 && height < 32768))
    return QSize();
  return QSize(static_cast<int>(width), static_cast<int>(height));
}

RyQMap *KwEEditMapWindow::newMap() { return new RyQMap(nullptr, this); }

void KwEEditMapWindow::createMap()
{
  myMap = newMap();
  connect(myMap.data(), &RyQMap::selectionChanged, this,
          &KwEEditMapWindow::handleMapSelectionChanged);
  auto *mapPane = qobject_cast<KwEPaneMap *>(getPane(MAP_PANE));
  if (!RYQ_ASSERT(mapPane != NULL))
    return;
  myMapViewPtr = mapPane->mapView();
  mapPane->setMap(myMap);
}

void KwEEditMapWindow::createSplitter()
{
  qDebug("KwEEditMapWindow::createSplitter begin");
  mySplitter = new QSplitter(Qt::Horizontal, this);
  if (!RYQ_ASSERT(mySplitter != NULL))
    return;
  layout()->addWidget(mySplitter);
  mySplitter->installEventFilter(this);
  connect(mySplitter, &QSplitter::splitterMoved, this, [this] { myIsSplitChosen = true; });
  setPaneVisible(MAP_PANE, true);
}

QWidget *KwEEditMapWindow::createPane(int index)
{
  if (index == ROUTES_PANE && mySplitter != nullptr)
    return new KwEPaneRoutes(this, undoStack(), mySplitter, "Route Pane");
  if (index == SCHEDULES_PANE && mySplitter != nullptr)
    return new KwEPaneSchedules(this, undoStack(), mySplitter, "Schedule Pane");
  if (index == ROBOT_PANE && mySplitter != nullptr)
    return new KwEPaneRobot(RyQ::NULL_ROBOT_ID, this, undoStack(),
                            KwEMainWindow::peekIt() != nullptr ? KwEMainWindow::peekIt()->userPrefs()
                                                               : nullptr,
                            mySplitter, "Robot Pane");
  qDebug("KwEEditMapWindow::createPane(%i) there is no such pane", index);
  return nullptr;
}

QWidget *KwEEditMapWindow::getPane(int index)
{
  return (index >= 0 && index < PANE_COUNT) ? myPanes[index].data() : nullptr;
}

bool KwEEditMapWindow::isPaneVisible(int index)
{
  QWidget *pane = getPane(index);
  return pane != nullptr && pane->isVisibleTo(this);
}

void KwEEditMapWindow::setPaneVisible(int index, bool isVisible)
{
  if (index < 0 || index >= PANE_COUNT || mySplitter == nullptr)
    return;
  if (index == ROBOT_PANE && getRobotId() == 0)
    return;
  const bool wasVisible = isPaneVisible(index);
  QWidget *pane = myPanes[index];
  if (isVisible && pane == nullptr) {
    if (index == MAP_PANE) {
      pane = new KwEPaneMap(this, mySplitter, "Map Pane", Qt::WindowFlags(), true);
    } else {
      pane = createPane(index);
    }
    if (pane != nullptr) {
      myPanes[index] = pane;
      const int mapIndex = mySplitter->indexOf(myPanes[MAP_PANE]);
      // Left to right: routes, robot, schedules, map.
      if (index == ROUTES_PANE)
        mySplitter->insertWidget(0, pane);
      else if (index == MAP_PANE || mapIndex < 0)
        mySplitter->addWidget(pane);
      else
        mySplitter->insertWidget(mapIndex, pane);
      mySplitter->setStretchFactor(mySplitter->indexOf(pane), 1);
      // The map is what the window is for: neither a handle nor the
      // other panes' widths fold it away.
      if (index == MAP_PANE) {
        mySplitter->setCollapsible(mySplitter->indexOf(pane), false);
        pane->setMinimumWidth(MAP_PANE_MIN_WIDTH);
      }
    }
  }
  if (pane != nullptr)
    pane->setVisible(isVisible);
  if (isPaneVisible(index) != wasVisible)
    myIsSplitChosen = false;
  adjustPaneSizes();
  scheduleMapPaneCheck();
  if (index == ROBOT_PANE)
    hookUpRobotPane(isVisible);
  if (isPaneVisible(index) != wasVisible)
    emit paneVisibleChanged(index, isPaneVisible(index));
}

void KwEEditMapWindow::hookUpRobotPane(bool isVisible)
{
  const QString robotName = RyQEnv::getIt()->getRobotName(myRobotPaneRobotId);
  if (auto *robotPane = qobject_cast<KwEPaneRobot *>(getPane(ROBOT_PANE))) {
    // The pane works with the window's robot while it is shown.
    robotPane->setRobotId(myRobotPaneRobotId);
    robotPane->setListening(isVisible);
  }
  // The robot's own items follow the robot pane on the map.
  if (auto *mapPane = qobject_cast<KwEPaneMap *>(getPane(MAP_PANE)))
    mapPane->setRobotItemsVisible(myRobotPaneRobotId, isVisible);

  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotPaneRobotId);
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  auto *mapActions = qobject_cast<RyQActionsMap *>(
      mainWindow != nullptr ? mainWindow->getActionSet(KwEMainWindow::MAP_ACTIONS) : nullptr);
  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
      mainWindow != nullptr ? mainWindow->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS)
                            : nullptr);
  auto *mapToolBar =
      qobject_cast<KwEToolBarMap *>(mainWindow != nullptr ? mainWindow->getToolBar(3) : nullptr);
  if (isVisible) {
    if (mapActions != nullptr)
      mapActions->setRobotId(myRobotPaneRobotId);
    if (mapToolBar != nullptr)
      mapToolBar->setRobotActionsVisible(true);
    if (toolkit != nullptr)
      connect(toolkit, SIGNAL(connectionChanged(int, bool)), this,
              SLOT(handleRobotConnectionChanged(int, bool)), Qt::UniqueConnection);
    if (myRobotPaneChecker)
      disconnect(myRobotPaneChecker, nullptr, this, nullptr);
    myRobotPaneChecker = nullptr;
    if (serverActions != nullptr && !robotName.isEmpty())
      myRobotPaneChecker = serverActions->getConfigChecker(robotName);
    if (myRobotPaneChecker)
      connect(myRobotPaneChecker, &KwEConfigChecker::configMapNameChanged, this,
              &KwEEditMapWindow::handleConfigMapNameChanged);
  } else {
    if (mapToolBar != nullptr)
      mapToolBar->setRobotActionsVisible(false);
    if (toolkit != nullptr)
      disconnect(toolkit, SIGNAL(connectionChanged(int, bool)), this,
                 SLOT(handleRobotConnectionChanged(int, bool)));
    // The robot modes have no robot to work with any more.
    KwEMapViewModeManager *manager = myModeManager.get();
    if (manager != nullptr) {
      for (auto mode : {KwEMapViewModeManager::GO_TO_GOAL_MODE,
                        KwEMapViewModeManager::GO_TO_POINT_MODE,
                        KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE,
                        KwEMapViewModeManager::ROBOT_CONTROL_MODE}) {
        if (manager->isActive(mode)) {
          manager->activate(KwEMapViewModeManager::SELECT_MODE, QString());
          break;
        }
      }
    }
    if (myRobotPaneChecker)
      disconnect(myRobotPaneChecker, nullptr, this, nullptr);
    myRobotPaneChecker = nullptr;
  }
  emit canDrawChanged(canDraw());
}

void KwEEditMapWindow::handleRobotConnectionChanged(int robotId, bool isConnected)
{
  if (isConnected || robotId != getRobotId())
    return;
  setPaneVisible(ROBOT_PANE, false);
  setRobotId(0);
  RyQEnv::getIt()->setCurrentRobotId(0, false);
}

void KwEEditMapWindow::handleConfigMapNameChanged(const QString &mapName)
{
  Q_UNUSED(mapName);
  if (!isPaneVisible(ROBOT_PANE))
    return;
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  const bool isActive = mainWindow != nullptr && mainWindow->activeEditWindow() == this;
  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
      mainWindow != nullptr ? mainWindow->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS)
                            : nullptr);
  if (!RYQ_ASSERT(serverActions != NULL))
    return;
  int robotId = myRobotPaneRobotId;
  if (robotId == 0) {
    qDebug("KwEEditMapWindow::handleConfigMapNameChanged() null robot ID for mini-SV, reverting "
           "to remote ID");
    robotId = getRobotId();
  }
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  // A connection that is going away clears the configuration too; the end
  // of the connection closes the pane on its own, without this message.
  if (toolkit == nullptr || !toolkit->isConnected())
    return;
  const QString robotName = toolkit->getRobotName();
  KwEConfigChecker *configChecker = serverActions->getConfigChecker(robotName);
  if (!RYQ_ASSERT(configChecker != NULL))
    return;
  const QString remotePath = getRemoteFilePath();
  const QString text =
      isActive ? tr("The configuration of %1 has been modified.\nIt is no longer using this map "
                    "(%2).\n\nThe mini-Scoutview session must be ended.")
                     .arg(robotName, RyQFileData::getFileName(remotePath))
               : tr("The configuration of %1 has been modified.\nIt is no longer using the map "
                    "%2.\n\nThe mini-Scoutview session in that window must be ended.")
                     .arg(robotName, remotePath);
  if (!configChecker->isConfigMap(remotePath)) {
    RyQMessageBox::warning(mainWindow, appName(), text, tr("OK"), QString(), QString(), 0, -1,
                           Qt::PlainText);
    auto *routeActions = qobject_cast<KwEActionsRoute *>(
        mainWindow != nullptr ? mainWindow->getActionSet(KwEMainWindow::ROUTE_ACTIONS) : nullptr);
    // Through the toggle, so that its mark and the preference follow; the
    // pane is closed directly where the toggle does not show it.
    if (routeActions != nullptr && isActive && isPaneVisible(ROBOT_PANE))
      routeActions->getShowMiniScoutviewAction()->setChecked(false);
    if (isPaneVisible(ROBOT_PANE))
      setPaneVisible(ROBOT_PANE, false);
  }
  emit canSaveChanged(canSave());
}

QList<int> KwEEditMapWindow::computePaneSizes(int mainWidth)
{
  const double total = mainWidth;
  double robotWidth = 1;
  double extra = 1;
  if (isPaneVisible(ROBOT_PANE)) {
    myPanes[ROBOT_PANE]->adjustSize();
    robotWidth = myPanes[ROBOT_PANE]->width() + mySplitter->handleWidth();
    extra = mySplitter->handleWidth();
  }
  if (robotWidth > 0.2 * total)
    extra = static_cast<int>(extra + (robotWidth - 0.2 * total));
  if (isPaneVisible(ROUTES_PANE) && isPaneVisible(ROBOT_PANE) && isPaneVisible(MAP_PANE)) {
    const int side = static_cast<int>(0.4 * total - extra);
    return {side, static_cast<int>(robotWidth), side};
  }
  if (isPaneVisible(ROBOT_PANE) && isPaneVisible(MAP_PANE))
    return {static_cast<int>(robotWidth), static_cast<int>(0.8 * total - extra)};
  return {};
}

void KwEEditMapWindow::adjustPaneSizes()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (mySplitter == nullptr || mainWindow == nullptr)
    return;
  const QList<int> sizes = computePaneSizes(mainWindow->width());
  if (!sizes.isEmpty())
    mySplitter->setSizes(sizes);
}

void KwEEditMapWindow::scheduleMapPaneCheck()
{
  if (myIsMapPaneCheckPending)
    return;
  myIsMapPaneCheckPending = true;
  QTimer::singleShot(0, this, &KwEEditMapWindow::keepMapPaneUsable);
}

void KwEEditMapWindow::keepMapPaneUsable()
{
  myIsMapPaneCheckPending = false;
  QWidget *mapPane = getPane(MAP_PANE);
  if (mySplitter == nullptr || mapPane == nullptr || !mapPane->isVisibleTo(this))
    return;
  QList<int> sizes = mySplitter->sizes();
  const int mapIndex = mySplitter->indexOf(mapPane);
  int total = 0;
  for (int size : sizes)
    total += size;
  // A splitter not laid out yet gets its check from its first resize.
  if (mapIndex < 0 || total <= 0)
    return;
  // The map's view keeps a third of the window (its pane that and the
  // pane's own frame).
  QWidget *view = mapView();
  const int frame = view != nullptr && view->isVisibleTo(mapPane) && mapPane->width() > view->width()
                      ? mapPane->width() - view->width()
                      : 0;
  const int usable = std::min(total, (std::max(width(), total) + 2) / 3 + frame);
  // The other shown panes get the widths they ask for when they fit beside
  // the map's third; else the least width that shows all their controls
  // and a share of the rest in proportion to what more they ask for; else
  // (a narrow window) a share of the room in proportion to that least
  // width: a pane that holds its controls in a scroll area then shows its
  // scroll bar, so that every control stays in reach.
  QList<int> least = sizes;
  QList<int> wanted = sizes;
  bool isPaneShort = false;
  qint64 allLeast = 0;
  qint64 allWanted = 0;
  for (int i = 0; i < sizes.size(); ++i) {
    QWidget *pane = mySplitter->widget(i);
    if (i == mapIndex || pane == nullptr || !pane->isVisibleTo(this)) {
      least[i] = 0;
      wanted[i] = 0;
      continue;
    }
    auto *splitterPane = qobject_cast<KwEMainSplitterPane *>(pane);
    least[i] = std::max(splitterPane != nullptr ? splitterPane->leastWidthOfControls()
                                                : pane->minimumSizeHint().width(),
                        1);
    wanted[i] = std::max(pane->sizeHint().width(), least.at(i));
    allLeast += least.at(i);
    allWanted += wanted.at(i);
    isPaneShort = isPaneShort || sizes.at(i) < least.at(i);
  }
  // The splitter shares a new width out by the panes' own sizes, which a
  // pane in a scroll area can go below: a pane narrower than its controls
  // is given room too, where the map or another pane has more than it
  // needs (but not against the user's own choice).
  const bool isMapShort = sizes.at(mapIndex) < usable;
  if (!isMapShort && (!isPaneShort || myIsSplitChosen))
    return;
  const qint64 room = total - usable;
  QList<int> shares = sizes;
  int given = 0;
  for (int i = 0; i < sizes.size(); ++i) {
    if (i == mapIndex)
      continue;
    if (allWanted <= room)
      shares[i] = wanted.at(i);
    else if (allLeast <= room)
      shares[i] = least.at(i) + static_cast<int>((wanted.at(i) - least.at(i)) * (room - allLeast) /
                                                 std::max<qint64>(allWanted - allLeast, 1));
    else
      shares[i] = static_cast<int>(least.at(i) * room / allLeast);
    given += shares.at(i);
  }
  shares[mapIndex] = total - given;
  bool isShortPaneHelped = false;
  for (int i = 0; i < sizes.size(); ++i)
    isShortPaneHelped = isShortPaneHelped || (sizes.at(i) < least.at(i) && shares.at(i) > sizes.at(i));
  if (!isMapShort && !isShortPaneHelped)
    return;
  qDebug("KwEEditMapWindow::keepMapPaneUsable() map pane %i of %i pixels", shares.at(mapIndex), total);
  mySplitter->setSizes(shares);
}

bool KwEEditMapWindow::eventFilter(QObject *watched, QEvent *event)
{
  // The splitter shares its new width out in its own resize handling,
  // after this filter: the map pane is looked at once that is done.
  if (watched == mySplitter && event != nullptr && event->type() == QEvent::Resize)
    scheduleMapPaneCheck();
  return KwEEditWindow::eventFilter(watched, event);
}

bool KwEEditMapWindow::isRobotUsingMap()
{
  if (!isRemoteFile())
    return false;
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
      mainWindow != nullptr ? mainWindow->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS)
                            : nullptr);
  if (serverActions == nullptr || RyQEnv::getIt()->findRobotId(getRobotName()) == 0)
    return false;
  KwEConfigChecker *checker = serverActions->getConfigChecker(getRobotName());
  return checker != nullptr && checker->isConfigMap(getRemoteFilePath());
}

void KwEEditMapWindow::addLocalOnlyGoal(const QString &goalName)
{
  myLocalOnlyGoals.append(goalName);
}

bool KwEEditMapWindow::isLocalOnlyGoal(const QString &goalName)
{
  return myLocalOnlyGoals.contains(goalName);
}

int KwEEditMapWindow::getRobotPaneRobotId()
{
  return myRobotPaneRobotId;
}

void KwEEditMapWindow::setRobotPaneRobotId(int robotId)
{
  myRobotPaneRobotId = robotId;
}

bool KwEEditMapWindow::isInserting()
{
  return myMapInserter && myMapInserter->state() != KwEMapInserter::NO_INSERT;
}

KwEMapInserter *KwEEditMapWindow::mapInserter()
{
  if (!myMapInserter && myMapViewPtr) {
    myMapInserter = new KwEMapInserter(myMapViewPtr, this);
    connect(myMapInserter, &KwEMapInserter::dataChanged, this,
            &KwEEditMapWindow::handleMapInserterDataChanged);
  }
  return myMapInserter;
}

void KwEEditMapWindow::handleMapInserterDataChanged()
{
  undoStack();
  emit canCutChanged(myMapViewPtr && myMapViewPtr->map() && canCut());
  emit canDrawChanged(canDraw());
  emit canSaveChanged(canSave());
}

KwEEditMapWindowUserPrefs *KwEEditMapWindow::userPrefs()
{
  if (myUserPrefs)
    return myUserPrefs;
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  myUserPrefs = qobject_cast<KwEEditMapWindowUserPrefs *>(history->getFilePrefs(getFilePathName()));
  if (!myUserPrefs) {
    myUserPrefs = new KwEEditMapWindowUserPrefs(QStringLiteral("/MapView"), false, history);
    history->setFilePrefs(getFilePathName(), myUserPrefs);
  }
  return myUserPrefs;
}

void KwEEditMapWindow::createToolkit(RyQMap *map)
{
  if (!RYQ_ASSERT(map != NULL) || myLocalRobotId != 0)
    return;
  RyQEnv *env = RyQEnv::getIt();
  setWaitCursor();
  myLocalRobotId = env->getNextRobotId();
  // The names of a robot's file: the robot and the file's path there; a
  // save back to that robot and path can send just the map's changes.
  getDisplayName();
  KwELocalRobotToolkit *toolkit = KwELocalRobotToolkit::getIt(
      myLocalRobotId, getFilePathName(), myRobotName, myDisplayFileName, isNewFile());
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  RyQRobotToolkit::setIt(toolkit);
  toolkit->init();
  // The toolkit announces the map data through mapDataLoaded, also for a
  // map data that another window had made already; reading goes on in
  // handleMapDataLoaded.
  toolkit->getMapData(this, SLOT(handleMapDataLoaded(const QString &, bool)));
}

void KwEEditMapWindow::polish()
{
  KwEEditWindow::polish();
  if (myMap)
    return;
  // The wait cursor of whoever opened the window ends here; the window
  // shows its own until the map has been read.
  if (QApplication::overrideCursor() != nullptr)
    QApplication::restoreOverrideCursor();
  createMap();
  if (myMap)
    createToolkit(myMap);
}

void KwEEditMapWindow::updateContents()
{
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map())))
    return;
  myMapViewPtr->map()->repaintViews();
}

void KwEEditMapWindow::setInitialFocus()
{
  if (myMapViewPtr)
    myMapViewPtr->setFocus();
}

void KwEEditMapWindow::handleMapSelectionChanged()
{
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map() != NULL)))
    return;
  emit canCutChanged(myMapViewPtr->map()->selectedCount() > 0);
}

void KwEEditMapWindow::handleMapDataLoaded(const QString &mapId, bool isReload)
{
  qDebug("KwEEditMapWindow::handleMapDataLoaded(%s) mapId = %s isReload = %i",
         RyLog::escaped(qUtf8Printable(getFileName())).c_str(),
         RyLog::escaped(qUtf8Printable(mapId)).c_str(), isReload ? 1 : 0);
  KwELocalRobotToolkit *toolkit = localToolkit();
  if (toolkit == nullptr || isReload)
    return;
  RyQMapData *data = toolkit->getMapData(nullptr, nullptr);
  if (data == nullptr)
    return;
  if (isNewFile())
    handleMapDataReadComplete(true, QString());
  else
    connect(data, &RyQMapData::readComplete, this, &KwEEditMapWindow::handleMapDataReadComplete,
            Qt::UniqueConnection);
  connect(data, &RyQMapData::saveComplete, this, &KwEEditMapWindow::handleMapDataSaveComplete,
          Qt::UniqueConnection);
  if (myMapViewPtr && myMapViewPtr->map())
    myMapViewPtr->map()->setMapData(data, RyQMap::CREATE_ALL);
}

void KwEEditMapWindow::handleMapDataReadComplete(bool isSuccess, const QString &errorText)
{
  qDebug("KwEEditMapWindow::handleMapDataReadComplete(%s, %i)",
         RyLog::escaped(qUtf8Printable(getFileName())).c_str(),
         isSuccess ? 1 : 0);
  restoreWaitCursor();
  if (isSuccess) {
    emit mapFileRead();
    KwEEditMapWindowUserPrefs *prefs = userPrefs();
    if (prefs->isRoutePaneVisible())
      setPaneVisible(ROUTES_PANE, true);
    if (prefs->isRobotPaneVisible() && isRobotUsingMap()) {
      // The pane comes back tied to the file's robot, as the Mini-Scoutview
      // toggle ties it (an empty pane would only stop drawing); a central
      // server's robot is chosen through the toggle only.
      RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(getRobotId());
      if (myRobotPaneRobotId == 0 && toolkit != nullptr && !toolkit->isCentralServer())
        myRobotPaneRobotId = getRobotId();
      if (myRobotPaneRobotId != 0) {
        setPaneVisible(ROBOT_PANE, true);
        RyQEnv::getIt()->setCurrentRobotId(myRobotPaneRobotId, false);
      }
    }
    if (prefs->isSchedPaneVisible())
      setPaneVisible(SCHEDULES_PANE, true);
    emit canCutChanged(myMapViewPtr && myMapViewPtr->map() && canCut());
    emit canDrawChanged(canDraw());
    emit canSaveChanged(canSave());
    if (myMapViewPtr && myMapViewPtr->userPrefs() != nullptr)
      myMapViewPtr->userPrefs()->notifyObservers();
    if (isRemoteFile())
      handleRobotFileRead();

    // Lines the map kept without knowing them, and lines the reader could
    // not read or use, count as unrecognised data.
    RyQUmboMapFromFileProducer *producer = mapProducer();
    RyQMapData *data = mapData();
    myIsReadInPart = producer != nullptr && producer->isLoadComplete() && !producer->isReadWhole();
    const bool hasUnrecognizedData =
        (producer != nullptr && !producer->loadErrorLines().isEmpty()) ||
        (data != nullptr && data->hasRemainderLines());
    const QString name = getDisplayName().toHtmlEscaped();
    QString problem;
    if (hasUnrecognizedData) {
      if (errorText.isEmpty())
        problem = tr("<p><b><nobr>The map file %1 contains unrecognized data.</nobr></b></p>")
                      .arg(name);
      else
        problem = tr("<p><b><nobr>The map file %1 contains unrecognized data and </nobr>was "
                     "not successfully parsed.</b></p>")
                      .arg(name);
    } else if (!errorText.isEmpty()) {
      problem = tr("<p><b><nobr>An error occurred while parsing %1.</nobr></b></p>").arg(name);
    }
    // Names and descriptions that a field would not take as they are (a
    // file written by hand or by an older editor): the user is told, and a
    // save keeps them as they were read.
    const QString texts = textsNotKeptMessage(data);
    if (!problem.isEmpty()) {
      const QString message =
          tr("%1<p>If you save this file, there is a risk that data will be lost.  It is "
             "recommended that you use <nobr>\"Save As...\"</nobr> to create a new copy of the "
             "map file.</p><p><nobr>You may need to upgrade to a more recent version of "
             "%2.</nobr></p><p>Please consult your robot administrator for additional "
             "help.</p>%3")
              .arg(problem, appName().toHtmlEscaped(), texts);
      auto *dialog = new KwEMapErrorDialog(message, mapData(), appName(), this,
                                           "mapErrorDialog", false);
      dialog->setAttribute(Qt::WA_DeleteOnClose);
      dialog->show();
    } else if (!texts.isEmpty()) {
      auto *dialog = new KwEMapErrorDialog(texts, nullptr, appName(), this, "mapTextsDialog",
                                           false);
      dialog->setAttribute(Qt::WA_DeleteOnClose);
      dialog->show();
    }
    return;
  }
  QString error = errorText;
  if (!error.endsWith(QLatin1Char('.')))
    error += QLatin1Char('.');
  // The window can be closed and deleted while the message is up.
  const QPointer<KwEEditMapWindow> self(this);
  const bool isLocal = !isRemoteFile();
  const QString path = getFilePathName();
  RyQMessageBox::warning(this, appName(),
                         tr("An error occurred while opening \"%1\".\n\n(%2)")
                             .arg(getDisplayName(), error),
                         tr("OK"), QString(), QString(), 0, 0, Qt::PlainText);
  if (isLocal && KwEMainWindow::peekIt() != nullptr)
    KwEFileHistoryUserPrefs::getIt()->remove(path);
  if (!self.isNull())
    close();
}

QString KwEEditMapWindow::textsNotKeptMessage(RyQMapData *data)
{
  const QStringList found = RyQMapFileText::findTextsNotKept(data);
  if (found.isEmpty())
    return QString();
  const int SHOWN = 10;
  QStringList lines;
  for (int i = 0; i < found.size() && i < SHOWN; ++i)
    lines.append(found.at(i).toHtmlEscaped());
  if (found.size() > SHOWN)
    lines.append(tr("and %n more", nullptr, static_cast<int>(found.size() - SHOWN)));
  return tr("<p><b><nobr>The map file %1 holds names or descriptions that a name field would "
            "not take as they are:</nobr></b></p><p>%2</p><p>Saving the map keeps them as they "
            "were read. A name or a description you change must read back from the map file "
            "exactly as you type it.</p>")
      .arg(getDisplayName().toHtmlEscaped(), lines.join(QStringLiteral("<br>")));
}

void KwEEditMapWindow::save()
{
  if (!RYQ_ASSERT(myMapViewPtr && myMapViewPtr->map()))
    return;
  qDebug("KwEEditMapWindow::save() %s", RyLog::escaped(qUtf8Printable(getFileName())).c_str());
  if (myIsSaving) {
    // The running save ends the wait of whoever asked for this one.
    qWarning("KwEEditMapWindow::save() a save of %s is under way",
             RyLog::escaped(qUtf8Printable(getFileName())).c_str());
    return;
  }
  setWaitCursor();
  myLastSaveOk = false;
  setSaving(true);
  defineGoalTaskForRoutes(myMapViewPtr->map()->mapData());
  myMapViewPtr->map()->save();
}

void KwEEditMapWindow::handleMapDataSaveComplete(bool isSuccess, const QString &errorText)
{
  qDebug("KwEEditMapWindow::handleMapDataSaveComplete(%s, %i)",
         RyLog::escaped(qUtf8Printable(getFileName())).c_str(),
         isSuccess ? 1 : 0);
  restoreWaitCursor();
  const QString saveAsPath = mySaveAsPath;
  mySaveAsPath.clear();
  if (isSuccess && !saveAsPath.isEmpty())
    takeSaveAsPath(saveAsPath);
  const bool isLocal = !isRemoteFile();
  if (isSuccess) {
    // The file now holds the map as it stands.  A robot's map is saved
    // only once the robot has it: until the file actions have uploaded it,
    // it keeps its history and its modified mark.
    myIsReadInPart = false;
    if (isLocal)
      undoStack()->setSaved();
    clearNewFile();
  } else {
    qWarning("KwEEditMapWindow::handleMapDataSaveComplete() %s not saved: %s",
             RyLog::escaped(qUtf8Printable(getFilePathName())).c_str(),
             RyLog::escaped(qUtf8Printable(errorText)).c_str());
    // The box names the file that could not be written (the new one of a
    // Save As) and, after it, why, as the writer reports it.
    const QString name =
        saveAsPath.isEmpty() ? getDisplayName() : RyQFileData::getFileName(saveAsPath);
    const QString detail = errorText.isEmpty() ? QString() : QStringLiteral("\n\n") + errorText;
    RyQMessageBox::warning(parentWidget(), appName(),
                           tr("An error occurred while attempting to save %1.%2").arg(name, detail),
                           tr("&OK"), QString(), QString(), 0, -1, Qt::PlainText);
  }
  myLastSaveOk = isSuccess;
  setSaving(false);
  if (isLocal && isCloseAfterSave()) {
    if (isSuccess)
      qDebug("KwEEditMapWindow::handleMapDataSaveComplete() about to close");
    finishCloseAfterSave(isSuccess);
  }
}

void KwEEditMapWindow::takeSaveAsPath(const QString &fileName)
{
  // The old file keeps a copy of the view's preferences; the window's own
  // set goes on with the new file.
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  if (!isInTempDir(getFilePathName())) {
    if (RyQUserPrefs *copy = userPrefs()->clone()) {
      copy->setParent(history);
      history->setFilePrefs(getFilePathName(), copy);
    }
  }
  // The writer has renamed the map data already (it holds the data while
  // it writes, so the rename waits for the end of the save).
  setFilePathName(fileName);
  if (!isInTempDir(fileName) && myMapViewPtr)
    history->setFilePrefs(fileName, myMapViewPtr->userPrefs());
  // The window follows the robot its file now lives on, if any: that
  // robot's status says when the file cannot be saved.
  setRobotId(0);
  if (isRemoteFile())
    getRobotId();
}

void KwEEditMapWindow::returnToFile(const QString &filePathName)
{
  if (filePathName.isEmpty() || filePathName == getFilePathName())
    return;
  takeSaveAsPath(filePathName);
  // The map data announces its new name with a posted event: the producer
  // takes it now, so that a save that follows at once writes this file.
  if (RyQMapData *data = mapData())
    QCoreApplication::sendPostedEvents(data, 0);
}

void KwEEditMapWindow::setFilePathName(const QString &filePathName)
{
  if (RyQEnv::getIt() != nullptr && !myFilePathName.isEmpty() && filePathName != myFilePathName)
    RyQEnv::getIt()->renameMap(filePathName, myFilePathName);
  KwEEditWindow::setFilePathName(filePathName);
}

void KwEEditMapWindow::setSaving(bool isSaving)
{
  if (myIsSaving == isSaving)
    return;
  myIsSaving = isSaving;
  // What is written is the map as it stands when the save starts, and a
  // successful save marks the window clean and its map's data unedited:
  // an edit, undo or redo taken meanwhile would be neither in the file nor
  // in the next save.  So none is taken until the save is over.
  KwEUndoStack *stack = KwEEditWindow::undoStack();
  connect(stack, &KwEUndoStack::editRefused, this, &KwEEditMapWindow::handleEditRefused,
          Qt::UniqueConnection);
  if (myInputGuard == nullptr) {
    myInputGuard = new KwEEditInputGuard(this);
    connect(myInputGuard, &KwEEditInputGuard::refused, this,
            &KwEEditMapWindow::handleEditRefused);
  }
  if (isSaving)
    stack->lock();
  else
    stack->unlock();
  // The robot pane's controls (Stop above all) edit no map and stay usable.
  myInputGuard->setExempt({getPane(ROBOT_PANE)});
  myInputGuard->setOn(isSaving);
  emit canSaveChanged(canSave());
}

void KwEEditMapWindow::handleEditRefused()
{
  QApplication::beep();
  if (KwEMainWindow *mainWindow = KwEMainWindow::peekIt())
    mainWindow->statusBar()->showMessage(
        tr("%1 is being saved: it can be changed again once the save is done.")
            .arg(getDisplayName()),
        5000);
}

void KwEEditMapWindow::setWaitCursor()
{
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  ++myWaitCursorCount;
}

void KwEEditMapWindow::restoreWaitCursor()
{
  if (myWaitCursorCount <= 0)
    return;
  --myWaitCursorCount;
  QApplication::restoreOverrideCursor();
}

// ---- Deleting map objects ----------------------------------------------------

void KwEEditMapWindow::handleCut()
{
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map()) && (myMapViewPtr->map()->mapData())))
    return;
  myMapViewPtr->setFocusItem(nullptr);
  const QList<RyQCoordDataSubject *> selected = *myMapViewPtr->map()->selectedSubjects();
  if (selected.isEmpty())
    return;
  KwEUndoStack *stack = KwEUndoStack::getIt();
  stack->push(new KwECommand(QtCommand::MacroBegin, tr("Delete map items"), false));
  const QList<RyQCoordDataSubject *> subjects = confirmDeleteSubjects(selected);
  if (!subjects.isEmpty())
    stack->push(new KwECmdMapItemDelete(myMapViewPtr->map(), subjects));
  stack->push(new KwECommand(QtCommand::MacroEnd, tr("Delete map items"), false));
}

QList<RyQCoordDataSubject *>
KwEEditMapWindow::confirmDeleteSubjects(const QList<RyQCoordDataSubject *> &subjects)
{
  QList<RyQCoordDataSubject *> result;
  RyQMapData *data = myMapViewPtr ? myMapViewPtr->mapData() : nullptr;
  for (RyQCoordDataSubject *subject : subjects) {
    if (!RYQ_ASSERT(subject != NULL))
      continue;
    const QString type = subject->getType();
    const bool isGoal = type == QLatin1String("Goal") ||
                        (data != nullptr &&
                         data->getPrototypeMgr()->parentType(type) == QLatin1String("Goal"));
    if (isGoal ? confirmDeleteGoal(subject) : confirmDeleteItems(subject))
      result.append(subject);
  }
  return result;
}

namespace {
/// Asks whether to delete an object that tasks refer to.
bool askContinue(QWidget *parent, const QString &text)
{
  return RyQMessageBox::question(parent, RyQEnv::getIt()->getAppName(), text,
                                 KwEEditMapWindow::tr("Continue"), KwEEditMapWindow::tr("Cancel"),
                                 QString(), 1, 1, Qt::PlainText) == 0;
}
} // namespace

bool KwEEditMapWindow::confirmDeleteGoal(RyQCoordDataSubject *goal)
{
  if (!RYQ_ASSERT((myMapViewPtr) && (goal != NULL)))
    return false;
  QList<RyQTaskData *> tasks;
  const QString lists =
      filterReferencingTasks(goal->getReferencingTasks(), tasks, RyQMapData::GOAL_TASK_LIST);
  if (tasks.isEmpty())
    return true;
  const QString name = goal->getMapObjectName();
  if (!askContinue(this, tr("The goal \"%1\" will also be deleted\nfrom the following lists:\n%2\n"
                            "Continue to delete \"%3\"?")
                             .arg(name, lists, name)))
    return false;
  KwEUndoStack *stack = KwEUndoStack::getIt();
  for (RyQTaskData *task : std::as_const(tasks)) {
    if (!RYQ_ASSERT(task != NULL))
      continue;
    stack->push(new KwECmdTaskListRemove(task, task->parentTaskList(), myMapViewPtr->mapData()));
  }
  return true;
}

bool KwEEditMapWindow::confirmDeleteItems(RyQCoordDataSubject *coordData)
{
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->mapData() != NULL) && (coordData != NULL)))
    return false;
  RyQMapData *data = myMapViewPtr->mapData();
  RyQMapPrototypeMgr *registry = data->getPrototypeMgr();
  const QString type = coordData->getType();
  const bool isGoal =
      type == QLatin1String("Goal") || registry->parentType(type) == QLatin1String("Goal");
  QList<RyQTaskData *> tasks;
  const QString lists =
      filterReferencingTasks(coordData->getReferencingTasks(), tasks,
                             isGoal ? RyQMapData::GOAL_TASK_LIST : RyQMapData::SPECIAL_TASK_LIST);
  if (tasks.isEmpty())
    return true;
  const QString name = coordData->getMapObjectName();
  if (!askContinue(this, tr("The %1 \"%2\" will also be deleted\nfrom the following lists:\n%3\n"
                            "Continue to delete \"%4\"?")
                             .arg(registry->toDisplay(type).toLower(), name, lists, name)))
    return false;
  KwEUndoStack *stack = KwEUndoStack::getIt();
  for (RyQTaskData *task : std::as_const(tasks)) {
    RyQTaskListData *list = task != nullptr ? task->parentTaskList() : nullptr;
    if (!RYQ_ASSERT((task != NULL) && (list != NULL)))
      continue;
    auto *owner = qobject_cast<RyQTaskData *>(list->parent());
    if (list->taskListType() == -2 && owner != nullptr) {
      // A reference among a task's arguments: the owner's parameters change
      // with it, through a command that can be undone.
      owner->lock();
      const std::list<RyConfigArg> oldParams = *owner->params();
      owner->unlock();
      list->remove(task, true);
      delete task;
      owner->paramsChanged(false);
      owner->lock();
      const std::list<RyConfigArg> newParams = *owner->params();
      *owner->params() = oldParams;
      owner->unlock();
      stack->push(new KwECmdTaskSetParams(owner, newParams));
    } else {
      stack->push(new KwECmdTaskListRemove(task, list, data));
    }
  }
  return true;
}

QString KwEEditMapWindow::filterReferencingTasks(const QList<RyQTaskData *> &tasks,
                                                 QList<RyQTaskData *> &out,
                                                 int topLevelTaskListIndex)
{
  if (!RYQ_ASSERT(topLevelTaskListIndex >= 0))
    return QString();
  RyQMapData *data = myMapViewPtr ? myMapViewPtr->mapData() : nullptr;
  RyQTaskListData *excluded = data != nullptr ? data->taskList(topLevelTaskListIndex) : nullptr;
  QString text;
  QStringList noted;
  for (RyQTaskData *task : tasks) {
    if (!RYQ_ASSERT(task != NULL))
      continue;
    RyQTaskListData *parentList = task->parentTaskList();
    if (parentList == nullptr || parentList == excluded)
      continue;
    RyQTaskListData *top = task->topLevelTaskList();
    if ((top == nullptr || top->taskListType() < 0) && data != nullptr)
      top = mapListHolding(data, parentList);
    if (top == nullptr || top->taskListType() < 0) {
      qDebug("KwEEditMapWindow::filterReferencingTasks() top level task for %s in %s is NULL",
             RyLog::escaped(qUtf8Printable(task->taskName())).c_str(),
             RyLog::escaped(qUtf8Printable(parentList->displayName())).c_str());
      continue;
    }
    const QString name = parentList->taskListName();
    if (!noted.contains(name)) {
      noted.append(name);
      const QString label = parentList->displayName();
      text += tr("       %1\n").arg(label.isEmpty() ? name : label);
    }
    out.append(task);
  }
  return text;
}

void KwEEditMapWindow::handleRobotFileRead()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  auto *serverActions =
    mainWindow != nullptr
      ? qobject_cast<KwEActionsRobotServer *>(
          mainWindow->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS))
      : nullptr;
  auto *routeActions =
    mainWindow != nullptr
      ? qobject_cast<KwEActionsRoute *>(mainWindow->getActionSet(KwEMainWindow::ROUTE_ACTIONS))
      : nullptr;
  // Ties the window to the robot (and so to its map-change state).
  const int robotId = getRobotId();
  RyQRobotToolkit *toolkit = robotId != 0 ? RyQRobotToolkit::getIt(robotId) : nullptr;
  QPointer<KwEConfigChecker> checker;
  const QPointer<KwEEditMapWindow> self(this);
  if (serverActions != nullptr && toolkit != nullptr) {
    checker = serverActions->getConfigChecker(getRobotName());
    // A robot's map: its task lists are offered the robot's current ones.
    if (RyQTaskListData *tasks = toolkit->getTaskListData()) {
      qDebug("KwEEditMapWindow::handleMapDataReadComplete() about to compare robot tasks");
      serverActions->compareRobotTaskList(tasks);
    }
    serverActions->compareSchedTaskList(toolkit->getSchedTaskListData());
  }
  // The window may have been closed while a comparison asked the user.
  if (self.isNull())
    return;
  if (routeActions != nullptr && mainWindow != nullptr)
    routeActions->setEditWindow(mainWindow->activeEditWindow());
  // The questions above may have outlived the robot's connection.
  toolkit = robotId != 0 ? RyQRobotToolkit::getIt(robotId) : nullptr;
  if (!checker.isNull() && toolkit != nullptr && isRobotUsingMap() &&
      !checker->hasFilesSection()) {
    RyQOptionalMessageBox::warning(
      QString(), mainWindow, appName(),
      tr("Robot %1 is using the central server's map.  If you edit this copy of its map file, "
         "it may result in unexpected behavior.")
        .arg(toolkit->getRobotName()),
      tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
  }
}
