/*
 * Shows a robot's files beside those of the local computer and turns the user's selection into
 * download, upload and delete requests. In the arrays for the two sides, index 0 is the robot and
 * 1 the local computer; transfer button 0 downloads and 1 uploads. A click collects the selected
 * files, asks for confirmation where needed, opens the progress dialog and queues the requests
 * with the robot's RyQFileTransferMgr. When the manager reports a finished request, the side it
 * changed is refreshed. A lost connection sets a flag that is tested before requests are queued.
 */
#include "KwEFileTransferDialog.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVector>
#include <QVBoxLayout>
#include <QtDebug>

#include "KwEFileTransferConfirmDialog.h"
#include "KwEFileTransferProgressDialog.h"
#include "KwEFileTransferStatusLogDialog.h"
#include "KwEFileTransferUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwERobotLoginDialog.h"
#include "RyQDirBox.h"
#include "RyQDirData.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQFileTransferMgr.h"
#include "RyQFileTransferRequest.h"
#include "RyQGlobal.h"
#include "RyQLocalDirData.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQRobotToolkit.h"
#include "RyQUnaskedWindows.h"

namespace
{

// Window titles start with this name; without a RyQEnv that part is empty.
QString appName()
{
  return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
}

/// How long a transfer waits for its target folder to be listed again
/// before it decides from the listing it has.
const int RELIST_TIMEOUT_MS = 10000;

} // namespace

KwEIconLabel::KwEIconLabel(const QIcon &iconSet, QWidget *parent)
  : RyQLabel(parent), myIconSet(iconSet)
{
  setEnabled(true);
}

// Picks the pixmap that fits the state before passing the state on, so picture and label change
// together. The constructor calls it once with true to get the first picture.
void KwEIconLabel::setEnabled(bool isEnabled)
{
  setPixmap(myIconSet.pixmap(QSize(22, 22), isEnabled ? QIcon::Normal : QIcon::Disabled,
                             QIcon::Off));
  RyQLabel::setEnabled(isEnabled);
}

KwEFileTransferDialog::KwEFileTransferDialog(const QString &caption, int robotId,
                                             QWidget *parent, const char *name, bool modal,
                                             Qt::WindowFlags f)
  : QDialog(parent, f),
    myRobotId(robotId),
    myDirBoxes{nullptr, nullptr},
    myIconLabels{nullptr, nullptr},
    mySelectAllBtns{nullptr, nullptr},
    myClearAllBtns{nullptr, nullptr},
    myTransferBtns{nullptr, nullptr},
    myRefreshBtn(nullptr),
    myViewLogBtn(nullptr),
    myCloseBtn(nullptr),
    myConfirmDlg(nullptr),
    myStatusLogDlg(nullptr),
    myLocalDirData(nullptr),
    myIsDisconnected(false)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  // Without a main window, or if its object is not a KwEFileTransferUserPrefs, the pointer stays
  // null. The start folder code below and handleLocalCdComplete() therefore test it before use.
  if (KwEMainWindow *mainWindow = KwEMainWindow::peekIt())
    myUserPrefsPtr = qobject_cast<KwEFileTransferUserPrefs *>(mainWindow->fileTransferUserPrefs(0));
  RYQ_ASSERT(myUserPrefsPtr);
  setWindowTitle(caption);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  RyQFileTransferMgr *mgr = toolkit != nullptr ? toolkit->getFileTransferMgr() : nullptr;
  // Without a toolkit or manager the dialog becomes a plain explanation with an OK button. The
  // early return leaves the boxes and the other buttons null, which is why later methods test
  // them. An empty answer from checkServerAbility() is replaced by a general text, so the page is
  // not blank.
  if (toolkit == nullptr || mgr == nullptr) {
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    QString text = KwERobotLoginDialog::checkServerAbility(toolkit, KwERobotLoginDialog::FILE_OPERATIONS);
    if (text.isEmpty())
      text = tr("An unknown error occurred.\n\nPlease select another robot.");
    auto *label = new RyQLabel(text, this, "explanation");
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto *ok = new RyQPushButton(tr("OK"), this, "okButton");
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    return;
  }
  connect(mgr, &RyQFileTransferMgr::transferComplete, this,
          &KwEFileTransferDialog::handleTransferComplete);
  connect(toolkit, qOverload<bool>(&RyQRobotToolkit::connectionChanged), this,
          &KwEFileTransferDialog::handleConnectionChanged);
  auto *grid = new QGridLayout();
  grid->setSpacing(6);
  grid->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(grid);
  grid->setRowMinimumHeight(0, 10);
  RyQEnv *env = RyQEnv::getIt();
  myIconSets[0] = env->getIconSet(QStringLiteral("robot_small.png"), QStringLiteral("transfer/"));
  myIconSets[1] =
      env->getIconSet(QStringLiteral("computer_small.png"), QStringLiteral("transfer/"));
  const QString title = toolkit->isCentralServer()
                            ? tr("Central Server %1").arg(toolkit->getRobotName())
                            : tr("Robot %1").arg(toolkit->getRobotName());
  myIconLabels[0] = createIconLabel(title, myIconSets[0], grid, 1, 0);
  myIconLabels[1] = createIconLabel(tr("Local Computer"), myIconSets[1], grid, 1, 2);
  const int boxFlags = RyQDirBox::LOOK_IN | RyQDirBox::CD_UP | RyQDirBox::FILE_TABLE;
  // One flag decides both the delete button and the connection to handleDelete() further down, so
  // the two stay in step.
  const bool canDelete = mgr->isRequestTypeSupported(RyQFileTransferRequest::DELETE_FILE);
  myDirBoxes[0] = new RyQDirBox(nullptr, true,
                                boxFlags | (canDelete ? RyQDirBox::DELETE_BUTTON : 0), this,
                                "robotDirBox");
  grid->addWidget(myDirBoxes[0], 2, 0);
  auto *buttons = new RyQPushButtonBar(this, "transferButtons", false);
  // A transfer button exists only if the manager supports its request type; otherwise its pointer
  // stays null. It starts disabled, and updateTransferButton() enables it once a file is selected
  // on its source side.
  if (mgr->isRequestTypeSupported(RyQFileTransferRequest::GET_FILE)) {
    myTransferBtns[0] = new RyQPushButton(tr("Download ->"), buttons, "downloadButton");
    myTransferBtns[0]->setEnabled(false);
    connect(myTransferBtns[0], &QAbstractButton::clicked, this,
            &KwEFileTransferDialog::handleDownload);
  }
  if (mgr->isRequestTypeSupported(RyQFileTransferRequest::PUT_FILE)) {
    myTransferBtns[1] = new RyQPushButton(tr("<- Upload"), buttons, "uploadButton");
    myTransferBtns[1]->setEnabled(false);
    connect(myTransferBtns[1], &QAbstractButton::clicked, this,
            &KwEFileTransferDialog::handleUpload);
  }
  grid->addWidget(buttons, 2, 1, Qt::AlignVCenter);
  myDirBoxes[1] = new RyQDirBox(nullptr, true, boxFlags, this, "localDirBox");
  grid->addWidget(myDirBoxes[1], 2, 2);
  grid->setRowStretch(2, 3);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(2, 3);
  // Both boxes must have their data before createSelectClearButtons() runs, because that method
  // connects to the data object it finds in the box at that moment.
  myDirBoxes[0]->setDirData(toolkit->getDirData(), true);
  myLocalDirData = new RyQLocalDirData(this, "localDirData");
  myDirBoxes[1]->setDirData(myLocalDirData, false);
  // The saved local folder is the starting point, or the home folder if none is saved. cdComplete
  // is connected after setPath(), so a signal sent during that call does not write the starting
  // folder back to the preferences.
  if (myUserPrefsPtr) {
    const QString start = myUserPrefsPtr->getLocalPathName();
    myLocalDirData->setPath(start.isEmpty() ? QDir::homePath() : start);
    connect(myLocalDirData, &RyQDirData::cdComplete, this,
            &KwEFileTransferDialog::handleLocalCdComplete);
  } else {
    myLocalDirData->refresh();
  }
  connect(myDirBoxes[0], &RyQDirBox::selectionChanged, this,
          &KwEFileTransferDialog::handleRobotSelectionChanged);
  connect(myDirBoxes[1], &RyQDirBox::selectionChanged, this,
          &KwEFileTransferDialog::handleLocalSelectionChanged);
  if (canDelete)
    connect(myDirBoxes[0], &RyQDirBox::deleteButtonClicked, this,
            &KwEFileTransferDialog::handleDelete);
  createSelectClearButtons(0, grid, 3, 0);
  createSelectClearButtons(1, grid, 3, 2);
  // Sets the first state of the four selection buttons; from here on the refresh and folder change
  // signals keep it up to date.
  updateSelectClearButtons();
  grid->setRowMinimumHeight(4, 12);
  auto *bar = new RyQPushButtonBar(this, "buttonBar");
  layout->addWidget(bar, 0);
  myRefreshBtn = new RyQPushButton(tr("&Refresh"), bar, "refreshButton");
  myRefreshBtn->setShortcut(QKeySequence(Qt::Key_F5));
  myViewLogBtn = new RyQPushButton(tr("View &Log"), bar, "viewLogButton");
  myCloseBtn = new RyQPushButton(tr("&Close"), bar, "closeButton");
  connect(myRefreshBtn, &QAbstractButton::clicked, this, &KwEFileTransferDialog::handleRefresh);
  connect(myViewLogBtn, &QAbstractButton::clicked, this, &KwEFileTransferDialog::handleViewLog);
  connect(myCloseBtn, &QAbstractButton::clicked, this, &KwEFileTransferDialog::reject);
  resize(sizeHint().width(), 400);
}

// The local box is null when the constructor stopped at the explanation page.
KwEFileTransferDialog::~KwEFileTransferDialog()
{
  // The boxes let go of the local data before it goes.
  if (myDirBoxes[1] != nullptr)
    myDirBoxes[1]->setDirData(nullptr, false);
}

// Looks the manager up on each call instead of keeping a pointer, so code that has just run a
// nested event loop gets the current one. The result is null when the robot has no toolkit or its
// toolkit has no manager; callers must test it.
RyQFileTransferMgr *KwEFileTransferDialog::transferMgr()
{
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  return toolkit != nullptr ? toolkit->getFileTransferMgr() : nullptr;
}

// Returns null when the icon set yields no pixmap; the bold title is placed all the same. The
// title can hold the robot's name, so it is shown as plain text and markup in it is not
// interpreted.
KwEIconLabel *KwEFileTransferDialog::createIconLabel(const QString &text, const QIcon &iconSet,
                                                     QGridLayout *grid, int row, int column)
{
  auto *box = new QHBoxLayout();
  box->setSpacing(6);
  KwEIconLabel *iconLabel = nullptr;
  if (!iconSet.pixmap(QSize(22, 22)).isNull()) {
    iconLabel = new KwEIconLabel(iconSet, this);
    box->addWidget(iconLabel);
  }
  auto *label = new RyQLabel(text, this);
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  box->addWidget(label);
  grid->addLayout(box, row, column, Qt::AlignHCenter);
  return iconLabel;
}

// Both sides share the same two click slots, which tell them apart by the sender. A refresh or a
// folder change can add or remove files, so both signals work out again whether the buttons have
// anything to act on.
void KwEFileTransferDialog::createSelectClearButtons(int index, QGridLayout *grid, int row,
                                                     int column)
{
  auto *box = new QHBoxLayout();
  box->setSpacing(12);
  box->setContentsMargins(0, 0, 0, 0);
  mySelectAllBtns[index] = new RyQPushButton(tr("Select All"), this);
  myClearAllBtns[index] = new RyQPushButton(tr("Clear All"), this);
  box->addWidget(mySelectAllBtns[index]);
  box->addWidget(myClearAllBtns[index]);
  connect(mySelectAllBtns[index], &QAbstractButton::clicked, this,
          &KwEFileTransferDialog::handleSelectAllClicked);
  connect(myClearAllBtns[index], &QAbstractButton::clicked, this,
          &KwEFileTransferDialog::handleClearAllClicked);
  grid->addLayout(box, row, column, Qt::AlignHCenter);
  if (RyQDirData *data = myDirBoxes[index] != nullptr ? myDirBoxes[index]->getDirData() : nullptr) {
    connect(data, &RyQDirData::refreshComplete, this,
            &KwEFileTransferDialog::updateSelectClearButtons);
    connect(data, &RyQDirData::cdComplete, this,
            &KwEFileTransferDialog::updateSelectClearButtons);
  }
}

void KwEFileTransferDialog::handleDownload()
{
  transferFiles(RyQFileTransferRequest::GET_FILE, 0, 1);
}

void KwEFileTransferDialog::handleUpload() { transferFiles(RyQFileTransferRequest::PUT_FILE, 1, 0); }

void KwEFileTransferDialog::handleDisconnect() {}

void KwEFileTransferDialog::reject() { QDialog::reject(); }

// Callers run this before they queue requests, so the dialog already exists when the first one
// goes out. An existing dialog is reused. Qt destroys it on closing because of WA_DeleteOnClose,
// so nothing here deletes it.
void KwEFileTransferDialog::makeProgressDialog()
{
  if (myProgressDlgPtr)
    return;
  myProgressDlgPtr = new KwEFileTransferProgressDialog(
      tr("%1 - Download/Upload Progress").arg(appName()), transferMgr(), myUserPrefsPtr.data(),
      this, nullptr, false, Qt::WindowFlags(), KwEFileTransferProgressDialog::ALL_OPTIONS);
  myProgressDlgPtr->setAttribute(Qt::WA_DeleteOnClose);
  // It shows itself as the robot's transfers start and wait: it takes none
  // of the keys the user types in this window or another, and its Cancel
  // and Close wait for a click.
  RyQUnaskedWindows::mark(myProgressDlgPtr);
}

// Takes box indexes: a download goes from 0 to 1, an upload from 1 to 0. The entries from
// getSelectedFiles() belong to this method, so each way out after collecting them has to delete
// them. Example: with a.txt and b.txt selected and b.txt already in the target, the marks are 0
// and 1. The question names b.txt only; Yes sends both files, Cancel sends neither.
void KwEFileTransferDialog::transferFiles(int type, int sourceBox, int targetBox)
{
  if (!RYQ_ASSERT((myDirBoxes[sourceBox] != NULL) && (myDirBoxes[targetBox] != NULL)))
    return;
  RyQFileTransferMgr *mgr = transferMgr();
  if (!RYQ_ASSERT(mgr != NULL))
    return;
  // Folders are not transferred: only the files of the selection go.
  QList<RyQFileData *> files;
  for (RyQFileData *entry : myDirBoxes[sourceBox]->getSelectedFiles()) {
    if (entry != nullptr && entry->isFile())
      files << entry;
    else
      delete entry;
  }
  if (files.isEmpty())
    return;
  // The target folder is listed again before anything is decided: a file
  // that has appeared there since it was shown must be asked about too.
  QPointer<KwEFileTransferDialog> self(this);
  if (RyQDirData *shown = myDirBoxes[targetBox]->getDirData())
    shown->refreshAndWait(RELIST_TIMEOUT_MS);
  // The dialog may be gone after the wait, so self must be tested first: the other conditions read
  // members. The list of files is a local variable and can be freed in either case.
  if (self.isNull() || myIsDisconnected || myDirBoxes[targetBox] == nullptr) {
    qDeleteAll(files);
    return;
  }
  RyQDirData *target = myDirBoxes[targetBox]->getDirData();
  QVector<char> marks(files.size(), 0);
  bool isAnyMarked = false;
  if (target != nullptr) {
    for (int i = 0; i < files.size(); ++i) {
      marks[i] = target->contains(files.at(i)->fileName(), false) ? 1 : 0;
      isAnyMarked = isAnyMarked || marks[i] != 0;
    }
  }
  if (isAnyMarked) {
    // The confirm dialog takes a plain bool array, so the marks are copied into one. It keeps
    // pointers to the array and the entries, so it is deleted before either of them.
    bool *flags = new bool[files.size()];
    for (int i = 0; i < files.size(); ++i)
      flags[i] = marks[i] != 0;
    myConfirmDlg = new KwEFileTransferConfirmDialog(
        tr("%1 - Confirm File Overwrite").arg(appName()), target, files, flags,
        KwEFileTransferConfirmDialog::CONFIRM_OVERWRITE, this, nullptr, true);
    const int result = myConfirmDlg->exec();
    QList<RyQFileData *> accepted =
        result == QDialog::Accepted ? myConfirmDlg->getSelectedFiles() : QList<RyQFileData *>();
    delete myConfirmDlg;
    myConfirmDlg = nullptr;
    delete[] flags;
    // The connection can drop while exec() runs its event loop, hence the second test of the flag.
    // The accepted list holds either all the files or none, so testing it for empty is enough and
    // the loop below can go through files.
    if (myIsDisconnected || accepted.isEmpty()) {
      qDeleteAll(files);
      return;
    }
  }
  // Both are fetched again because the question may have let other events run since they were last
  // read. If either is null now, nothing is queued and the entries are just freed.
  mgr = transferMgr();
  target = myDirBoxes[targetBox]->getDirData();
  if (mgr != nullptr && target != nullptr) {
    makeProgressDialog();
    for (RyQFileData *file : files) {
      // The target path is built from the folder the target box shows now and the bare file name,
      // so a file lands directly in that folder whatever folder it came from.
      const QString targetPath = RyQFileData::appendPath(target->path(), file->fileName());
      if (type == RyQFileTransferRequest::GET_FILE)
        mgr->getFileFromRobot(file->filePath(), targetPath);
      else
        mgr->putFileOnRobot(file->filePath(), targetPath);
    }
  }
  // The manager was given path strings, not the entries, so these can go as soon as the requests
  // are queued.
  qDeleteAll(files);
}

// Follows the pattern of transferFiles() for the robot box, but does not list the folder again.
// The selected files are deleted only after a Yes, and selected folders are dropped without being
// touched.
void KwEFileTransferDialog::handleDelete()
{
  if (!RYQ_ASSERT(myDirBoxes[0] != NULL))
    return;
  RyQFileTransferMgr *mgr = transferMgr();
  if (!RYQ_ASSERT(mgr != NULL))
    return;
  QList<RyQFileData *> files;
  for (RyQFileData *entry : myDirBoxes[0]->getSelectedFiles()) {
    if (entry != nullptr && entry->isFile())
      files << entry;
    else
      delete entry;
  }
  if (files.isEmpty())
    return;
  // Each file is marked, so the confirm dialog always has something to ask: one file is named in
  // the question, several are listed.
  bool *flags = new bool[files.size()];
  for (int i = 0; i < files.size(); ++i)
    flags[i] = true;
  myConfirmDlg = new KwEFileTransferConfirmDialog(
      tr("%1 - Confirm File Delete").arg(appName()), myDirBoxes[0]->getDirData(), files, flags,
      KwEFileTransferConfirmDialog::CONFIRM_DELETE, this, nullptr, true);
  const int result = myConfirmDlg->exec();
  // The answer has to be read before the dialog is deleted on the next line.
  const bool isYes = result == QDialog::Accepted && !myConfirmDlg->getSelectedFiles().isEmpty();
  delete myConfirmDlg;
  myConfirmDlg = nullptr;
  delete[] flags;
  mgr = transferMgr();
  if (!myIsDisconnected && isYes && mgr != nullptr) {
    makeProgressDialog();
    for (RyQFileData *file : files)
      mgr->deleteFileOnRobot(file->filePath());
  }
  qDeleteAll(files);
}

// Refreshes the side whose content a finished request has changed. A download (GET_FILE) adds a
// local file and refreshes box 1; an upload or a delete changes the robot and refreshes box 0.
// Requests that cannot be found or have a status other than COMPLETE leave both lists as they are.
void KwEFileTransferDialog::handleTransferComplete(int id, int code)
{
  qDebug("KwEFileTransferDialog::handleTransferComplete(%i, %i)", id, code);
  RyQFileTransferMgr *mgr = transferMgr();
  if (!RYQ_ASSERT(mgr != NULL))
    return;
  RyQFileTransferRequest *request = mgr->findRequest(id);
  if (request == nullptr || request->getStatus() != RyQFileTransferRequest::COMPLETE)
    return;
  const int box = request->getType() == RyQFileTransferRequest::GET_FILE ? 1 : 0;
  if (myDirBoxes[box] != nullptr && myDirBoxes[box]->getDirData() != nullptr)
    myDirBoxes[box]->getDirData()->refresh();
}

// The box is the side selected in, the button is the transfer it feeds. A selection of two folders
// gives numSelections() of 2 but no selected file, so the button stays off; this matches
// transferFiles(), which drops folders.
void KwEFileTransferDialog::updateTransferButton(int box, int button)
{
  if (!RYQ_ASSERT((myDirBoxes[box] != NULL) && (myTransferBtns[button] != NULL)))
    return;
  myTransferBtns[button]->setEnabled(myDirBoxes[box]->numSelections() > 0 &&
                                     myDirBoxes[box]->hasSelectedFile());
}

void KwEFileTransferDialog::handleRobotSelectionChanged() { updateTransferButton(0, 0); }

void KwEFileTransferDialog::handleLocalSelectionChanged() { updateTransferButton(1, 1); }

// One file in the listing is enough to enable both buttons of a side; an empty folder or one with
// only subfolders disables them. A side without data or buttons is skipped.
void KwEFileTransferDialog::updateSelectClearButtons()
{
  for (int i = 0; i < 2; ++i) {
    RyQDirData *data = myDirBoxes[i] != nullptr ? myDirBoxes[i]->getDirData() : nullptr;
    if (data == nullptr || mySelectAllBtns[i] == nullptr)
      continue;
    bool hasFile = false;
    // The list is walked under the data's lock. The break leaves only the loop, so unlock() is
    // still reached, and the buttons are changed after the lock is released.
    data->lock("KwEFileTransferDialog::updateSelectClearButtons()");
    for (RyQFileData *fileData : data->fileList()) {
      if (!RYQ_ASSERT(fileData != NULL))
        continue;
      if (fileData->isFile()) {
        hasFile = true;
        break;
      }
    }
    data->unlock("KwEFileTransferDialog::updateSelectClearButtons()");
    mySelectAllBtns[i]->setEnabled(hasFile);
    myClearAllBtns[i]->setEnabled(hasFile);
  }
}

// The sender decides which side is selected, so this has to run as a slot of the two buttons.
// Called directly, outside any signal, it finds no sender and returns.
void KwEFileTransferDialog::handleSelectAllClicked()
{
  QObject *senderObj = sender();
  if (!RYQ_ASSERT(senderObj != NULL))
    return;
  for (int i = 0; i < 2; ++i) {
    if (senderObj != mySelectAllBtns[i])
      continue;
    if (RYQ_ASSERT(myDirBoxes[i] != NULL))
      myDirBoxes[i]->setAllSelected(true, false);
  }
}

void KwEFileTransferDialog::handleClearAllClicked()
{
  QObject *senderObj = sender();
  if (!RYQ_ASSERT(senderObj != NULL))
    return;
  for (int i = 0; i < 2; ++i) {
    if (senderObj != myClearAllBtns[i])
      continue;
    if (RYQ_ASSERT(myDirBoxes[i] != NULL)) {
      myDirBoxes[i]->setAllSelected(false, false);
      // Moves the keyboard focus from the clicked button to the list, so the user can start a new
      // selection there; Select All leaves the focus alone.
      myDirBoxes[i]->setFocus();
    }
  }
}

void KwEFileTransferDialog::handleRefresh()
{
  setCursor(Qt::WaitCursor);
  for (RyQDirBox *box : myDirBoxes)
    if (box != nullptr && box->getDirData() != nullptr)
      box->getDirData()->refresh();
  setCursor(Qt::ArrowCursor);
}

// The log dialog is made on the first click and shown again on later ones, so its title keeps the
// robot name read at that first click. Without a toolkit the name in the brackets is empty.
void KwEFileTransferDialog::handleViewLog()
{
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  const QString robotName = toolkit != nullptr ? toolkit->getRobotName() : QString();
  if (myStatusLogDlg == nullptr)
    myStatusLogDlg = new KwEFileTransferStatusLogDialog(
        tr("%1 - Download/Upload Log (%2)").arg(appName(), robotName), myRobotId, this);
  myStatusLogDlg->show();
}

// Only a folder that could be opened is remembered, so a failed change leaves the last good folder
// in the preferences for the next dialog to start from.
void KwEFileTransferDialog::handleLocalCdComplete(bool success)
{
  if (success && myUserPrefsPtr && myLocalDirData != nullptr)
    myUserPrefsPtr->setLocalPathName(myLocalDirData->path());
}

// Only the loss of the connection is recorded. A later reconnect does not clear the flag, so
// transferFiles() and handleDelete() queue nothing more from this dialog.
void KwEFileTransferDialog::handleConnectionChanged(bool connected)
{
  if (!connected)
    myIsDisconnected = true;
}
