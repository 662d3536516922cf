/*
 * Shows a camera's pan, tilt and zoom in three read-only fields, laid out in a row or in a column.
 * setCameraData swaps the watched data: it drops the old connections, points the visibility filter
 * at the new data and fills the box once that data is initialized. Updates then reach
 * handleDataChanged, while null or destroyed data leaves the box empty and disabled.
 */
#include "RyQCameraBox.h"

#include <QGridLayout>
#include <QtDebug>

#include "RyQCameraData.h"
#include "RyQDataVisibleEventFilter.h"
#include "RyQLabel.h"
#include "RyQLineEdit.h"

namespace
{
QString number(double value)
{
  // Fixed notation with one decimal, so 12.34 is shown as 12.3.
  return QString("%1").arg(value, 0, 'f', 1);
}
} // namespace

RyQCameraBox::RyQCameraBox(RyQCameraData *cameraData, QWidget *parent, int orientation)
  : QWidget(parent), myOrientation(orientation)
{
  createControls(cameraData);
}

void RyQCameraBox::createControls(RyQCameraData *cameraData)
{
  setEnabled(false);
  if (myOrientation == 0)
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  else
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto *layout = new QGridLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  const QString texts[3] = {tr("Pan:"), tr("Tilt:"), tr("Zoom:")};
  for (int i = 0; i < 3; ++i)
  {
    auto *label = new RyQLabel(texts[i], this);
    label->resize(label->sizeHint());
    myFields[i] = new RyQLineEdit(this, nullptr, 7);
    myFields[i]->setReadOnly(true);
    myFields[i]->setFocusPolicy(Qt::NoFocus);
    if (myOrientation == 1)
    {
      layout->addWidget(label, i, 0);
      layout->addWidget(myFields[i], i, 1);
    }
    else
    {
      // Each pair takes three columns: labels sit in 0, 3 and 6, fields in 1, 4 and 7, and columns
      // 2 and 5 are gaps.
      layout->addWidget(label, 0, 3 * i);
      layout->addWidget(myFields[i], 0, 3 * i + 1);
      if (i < 2)
        layout->setColumnMinimumWidth(3 * i + 2, 5);
    }
  }
  adjustSize();
  // Comes last because it writes to the fields created above.
  setCameraData(cameraData);
}

RyQCameraData *RyQCameraBox::cameraData()
{
  return myCameraData.data();
}

void RyQCameraBox::setCameraData(RyQCameraData *cameraData)
{
  // The filter test lets the first call through even when both pointers are null, so the filter
  // still gets created.
  if (cameraData == myCameraData.data() && myFilter != nullptr)
    return;
  if (myCameraData != nullptr)
    disconnect(myCameraData, nullptr, this, nullptr);
  myCameraData = cameraData;
  if (myFilter == nullptr)
  {
    // The leading 1 is what Qt's SLOT() macro puts before a signature.
    myFilter = new RyQDataVisibleEventFilter(this, cameraData, "1handleDataChanged()");
    installEventFilter(myFilter);
  }
  else
  {
    myFilter->setDataSubject(cameraData, "1handleDataChanged()");
  }
  if (cameraData == nullptr)
  {
    clear();
    setEnabled(false);
    return;
  }
  // On a true result the box is filled at once rather than waiting for the slot.
  if (cameraData->connectInitialized(this, SLOT(handleInitialized()), SLOT(handleDataDestroyed())))
    handleInitialized();
}

void RyQCameraBox::handleInitialized()
{
  handleDataChanged();
  setEnabled(true);
}

void RyQCameraBox::handleDataChanged()
{
  if (myCameraData == nullptr)
    return;
  myFields[0]->setText(number(myCameraData->getPan()));
  myFields[1]->setText(number(myCameraData->getTilt()));
  myFields[2]->setText(number(myCameraData->getZoom()));
}

void RyQCameraBox::handleDataDestroyed()
{
  if (myCameraData == nullptr)
    return;
  qDebug("RyQCameraBox::handleDataDestroyed() about to clear box");
  myCameraData = nullptr;
  clear();
  setEnabled(false);
}

void RyQCameraBox::clear()
{
  for (RyQLineEdit *field : myFields)
    field->clear();
}

QString RyQCameraBox::panText() const { return myFields[0]->text(); }
QString RyQCameraBox::tiltText() const { return myFields[1]->text(); }
QString RyQCameraBox::zoomText() const { return myFields[2]->text(); }
