/*
 * Fills a list box with the central server's robots, keeps it current through the list data's
 * signals, and turns OK into an ending that may come later. accept() closes the dialog at once
 * when the chosen name already has a robot id. Otherwise it follows a toolkit that is already
 * held, or creates one in connectToSubRobot(), and the dialog stays open until
 * handleToolkitInitialized() closes it. mySelectedRobotId and myIsWaitingForToolkit carry the
 * state between these steps. The server's toolkit is looked up by id on each use and not kept, so
 * each method deals with its absence.
 */
#include "KwESubRobotListDialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QtDebug>

#include "KwEClientRobotToolkit.h"
#include "KwEClientSubRobotToolkit.h"
#include "KwEMainWindow.h"
#include "KwEToolkitInitializer.h"
#include "RyLog.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQListBox.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQRobotServerInfo.h"
#include "RyQRobotToolkit.h"
#include "RyQSubRobotListData.h"
#include "RyQUserInfo.h"

namespace
{
// A null pointer becomes an empty text, so callers need only test for emptiness.
QString text8(const char *text)
{
  return QString::fromLocal8Bit(text != nullptr ? text : "");
}
} // namespace

KwESubRobotListDialog::KwESubRobotListDialog(const QString &preselectedName,
                                             const QString &mapName, int robotId,
                                             const QString &caption, QWidget *parent,
                                             const char *name)
  : QDialog(parent), myMapName(mapName), myRobotId(robotId)
{
  if (name != nullptr)
    setObjectName(name);
  setModal(true);
  setWindowTitle(caption);
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setColumnStretch(0, 3);
  grid->setRowMinimumHeight(0, 4);
  myMessageLabel = new RyQLabel(this);
  // Robot and server names come from the server: plain text.
  myMessageLabel->setTextFormat(Qt::PlainText);
  grid->addWidget(myMessageLabel, 1, 0);

  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  // Leaving here means that the list box, status label and OK button are never made, hence the
  // null checks on these members elsewhere.
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  RyQSubRobotListData *list = toolkit->getSubRobotListData();
  int row = 2;
  bool isAnyListed = false;
  if (list != nullptr)
  {
    myListBox = new RyQListBox(this);
    myListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    myListBox->setMinimumHeight(100);
    myListBox->setMinimumWidth(240);
    grid->addWidget(myListBox, row, 0);
    grid->setRowStretch(row, 3);
    ++row;
    connect(list, &RyQSubRobotListData::subRobotAdded, this,
            &KwESubRobotListDialog::handleSubRobotAdded);
    connect(list, &RyQSubRobotListData::aboutToRemoveSubRobot, this,
            &KwESubRobotListDialog::handleAboutToRemoveSubRobot);
    // handleMapNameChanged() compares paths without asking whether the server reports maps, so it
    // is connected only when the server does.
    if (list->hasMapNames())
      connect(list, &RyQSubRobotListData::mapNameChanged, this,
              &KwESubRobotListDialog::handleMapNameChanged);
    QListWidgetItem *preselected = nullptr;
    // The lock covers both the count and the reads by index, so that the indices stay valid. The
    // names are copied out, and the map filtering and widget work follow after the unlock.
    list->lock("KwESubRobotListDialog::KwESubRobotListDialog()");
    const int count = list->getRobotServerCount();
    QStringList names;
    for (int i = 0; i < count; ++i)
    {
      const QString subName = text8(list->getRobotServerInfo(i).getDisplayName());
      if (!RYQ_ASSERT(!subName.isNull() && !subName.isEmpty()))
        continue;
      names << subName;
    }
    list->unlock("KwESubRobotListDialog::KwESubRobotListDialog()");
    for (const QString &subName : names)
    {
      if (list->hasMapNames())
      {
        const QString robotMap = list->mapName(subName);
        qDebug("KwESubRobotListDialog editing map %s, robot %s has map %s",
               RyLog::escaped(qPrintable(myMapName)).c_str(),
               RyLog::escaped(qPrintable(subName)).c_str(),
               RyLog::escaped(qPrintable(robotMap)).c_str());
        // A robot on another map is left out for now; handleMapNameChanged() adds it if it changes
        // to the edited map later.
        if (!isSamePath(myMapName, robotMap))
          continue;
      }
      auto *item = new QListWidgetItem(subName, myListBox);
      if (subName == preselectedName)
        preselected = item;
    }
    // The fallback is the first item before sorting, and the selection moves with its item. With
    // Zed and Ann added in that order, Zed stays selected although the sort puts it second.
    if (preselected == nullptr && myListBox->count() > 0)
      preselected = myListBox->item(0);
    if (preselected != nullptr)
      myListBox->setCurrentItem(preselected);
    sortEntries();
    connect(myListBox, &QListWidget::itemDoubleClicked, this, [this]() { accept(); });
    connect(myListBox, &QListWidget::itemActivated, this, [this]() { accept(); });
    isAnyListed = myListBox->count() > 0;
  }
  else
  {
    myMessageLabel->setText(
        tr("An error has occurred.  %1 does not appear to be a central server.")
            .arg(toolkit->getRobotName()));
  }
  // The two line breaks make the label three lines high, and that height is fixed as its minimum
  // while the text is still there. Shorter status texts set later then do not shrink the row.
  myStatusLabel = new RyQLabel(QStringLiteral("\n\n"), this);
  myStatusLabel->setTextFormat(Qt::PlainText);
  myStatusLabel->setMinimumHeight(myStatusLabel->sizeHint().height());
  grid->addWidget(myStatusLabel, row, 0);
  grid->setRowMinimumHeight(row + 1, 6);
  auto *buttons = new RyQPushButtonBar(this, nullptr, true, true);
  myOKButton = new RyQPushButton(tr("&OK"), buttons);
  connect(myOKButton, &QPushButton::clicked, this, &KwESubRobotListDialog::accept);
  auto *cancel = new RyQPushButton(tr("&Cancel"), buttons);
  connect(cancel, &QPushButton::clicked, this, &KwESubRobotListDialog::reject);
  grid->addWidget(buttons, row + 2, 0);
  myOKButton->setEnabled(myListBox != nullptr && myListBox->count() > 0);
  // The argument is inverted on purpose: updateMessage() does nothing when the empty state is
  // unchanged, and the first text must always be set. With three robots listed it gets true while
  // the list is not empty; with none it gets false while the list is empty. Both differ, so the
  // message is written.
  if (list != nullptr)
    updateMessage(isAnyListed);
}

KwESubRobotListDialog::~KwESubRobotListDialog() = default;

QString KwESubRobotListDialog::messageText() const
{
  return myMessageLabel->text();
}

QString KwESubRobotListDialog::statusText() const
{
  return myStatusLabel != nullptr ? myStatusLabel->text() : QString();
}

// The stored id comes before the lookup by name because a held toolkit may go by another name than
// the entry, and accept() gets there only after that lookup has returned 0. Without a current
// entry the result is 0 even if an id is stored.
int KwESubRobotListDialog::getSelectedRobotId()
{
  if (myListBox == nullptr || myListBox->currentItem() == nullptr)
    return 0;
  if (mySelectedRobotId != 0)
    return mySelectedRobotId;
  return RyQEnv::getIt()->findRobotId(myListBox->currentItem()->text());
}

void KwESubRobotListDialog::sortEntries()
{
  if (myListBox != nullptr)
    myListBox->sortItems(Qt::AscendingOrder);
}

// A missing toolkit or list also counts as being on the map, so that only a known, different map
// keeps a robot out.
bool KwESubRobotListDialog::isOnEditedMap(const QString &name)
{
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  RyQSubRobotListData *list = toolkit != nullptr ? toolkit->getSubRobotListData() : nullptr;
  return list == nullptr || !list->hasMapNames() || isSamePath(myMapName, list->mapName(name));
}

// wasEmpty is the state before the change. Only a step between empty and filled touches the
// message and the OK button: going from one robot to two returns early, which also leaves OK
// disabled if accept() is waiting for a connection.
void KwESubRobotListDialog::updateMessage(bool wasEmpty)
{
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  if (!RYQ_ASSERT((toolkit != NULL) && (toolkit->getSubRobotListData() != NULL)))
    return;
  RyQSubRobotListData *list = toolkit->getSubRobotListData();
  const bool isEmpty = myListBox == nullptr || myListBox->count() == 0;
  if (myListBox != nullptr && isEmpty == wasEmpty)
    return;
  if (myMessageLabel != nullptr && myListBox != nullptr)
  {
    // Two robots connected but none on the edited map gives the text that names the map; no robots
    // at all, or a server without map names, gives the general one.
    if (!isEmpty)
      myMessageLabel->setText(tr("Please select a robot:\n"));
    else if (list->getRobotServerCount() > 0 && list->hasMapNames())
      myMessageLabel->setText(
          tr("No robots connected to central server %1 are currently\nusing map %2.\n\nPlease "
             "connect a robot and then try again.")
              .arg(toolkit->getRobotName(), QFileInfo(myMapName).fileName()));
    else
      myMessageLabel->setText(
          tr("There are currently no robots connected to central server %1.\n\nPlease connect "
             "a robot and then try again.")
              .arg(toolkit->getRobotName()));
  }
  if (myOKButton != nullptr)
    myOKButton->setEnabled(!isEmpty);
}

// The duplicate test matters because handleMapNameChanged() also calls this for robots that are
// listed already.
void KwESubRobotListDialog::handleSubRobotAdded(const QString &, const QString &name)
{
  if (!RYQ_ASSERT(myListBox != NULL))
    return;
  if (!myListBox->findItems(name, Qt::MatchExactly).isEmpty())
    return;
  if (!isOnEditedMap(name))
    return;
  const bool wasEmpty = myListBox->count() == 0;
  // Painting is held back so that the appended item is not seen at the end of the list before the
  // sort moves it.
  myListBox->setUpdatesEnabled(false);
  new QListWidgetItem(name, myListBox);
  sortEntries();
  // A list that was empty has no current item; selecting the first one gives OK something to
  // accept.
  if (myListBox->currentItem() == nullptr)
    myListBox->setCurrentRow(0);
  myListBox->setUpdatesEnabled(true);
  updateMessage(wasEmpty);
}

void KwESubRobotListDialog::handleAboutToRemoveSubRobot(const QString &, const QString &name)
{
  if (!RYQ_ASSERT(myListBox != NULL))
    return;
  const QList<QListWidgetItem *> found = myListBox->findItems(name, Qt::MatchExactly);
  if (found.isEmpty())
    return;
  const int index = myListBox->row(found.first());
  if (!RYQ_ASSERT(index >= 0))
    return;
  const bool wasEmpty = myListBox->count() == 0;
  // takeItem() hands ownership of the item to the caller, so it must be deleted here. A match was
  // found, so the list was not empty before, and the message changes only when the last entry
  // goes.
  delete myListBox->takeItem(index);
  updateMessage(wasEmpty);
}

// Treats a change of map as an arrival or a departure. Both handlers ignore their first argument,
// so an empty text is passed, and a departure of a robot that is not listed does nothing.
void KwESubRobotListDialog::handleMapNameChanged(const QString &name, const QString &mapName)
{
  if (isSamePath(myMapName, mapName))
    handleSubRobotAdded(QString(), name);
  else if (myListBox != nullptr)
    handleAboutToRemoveSubRobot(QString(), name);
}

// Disables OK first so that the button cannot start a second attempt during the first. With no
// current entry the name is empty, and the dialog closes without connecting.
void KwESubRobotListDialog::accept()
{
  if (myOKButton != nullptr)
    myOKButton->setEnabled(false);
  const QString name =
      myListBox != nullptr && myListBox->currentItem() != nullptr ? myListBox->currentItem()->text()
                                                                  : QString();
  mySelectedRobotId = RyQEnv::getIt()->findRobotId(name);
  if (mySelectedRobotId == 0 && !name.isEmpty())
  {
    // Must be set before the branch: followToolkit() calls handleToolkitInitialized() directly for
    // a toolkit that is ready, and that closes the dialog only while this flag is set.
    myIsWaitingForToolkit = true;
    // An entry that names a server the editor works with already (the
    // central server itself, or a robot under another name) is that
    // connection: no second login.
    if (RyQRobotToolkit *held = findHeldToolkit(name))
      followToolkit(held);
    else
      connectToSubRobot(name);
    return;
  }
  QDialog::accept();
}

// Copies the server entry under the lock and does the matching after it. An entry that has left
// the list gives null, and accept() then goes on to connectToSubRobot(), which handles the missing
// entry itself.
RyQRobotToolkit *KwESubRobotListDialog::findHeldToolkit(const QString &subRobotName)
{
  RyQRobotToolkit *serverToolkit = RyQRobotToolkit::getIt(myRobotId);
  RyQSubRobotListData *list =
      serverToolkit != nullptr ? serverToolkit->getSubRobotListData() : nullptr;
  if (list == nullptr)
    return nullptr;
  list->lock("KwESubRobotListDialog::findHeldToolkit()");
  const int index = list->findIndex(subRobotName);
  const RyQRobotServerInfo info =
      index >= 0 ? list->getRobotServerInfo(index) : RyQRobotServerInfo();
  list->unlock("KwESubRobotListDialog::findHeldToolkit()");
  return index >= 0 ? KwEToolkitInitializer::findWorkingToolkit(info) : nullptr;
}

// The id is stored first because the dialog may be accepted before this method returns. The unique
// connections keep a second attempt with the same toolkit from showing each text twice.
void KwESubRobotListDialog::followToolkit(RyQRobotToolkit *toolkit)
{
  mySelectedRobotId = toolkit->robotId();
  connect(toolkit, &RyQRobotToolkit::statusMessageChanged, this,
          &KwESubRobotListDialog::handleStatusMessageChanged, Qt::UniqueConnection);
  connect(toolkit, &RyQRobotToolkit::errorMessageChanged, this,
          &KwESubRobotListDialog::handleErrorMessageChanged, Qt::UniqueConnection);
  // A true result means that the toolkit is ready now, so the handler is called here instead of
  // waiting for the signal.
  if (toolkit->connectInitialized(this, SLOT(handleToolkitInitialized()), nullptr))
    handleToolkitInitialized();
}

// Finds the robot's entry, asks for consent where a login would be sent, then creates, registers,
// follows and starts a toolkit. When the entry is gone or the user refuses, the waiting flag is
// cleared and OK enabled again, so that another robot can be picked.
void KwESubRobotListDialog::connectToSubRobot(const QString &subRobotName)
{
  if (!RYQ_ASSERT(!subRobotName.isNull() && !subRobotName.isEmpty()))
    return;
  RyQRobotToolkit *serverToolkit = RyQRobotToolkit::getIt(myRobotId);
  if (!RYQ_ASSERT((serverToolkit != NULL) && (serverToolkit->getSubRobotListData() != NULL)))
    return;
  RyQSubRobotListData *list = serverToolkit->getSubRobotListData();
  // Only a robot of this server's own list is reached, at the address the
  // list gives.
  list->lock("KwESubRobotListDialog::connectToSubRobot()");
  const int index = list->findIndex(subRobotName);
  const RyQRobotServerInfo info =
      index >= 0 ? list->getRobotServerInfo(index) : RyQRobotServerInfo();
  list->unlock("KwESubRobotListDialog::connectToSubRobot()");
  if (!RYQ_ASSERT(index >= 0))
  {
    myIsWaitingForToolkit = false;
    if (myOKButton != nullptr)
      myOKButton->setEnabled(true);
    return;
  }
  // Stays as it is when the entry gives no host or the server's toolkit is not a
  // KwEClientRobotToolkit; the question is then not asked.
  RyQUserInfo userInfo("", "");
  const QString host = text8(info.getHostName());
  if (!host.isEmpty())
  {
    auto *clientToolkit = dynamic_cast<KwEClientRobotToolkit *>(serverToolkit);
    if (clientToolkit != nullptr)
    {
      const RyQUserInfo serverUser = clientToolkit->userInfo();
      // The central server's login goes to the robot's address only when
      // the user agrees; the password is never shown.
      const int answer = RyQMessageBox::question(
          this, windowTitle(),
          tr("Connect to robot %1 at %2, port %3, with the login of central server %4 (user "
             "%5)?")
              .arg(subRobotName, host)
              .arg(info.getPort())
              .arg(serverToolkit->getRobotName(), text8(serverUser.getUserName())),
          tr("&Connect"), tr("&Cancel"), QString(), 1, 1, Qt::PlainText);
      // 0 is the first button, Connect; any other answer counts as a refusal.
      if (answer != 0)
      {
        myIsWaitingForToolkit = false;
        if (myOKButton != nullptr)
          myOKButton->setEnabled(true);
        return;
      }
      userInfo = serverUser;
    }
  }
  // The id is taken only after consent: a stored id would make getSelectedRobotId() report a robot
  // that was never connected.
  mySelectedRobotId = RyQEnv::getIt()->getNextRobotId();
  KwEClientSubRobotToolkit *toolkit =
      KwEClientSubRobotToolkit::getIt(mySelectedRobotId, userInfo, info, serverToolkit);
  if (toolkit == nullptr)
    return;
  RyQRobotToolkit::setIt(toolkit);
  // Followed before init() so that status texts, errors and the end of initialisation reach the
  // dialog even if they are raised during that call.
  followToolkit(toolkit);
  if (!toolkit->isInitialized())
    toolkit->init();
}

// Calls the base class directly, because this class's own accept() would start the lookup and
// connection again.
void KwESubRobotListDialog::handleToolkitInitialized()
{
  if (myIsWaitingForToolkit)
    QDialog::accept();
}

void KwESubRobotListDialog::handleStatusMessageChanged(const QString &text)
{
  myStatusLabel->setText(text);
}

// The dialog stays open with OK enabled for another try. The waiting flag is left set, so a
// toolkit that still finishes initialising closes the dialog.
void KwESubRobotListDialog::handleErrorMessageChanged(const QString &text)
{
  myStatusLabel->setText(text);
  if (myOKButton != nullptr)
    myOKButton->setEnabled(true);
}
