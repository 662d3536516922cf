/*
 * Asks for a schedule's name and, where the date row exists, its date, and closes with OK only
 * after checking them. The setters prepare one run; accept() then tests the input against the
 * target list and the map data. setTaskList reads the kind word and the name field, so setLabels
 * and setSchedule have to come before it. Picking an entry in the list box copies its text to the
 * name field, whose changes switch the OK button. With no task list set, accept() closes without
 * any check.
 */
#include "KwEScheduleSaveDialog.h"

#include <QDateEdit>
#include <QGridLayout>

#include "KwEScheduleDialogSupport.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQLineEdit.h"
#include "RyQListBox.h"
#include "RyQMapData.h"
#include "RyQMapFileText.h"
#include "RyQMessageBox.h"
#include "RyQNameValidator.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQScheduleData.h"
#include "RyQTaskListData.h"

void KwEScheduleSaveDialog::updateNameRoom()
{
  // Without the null test on the list, a missing list would equal a missing holiday list and count
  // as one. Both setTaskList and setMapData call this, so their order does not matter.
  const bool isHoliday = (myMapData != nullptr) && (myTaskList != nullptr) &&
                         (myTaskList == myMapData->taskList(RyQMapData::HOLIDAY_SCHEDULE_LIST));
  myNameValidator->setMaxLength(RyQMapFileText::maxScheduleNameLength(isHoliday));
}

KwEScheduleSaveDialog::KwEScheduleSaveDialog(const QString &caption, int dialogFlags,
                                             QWidget *parent, const char *name, bool isModal,
                                             Qt::WindowFlags flags)
  : QDialog(parent, flags)
{
  QGridLayout *grid = KwEScheduleDialogSupport::layOut(this, caption, name, isModal);
  int row = 0;
  grid->setRowMinimumHeight(row++, 6);
  myNameLabel = new RyQLabel(this);
  myNameLabel->setTextFormat(Qt::PlainText);
  myNameEdit = new RyQLineEdit(this);
  myNameValidator = new RyQNameValidator(myNameEdit);
  myNameValidator->setMaxLength(RyQMapFileText::maxScheduleNameLength(false));
  myNameEdit->setValidator(myNameValidator);
  grid->addWidget(myNameLabel, row, 0);
  grid->addWidget(myNameEdit, row++, 1);
  grid->setRowMinimumHeight(row++, 6);
  // Without bit 0 the date field stays null, which is why the other methods test it before use.
  // row advances only when the row is built, so no gap is left in the grid.
  if ((dialogFlags & 1) != 0)
  {
    myDateLabel = new RyQLabel(tr("Date:"), this);
    myDateEdit = new QDateEdit(this);
    myDateEdit->setCalendarPopup(true);
    grid->addWidget(myDateLabel, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(myDateEdit, row++, 1, Qt::AlignLeft | Qt::AlignVCenter);
  }
  myListLabel = new RyQLabel(this);
  myListLabel->setTextFormat(Qt::PlainText);
  grid->addWidget(myListLabel, row++, 0, 1, 2);
  myListBox = new RyQListBox(this);
  grid->addWidget(myListBox, row++, 0, 1, 2);
  auto *buttons = new RyQPushButtonBar(this);
  myOkButton = new RyQPushButton(tr("OK"), buttons);
  myOkButton->setDefault(true);
  myOkButton->setEnabled(false);
  myCancelButton = new RyQPushButton(tr("&Cancel"), buttons);
  grid->addWidget(buttons, row, 1);
  connect(myNameEdit, &QLineEdit::textChanged, this, &KwEScheduleSaveDialog::handleNameTextChanged);
  connect(myListBox, &QListWidget::currentTextChanged, this,
          &KwEScheduleSaveDialog::handleTaskHighlighted);
  connect(myOkButton, &QPushButton::clicked, this, &KwEScheduleSaveDialog::accept);
  connect(myCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

KwEScheduleSaveDialog::~KwEScheduleSaveDialog() = default;

void KwEScheduleSaveDialog::setLabels(const QString &okText, const QString &kindWord)
{
  myOkButton->setText(okText);
  myKindWord = kindWord;
}

// Without isFillName the field is emptied, which wipes the text of an earlier run and turns OK
// off. The schedule is kept even then, because accept() compares names and holiday dates against
// it.
void KwEScheduleSaveDialog::setSchedule(RyQScheduleData *schedule, bool isFillName,
                                        bool isDuplicate)
{
  mySchedule = schedule;
  myIsDuplicate = isDuplicate;
  myNameEdit->setText(((schedule != nullptr) && isFillName) ? schedule->displayName() : QString());
}

// An invalid date hides the row but does not clear it: date() still returns the former value,
// while accept() leaves the date unchecked.
void KwEScheduleSaveDialog::setDate(const QDate &date)
{
  if (myDateEdit == nullptr)
    return;
  if (date.isValid())
    myDateEdit->setDate(date);
  myDateLabel->setVisible(date.isValid());
  myDateEdit->setVisible(date.isValid());
}

void KwEScheduleSaveDialog::setTaskList(RyQTaskListData *list)
{
  myTaskList = list;
  updateNameRoom();
  // Blocked because a change of the current entry would run handleTaskHighlighted and write into
  // the name field while the list is being rebuilt.
  const QSignalBlocker blocker(myListBox);
  myListBox->clear();
  if (list == nullptr)
    return;
  myListLabel->setText(tr("%1:").arg(list->displayName()));
  const QString current = myNameEdit->text();
  myListBox->addItems(KwEScheduleDialogSupport::sortedDisplayNames(list));
  if (!current.isEmpty())
  {
    const QList<QListWidgetItem *> found = myListBox->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
      myListBox->setCurrentItem(found.first());
  }
  // With the kind word "New" and an item type of "Schedule" this reads "New Schedule Name:"; a
  // null kind word gives "Schedule Name:".
  myNameLabel->setText(myKindWord.isNull()
                           ? tr("%1 Name:").arg(list->itemTypeName())
                           : tr("%1 %2 Name:").arg(myKindWord, list->itemTypeName()));
}

void KwEScheduleSaveDialog::setMapData(RyQMapData *mapData)
{
  myMapData = mapData;
  updateNameRoom();
}

QString KwEScheduleSaveDialog::name() { return myNameEdit->text(); }

QDate KwEScheduleSaveDialog::date() { return (myDateEdit != nullptr) ? myDateEdit->date() : QDate(); }

void KwEScheduleSaveDialog::setInitialFocus(int field) { myInitialFocus = field; }

void KwEScheduleSaveDialog::handleTaskHighlighted(const QString &text) { myNameEdit->setText(text); }

void KwEScheduleSaveDialog::handleNameTextChanged(const QString &text)
{
  myOkButton->setEnabled(!text.isEmpty());
}

// An even value such as 2 matches neither branch and leaves the focus to Qt; so does an odd one
// when there is no date row.
void KwEScheduleSaveDialog::showEvent(QShowEvent *event)
{
  if (myInitialFocus == 0)
    myNameEdit->setFocus();
  else if (((myInitialFocus % 2) != 0) && (myDateEdit != nullptr))
    myDateEdit->setFocus();
  QDialog::showEvent(event);
}

void KwEScheduleSaveDialog::warn(const QString &text)
{
  RyQMessageBox::warning(this, RyQEnv::getIt()->getAppName(), text, tr("OK"), QString(),
                         QString(), 0, 0, Qt::PlainText);
}

void KwEScheduleSaveDialog::accept()
{
  const QString name = myNameEdit->text();
  if (myTaskList == nullptr)
  {
    QDialog::accept();
    return;
  }
  // A name put in from a list or a schedule bypasses the field's check;
  // the name of a schedule the list holds is kept as it was read.
  RyQTaskData *existing = myTaskList->findTask(name);
  if (name.isEmpty() ||
      ((existing == nullptr) && !myNameValidator->isAcceptable(name)))
  {
    warn(tr("The name \"%1\" cannot be used.\n\nA schedule name must not be empty. %2")
             .arg(RyQMapFileText::shownText(name), myNameValidator->refusal()));
    return;
  }
  if (existing != nullptr)
  {
    // The schedule being edited may keep its own name without a question; another schedule under
    // that name needs the user's consent.
    if (existing != mySchedule)
    {
      const int answer = RyQMessageBox::question(
          this, RyQEnv::getIt()->getAppName(),
          tr("Schedule %1 already exists.\n\nOverwrite schedule %2?").arg(name, name), tr("Yes"),
          tr("No"), QString(), 1, 1, Qt::PlainText);
      if (answer != 0)
        return;
    }
  }
  else if (myMapData != nullptr)
  {
    // Only a name new to the target list gets this far. isNameExists looks beyond that list and
    // fills kind for the message.
    QString kind;
    if (myMapData->isNameExists(name, nullptr, nullptr, kind))
    {
      warn(tr("Cannot create %1.  The name \"%2\" \nis already in use (%3).\n\nPlease choose "
              "another name.")
               .arg(name, name, kind));
      return;
    }
  }
  // isVisibleTo tells whether setDate has hidden the row, regardless of whether the dialog itself
  // is on screen.
  if ((myDateEdit != nullptr) && myDateEdit->isVisibleTo(this) && (myMapData != nullptr))
  {
    const QDate date = myDateEdit->date();
    QList<RyQScheduleData *> clashes;
    RyQTaskListData *holidays = myMapData->taskList(RyQMapData::HOLIDAY_SCHEDULE_LIST);
    if (holidays != nullptr)
    {
      holidays->lock("KwEScheduleSaveDialog::accept()");
      for (int i = 0; i < holidays->count(); ++i)
      {
        auto *schedule = qobject_cast<RyQScheduleData *>(holidays->task(i));
        if (!RYQ_ASSERT(schedule != NULL))
          continue;
        // A rename is compared with the other holidays only, so a holiday can keep its own date; a
        // duplicate is compared with its source as well, so the same date is refused.
        if ((schedule == mySchedule) && !myIsDuplicate)
          continue;
        if (schedule->date() == date)
          clashes.append(schedule);
      }
      holidays->unlock("KwEScheduleSaveDialog::accept()");
    }
    // The boxes open after the unlock, so the list is not held while the user reads them. Each
    // clashing holiday gets a box of its own.
    for (RyQScheduleData *clash : clashes)
      warn(tr("Holiday dates must be unique.  %1 is already scheduled for %2. \n\nPlease choose "
              "another date.")
               .arg(clash->displayName(), date.toString(tr("M/d/yy"))));
    if (!clashes.isEmpty())
      return;
  }
  QDialog::accept();
}
