/*
 * Builds a row of name and value labels for the status bar and keeps it in step with the one
 * selected object of the active map. Window activation leads through handleEditWindowActivated to
 * setMapView, a new selection to handleMapSelectionChanged, and a change of the object or the
 * preferences to the subclass's handleDataChanged, which writes the values. Subclass constructors
 * call setTitle and the add methods and keep the returned indexes for the setters. View and
 * subject are held in QPointers, which turn null when the object is destroyed.
 */
#include "KwEStatusMapItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEStableLabel.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapView.h"

namespace {
// Offsets point indexes so that one int tells both kinds of label apart: 2 is the third simple
// label, 102 the third point label. This holds while an item has at most 100 simple labels.
constexpr int POINT_INDEX_BASE = 100;
const QChar DEGREE_SIGN(0x00B0);
} // namespace

KwEStatusMapItem::KwEStatusMapItem(QWidget *parent)
  : QWidget(parent), myLayout(new QHBoxLayout(this)), myTitleLabel(nullptr)
{
  myLayout->setContentsMargins(2, 2, 2, 2);
  myLayout->setSpacing(2);
  myLayout->addSpacing(4);
  if (KwEMainWindow *window = KwEMainWindow::peekIt())
  {
    connect(window, &KwEMainWindow::editWindowActivated, this,
            &KwEStatusMapItem::handleEditWindowActivated);
    // The slot is pure virtual here but resolved when the signal arrives, so the subclass's
    // version runs. It can come while nothing is selected, so each implementation has to cope with
    // a null mySubject.
    if (KwEMainWindowUserPrefs *prefs = window->userPrefs())
      connect(prefs, &RyQUserPrefs::prefsChanged, this, &KwEStatusMapItem::handleDataChanged);
  }
}

KwEStatusMapItem::~KwEStatusMapItem() = default;

// The first call creates the label at the current end of the layout and records its text as the
// default title, so it has to precede the add methods; later calls only replace the text.
void KwEStatusMapItem::setTitle(const QString &text)
{
  if (myTitleLabel == nullptr)
  {
    myDefaultTitle = text;
    myTitleLabel = new QLabel(this);
    myLayout->addWidget(myTitleLabel, 0);
    myLayout->addSpacing(6);
  }
  myTitleLabel->setText(text);
}

QString KwEStatusMapItem::titleText() const
{
  return myTitleLabel != nullptr ? myTitleLabel->text() : QString();
}

// The value label is sized with sizingText, emptied, and given that width as its minimum, so the
// row does not shift as values change. The index returned is the count before the append, hence 0
// for the first label.
int KwEStatusMapItem::addSimpleLabel(const QString &text, const QString &sizingText, int spacing)
{
  const int index = static_cast<int>(mySimpleLabels.count());
  auto info = std::make_shared<KwEStatusSimpleLabel>();
  info->myText = text;
  info->myNameLabel = new QLabel(text, this);
  myLayout->addWidget(info->myNameLabel);
  info->myValueLabel = new KwEStableLabel(this);
  info->myValueLabel->setText(sizingText);
  info->myValueLabel->adjustSize();
  const int width = info->myValueLabel->width();
  info->myValueLabel->setText(QString());
  info->myValueLabel->setMinimumWidth(width);
  myLayout->addWidget(info->myValueLabel);
  myLayout->addSpacing(spacing);
  mySimpleLabels.append(info);
  return index;
}

int KwEStatusMapItem::addCoordLabel(const QString &text)
{
  return addSimpleLabel(text, RyQ::toCoordEditString(-99999), 5);
}

int KwEStatusMapItem::addLengthLabel(const QString &text, int spacing)
{
  return addSimpleLabel(text, RyQ::toCoordString(9999), spacing);
}

int KwEStatusMapItem::addAngleLabel(const QString &text)
{
  return addSimpleLabel(text, tr("-999.9%1").arg(DEGREE_SIGN), 5);
}

// Only the x label is measured; the y label takes the same minimum width, as both show the same
// kind of number.
int KwEStatusMapItem::addPointLabel(const QString &text)
{
  const int index = POINT_INDEX_BASE + static_cast<int>(myPointLabels.count());
  auto info = std::make_shared<KwEStatusPointLabel>();
  info->myText = text;
  info->myNameLabel = new QLabel(text, this);
  myLayout->addWidget(info->myNameLabel);
  info->myXLabel = new KwEStableLabel(this);
  info->myXLabel->setText(RyQ::toCoordEditString(-99999));
  info->myXLabel->adjustSize();
  const int width = info->myXLabel->width();
  info->myXLabel->setText(QString());
  info->myXLabel->setMinimumWidth(width);
  info->myYLabel = new KwEStableLabel(this);
  info->myYLabel->setMinimumWidth(width);
  myLayout->addWidget(info->myXLabel);
  myLayout->addWidget(info->myYLabel);
  myLayout->addSpacing(5);
  myPointLabels.append(info);
  return index;
}

KwEStatusMapItem::KwEStatusSimpleLabel *KwEStatusMapItem::simpleLabel(int index)
{
  if (!RYQ_ASSERT((index >= 0) && (index < (int) mySimpleLabels.count())))
    return nullptr;
  KwEStatusSimpleLabel *info = mySimpleLabels.at(index).get();
  if (!RYQ_ASSERT(info != NULL))
    return nullptr;
  return info;
}

QString KwEStatusMapItem::angleText(double degrees)
{
  return tr("%1%2").arg(degrees, 0, 'f', 1).arg(DEGREE_SIGN);
}

void KwEStatusMapItem::setCoordLabel(int index, double value)
{
  if (KwEStatusSimpleLabel *info = simpleLabel(index))
    info->myValueLabel->setText(RyQ::toCoordEditString(value));
}

void KwEStatusMapItem::setLengthLabel(int index, double value)
{
  if (KwEStatusSimpleLabel *info = simpleLabel(index))
    info->myValueLabel->setText(RyQ::toCoordString(value));
}

void KwEStatusMapItem::setAngleLabel(int index, double degrees)
{
  if (KwEStatusSimpleLabel *info = simpleLabel(index))
    info->myValueLabel->setText(angleText(degrees));
}

// Expects the index as addPointLabel returned it: 101 becomes 1, while a simple index such as 3
// becomes -97 and is refused. The brackets and comma are split over the two labels, which together
// read as one pair.
void KwEStatusMapItem::setPointLabel(int index, const QPoint &point)
{
  index -= POINT_INDEX_BASE;
  if (!RYQ_ASSERT((index >= 0) && (index < (int) myPointLabels.count())))
    return;
  KwEStatusPointLabel *info = myPointLabels.at(index).get();
  if (!RYQ_ASSERT(info != NULL))
    return;
  if (info->myXLabel != nullptr)
    info->myXLabel->setText(tr("(%1,").arg(RyQ::toCoordEditString(point.x())));
  if (info->myYLabel != nullptr)
    info->myYLabel->setText(tr("%1)").arg(RyQ::toCoordEditString(point.y())));
}

// Switches name and values together. The spacing added after them is a separate layout item and
// stays in place.
void KwEStatusMapItem::setLabelVisible(int index, bool isVisible)
{
  QList<QWidget *> labels;
  if (index >= POINT_INDEX_BASE)
  {
    index -= POINT_INDEX_BASE;
    if (!RYQ_ASSERT((index >= 0) && (index < (int) myPointLabels.count())))
      return;
    KwEStatusPointLabel *label = myPointLabels.at(index).get();
    if (!RYQ_ASSERT(label != NULL))
      return;
    labels << label->myNameLabel << label->myXLabel << label->myYLabel;
  }
  else
  {
    if (!RYQ_ASSERT((index >= 0) && (index < (int) mySimpleLabels.count())))
      return;
    KwEStatusSimpleLabel *label = mySimpleLabels.at(index).get();
    if (!RYQ_ASSERT(label != NULL))
      return;
    labels << label->myNameLabel << label->myValueLabel;
  }
  for (QWidget *label : labels)
  {
    if (label != nullptr)
      label->setVisible(isVisible);
  }
}

QStringList KwEStatusMapItem::valueTexts(int index) const
{
  if (index >= POINT_INDEX_BASE)
  {
    index -= POINT_INDEX_BASE;
    if (index >= myPointLabels.count())
      return QStringList();
    const KwEStatusPointLabel *label = myPointLabels.at(index).get();
    return {label->myXLabel->text(), label->myYLabel->text()};
  }
  if (index < 0 || index >= mySimpleLabels.count())
    return QStringList();
  return {mySimpleLabels.at(index)->myValueLabel->text()};
}

double KwEStatusMapItem::lineLength(const QPoint &start, const QPoint &end)
{
  const double dx = end.x() - start.x();
  const double dy = end.y() - start.y();
  // Adding a half before floor rounds to the nearest whole number: from (0, 0) to (1000, 1000) the
  // root is 1414.21 and the result 1414.
  return std::floor(std::sqrt(dx * dx + dy * dy) + 0.5);
}

// atan cannot tell opposite directions apart, so a negative dx adds half a turn: from (0, 0) to
// (-1000, 1000) atan gives -45 and the result is 135. Vertical lines are handled apart to avoid
// dividing by zero; two equal points give 0.
double KwEStatusMapItem::lineAngle(const QPoint &start, const QPoint &end)
{
  const int dx = end.x() - start.x();
  const int dy = end.y() - start.y();
  if (dx != 0)
  {
    double angle = std::atan(static_cast<double>(dy) / dx) * 180.0 / M_PI;
    if (dx < 0)
      angle += 180.0;
    return angle;
  }
  if (dy > 0)
    return 90.0;
  if (dy < 0)
    return 270.0;
  return 0.0;
}

void KwEStatusMapItem::handleEditWindowActivated(QWidget *window)
{
  // Any other kind of window, or none, casts to null, which makes setMapView let go of the old map
  // and hide the item.
  auto *mapWindow = dynamic_cast<KwEEditMapWindow *>(window);
  setMapView(mapWindow != nullptr ? mapWindow->mapView() : nullptr);
}

void KwEStatusMapItem::setMapView(RyQMapView *view)
{
  if (view == myMapView.data())
    return;
  // The old map is reached through myMapView, so it has to be disconnected before the pointer is
  // overwritten; otherwise selection changes in the former map would still arrive here.
  if (!myMapView.isNull())
  {
    if (RyQMap *map = myMapView->map())
      disconnect(map, nullptr, this, nullptr);
    if (!mySubject.isNull())
      disconnect(mySubject.data(), nullptr, this, nullptr);
    mySubject = nullptr;
  }
  myMapView = view;
  if (view == nullptr)
  {
    clearValues();
    hide();
    return;
  }
  RyQMap *map = view->map();
  if (map == nullptr)
    return;
  connect(map, &RyQMap::selectionChanged, this, &KwEStatusMapItem::handleMapSelectionChanged);
  // Called directly to take up a selection that was made before the connection.
  handleMapSelectionChanged();
}

// Several selected objects count as none, as does a single one the subclass does not support. The
// view and its map are dereferenced unchecked, so callers test both first, as
// handleMapSelectionChanged does.
RyQCoordDataSubject *KwEStatusMapItem::findSelectedSubject()
{
  RyQMap *map = myMapView->map();
  const QList<RyQCoordDataSubject *> *selected = map->selectedSubjects();
  if (selected == nullptr || selected->count() != 1 || !isSupported(selected->first()))
    return nullptr;
  return selected->first();
}

void KwEStatusMapItem::handleMapSelectionChanged()
{
  if (myMapView.isNull() || myMapView->map() == nullptr)
    return;
  // Without this, an object selected earlier would go on triggering handleDataChanged, and one
  // selected again would be connected twice.
  if (!mySubject.isNull())
    disconnect(mySubject.data(), nullptr, this, nullptr);
  mySubject = findSelectedSubject();
  if (!mySubject.isNull())
  {
    updateTitle(mySubject.data());
    connect(mySubject.data(), &RyQDataSubject::dataChanged, this,
            &KwEStatusMapItem::handleDataChanged);
    handleDataChanged();
    show();
  }
  else
  {
    clearValues();
    hide();
  }
}

// Builds the title from the display name of the subject's type, so "Dock" would give "DOCK:".
// Without a subject or map data, the text of the first setTitle call returns.
void KwEStatusMapItem::updateTitle(RyQCoordDataSubject *subject)
{
  RyQMap *map = myMapView.isNull() ? nullptr : myMapView->map();
  RyQMapData *mapData = map != nullptr ? map->mapData() : nullptr;
  if (subject != nullptr && mapData != nullptr)
  {
    const QString display = mapData->getPrototypeMgr()->toDisplay(subject->getType());
    setTitle(tr("%1:").arg(display.toUpper()));
  }
  else
  {
    setTitle(myDefaultTitle);
  }
}

// Gives up the reserved minimum widths along with the texts, so empty values claim no room.
void KwEStatusMapItem::clearValues()
{
  for (const auto &label : mySimpleLabels)
  {
    label->myValueLabel->setMinimumWidth(0);
    label->myValueLabel->setText(QString());
  }
  for (const auto &label : myPointLabels)
  {
    for (KwEStableLabel *value : {label->myXLabel, label->myYLabel})
    {
      value->setMinimumWidth(0);
      value->setText(QString());
    }
  }
}
