/*
 * Asks one Yes/Cancel question about a batch of files and hands back either the whole batch or
 * nothing. The constructor sorts the files by their marks, builds the text from the marked ones
 * and sizes the window. accept() and reject() then settle the list that getSelectedFiles()
 * returns, so callers read it once exec() has returned. The file entries and the marks are
 * borrowed: the dialog deletes neither.
 */
#include "KwEFileTransferConfirmDialog.h"

#include <QVBoxLayout>

#include "RyQDirData.h"
#include "RyQFileData.h"
#include "RyQLabel.h"
#include "RyQListBox.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"

KwEFileTransferConfirmDialog::KwEFileTransferConfirmDialog(const QString &caption,
                                                           RyQDirData *dirData,
                                                           const QList<RyQFileData *> &files,
                                                           bool *marks, int mode,
                                                           QWidget *parent, const char *name,
                                                           bool modal, Qt::WindowFlags f)
  : QDialog(parent, f),
    myDirData(dirData),
    myFiles(files),
    myMarks(marks),
    myLabel(nullptr),
    myListBox(nullptr),
    myYesBtn(nullptr),
    myCancelBtn(nullptr)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  // Marked files are the ones asked about. With files a, b, c and marks false, true, false, only b
  // lands in myMarkedFiles and is named in the text; Yes still returns all three. Null marks mean
  // that no file needs a question.
  for (int i = 0; i < myFiles.size(); ++i) {
    if (myMarks != nullptr && myMarks[i])
      myMarkedFiles << myFiles.at(i);
    else
      myAcceptedFiles << myFiles.at(i);
  }
  // With nothing to ask, the layout is skipped and label(), listBox() and both buttons stay null.
  if (myMarkedFiles.isEmpty()) {
    reject();
    return;
  }
  setWindowTitle(caption);
  auto *layout = new QVBoxLayout(this);
  // The text sits where a message box without an icon puts its own: the
  // box's margin plus its icon column on the left, a blank line above.
  layout->setContentsMargins(22, 18, 10, 10);
  layout->setSpacing(6);
  const QString dir = myDirData != nullptr ? myDirData->path() : QString();
  const bool isTop = dir.isEmpty();
  QString text;
  // A single file is named in the sentence itself, so no list box is made for it. The arg() calls
  // with several strings replace their markers in one pass, so a file name containing %2 is not
  // expanded again.
  if (myMarkedFiles.size() == 1) {
    const QString fileName = myMarkedFiles.first()->fileName();
    if (mode == CONFIRM_DELETE)
      text = tr("Are you sure you want to delete %1?\n").arg(fileName);
    else if (!isTop)
      text = tr("The file %1 already exists in %2\n%3.\n\n\tOverwrite the file?\n")
                 .arg(fileName, getDirectoryText(), dir);
    else
      text = tr("The file %1 already exists in the top %2.\n\n\tOverwrite the file?\n")
                 .arg(fileName, getDirectoryText());
  } else {
    if (mode == CONFIRM_DELETE)
      text = tr("Are you sure you want to delete the following files?\n");
    else if (!isTop)
      text = tr("The following files already exist in %1\n%2:\n").arg(getDirectoryText(), dir);
    else
      text = tr("The following files already exist in the top %1:\n").arg(getDirectoryText());
  }
  // File and folder names come from the robot.
  myLabel = new RyQLabel(text, this, "confirmLabel");
  myLabel->setTextFormat(Qt::PlainText);
  layout->addWidget(myLabel);
  if (myMarkedFiles.size() > 1) {
    myListBox = new RyQListBox(this, "confirmList");
    myListBox->setSelectionMode(QAbstractItemView::NoSelection);
    for (RyQFileData *file : myMarkedFiles)
      myListBox->addItem(file->fileName());
    layout->addWidget(myListBox, 2);
    if (mode == CONFIRM_OVERWRITE) {
      auto *more = new RyQLabel(tr("\nContinue and overwrite all of these files?\n"), this);
      more->setTextFormat(Qt::PlainText);
      layout->addWidget(more);
    }
  }
  auto *bar = new RyQPushButtonBar(this, "buttonBar");
  layout->addWidget(bar);
  myYesBtn = new RyQPushButton(tr("&Yes"), bar, "yesButton");
  myCancelBtn = new RyQPushButton(tr("&Cancel"), bar, "cancelButton");
  // Yes gives up auto-default so that Return does not trigger it even when it has the focus.
  myYesBtn->setAutoDefault(false);
  myCancelBtn->setDefault(true);
  myCancelBtn->setFocus();
  connect(myYesBtn, &QAbstractButton::clicked, this, &KwEFileTransferConfirmDialog::accept);
  connect(myCancelBtn, &QAbstractButton::clicked, this, &KwEFileTransferConfirmDialog::reject);
  setMinimumWidth(280);
  setMaximumHeight(480);
  const QSize hint = sizeHint();
  resize(qMax(hint.width(), 280), qMin(hint.height(), 480));
}

KwEFileTransferConfirmDialog::~KwEFileTransferConfirmDialog() = default;

QList<RyQFileData *> KwEFileTransferConfirmDialog::getSelectedFiles() { return myAcceptedFiles; }

QString KwEFileTransferConfirmDialog::getDirectoryText() { return tr("directory"); }

void KwEFileTransferConfirmDialog::accept()
{
  myAcceptedFiles = myFiles;
  QDialog::accept();
}

// Escape and the window's close button also end here through QDialog, so they leave
// getSelectedFiles() empty just as Cancel does.
void KwEFileTransferConfirmDialog::reject()
{
  myAcceptedFiles.clear();
  myMarkedFiles.clear();
  myFiles.clear();
  QDialog::reject();
}
