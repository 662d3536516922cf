/*
 * Puts a RyQTaskListBox into a resizable dialog with an OK button that accepts it. The constructor
 * builds the whole window; without a task list, a centred note takes the place of the box.
 */
#include "RyQTaskListDialog.h"

#include <QGridLayout>
#include <QLabel>

#include "RyQGlobal.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQTaskListBox.h"

RyQTaskListDialog::RyQTaskListDialog(const QString &caption, RyQTaskListData *taskList,
                                     QWidget *parent, const char *name, bool isModal,
                                     Qt::WindowFlags flags)
  : QDialog(parent, flags), myTaskListData(taskList)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(isModal);
  // The assertion hands back the result of its test, which then chooses between the box and the
  // note.
  const bool hasList = RYQ_ASSERT(myTaskListData != NULL);
  // Without a list the window still opens whole, and says why it is empty.
  setWindowTitle(caption);
  setSizeGripEnabled(true);
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setSpacing(6);
  if (hasList) {
    myTaskListBox = new RyQTaskListBox(taskList, this, "taskListBox");
    // The content spans all four columns, while the button bar sits below in the last one.
    grid->addWidget(myTaskListBox, 0, 0, 1, 4);
  } else {
    auto *note = new QLabel(tr("The robot offers no task list."), this);
    note->setObjectName(QStringLiteral("noTaskListLabel"));
    note->setAlignment(Qt::AlignCenter);
    grid->addWidget(note, 0, 0, 1, 4);
  }
  auto *bar = new RyQPushButtonBar(this, "buttonBar", true, true);
  grid->addWidget(bar, 1, 3);
  myOKButton = new RyQPushButton(tr("&OK"), bar, "okButton");
  myOKButton->setDefault(true);
  connect(myOKButton, &QPushButton::clicked, this, &QDialog::accept);
  grid->setColumnMinimumWidth(2, 10);
  // The height is fixed after the button has been added, so that the bar's size hint takes the
  // button into account.
  bar->setFixedHeight(bar->sizeHint().height());
  setMinimumSize(600, 400);
  resize(600, 400);
}

RyQTaskListDialog::~RyQTaskListDialog() = default;
