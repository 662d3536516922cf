#include "KwEEditMapWindow.h"

#include <QLayout>
#include <QtDebug>
#include <cmath>

#include "KwEFileFormats.h"
#include "KwEMapViewModeManager.h"
#include "KwEUndoStack.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapView.h"

KwEEditMapWindow::KwEEditMapWindow(const QString &filePathName, QWidget *parent, const char *name,
                                   bool isNewFile)
  : KwEEditWindow(filePathName, parent, name, isNewFile)
{
}

KwEEditMapWindow::~KwEEditMapWindow()
{
  myModeManager.reset();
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

QString KwEEditMapWindow::adjustSaveFileName(const QString &fileName, const QString &filter)
{
  return KwEFileFormats::getIt()->replaceExtension(fileName, filter, KwEFileFormats::MAP);
}

bool KwEEditMapWindow::canCut()
{
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map() != NULL)))
    return false;
  return myMapViewPtr->map()->selectedCount() > 0 && canDraw();
}

bool KwEEditMapWindow::canDraw()
{
  return true;
}

bool KwEEditMapWindow::canSave()
{
  return !myIsSaving;
}

RyQMap *KwEEditMapWindow::map()
{
  return myMap;
}

RyQMapView *KwEEditMapWindow::mapView()
{
  return myMapViewPtr;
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
  qDebug("KwEEditMapWindow::makeScaledImageName(%s) = %s", qUtf8Printable(fileName),
         qUtf8Printable(result));
  return result;
}

void KwEEditMapWindow::createMap()
{
  myMap = new RyQMap(nullptr, this);
  connect(myMap.data(), &RyQMap::selectionChanged, this,
          &KwEEditMapWindow::handleMapSelectionChanged);
  myMapViewPtr = new RyQMapView(myMap, this);
  layout()->addWidget(myMapViewPtr);
}

void KwEEditMapWindow::polish()
{
  KwEEditWindow::polish();
  if (!myMap)
    createMap();
}

void KwEEditMapWindow::handleMapSelectionChanged()
{
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->map() != NULL)))
    return;
  emit canCutChanged(myMapViewPtr->map()->selectedCount() > 0);
}

void KwEEditMapWindow::setSaving(bool isSaving)
{
  if (myIsSaving == isSaving)
    return;
  myIsSaving = isSaving;
  emit canSaveChanged(canSave());
}
