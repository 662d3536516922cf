/*
 * Shows an integer in a table cell as a number label beside a slider. The slider holds the live
 * value: its changes run through handleValueChanged() to the table and the label, and data() reads
 * it directly. setText() goes the other way and moves the slider. An event filter on the slider
 * keeps the table's current cell in step with the one being used.
 */
#include "RyQTableSliderItem.h"

#include <QEvent>
#include <QHBoxLayout>

#include "RyQGlobal.h"
#include "RyQSlider.h"
#include "RyQTable.h"

RyQTableSliderItem::RyQTableSliderItem(QTableWidget *table, int value, int minValue,
                                       int maxValue)
  : QObject(nullptr),
    RyQTableEditItem(table, Always),
    myValue(value),
    myMinValue(minValue),
    myMaxValue(maxValue)
{
  if (!RYQ_ASSERT(table != NULL))
    return;
  createEditorWidgets();
}

RyQTableSliderItem::~RyQTableSliderItem() = default;

void RyQTableSliderItem::createEditorWidgets()
{
  myBox = new QWidget(editorParent());
  myBox->hide();
  auto *layout = new QHBoxLayout(myBox);
  layout->setSpacing(6);
  layout->setContentsMargins(1, 1, 1, 1);
  myBox->setAutoFillBackground(true);
  myBox->setBackgroundRole(QPalette::Base);
  myBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  myValueLabel = new QLabel(QString::number(myValue), myBox);
  myValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  myValueLabel->setAutoFillBackground(true);
  myValueLabel->setBackgroundRole(QPalette::Base);
  // Reserves the width of the maximum's digits, so the label need not widen as the value grows:
  // for 0 to 100 it is at least as wide as "100" plus 2 pixels.
  myValueLabel->setMinimumWidth(
    myValueLabel->fontMetrics().horizontalAdvance(QString::number(myMaxValue)) + 2);
  layout->addWidget(myValueLabel);

  // The third argument is a tenth of the range in whole numbers: 0 to 100 gives 10, 0 to 5 gives
  // 0.
  auto *slider = new RyQSlider(myMinValue, myMaxValue, (myMaxValue - myMinValue) / 10, myValue,
                               Qt::Horizontal, myBox);
  mySlider = slider;
  slider->setAutoFillBackground(true);
  slider->setBackgroundRole(QPalette::Base);
  slider->setTickPosition(QSlider::NoTicks);
  slider->installEventFilter(this);
  if (getTable() != nullptr)
    connect(slider, &QSlider::valueChanged, this, &RyQTableSliderItem::handleValueChanged);
  layout->addWidget(slider);

  myBox->setFocusProxy(slider);
  myBox->adjustSize();
}

QWidget *RyQTableSliderItem::createEditor()
{
  if (!myBox)
    createEditorWidgets();
  return myBox;
}

void RyQTableSliderItem::editorReleased(QWidget *editor)
{
  // Pointers left standing here would make createEditor() hand out the released box again instead
  // of building a new one.
  if (editor != nullptr && editor == myBox)
  {
    myBox = nullptr;
    mySlider = nullptr;
    myValueLabel = nullptr;
  }
  RyQTableEditItem::editorReleased(editor);
}

QVariant RyQTableSliderItem::data(int role) const
{
  RyQSlider *theSlider = slider();
  if (theSlider != nullptr && (role == Qt::DisplayRole || role == Qt::EditRole))
    return QString::number(theSlider->value());
  return RyQTableEditItem::data(role);
}

QString RyQTableSliderItem::editorText() { return text(); }

void RyQTableSliderItem::setText(const QString &text)
{
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  // Text that is not a whole decimal number leaves both the slider and the stored text as they
  // were.
  if (!RYQ_ASSERT(ok))
    return;
  RyQSlider *theSlider = slider();
  // A different value fires handleValueChanged() before the base class stores the text; an equal
  // one leaves the slider alone.
  if (theSlider != nullptr && theSlider->value() != value)
    theSlider->setValue(value);
  RyQTableEditItem::setText(text);
}

void RyQTableSliderItem::setContentFromEditor(QWidget *widget)
{
  auto *slider = qobject_cast<RyQSlider *>(widget);
  if (slider != nullptr)
    setText(QString::number(slider->value()));
  else
    RyQTableEditItem::setContentFromEditor(widget);
}

QSize RyQTableSliderItem::cellSizeHint(const QSize &standardHint)
{
  return myBox ? myBox->sizeHint() : standardHint;
}

bool RyQTableSliderItem::eventFilter(QObject *watched, QEvent *event)
{
  if (event != nullptr &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress ||
       event->type() == QEvent::FocusIn) &&
      mySlider && watched == mySlider)
  {
    RyQTable *table = getTable();
    // The slider takes clicks, keys and focus itself, so the current cell is moved here by hand.
    // The event still reaches the slider, as the base filter does not consume it.
    if (table != nullptr && tableWidget() == table &&
        (table->currentRow() != row() || table->currentColumn() != column()))
      table->setCurrentCell(row(), column());
  }
  return QObject::eventFilter(watched, event);
}

void RyQTableSliderItem::handleValueChanged()
{
  setModified(true);
  RyQTable *table = getTable();
  // The table is told before myValue and the label are updated, but data() reads the slider and so
  // already gives the new number.
  if (table != nullptr && tableWidget() == table)
    table->emitValueChanged(row(), column());
  RyQSlider *theSlider = slider();
  if (myValueLabel && theSlider != nullptr)
  {
    myValue = theSlider->value();
    myValueLabel->setText(QString::number(myValue));
  }
}
