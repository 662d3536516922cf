/*
 * Wraps a RyQDirBox in a dialog that picks one path to open or save, on a robot or on the local
 * machine. The accept button and the box's fileSelected signal both run accept(), which closes the
 * dialog only if updateSelectedFile() can settle on a path. Callers set mode, filters and file
 * name first, run exec() and then read getSelectedFile().
 */
#include "RyQDirDialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "RyQDirBox.h"
#include "RyQDirData.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQLocalDirData.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQRobotToolkit.h"

namespace {
// Look in, up, table, file name and filter (the delete button left out);
// the two further bits have no effect on the box.
const int DIR_BOX_FLAGS = 223;
} // namespace

RyQDirDialog::RyQDirDialog(const QString &caption, int robotId, const QString &acceptText,
                           const QString &specialText, QWidget *parent, const char *name,
                           bool modal, Qt::WindowFlags f)
  : QDialog(parent, f), myMode(OPEN_MODE), myRobotId(robotId), myHeaderLabel(nullptr),
    myDirBox(nullptr), mySpecialButton(nullptr), myAcceptButton(nullptr), myCancelButton(nullptr)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(caption);

  QVBoxLayout *layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);

  // Starts without data; the data is attached once the other widgets exist. The box allows only a
  // single selection, so at most one row competes with the typed name.
  myDirBox = new RyQDirBox(nullptr, false, DIR_BOX_FLAGS, this, "dirBox");
  connect(myDirBox, &RyQDirBox::fileSelected, this, &RyQDirDialog::handleFileSelected);
  layout->addWidget(myDirBox, 2);
  layout->addSpacing(6);

  myHeaderLabel = new RyQLabel(this);
  myHeaderLabel->setTextFormat(Qt::PlainText);
  myHeaderLabel->hide();
  layout->addWidget(myHeaderLabel, 0, Qt::AlignLeft | Qt::AlignTop);
  layout->addSpacing(6);

  QHBoxLayout *buttonRow = new QHBoxLayout();
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttonRow->setSpacing(20);
  layout->addLayout(buttonRow, 0);
  RyQPushButtonBar *specialBar = new RyQPushButtonBar(this, "specialBar", true, false);
  if (!specialText.isEmpty())
  {
    mySpecialButton = new RyQPushButton(specialText, specialBar, "specialButton");
    connect(mySpecialButton, &QPushButton::clicked, this, &RyQDirDialog::handleSpecial);
  }
  buttonRow->addWidget(specialBar);
  buttonRow->addStretch(3);
  RyQPushButtonBar *okBar = new RyQPushButtonBar(this, "okBar");
  myAcceptButton = new RyQPushButton(acceptText, okBar, "acceptButton");
  myAcceptButton->setDefault(true);
  connect(myAcceptButton, &QPushButton::clicked, this, &RyQDirDialog::accept);
  myCancelButton = new RyQPushButton(tr("&Cancel"), okBar, "cancelButton");
  connect(myCancelButton, &QPushButton::clicked, this, &RyQDirDialog::reject);
  okBar->adjustSize();
  okBar->setFixedHeight(okBar->sizeHint().height());
  buttonRow->addWidget(okBar);

  RyQDirData *dirData = nullptr;
  // A robot's directory data belongs to its toolkit and is only borrowed here. The local kind is
  // created as a child of the dialog and is deleted with it. If the robot has no toolkit the box
  // stays without data, and accept() then refuses to close the dialog.
  if (myRobotId != RyQ::NULL_ROBOT_ID)
  {
    RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
    if (toolkit != nullptr)
      dirData = toolkit->getDirData();
  }
  else
  {
    dirData = new RyQLocalDirData(this);
  }
  myDirBox->setDirData(dirData, true);

  adjustSize();
  resize(width(), 400);
}

RyQDirDialog::~RyQDirDialog() = default;

RyQDirDialog::ExecHook RyQDirDialog::ourExecHook;

void RyQDirDialog::setExecHook(const ExecHook &hook) { ourExecHook = hook; }

// A hook, shared by all dialogs of this class, takes the place of the modal loop and supplies the
// result. The stored result is reset to Rejected first, so nothing is left over from an earlier
// run.
int RyQDirDialog::exec()
{
  if (!ourExecHook)
    return QDialog::exec();
  setResult(Rejected);
  const int result = ourExecHook(this);
  hide();
  return result;
}

// Changes only when updateSelectedFile() succeeds. After a cancel it still holds the path of an
// earlier accept, so check the result of exec() before using it.
QString RyQDirDialog::getSelectedFile() { return mySelectedFile; }

RyQDirData *RyQDirDialog::getDirData()
{
  if (!RYQ_ASSERT(myDirBox != NULL))
    return nullptr;
  return myDirBox->getDirData();
}

void RyQDirDialog::setMode(int mode) { myMode = mode; }

int RyQDirDialog::getMode() { return myMode; }

void RyQDirDialog::setFileName(const QString &name)
{
  if (RYQ_ASSERT(myDirBox != NULL))
    myDirBox->setFileNameEdit(name);
}

// Without a usable path the dialog simply stays open.
void RyQDirDialog::accept()
{
  if (updateSelectedFile())
    QDialog::accept();
}

void RyQDirDialog::reject() { QDialog::reject(); }

void RyQDirDialog::setFilters(const QString &filters, const QString &strippedFilters)
{
  if (RYQ_ASSERT(myDirBox != NULL))
    myDirBox->setFilters(filters, strippedFilters);
}

// Call it after setFilters(), as the text is looked up in the list set there.
void RyQDirDialog::setSelectedFilter(const QString &filter)
{
  if (RYQ_ASSERT(myDirBox != NULL))
    myDirBox->setSelectedFilter(filter);
}

void RyQDirDialog::setHeaderText(const QString &text)
{
  if (!RYQ_ASSERT(myHeaderLabel != NULL))
    return;
  myHeaderLabel->setText(text);
  myHeaderLabel->setVisible(!text.isEmpty());
}

void RyQDirDialog::handleFileSelected(const QString & /*path*/)
{
  // The selection and the file name field decide, as for the button.
  accept();
}

// Closes with its own result code and skips updateSelectedFile(), so the selected path is left as
// it was.
void RyQDirDialog::handleSpecial() { done(SPECIAL_RESULT); }

bool RyQDirDialog::updateSelectedFile()
{
  if (!RYQ_ASSERT(myDirBox != NULL))
    return false;
  RyQDirData *dirData = myDirBox->getDirData();
  if (!RYQ_ASSERT(dirData != NULL))
    return false;
  const QString name = myDirBox->getEditedFileName();
  const QList<RyQFileData *> selected = myDirBox->getSelectedFiles();
  // The path is copied out before the clones are deleted. A null string stands for no selection,
  // which the branches below test with isNull().
  const QString firstSelected = selected.isEmpty() ? QString() : selected.first()->filePath();
  qDeleteAll(selected);

  bool ok = false;
  // A typed name counts only if the directory contains it. If "new.txt" is typed but absent while
  // "a.txt" is selected, the path of "a.txt" is the result.
  if (myMode == OPEN_MODE)
  {
    if (!name.isEmpty() && dirData->contains(name, false))
    {
      mySelectedFile = RyQFileData::appendPath(dirData->path(), name);
      ok = true;
    }
    else if (!firstSelected.isNull())
    {
      mySelectedFile = firstSelected;
      ok = true;
    }
  }
  else if (myMode == SAVE_MODE)
  {
    if (name.isEmpty())
    {
      if (!firstSelected.isNull())
      {
        mySelectedFile = firstSelected;
        ok = true;
      }
    }
    else
    {
      mySelectedFile = RyQFileData::appendPath(dirData->path(), name);
      ok = true;
    }
  }
  return ok;
}
