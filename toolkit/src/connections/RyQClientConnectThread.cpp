#include "RyQClientConnectThread.h"

#include <QCoreApplication>
#include <QEvent>

#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyQClientRobotToolkit.h"
#include "RyQEnv.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEventTypes.h"
#include "RyQGlobal.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQServerAddress.h"
#include "RyUtil.h"

namespace {

// The longest single sleep, so that a quit is seen quickly.
const int PAUSE_STEP_MS = 5;
// Dots appended to the retry message at most.
const int MAX_DOTS = 100;
// Attempts between two logged ones.
const int ATTEMPTS_BETWEEN_LOGS = 50;
// A robot behind a central server waits this many retry delays once the
// dots are used up.
const int SLOW_RETRY_FACTOR = 100;

// Rejection reasons the server gives.
const int REJECT_USER_PASSWORD = 1;
const int REJECT_NO_DIRECT = 2;

/// Whether the user asked that a refused login be logged with the robot
/// and the user name.  Read without any lock of the thread's own held:
/// the environment takes its own.
bool isShowAndLogUserDetails()
{
  RyQEnv *env = RyQEnv::getIt();
  RyQRobotServerUserPrefs *prefs = env != nullptr ? env->getRobotServerUserPrefs() : nullptr;
  return prefs != nullptr && prefs->isShowAndLogUserDetails();
}

/// The robot's words for why it refused, as the log line gives them.
const char *rejectionText(int reason)
{
  if (reason == REJECT_USER_PASSWORD)
    return "invalid user name or password";
  if (reason == REJECT_NO_DIRECT)
    return "no direct connections";
  return "for another reason";
}

// The most characters of the server's own text a message keeps.
const int MAX_SERVER_TEXT = 160;

/// The text a server sent with its refusal as a message may show it: its
/// first line, other control characters as blanks, at most
/// MAX_SERVER_TEXT characters (a cut one ends in "..."). A server may send
/// tens of thousands of bytes there.
QString serverLine(const char *text)
{
  QString line = RyQ::toQString(text);
  for (qsizetype i = 0; i < line.size(); ++i)
    if (line.at(i) == QLatin1Char('\n') || line.at(i) == QLatin1Char('\r'))
    {
      line.truncate(i);
      break;
    }
  for (QChar &c : line)
    if (c.category() == QChar::Other_Control)
      c = QLatin1Char(' ');
  line = line.trimmed();
  if (line.size() > MAX_SERVER_TEXT)
  {
    qsizetype keep = MAX_SERVER_TEXT;
    if (line.at(keep - 1).isHighSurrogate())
      --keep;
    line = line.left(keep) + QStringLiteral("...");
  }
  return line;
}

} // namespace

RyQClientConnectThread::RyQClientConnectThread(const char *name, RyQClientRobotToolkit *toolkit,
                                               int robotId, RyClientBase *client,
                                               bool isRetryConnect, int retryDelay)
  : RyQThread(name),
    myToolkit(toolkit),
    myRobotId(robotId),
    myClientBase(client),
    myIsRetryConnect(isRetryConnect),
    myRetryDelay(retryDelay)
{
}

RyQClientConnectThread::~RyQClientConnectThread()
{
  // The members go before the base: a thread still running must end first.
  if (isRunning())
  {
    requestQuit();
    wait();
  }
}

void RyQClientConnectThread::handleRobotToolkitShutdown(int robotId, const QString &)
{
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  if (robotId != myRobotId || robotId == 0 || isQuitRequested())
    return;
  myToolkit = nullptr;
  myRobotId = 0;
}

bool RyQClientConnectThread::isDone()
{
  if (isQuitRequested())
    return true;
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  return myToolkit == nullptr || myToolkit->isShutdownStarted();
}

bool RyQClientConnectThread::pauseUnlessDone(int ms)
{
  int left = ms;
  while (left > 0)
  {
    if (isDone())
      return false;
    const int step = left < PAUSE_STEP_MS ? left : PAUSE_STEP_MS;
    RyUtil::sleep(static_cast<unsigned int>(step));
    left -= step;
  }
  return !isDone();
}

void RyQClientConnectThread::answerAddressCheck(unsigned int ticket, int robotIdInUse,
                                                const QString &nameInUse)
{
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  myAnsweredTicket = ticket;
  myInUseRobotId = robotIdInUse;
  myInUseName = nameInUse;
}

bool RyQClientConnectThread::checkAddress(const RyQServerAddress &address, int *inUse,
                                          QString *inUseName)
{
  const unsigned int ticket = ++myCheckTicket;
  {
    QMutexLocker<QRecursiveMutex> locker(&myMutex);
    if (myToolkit == nullptr || myToolkit->isShutdownStarted())
      return false;
    auto *packed = new QVariant(static_cast<qulonglong>(address.ipv4()) << 16 |
                                static_cast<qulonglong>(address.port()));
    QCoreApplication::postEvent(
        myToolkit, new RyQEmitSignalEvent(RyQClientRobotToolkit::ADDRESS_CHECK_SIGNAL_ID,
                                          new QVariant(ticket), packed));
  }
  while (!isDone())
  {
    {
      QMutexLocker<QRecursiveMutex> locker(&myMutex);
      if (myAnsweredTicket == ticket)
      {
        *inUse = myInUseRobotId;
        *inUseName = myInUseName;
        return true;
      }
    }
    RyUtil::sleep(1);
  }
  return false;
}

RyQClientConnectThread::Found
RyQClientConnectThread::findAddress(const std::string &host, int port, const std::string &group,
                                    int timeoutSeconds, const RyTime &started, bool isLogged,
                                    const std::string &prefix, RyQServerAddress *address)
{
  const RyQServerAddress numeric = RyQServerAddress::fromNumericHost(host.c_str(), port);
  if (numeric.isValid())
  {
    *address = numeric;
    return FOUND;
  }
  // A lookup of an earlier attempt still under way is the one to wait
  // for: asked again, the name service would be asked nothing new.  It
  // holds a place of its group for as long as an attempt waits.
  if (myLookup.state() == RyNameLookup::IDLE)
    myLookup.start(host.c_str(), group, timeoutSeconds > 0 ? 1000 * timeoutSeconds : -1);
  // Where the name was found before serves while it is looked up again
  // (a name server gone quiet holds no attempt up); without it the attempt
  // waits for the name, for at most its time-out.
  while (myLookup.state() == RyNameLookup::PENDING && !myLastFound.isValid())
  {
    if (isDone())
      return STOPPED;
    if (timeoutSeconds > 0 && started.msecSince() > 1000 * timeoutSeconds)
      break;
    myLookup.wait(PAUSE_STEP_MS);
  }
  const RyNameLookup::State state = myLookup.state();
  if (state == RyNameLookup::PENDING)
  {
    if (myLastFound.isValid())
    {
      *address = RyQServerAddress(myLastFound.ipv4(), port);
      return FOUND;
    }
    if (isLogged)
      RyLog::log(RyLog::Terse, "%sConnection timed out: no address for %s yet.", prefix.c_str(),
                 RyLog::escaped(host).c_str());
    return NO_ANSWER;
  }
  // Kept for the other connections' comparison (known()).
  const RyQServerAddress looked = RyQServerAddress::fromLookup(myLookup, port);
  myLookup.cancel();
  myLastFound = looked;
  if (state == RyNameLookup::FOUND && looked.isValid())
  {
    *address = looked;
    return FOUND;
  }
  if (isLogged)
    RyLog::log(RyLog::Terse, "%sconnect: Failed to open TCP socket: host %s not found",
               prefix.c_str(), RyLog::escaped(host).c_str());
  return NO_ANSWER;
}

void RyQClientConnectThread::run()
{
  runAttempts();
  // Nobody waits for a lookup still under way any more.
  myLookup.cancel();
}

void RyQClientConnectThread::runAttempts()
{
  bool isConnected = false;
  int attempts = 0;
  int dots = 0;
  bool isLogged = true;
  bool isSlowRetry = false;
  QString message;
  // The address whose use the toolkit allowed: one found anew is asked
  // about before the first login there.
  RyQServerAddress checked;

  bool isGoingOn = pauseUnlessDone(100);
  while (isGoingOn && !isConnected)
  {
    // What this attempt needs from the toolkit, taken under the lock; the
    // attempt itself runs without it, so the GUI thread is never held up
    // by a slow server.
    myMutex.lock();
    if (myToolkit == nullptr || myToolkit->isShutdownStarted())
    {
      myMutex.unlock();
      break;
    }
    const RyQUserInfo user = myToolkit->userInfo();
    std::string host;
    RyQ::toStdString(&host, myToolkit->getServerHostName());
    const int port = myToolkit->getServerPort();
    const std::string prefix = myToolkit->myLogPrefix;
    const std::string group = myToolkit->lookupGroup();
    // Found by whoever made the toolkit, for its first attempt only: a
    // name may move between attempts.
    const RyQServerAddress found = myToolkit->takeFoundAddress();
    myMutex.unlock();

    if (isLogged)
      qDebug("%sblockingConnect (%s:%i) for user \"%s\"", prefix.c_str(),
             RyLog::escaped(host).c_str(), port, RyLog::escaped(user.getUserName()).c_str());
    const RyTime started;
    RyQServerAddress address;
    Found isFound = FOUND;
    if (found.isValid() && found.port() == port)
    {
      // Whoever found it compared it with the connections in use.
      address = found;
      checked = found;
      myLastFound = found;
    }
    else
    {
      isFound = findAddress(host, port, group, myClientBase->getConnectTimeout(), started,
                            isLogged, myClientBase->getLogPrefix(), &address);
    }
    if (isFound == STOPPED)
      break;
    // A dotted quad is its address: whoever made the toolkit compared it.
    if (isFound == FOUND && address != checked &&
        !RyQServerAddress::fromNumericHost(host.c_str(), port).isValid())
    {
      // The server may be in use under another of its names (the name
      // answered late, or moved): one connection per server.
      int inUse = 0;
      QString inUseName;
      if (!checkAddress(address, &inUse, &inUseName))
        break;
      if (inUse != 0)
      {
        QMutexLocker<QRecursiveMutex> locker(&myMutex);
        if (myToolkit == nullptr || myToolkit->isShutdownStarted())
          break;
        qDebug("%s%s is connected already as %s", prefix.c_str(),
               RyLog::escaped(address.toString().toStdString()).c_str(),
               RyLog::escaped(qUtf8Printable(inUseName)).c_str());
        myToolkit->noteConnectionInUse(inUse);
        myToolkit->setErrorMessage(QString("Robot %1 is connected already as %2.")
                                       .arg(myToolkit->getRobotName(), inUseName));
        myToolkit->setExitErrorCode(5);
        myToolkit->setInit(true);
        return;
      }
      checked = address;
    }

    RyClientBase::NonBlockingConnectReturn ret = RyClientBase::CONNECT_FAILED;
    if (isFound == FOUND)
    {
      in_addr foundAddress = {};
      foundAddress.s_addr = htonl(address.ipv4());
      ret = myClientBase->beginConnect(host.c_str(), port, isLogged, user.getUserName(),
                                       user.getPassword(), nullptr, nullptr, &foundAddress,
                                       &started);
      while (ret == RyClientBase::CONNECT_PENDING)
      {
        if (isDone())
          break;
        RyUtil::sleep(1);
        ret = myClientBase->continueConnect();
      }
      if (ret == RyClientBase::CONNECT_PENDING)
        break; // told to stop in the middle of the attempt
    }
    // An attempt whose name gave no address is an ordinary failure.
    const RyClientBase::ClientState state =
        isFound == FOUND ? myClientBase->getState() : RyClientBase::STATE_CONNECT_FAILED;

    // Read before the lock: the preferences are the environment's.
    const bool isLogUserDetails =
        ret != RyClientBase::CONNECT_DONE && state == RyClientBase::STATE_CONNECTION_REJECTED &&
        isShowAndLogUserDetails();

    int retryDelay = 0;
    myMutex.lock();
    if (myToolkit == nullptr || myToolkit->isShutdownStarted())
    {
      myMutex.unlock();
      break;
    }
    const QString name = myToolkit->getRobotName();
    if (ret == RyClientBase::CONNECT_DONE)
    {
      qDebug("%sblockingConnect success (%s:%i) for user \"%s\"", prefix.c_str(),
             RyLog::escaped(host).c_str(), port, RyLog::escaped(user.getUserName()).c_str());
      isConnected = true;
      sockaddr_in server = {};
      if (myClientBase->getServerAddress(&server))
        myToolkit->noteConnected(RyQServerAddress::fromSocketAddress(server));
    }
    else
    {
      QString finalMessage;
      int finalCode = 0;
      if (state == RyClientBase::STATE_CONNECTION_REJECTED)
      {
        const int reason = myClientBase->getRejectionReason();
        if (isLogUserDetails)
        {
          // The user asked for the robot and the user name; the password
          // is never written.
          std::string robotName;
          RyQ::toStdString(&robotName, name);
          RyLog::log(RyLog::Normal, "%sRobot %s refused the login of user \"%s\" (%s)",
                     prefix.c_str(), RyLog::escaped(robotName).c_str(),
                     RyLog::escaped(user.getUserName()).c_str(), rejectionText(reason));
        }
        if (reason == REJECT_USER_PASSWORD)
        {
          finalMessage = QString("Invalid user/password for %1").arg(name);
          finalCode = 1;
        }
        else if (reason == REJECT_NO_DIRECT)
        {
          finalMessage = QString("Robot %1 does not allow direct connections. Use the central "
                                 "server (%2) instead.")
                             .arg(name, serverLine(myClientBase->getRejectionText()));
          finalCode = 3;
        }
        else
        {
          finalMessage = name.isEmpty()
                             ? QString("The connection was rejected for unknown reasons.  "
                                       "Please consult your robot administrator.")
                             : QString("The connection to %1 was rejected for unknown reasons.  "
                                       "Please consult your robot administrator.")
                                   .arg(name);
          // The server's reason (our own server names the bound it met)
          // follows on the same line, as plain text.
          const QString why = serverLine(myClientBase->getRejectionText());
          if (!why.isEmpty())
            finalMessage = QString("%1 (%2)").arg(finalMessage, why);
          finalCode = 4;
        }
      }
      else if (state == RyClientBase::STATE_CONNECTION_LOST)
      {
        // The server dropped the connection during the login.  Left
        // unreported, the toolkit would wait for ever; it ends like a
        // failed attempt that is not retried.
        finalMessage = QString("The connection to %1 was lost.").arg(name);
        finalCode = 2;
      }
      else if (!myIsRetryConnect)
      {
        finalMessage = QString("Cannot connect to robot %1.").arg(name);
        finalCode = 2;
      }
      if (finalCode != 0)
      {
        myToolkit->setErrorMessage(finalMessage);
        myToolkit->setExitErrorCode(finalCode);
        myToolkit->setInit(true);
        myMutex.unlock();
        return;
      }
      // Whoever waits for the robot need not wait for the next attempt.
      myToolkit->noteConnectAttemptFailed();
      retryDelay = isSlowRetry ? SLOW_RETRY_FACTOR * myRetryDelay : myRetryDelay;
      if (message.isEmpty())
      {
        message = QString("Could not connect to robot %1.\nRetrying...").arg(name);
        myToolkit->setErrorMessage(message);
      }
      else if (dots < MAX_DOTS)
      {
        message += ".";
        ++dots;
        myToolkit->setErrorMessage(message);
      }
      else if (myToolkit->isSubRobot())
      {
        isSlowRetry = true;
        retryDelay = SLOW_RETRY_FACTOR * myRetryDelay;
      }
    }
    myMutex.unlock();
    if (retryDelay > 0 && !pauseUnlessDone(retryDelay))
      break;
    if (++attempts > ATTEMPTS_BETWEEN_LOGS)
    {
      attempts = 0;
      isLogged = true;
    }
    else
    {
      isLogged = false;
    }
  }

  if (!isConnected)
    return;
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  if (!isQuitRequested() && myToolkit != nullptr && !myToolkit->isShutdownStarted())
    QCoreApplication::postEvent(myToolkit,
                                new QEvent(RyQEventTypes::toType(RyQEventTypes::CONNECT_RESULT)));
}
