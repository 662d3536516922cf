/*
 * Offers the names of a task list in sorted order and hands out the chosen one through
 * selectedName. setSourceList fills the box and sets the OK button; afterwards a change of the
 * current entry enables it. Closing with OK changes no schedule, so the caller has to read the
 * name from the dialog.
 */
#include "KwEScheduleLoadDialog.h"

#include <QCollator>
#include <QGridLayout>

#include "KwEScheduleDialogSupport.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQListBox.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

KwEScheduleLoadDialog::KwEScheduleLoadDialog(const QString &caption, QWidget *parent,
                                             const char *name, bool isModal,
                                             Qt::WindowFlags flags)
  : QDialog(parent, flags)
{
  QGridLayout *grid = KwEScheduleDialogSupport::layOut(this, caption, name, isModal);
  // Rows 0, 2 and 5 hold no widget and serve as 6 pixel gaps on top of the grid's spacing.
  grid->setRowMinimumHeight(0, 6);
  myPromptLabel = new RyQLabel(tr("Select the schedule to load."), this);
  myPromptLabel->setTextFormat(Qt::PlainText);
  grid->addWidget(myPromptLabel, 1, 0);
  grid->setRowMinimumHeight(2, 6);
  myListLabel = new RyQLabel(this);
  myListLabel->setTextFormat(Qt::PlainText);
  grid->addWidget(myListLabel, 3, 0);
  myListBox = new RyQListBox(this);
  grid->addWidget(myListBox, 4, 0);
  grid->setRowMinimumHeight(5, 6);
  auto *buttons = new RyQPushButtonBar(this);
  myOkButton = new RyQPushButton(tr("&OK"), buttons);
  myOkButton->setDefault(true);
  // Stays off until setSourceList has put in at least one entry.
  myOkButton->setEnabled(false);
  myCancelButton = new RyQPushButton(tr("&Cancel"), buttons);
  grid->addWidget(buttons, 6, 0);
  connect(myListBox, &QListWidget::currentTextChanged, this,
          &KwEScheduleLoadDialog::handleSourceHighlighted);
  connect(myOkButton, &QPushButton::clicked, this, &KwEScheduleLoadDialog::accept);
  connect(myCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

KwEScheduleLoadDialog::~KwEScheduleLoadDialog() = default;

void KwEScheduleLoadDialog::setMapData(RyQMapData *mapData) { myMapData = mapData; }

void KwEScheduleLoadDialog::setTargetName(const QString &name)
{
  myTargetName = name;
  myPromptLabel->setText(name.isEmpty() ? tr("Select the schedule to load.")
                                        : tr("Copy the selected schedule to %1.").arg(name));
}

void KwEScheduleLoadDialog::setSourceList(RyQTaskListData *list)
{
  mySourceList = list;
  myListBox->clear();
  if (list == nullptr)
  {
    // With no list the box stays empty, so OK must not be left on from an earlier list.
    myOkButton->setEnabled(false);
    return;
  }
  myListLabel->setText(tr("%1:").arg(list->displayName()));
  myListBox->addItems(KwEScheduleDialogSupport::sortedDisplayNames(list));
  if (myListBox->count() > 0)
    myListBox->setCurrentRow(0);
  // Making row 0 current may already have enabled OK through the signal; this sets it by the
  // count, so an empty list ends with it disabled.
  myOkButton->setEnabled(myListBox->count() > 0);
}

// The text is the display name that setSourceList put in, not the task name, so a lookup has to
// compare display names.
QString KwEScheduleLoadDialog::selectedName()
{
  QListWidgetItem *current = myListBox->currentItem();
  return (current != nullptr) ? current->text() : QString("");
}

void KwEScheduleLoadDialog::handleSourceHighlighted(const QString &) { myOkButton->setEnabled(true); }

void KwEScheduleLoadDialog::accept() { QDialog::accept(); }

void KwEScheduleLoadDialog::showEvent(QShowEvent *event)
{
  QDialog::showEvent(event);
  // Kept for the next run, the dialog would come back with the keyboard
  // on the button that closed it, where Return cancels again.
  myListBox->setFocus(Qt::OtherFocusReason);
}
