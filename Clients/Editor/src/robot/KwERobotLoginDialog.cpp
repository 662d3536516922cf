#include "KwERobotLoginDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#include "KwEClientRobotToolkit.h"
#include "KwEToolkitInitializer.h"
#include "RyLog.h"
#include "RyQClientRobotToolkit.h"
#include "RyQComboBox.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQLineEdit.h"
#include "RyQLoginInfoBox.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQRobotServerInfo.h"
#include "RyQRobotToolkit.h"
#include "RyQStringHistoryUserPrefs.h"
#include "RyQSubRobotListData.h"
#include "RyQUserInfo.h"
#include "RyLog.h"
#include "RyQServerAddress.h"

namespace
{

/// Whether two secrets are equal, in a time that does not depend on where
/// they first differ.
bool isSameSecret(const char *a, const char *b)
{
  const size_t lengthA = std::strlen(a);
  const size_t lengthB = std::strlen(b);
  unsigned char difference = lengthA == lengthB ? 0 : 1;
  for (size_t i = 0; i < lengthA; ++i)
    difference |= static_cast<unsigned char>(a[i] ^ b[i % (lengthB > 0 ? lengthB : 1)]);
  return difference == 0 && lengthA == lengthB;
}

} // namespace

KwERobotLoginDialog::KwERobotLoginDialog(const QString &caption, int ability,
                                         QObject *robotChooser,
                                         RyQStringHistoryUserPrefs *userNamePrefs,
                                         RyQStringHistoryUserPrefs *serverPrefs,
                                         QWidget *parent, const char *name, bool modal,
                                         Qt::WindowFlags flags)
  : QDialog(parent, flags), myAbility(ability), myRobotChooserPtr(robotChooser),
    myUserNamePrefsPtr(userNamePrefs), myServerPrefsPtr(serverPrefs), myLoginBox(nullptr),
    myStatusLabel(nullptr), myConnectButton(nullptr), myRobotId(0), myIsConnecting(false),
    myIsCancelled(false)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(caption);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(0);
  layout->addSpacing(15);

  auto *formRow = new QHBoxLayout();
  layout->addLayout(formRow);
  formRow->addSpacing(15);
  auto *picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("robotPicture"));
  picture->setPixmap(RyQEnv::getIt()->getPixmap(QStringLiteral("robot.png"),
                                                QStringLiteral("splash/")));
  picture->setAlignment(Qt::AlignCenter);
  formRow->addWidget(picture);
  formRow->addSpacing(20);
  myLoginBox = new RyQLoginInfoBox(
      userNamePrefs, serverPrefs, this, "loginBox", Qt::WindowFlags(),
      Qt::AlignRight | Qt::AlignVCenter,
      RyQLoginInfoBox::FIELD_USER_NAME | RyQLoginInfoBox::FIELD_PASSWORD |
          RyQLoginInfoBox::FIELD_ROBOT_SERVER,
      true);
  formRow->addWidget(myLoginBox);
  formRow->addSpacing(15);

  auto *statusRow = new QHBoxLayout();
  layout->addLayout(statusRow);
  statusRow->addSpacing(15);
  myStatusLabel = new RyQLabel(QStringLiteral("\n\n"), this, "statusLabel");
  // Texts from the toolkit may quote what a server said.
  myStatusLabel->setTextFormat(Qt::PlainText);
  myStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  myStatusLabel->setMinimumHeight(myStatusLabel->sizeHint().height());
  statusRow->addWidget(myStatusLabel, 1);
  layout->addSpacing(10);

  auto *buttonRow = new QHBoxLayout();
  buttonRow->setSpacing(10);
  layout->addLayout(buttonRow);
  buttonRow->addStretch(1);
  myConnectButton = new RyQPushButton(tr("C&onnect"), this, "connectButton");
  myConnectButton->setDefault(true);
  connect(myLoginBox, &RyQLoginInfoBox::connectableChanged, myConnectButton,
          &QWidget::setEnabled);
  myConnectButton->setEnabled(myLoginBox->isConnectable());
  connect(myConnectButton, &QPushButton::clicked, this, &KwERobotLoginDialog::accept);
  buttonRow->addWidget(myConnectButton);
  auto *cancelButton = new RyQPushButton(tr("&Cancel"), this, "cancelButton");
  connect(cancelButton, &QPushButton::clicked, this, &KwERobotLoginDialog::reject);
  buttonRow->addWidget(cancelButton);
  connect(RyQEnv::getIt(), &RyQEnv::robotToolkitShutdown, this,
          &KwERobotLoginDialog::handleRobotToolkitShutdown);

  reset(false);
}

KwERobotLoginDialog::~KwERobotLoginDialog()
{
  KwEToolkitInitializer *initializer = KwEToolkitInitializer::getIt();
  if (initializer->statusDisplay() == this)
    initializer->setStatusDisplay(nullptr);
}

QString KwERobotLoginDialog::checkServerAbility(RyQRobotToolkit *toolkit, int ability)
{
  if (!RYQ_ASSERT(toolkit != NULL))
    return tr("An unknown error occurred.\n\nPlease select another robot.");
  const QString description = toolkit->getRobotDescription(true);
  if (ability == FILE_OPERATIONS)
    return tr("%1 does not support file operations for this user.\n\nPlease select another "
              "robot server.\n")
        .arg(description);
  if (ability == TASK_DOWNLOADING)
  {
    if (!toolkit->isCentralServer())
      return tr("%1 does not support task downloading\nfor this user.\n\nPlease select another "
                "robot server.\n")
          .arg(description);
    RyQSubRobotListData *robots = toolkit->getSubRobotListData();
    if (robots != nullptr && robots->getRobotServerCount() > 0)
      return tr("None of the robots connected to %1 supports\ntask downloading for this "
                "user.\n\nPlease select another robot server.\n")
          .arg(description);
    return tr("In order to download tasks, a robot must be \nconnected to %1.\n\nPlease "
              "connect a robot and try again.\n")
        .arg(toolkit->getRobotDescription(false));
  }
  return QString();
}

bool KwERobotLoginDialog::hasServerAbility(RyQRobotToolkit *toolkit, int ability)
{
  if (toolkit == nullptr)
    return false;
  if (ability == FILE_OPERATIONS)
    return toolkit->getDirData() != nullptr && toolkit->getFileTransferMgr() != nullptr;
  if (ability == TASK_DOWNLOADING)
    return toolkit->getTaskListData() != nullptr;
  return false;
}

void KwERobotLoginDialog::polish() {}

void KwERobotLoginDialog::setSelectedRobotServer(const QString &server)
{
  if (RYQ_ASSERT(myLoginBox != NULL))
    myLoginBox->setCurrentServer(server);
}

void KwERobotLoginDialog::handleStatusMessageChanged(const QString &text)
{
  if (myStatusLabel != nullptr)
    myStatusLabel->setText(text);
}

void KwERobotLoginDialog::handleErrorMessageChanged(const QString &text)
{
  if (myStatusLabel != nullptr)
    myStatusLabel->setText(text);
}

void KwERobotLoginDialog::reset() { reset(false); }

void KwERobotLoginDialog::clear()
{
  if (myStatusLabel == nullptr)
    return;
  myStatusLabel->clear();
  myStatusLabel->repaint();
}

void KwERobotLoginDialog::enableForm()
{
  if (myLoginBox == nullptr)
    return;
  myLoginBox->setEnabled(true);
  if (myConnectButton != nullptr)
    myConnectButton->setEnabled(myLoginBox->isConnectable());
}

void KwERobotLoginDialog::accept()
{
  if (!RYQ_ASSERT(myLoginBox != NULL))
    return;
  myIsConnecting = true;
  myIsCancelled = false;
  myIsInUse = false;
  const RyQRobotServerInfo serverInfo(myLoginBox->getServerHostName(0),
                                      myLoginBox->getServerPort(0), QString());
  myServerText = QString::fromLatin1(serverInfo.getHostAndPort());
  const RyQUserInfo userInfo = formLogin();
  const QString displayName = QString::fromLatin1(serverInfo.getDisplayName());

  handleStatusMessageChanged(tr("Connecting to %1").arg(displayName));
  if (myConnectButton != nullptr)
    myConnectButton->setEnabled(false);
  myLoginBox->setEnabled(false);

  RyQEnv *env = RyQEnv::getIt();
  myRobotId = env->findRobotId(displayName);
  if (myRobotId != RyQ::NULL_ROBOT_ID)
  {
    auto *networked = qobject_cast<RyQClientRobotToolkit *>(env->getToolkit(myRobotId));
    if (networked == nullptr || !isSameLogin(networked, userInfo))
      myRobotId = RyQ::NULL_ROBOT_ID;
    if (myRobotId != RyQ::NULL_ROBOT_ID)
    {
      qDebug("KwERobotLoginDialog::accept() %s already connected",
             RyLog::escaped(qUtf8Printable(displayName)).c_str());
      handleInitialized();
      return;
    }
  }
  logIn();
}

RyQUserInfo KwERobotLoginDialog::formLogin() const
{
  std::string userName;
  std::string password;
  RyQ::toStdString(&userName, myLoginBox->getUserName());
  RyQ::toStdString(&password, myLoginBox->getPassword());
  return RyQUserInfo(userName, password);
}

void KwERobotLoginDialog::logIn()
{
  const RyQRobotServerInfo serverInfo(myLoginBox->getServerHostName(0),
                                      myLoginBox->getServerPort(0), QString());
  const RyQUserInfo userInfo = formLogin();
  RyQEnv *env = RyQEnv::getIt();
  KwEToolkitInitializer *initializer = KwEToolkitInitializer::getIt();
  initializer->setStatusDisplay(this);
  // The server may be in use under another of its names.  Its name is
  // looked up while the event loop runs; Cancel may be pressed meanwhile.
  const QPointer<KwERobotLoginDialog> self(this);
  RyQServerAddress address;
  RyQRobotToolkit *held = initializer->findServerInUse(serverInfo, &address);
  if (self.isNull())
    return;
  if (myIsCancelled)
  {
    initializer->cancelAll();
    return;
  }
  if (useConnectionInUse(held, userInfo, serverInfo))
    return;
  // Runs the event loop until the toolkit is up or the attempt ends; Cancel
  // may be pressed meanwhile.
  int robotId = initializer->connectToServer(userInfo, serverInfo, address);
  if (self.isNull())
    return;
  if (!myIsCancelled && robotId == RyQ::NULL_ROBOT_ID && initializer->connectionInUse() != 0)
  {
    // The name answered only once the attempt had begun, and it is the
    // server of a connection in use: that one serves this login, or (made
    // with another login, and closed now) the login goes on at its
    // address.
    if (useConnectionInUse(env->getToolkit(initializer->connectionInUse()), userInfo, serverInfo))
      return;
    robotId = initializer->connectToServer(
      userInfo, serverInfo,
      RyQServerAddress::known(serverInfo.getHostName(), serverInfo.getPort()));
    if (self.isNull())
      return;
  }
  myRobotId = robotId;
  if (myIsCancelled)
  {
    initializer->cancelAll();
    return;
  }
  if (myRobotId != RyQ::NULL_ROBOT_ID)
  {
    RyQRobotToolkit *toolkit = env->getToolkit(myRobotId);
    if (toolkit != nullptr &&
        toolkit->connectInitialized(this, SLOT(handleInitialized())))
      handleInitialized();
    else if (toolkit == nullptr)
      reset(true);
    return;
  }
  reset(true);
}

bool KwERobotLoginDialog::useConnectionInUse(RyQRobotToolkit *held, const RyQUserInfo &userInfo,
                                             const RyQRobotServerInfo &serverInfo)
{
  auto *heldNetworked = qobject_cast<RyQClientRobotToolkit *>(held);
  if (heldNetworked == nullptr || !isSameLogin(heldNetworked, userInfo))
    return false;
  // One connection per server: the one working with it serves this
  // login too, once it is up.
  qDebug("KwERobotLoginDialog::accept() %s is connected already as %s",
         RyLog::escaped(serverInfo.getHostAndPort()).c_str(),
         RyLog::escaped(qUtf8Printable(held->getRobotName())).c_str());
  myRobotId = held->robotId();
  myIsInUse = true;
  if (held->connectInitialized(this, SLOT(handleInitialized())))
    handleInitialized();
  return true;
}

void KwERobotLoginDialog::handleRobotToolkitShutdown(int robotId, const QString &)
{
  // The connection in use went before it came up (its robot left, its
  // central server went): the login goes on by itself.
  if (myIsConnecting && myIsInUse && robotId == myRobotId)
    logInAgain();
}

void KwERobotLoginDialog::logInAgain()
{
  if (RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(myRobotId))
    disconnect(toolkit, SIGNAL(initialized()), this, SLOT(handleInitialized()));
  myRobotId = RyQ::NULL_ROBOT_ID;
  myIsInUse = false;
  // From the event loop, not inside the peer's event that told it; not
  // while the program ends (which lets every connection go).
  QTimer::singleShot(0, this, [this] {
    if (myIsConnecting && !myIsCancelled && isVisible() && !RyQEnv::getIt()->isShuttingDown() &&
        !QCoreApplication::closingDown())
      logIn();
  });
}

bool KwERobotLoginDialog::isSameLogin(RyQClientRobotToolkit *toolkit, const RyQUserInfo &userInfo)
{
  // An open connection serves only the login it was made with: another
  // user, or the same user with another password, gets a new one, and the
  // open one is closed first.
  const RyQUserInfo openInfo = toolkit->userInfo();
  if (std::strcmp(openInfo.getUserName(), userInfo.getUserName()) == 0 &&
      isSameSecret(openInfo.getPassword(), userInfo.getPassword()))
    return true;
  qDebug("KwERobotLoginDialog::accept() robot already connected for different user, "
         "closing connection");
  toolkit->shutdown();
  return false;
}

void KwERobotLoginDialog::handleInitialized() { completeLogin(); }

void KwERobotLoginDialog::completeLogin()
{
  QString userName;
  if (myLoginBox != nullptr)
  {
    userName = myLoginBox->getUserName();
    enableForm();
  }
  RyQRobotToolkit *toolkit =
      myRobotId != RyQ::NULL_ROBOT_ID ? RyQEnv::getIt()->getToolkit(myRobotId) : nullptr;
  auto *editorToolkit = qobject_cast<KwEClientRobotToolkit *>(toolkit);
  if (editorToolkit == nullptr || !editorToolkit->isConnected())
  {
    // A connection in use that ended without coming up serves nobody:
    // the login tries by itself, and tells its own reason if it fails.
    if (myIsInUse && myIsConnecting)
      logInAgain();
    else
      reset(true);
    return;
  }
  disconnect(toolkit, SIGNAL(initialized()), this, SLOT(handleInitialized()));

  // The server as typed goes into the history; the chooser gets the name
  // of the connection that serves it (the same text, but for one found in
  // use under another name).
  const RyQRobotServerInfo serverInfo(editorToolkit->getServerHostName(),
                                      editorToolkit->getServerPort(), QString());
  const QString server =
    myIsInUse ? toolkit->getRobotName() : QString::fromLatin1(serverInfo.getHostAndPort());
  if (!myServerPrefsPtr.isNull())
  {
    myServerPrefsPtr->setCurrent(myIsInUse ? myServerText : server);
    myServerPrefsPtr->saveState();
  }
  if (!myUserNamePrefsPtr.isNull())
  {
    myUserNamePrefsPtr->setCurrent(userName);
    myUserNamePrefsPtr->saveState();
  }

  if (hasServerAbility(toolkit, myAbility))
  {
    hide();
    reset(false);
    if (!myRobotChooserPtr.isNull())
      QMetaObject::invokeMethod(myRobotChooserPtr.data(), "activate", Qt::DirectConnection,
                                Q_ARG(QString, server));
    QDialog::accept();
    return;
  }
  RyQMessageBox::information(this, RyQEnv::getIt()->getAppName(),
                             checkServerAbility(toolkit, myAbility), tr("OK"), QString(),
                             QString(), 0, -1, Qt::PlainText);
  // The connection stays open: the user may pick another server.
  reset(false);
  focusField(myLoginBox != nullptr ? myLoginBox->serverBox() : nullptr);
}

void KwERobotLoginDialog::reject()
{
  const bool wasConnecting = myIsConnecting;
  myIsCancelled = true;
  // Only an attempt under way is cancelled: the initialiser still holds
  // the toolkits of its last request, which may be robots in use.
  if (wasConnecting)
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    KwEToolkitInitializer::getIt()->cancelAll();
    QApplication::restoreOverrideCursor();
  }
  reset(true);
  QDialog::reject();
}

void KwERobotLoginDialog::reset(bool shutDown)
{
  if (myRobotId != RyQ::NULL_ROBOT_ID)
  {
    RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(myRobotId);
    // A connection found in use under another name is not this login's.
    if (toolkit != nullptr && myIsInUse)
      disconnect(toolkit, SIGNAL(initialized()), this, SLOT(handleInitialized()));
    else if (toolkit != nullptr && shutDown)
    {
      qDebug("KwERobotLoginDialog::reset(true) about to shutdown robot %i", myRobotId);
      KwEToolkitInitializer::getIt()->cancelToolkit(toolkit);
    }
    myRobotId = RyQ::NULL_ROBOT_ID;
  }
  myIsInUse = false;
  if (myLoginBox != nullptr)
  {
    myLoginBox->clearPassword();
    enableForm();
  }
  if (!shutDown)
    handleStatusMessageChanged(
        tr("Please enter the user and robot information, and then press Connect."));
  // The form was disabled during the attempt, which took the keyboard
  // focus from it: after a failed login the password is typed again.
  if (shutDown && myIsConnecting)
    focusField(myLoginBox != nullptr ? myLoginBox->passwordEdit() : nullptr);
  myIsConnecting = false;
}

void KwERobotLoginDialog::focusField(QWidget *field)
{
  if (field == nullptr || !isVisible())
    return;
  field->setFocus(Qt::OtherFocusReason);
  if (auto *edit = qobject_cast<QLineEdit *>(field))
    edit->selectAll();
  else if (auto *combo = qobject_cast<QComboBox *>(field))
    if (combo->lineEdit() != nullptr)
      combo->lineEdit()->selectAll();
}

void KwERobotLoginDialog::closeEvent(QCloseEvent *event)
{
  KwEToolkitInitializer *initializer = KwEToolkitInitializer::getIt();
  if (initializer->statusDisplay() == this)
    initializer->setStatusDisplay(nullptr);
  QDialog::closeEvent(event);
}

void KwERobotLoginDialog::showEvent(QShowEvent *event)
{
  myIsCancelled = false;
  myIsConnecting = false;
  reset(false);
  QDialog::showEvent(event);
  // The dialog comes back with the keyboard where it was when it went
  // (Cancel, after a click on it or Return on it), where typing fills no
  // field and Return cancels again: it opens in its first empty field.
  focusField(firstEmptyField());
}

QWidget *KwERobotLoginDialog::firstEmptyField() const
{
  if (myLoginBox == nullptr)
    return nullptr;
  const auto isEmpty = [](QComboBox *box) { return box != nullptr && box->currentText().isEmpty(); };
  if (isEmpty(myLoginBox->userNameBox()))
    return myLoginBox->userNameBox();
  if (myLoginBox->passwordEdit() != nullptr && myLoginBox->passwordEdit()->text().isEmpty())
    return myLoginBox->passwordEdit();
  if (isEmpty(myLoginBox->serverBox()))
    return myLoginBox->serverBox();
  // Every field filled (the password is cleared whenever the form is
  // reset, so not after a reset): the password, typed last.
  return myLoginBox->passwordEdit();
}

void KwERobotLoginDialog::hideEvent(QHideEvent *event)
{
  KwEToolkitInitializer *initializer = KwEToolkitInitializer::getIt();
  if (initializer->statusDisplay() == this)
    initializer->setStatusDisplay(nullptr);
  QDialog::hideEvent(event);
}
