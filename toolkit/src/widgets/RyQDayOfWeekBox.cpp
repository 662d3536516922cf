/*
 * Lets the user pick a weekday with two arrow buttons or from a popup menu on a read-only text
 * field. Each way ends in setDay(), which moves the check mark, shows the new name and emits
 * dayChanged(). Days are numbered as in QLocale, from Monday as 1 to Sunday as 7, and the menu
 * actions carry the same numbers as their data.
 */
#include "RyQDayOfWeekBox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLocale>
#include <QToolButton>

#include "RyQContextMenuEventFilter.h"
#include "RyQGlobal.h"
#include "RyQLineEdit.h"
#include "RyQPopupMenu.h"

namespace {

QString dayName(int day) { return QLocale().dayName(day, QLocale::LongFormat); }

// Searches by the stored number, not by position, because the menu doesn't start with day 1.
QAction *dayAction(QMenu *menu, int day)
{
  if (menu == nullptr)
    return nullptr;
  for (QAction *action : menu->actions())
  {
    if (action->data().toInt() == day)
      return action;
  }
  return nullptr;
}

QToolButton *arrowButton(Qt::ArrowType arrow, QWidget *parent)
{
  auto *button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setMinimumWidth(20);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  return button;
}

} // namespace

RyQDayOfWeekBox::RyQDayOfWeekBox(RyQ::DayOfWeek initialDay, QWidget *parent, const char *name)
  : QWidget(parent),
    // Different from the initial day, so that the final setDay takes effect.
    myDay(initialDay == RyQ::SUNDAY ? RyQ::SATURDAY : RyQ::SUNDAY)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  setFocusPolicy(Qt::StrongFocus);

  myLeftButton = arrowButton(Qt::LeftArrow, this);
  layout->addWidget(myLeftButton);
  connect(myLeftButton, &QToolButton::clicked, this, &RyQDayOfWeekBox::handleLeftButtonClicked);

  myDayEdit = new RyQLineEdit(this);
  QPalette palette = myDayEdit->palette();
  palette.setColor(QPalette::Base, Qt::white);
  myDayEdit->setPalette(palette);
  myDayEdit->setMinimumWidth(100);
  myDayEdit->setReadOnly(true);
  myDayEdit->disablePopupMenu();
  myDayEdit->setFocusPolicy(Qt::StrongFocus);
  // Focus given to the box as a whole lands in the text field.
  setFocusProxy(myDayEdit);
  layout->addWidget(myDayEdit, 3);

  myRightButton = arrowButton(Qt::RightArrow, this);
  layout->addWidget(myRightButton);
  connect(myRightButton, &QToolButton::clicked, this, &RyQDayOfWeekBox::handleRightButtonClicked);

  myPopup = new RyQPopupMenu(this);
  // Sunday heads the menu although its number is 7.
  for (int day : {7, 1, 2, 3, 4, 5, 6})
  {
    QAction *action = myPopup->addAction(dayName(day));
    action->setData(day);
    action->setCheckable(true);
  }
  // One filter for each mouse button, both with the same popup.
  for (int button : {int(Qt::LeftButton), int(Qt::RightButton)})
    myDayEdit->installEventFilter(
        new RyQContextMenuEventFilter(true, QPoint(0, 0), button, myPopup, myDayEdit, this));
  connect(myPopup, &QMenu::triggered, this,
          [this](QAction *action) { handlePopupActivated(action->data().toInt()); });

  // Stays at the end, since setDay() writes to the text field and the menu built above.
  setDay(initialDay);
}

RyQDayOfWeekBox::~RyQDayOfWeekBox() = default;

void RyQDayOfWeekBox::setDay(RyQ::DayOfWeek day)
{
  // Choosing the current day again changes nothing and emits no signal.
  if (day == myDay)
    return;
  // The old action is looked up while myDay still holds the old day.
  if (QAction *previous = dayAction(myPopup, myDay))
    previous->setChecked(false);
  myDay = day;
  myDayEdit->setText(dayName(day));
  if (QAction *current = dayAction(myPopup, myDay))
    current->setChecked(true);
  emit dayChanged(int(day));
}

void RyQDayOfWeekBox::handlePopupActivated(int id)
{
  // Checked before the cast, so that no number outside the range becomes a DayOfWeek.
  if ((id < RyQ::FIRST_DAY) || (id > RyQ::LAST_DAY))
  {
    qDebug("RyQDayOfWeekBox::handlePopupActivated(%i) invalid id", id);
    return;
  }
  setDay(RyQ::DayOfWeek(id));
}

void RyQDayOfWeekBox::handleLeftButtonClicked()
{
  // Steps round the week: left from FIRST_DAY leads to LAST_DAY, and the right button does the
  // reverse.
  setDay(myDay <= RyQ::FIRST_DAY ? RyQ::LAST_DAY : RyQ::DayOfWeek(myDay - 1));
}

void RyQDayOfWeekBox::handleRightButtonClicked()
{
  setDay(myDay >= RyQ::LAST_DAY ? RyQ::FIRST_DAY : RyQ::DayOfWeek(myDay + 1));
}
