#include "RyQLabelSlider.h"

#include <QGridLayout>
#include <QStyle>
#include <QStyleOptionSlider>

#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQSlider.h"

RyQLabelSlider::RyQLabelSlider(int minValue, int maxValue, int pageStep, int value,
                               Qt::Orientation, QWidget *parent, const char *name)
  : QWidget(parent),
    mySlider(nullptr),
    myMinLabel(nullptr),
    myMaxLabel(nullptr),
    myCurrentLabel(nullptr),
    myIsMinMaxVisible(true),
    myIsCurrentVisible(true)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
  auto *layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setColumnMinimumWidth(2, 30);
  layout->setColumnStretch(0, 3);

  myCurrentLabel = new RyQLabel(this);
  myCurrentLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  myCurrentLabel->setMargin(0);
  layout->addWidget(myCurrentLabel, 0, 0, 1, 3);

  mySlider = new RyQSlider(minValue, maxValue, pageStep, value, Qt::Horizontal, this);
  mySlider->setTracking(true);
  mySlider->setFocusPolicy(Qt::StrongFocus);
  connect(mySlider, &QSlider::valueChanged, this, &RyQLabelSlider::handleValueChanged);
  layout->addWidget(mySlider, 1, 0, 1, 2);

  myMinLabel = new RyQLabel(QString::number(minValue), this);
  myMinLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  myMinLabel->setMargin(0);
  layout->addWidget(myMinLabel, 2, 0);
  myMaxLabel = new RyQLabel(QString::number(maxValue), this);
  myMaxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  myMaxLabel->setMargin(0);
  layout->addWidget(myMaxLabel, 2, 1);

  handleValueChanged(value);
}

RyQLabelSlider::~RyQLabelSlider() = default;

QString RyQLabelSlider::getMinText() { return myMinLabel ? myMinLabel->text() : QString(); }

QString RyQLabelSlider::getMaxText() { return myMaxLabel ? myMaxLabel->text() : QString(); }

bool RyQLabelSlider::isMinMaxVisible() { return myIsMinMaxVisible; }

bool RyQLabelSlider::isCurrentVisible() { return myIsCurrentVisible; }

void RyQLabelSlider::setMinMaxText(const QString &minText, const QString &maxText)
{
  if (myMinLabel != nullptr)
  {
    myMinLabel->setText(minText);
    myMinLabel->adjustSize();
  }
  if (myMaxLabel != nullptr)
  {
    myMaxLabel->setText(maxText);
    myMaxLabel->adjustSize();
  }
  updateGeometry();
}

void RyQLabelSlider::setMinMaxVisible(bool isVisible)
{
  myIsMinMaxVisible = isVisible;
  if (myMinLabel != nullptr)
    myMinLabel->setVisible(isVisible);
  if (myMaxLabel != nullptr)
    myMaxLabel->setVisible(isVisible);
}

void RyQLabelSlider::setCurrentVisible(bool isVisible)
{
  myIsCurrentVisible = isVisible;
  if (myCurrentLabel == nullptr)
    return;
  if (isVisible)
  {
    myCurrentLabel->show();
    if (mySlider != nullptr)
      handleValueChanged(mySlider->value());
    myCurrentLabel->adjustSize();
  }
  else
  {
    myCurrentLabel->resize(0, 0);
    myCurrentLabel->hide();
  }
  updateGeometry();
}

void RyQLabelSlider::handleValueChanged(int value)
{
  if (!RYQ_ASSERT((myCurrentLabel != NULL) && (mySlider != NULL)))
    return;
  if (myCurrentLabel->isHidden())
    return;
  myCurrentLabel->setText(QString::number(value));
  updateCurrentIndent();
}

void RyQLabelSlider::updateCurrentIndent()
{
  if (myCurrentLabel == nullptr || mySlider == nullptr)
    return;
  QStyleOptionSlider option;
  option.initFrom(mySlider);
  option.orientation = mySlider->orientation();
  option.minimum = mySlider->minimum();
  option.maximum = mySlider->maximum();
  option.sliderPosition = mySlider->sliderPosition();
  option.sliderValue = mySlider->value();
  option.tickPosition = mySlider->tickPosition();
  option.tickInterval = mySlider->tickInterval();
  option.pageStep = mySlider->pageStep();
  option.singleStep = mySlider->singleStep();
  option.upsideDown = mySlider->invertedAppearance();
  const QRect handle = mySlider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, mySlider);
  myCurrentLabel->setIndent(handle.x());
}

void RyQLabelSlider::resizeEvent(QResizeEvent *event)
{
  QWidget::resizeEvent(event);
  updateCurrentIndent();
}

void RyQLabelSlider::showEvent(QShowEvent *event)
{
  updateCurrentIndent();
  QWidget::showEvent(event);
}
