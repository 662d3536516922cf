/*
 * Stacks labelled feedback sliders in one grid, each with a minus and a plus button. addSlider()
 * builds a row and returns an index, which the other methods take to find the slider's record in
 * mySliderInfo. setFeedbackValue() and resetSlider() work on the slider pointer instead, as
 * returned by getSlider(). Records are appended and removed only by the destructor, so an index
 * stays valid for the life of the box.
 */
#include "RyQFeedbackSliderBox.h"

#include <QGridLayout>

#include "RyQFeedbackSlider.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQToolButton.h"

RyQFeedbackSliderBox::RyQFeedbackSliderBox(int layoutType, QWidget *parent,
                                           const char *name, Qt::WindowFlags flags)
  : QWidget(parent, flags), myLayoutType(layoutType), myLayout(nullptr), myMaxLabelWidth(0)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  myLayout = new QGridLayout(this);
  myLayout->setContentsMargins(3, 3, 3, 3);
  // Column 0 holds the labels, 5 the minus buttons and 7 the plus buttons. Column 6 between them
  // takes the spare width.
  myLayout->setColumnStretch(6, 3);
  myLayout->setSpacing(layoutType == 1 ? 1 : 0);
  myLayout->setColumnMinimumWidth(1, layoutType == 1 ? 1 : 3);
}

RyQFeedbackSliderBox::~RyQFeedbackSliderBox()
{
  // Only the records are deleted here; the widgets are children of this box and Qt deletes them
  // with it.
  qDeleteAll(mySliderInfo);
  mySliderInfo.clear();
}

// Returns the index of the new slider, or -1 if there is no layout. The slider starts at minValue.
int RyQFeedbackSliderBox::addSlider(const QString &labelText, const QIcon &minusIconSet,
                                    const QIcon &plusIconSet, const QString &minusText,
                                    const QString &plusText, int minValue, int maxValue,
                                    QObject *receiver, const char *member)
{
  if (!RYQ_ASSERT(myLayout != NULL))
    return -1;
  // Each slider goes below the rows in use, including the spacer row set further down. In layout
  // type 0, a slider at row r has its buttons at r + 1 and the spacer at r + 2, so the next one
  // starts at r + 3.
  const int row = myLayout->rowCount();
  auto *label = new RyQLabel(labelText, this);
  label->setMargin(0);
  myLayout->addWidget(label, row, 0);

  // The page step is a tenth of the range in whole numbers: 0 to 100 gives 10, 0 to 255 gives 25.
  auto *slider = new RyQFeedbackSlider(minValue, maxValue, (maxValue - minValue) / 10,
                                       minValue, this);
  QString name = labelText;
  // The object name drops one trailing colon, so a label "Speed:" names the slider "Speed".
  if (name.endsWith(QLatin1Char(':')))
    name.chop(1);
  slider->setObjectName(name);
  slider->setFocusPolicy(Qt::StrongFocus);
  slider->setTickPosition(QSlider::NoTicks);

  int buttonRow = row;
  if (myLayoutType == 0)
  {
    // The slider spans columns 5 to 7 and the buttons go beneath its two ends. In the other layout
    // the slider sits between the buttons in the same row.
    myLayout->addWidget(slider, row, 5, 1, 3);
    buttonRow = row + 1;
  }
  else
  {
    myLayout->addWidget(slider, row, 6);
  }

  auto makeButton = [this](const QIcon &iconSet, const QString &text) {
    auto *button = new RyQToolButton(this);
    if (!iconSet.isNull())
      button->setIcon(iconSet);
    else
      button->setText(text);
    button->setAutoRaise(true);
    // With auto-repeat, a button held down emits pressed() again and again, so the slider keeps
    // stepping.
    button->setAutoRepeat(true);
    return button;
  };
  RyQToolButton *minusButton = makeButton(minusIconSet, minusText);
  connect(minusButton, &QAbstractButton::pressed, slider, &RyQSlider::subtractLineStep);
  myLayout->addWidget(minusButton, buttonRow, 5);
  RyQToolButton *plusButton = makeButton(plusIconSet, plusText);
  connect(plusButton, &QAbstractButton::pressed, slider, &RyQSlider::addLineStep);
  myLayout->addWidget(plusButton, buttonRow, 7);
  myLayout->setRowMinimumHeight(buttonRow + 1, 4);

  // This is a string-based connection, so member must come from the SLOT() or SIGNAL() macro.
  if (receiver != nullptr && member != nullptr)
    connect(slider, SIGNAL(valueChanged(int)), receiver, member);

  label->setBuddy(slider);
  // The layout has not sized the label yet, so width() is meaningful only after adjustSize().
  label->adjustSize();
  myMaxLabelWidth = qMax(myMaxLabelWidth, label->width());

  auto *info = new RyQFeedbackSliderInfo;
  info->myLabel = label;
  info->myMinusButton = minusButton;
  info->myPlusButton = plusButton;
  info->mySlider = slider;
  const int index = static_cast<int>(mySliderInfo.size());
  mySliderInfo.append(info);
  return index;
}

RyQFeedbackSlider *RyQFeedbackSliderBox::getSlider(int index)
{
  if (!RYQ_ASSERT((index >= 0) && (index < (int) mySliderInfo.count())))
    return nullptr;
  RyQFeedbackSliderInfo *sliderInfo = mySliderInfo.at(index);
  if (!RYQ_ASSERT(sliderInfo != NULL))
    return nullptr;
  return sliderInfo->mySlider;
}

bool RyQFeedbackSliderBox::isSliderEnabled(int index)
{
  // -1 is what addSlider() returns on failure; it counts as a disabled slider and does not trip
  // the assertion.
  if (index == -1)
    return false;
  if (!RYQ_ASSERT((index >= 0) && (index < (int) mySliderInfo.count())))
    return false;
  RyQFeedbackSliderInfo *sliderInfo = mySliderInfo.at(index);
  if (!RYQ_ASSERT(sliderInfo != NULL))
    return false;
  return sliderInfo->myIsEnabled;
}

void RyQFeedbackSliderBox::setSliderEnabled(int index, bool isEnabled)
{
  if (index == -1)
    return;
  if (!RYQ_ASSERT((index >= 0) && (index < (int)mySliderInfo.count())))
    return;
  RyQFeedbackSliderInfo *sliderInfo = mySliderInfo.at(index);
  if (!RYQ_ASSERT(sliderInfo != NULL))
    return;
  sliderInfo->myIsEnabled = isEnabled;
  for (QWidget *widget : {static_cast<QWidget *>(sliderInfo->myLabel),
                          static_cast<QWidget *>(sliderInfo->myMinusButton),
                          static_cast<QWidget *>(sliderInfo->myPlusButton),
                          static_cast<QWidget *>(sliderInfo->mySlider)})
  {
    if (widget != nullptr)
      widget->setEnabled(isEnabled);
  }
  // Disabling also moves the value and the feedback back to the minimum; enabling does not restore
  // the earlier values.
  if (!isEnabled)
    resetSlider(sliderInfo->mySlider);
}

int RyQFeedbackSliderBox::getMaxLabelWidth() { return myMaxLabelWidth; }

void RyQFeedbackSliderBox::setFeedbackValue(RyQFeedbackSlider *slider, int value)
{
  if (slider == nullptr)
    return;
  // A slider that follows the feedback moves its own value too, which emits valueChanged() if the
  // value differs.
  if (isFollowingFeedback(slider))
    slider->setValue(value);
  slider->setFeedbackValue(value);
}

void RyQFeedbackSliderBox::resetSlider(RyQFeedbackSlider *slider)
{
  if (slider == nullptr)
    return;
  // Signals are blocked so that the receiver given to addSlider() does not take the reset for a
  // user's change. The earlier blocking state is put back, as the caller may have blocked them
  // already.
  const bool wasBlocked = slider->blockSignals(true);
  slider->setValue(slider->minimum());
  slider->setFeedbackValue(slider->minimum());
  slider->blockSignals(wasBlocked);
}

// Giving several boxes the largest of their getMaxLabelWidth() values lines up their sliders.
void RyQFeedbackSliderBox::setMinLabelWidth(int width)
{
  if (!RYQ_ASSERT(myLayout != NULL))
    return;
  myLayout->setColumnMinimumWidth(0, width);
}
