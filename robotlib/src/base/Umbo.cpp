/*
 * Manages the process-wide life of a program: one-time start-up, argument parsing, signals, a
 * registry of robots and the ways to end. init() sets up signals, sockets and the directory, then
 * runs the init callbacks. shutdown() stops the threads and finalizes, while exit() runs the exit
 * callbacks and ends the process; each has its own begun flag, claimed under ourShuttingDownMutex,
 * so its work runs once. The state is static, and the containers hold plain pointers that are not
 * deleted here.
 */
#include "Umbo.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "RyArgumentParser.h"
#include "RyFunctor.h"
#include "RyLog.h"
#include "RyModuleLoader.h"
#include "RyRobot.h"
#include "RySignalHandler.h"
#include "RySocket.h"
#include "RyThread.h"
#include "RyUtil.h"

bool Umbo::ourRunning = false;
bool Umbo::ourShuttingDown = false;
// Lower init_priority numbers are constructed first, so the objects at 150 exist before those at
// 160 and before statics without a priority, whose constructors may already register callbacks
// here.
RyMutex Umbo::ourShuttingDownMutex __attribute__((init_priority(150)));
std::list<RyFunctor *> Umbo::ourUninitCBs __attribute__((init_priority(150)));
std::multimap<int, RyFunctor *> Umbo::ourLogOptionsCBs __attribute__((init_priority(150)));
// Made after the logger and the other library statics it logs through.
RyConfig Umbo::ourConfig __attribute__((init_priority(160)))(nullptr, false, false, false, true);
bool Umbo::ourExiting = false;
RyMutex Umbo::ourExitCallbacksMutex __attribute__((init_priority(150)));
std::multimap<int, RyFunctor *> Umbo::ourExitCallbacks __attribute__((init_priority(150)));
std::string Umbo::ourDirectory __attribute__((init_priority(150)));
std::list<RyRobot *> Umbo::ourRobots __attribute__((init_priority(150)));
bool Umbo::ourInited = false;
std::list<RyFunctor *> Umbo::ourInitCBs __attribute__((init_priority(150)));
std::multimap<int, RyRetFunctor<bool> *> Umbo::ourParseArgCBs __attribute__((init_priority(150)));
RyLog::LogLevel Umbo::ourParseArgsLogLevel = RyLog::Verbose;
RyKeyHandler *Umbo::ourKeyHandler = nullptr;
RyJoyHandler *Umbo::ourJoyHandler = nullptr;
RyRobotJoyHandler *Umbo::ourRobotJoyHandler = nullptr;
RyStringInfoGroup Umbo::ourInfoGroup __attribute__((init_priority(160)));
RyGlobalFunctor1<int> Umbo::ourSignalHandlerCB
    __attribute__((init_priority(150)))(&Umbo::signalHandlerCB);
bool Umbo::ourSigHandleExitNotShutdown = true;

void Umbo::init(SigHandleMethod method, bool initSockets, bool sigHandleExitNotShutdown)
{
  ourShuttingDownMutex.setLogName("Umbo::ourShuttingDownMutex");
  ourExitCallbacksMutex.setLogName("Umbo::ourExitCallbacksMutex");
  if (ourInited)
    return;

  ourRunning = true;
  srand48(time(nullptr));
  RyThread::init();

  const char *override = getenv("UMBO_SIGHANDLE_METHOD");
  // The environment wins over the caller's choice. Text other than the three exact words is logged
  // but leaves method as it was passed in.
  if (override != nullptr)
  {
    RyLog::log(RyLog::Terse,
               "Overriding signal handler method with %s from UMBO_SIGHANDLE_METHOD environment "
               "variable.",
               override);
    if (strcmp(override, "NONE") == 0)
      method = SigHandleNone;
    else if (strcmp(override, "SINGLE") == 0)
      method = SigHandleSingle;
    else if (strcmp(override, "THREAD") == 0)
      method = SigHandleThread;
  }

  if (method != SigHandleNone)
  {
    RySignalHandler::addHandler(&ourSignalHandlerCB, 2);
    RySignalHandler::blockCommonSignals();
    RySignalHandler::unblockSignal(SIGHUP);
    RySignalHandler::unblockSignal(SIGINT);
    RySignalHandler::unblockSignal(SIGQUIT);
    RySignalHandler::unblockSignal(SIGTERM);
    RySignalHandler::unblockSignal(SIGPIPE);
    if (method == SigHandleSingle)
    {
      RySignalHandler::installInCallingThread();
    }
    else
    {
      // Every method but SINGLE and NONE comes here. The calling thread blocks the signals before
      // the handler thread is started.
      RySignalHandler::blockCommonThisThread();
      RySignalHandler::startHandlerThread();
    }
  }

  if (initSockets)
    RySocket::initSocketLayer();

  // A directory set through setDirectory() before init() is kept, and neither source is asked.
  if (ourDirectory.empty())
  {
    // The variable counts even when empty (the root directory); only
    // without it is the file asked.
    const char *fromEnvironment = getenv("UMBO");
    char fromFile[1024] = "";
    if (fromEnvironment != nullptr)
      setDirectory(fromEnvironment);
    else if (RyUtil::readFirstLine("/etc/Umbo", fromFile, sizeof(fromFile)) &&
             fromFile[0] != '\0')
      setDirectory(fromFile);
    else
      RyLog::log(RyLog::Terse, "NonCritical Error: UMBO could not find where it is located.");
  }

  ourSigHandleExitNotShutdown = sigHandleExitNotShutdown;
  // Set before the callbacks run, so that a callback which calls init() returns at once instead of
  // repeating the start-up.
  ourInited = true;

  for (RyFunctor *functor : ourInitCBs)
    functor->invoke();

  RyArgumentParser::addDefaultArgsFile("/etc/Umbo.args");
  RyArgumentParser::addDefaultArgsVariable("UMBOARGS");
}

// Clears ourRunning and claims the given flag in one locked step. Of several threads calling at
// once, the one that finds the flag false gets true and goes on; the others get false. shutdown()
// and exit() pass different flags, so one having begun does not block the other.
bool Umbo::stopRunningOnce(bool *begun)
{
  ourShuttingDownMutex.setLogName("Umbo::ourShuttingDownMutex");
  ourShuttingDownMutex.lock();
  ourRunning = false;
  bool first = !*begun;
  *begun = true;
  ourShuttingDownMutex.unlock();
  return first;
}

void Umbo::shutdown()
{
  if (!stopRunningOnce(&ourShuttingDown))
    return;

  RyThread::stopAll();
  RyThread::joinAll();
  finalize();
}

// Callbacks come first, while the modules and the socket layer they may use are still there. The
// list is not emptied, so a second call would invoke them again.
void Umbo::finalize()
{
  for (RyFunctor *functor : ourUninitCBs)
    functor->invoke();
  RyModuleLoader::closeAll();
  RySocket::shutdownSocketLayer();
}

// The short way out: threads are cancelled rather than joined, the exit callbacks are skipped and
// neither begun flag is consulted.
void Umbo::exitNow(int status)
{
  ourRunning = false;
  RyThread::cancelAll();
  finalize();
  std::exit(status);
}

namespace
{
// Position is not a sort key here: 1 means the front and any other value the back. Adding A at 1,
// B at 5 and C at 1 gives C, A, B.
void addAtPosition(std::list<RyFunctor *> *list, RyFunctor *functor, int position)
{
  if (position == 1)
    list->push_front(functor);
  else
    list->push_back(functor);
}
} // namespace

void Umbo::addInitCallback(RyFunctor *functor, int position)
{
  addAtPosition(&ourInitCBs, functor, position);
}

void Umbo::addUninitCallback(RyFunctor *functor, int position)
{
  addAtPosition(&ourUninitCBs, functor, position);
}

// Here position is a sort key, lower first, and equal positions keep the order of adding.
// parseArgs() stops at the first functor that returns false.
void Umbo::addParseArgsCB(RyRetFunctor<bool> *functor, int position)
{
  ourParseArgCBs.insert(std::make_pair(position, functor));
}

bool Umbo::parseArgs()
{
  RyLog::log(ourParseArgsLogLevel, "Umbo: Parsing arguments");
  for (std::multimap<int, RyRetFunctor<bool> *>::iterator it = ourParseArgCBs.begin();
       it != ourParseArgCBs.end(); ++it)
  {
    const char *name = it->second->getName();
    if (!RyUtil::isEmptyText(name))
      RyLog::log(ourParseArgsLogLevel, "Umbo: Calling parse arg functor '%s' (%d)", name,
                 it->first);
    else
      RyLog::log(ourParseArgsLogLevel, "Umbo: Calling unnamed parse arg functor (%d)",
                 it->first);
    if (!it->second->invokeWithResult())
      return false;
  }
  return true;
}

void Umbo::signalHandlerCB(int sig)
{
  // After a fault the process cannot go on: neither exit callbacks nor a
  // shutdown run in it, and the signal handling ends it by the fault.
  if (RySignalHandler::isFaultSignal(sig))
  {
    RyLog::log(RyLog::Normal, "Umbo: Received signal '%s'. Exiting.",
               RySignalHandler::signalName(sig));
    return;
  }
  if (ourSigHandleExitNotShutdown)
  {
    RyLog::log(RyLog::Normal, "Umbo: Received signal '%s'. Exiting.",
               RySignalHandler::signalName(sig));
    Umbo::exit(0);
    // An exit is already under way in another thread: end the process
    // without running a second exit beside it.
    _exit(0);
  }

  ourShuttingDownMutex.lock();
  // A shutdown or exit already begun has cleared ourRunning, so a repeated signal is dropped here.
  if (!ourRunning)
  {
    ourShuttingDownMutex.unlock();
    return;
  }
  // Released before shutdown(), which locks the same mutex in stopRunningOnce().
  ourShuttingDownMutex.unlock();

  RyLog::log(RyLog::Normal, "Umbo: Received signal '%s'. Shutting down.",
             RySignalHandler::signalName(sig));
  Umbo::shutdown();
}

void Umbo::addLogOptionsCB(RyFunctor *functor, int position)
{
  ourLogOptionsCBs.insert(std::make_pair(position, functor));
}

void Umbo::removeLogOptionsCB(RyFunctor *functor)
{
  for (std::multimap<int, RyFunctor *>::iterator it = ourLogOptionsCBs.begin();
       it != ourLogOptionsCBs.end();)
  {
    // Goes on after a match, so a functor added at several positions is removed from all of them.
    // erase() supplies the next iterator because the erased one can no longer be advanced.
    if (it->second == functor)
      it = ourLogOptionsCBs.erase(it);
    else
      ++it;
  }
}

void Umbo::logOptions()
{
  for (std::multimap<int, RyFunctor *>::iterator it = ourLogOptionsCBs.begin();
       it != ourLogOptionsCBs.end(); ++it)
  {
    it->second->invoke();
    RyLog::log(RyLog::Terse, "%s", "");
    RyLog::log(RyLog::Terse, "%s", "");
  }
}

// Returns only when an exit has already begun, so a callback that calls exit() comes back instead
// of starting the callbacks over. They run from the lowest position up, 10 before 50. Nothing here
// stops threads or calls finalize().
void Umbo::exit(int status)
{
  if (!stopRunningOnce(&ourExiting))
    return;

  ourExitCallbacksMutex.setLogName("Umbo::ourExitCallbacksMutex");
  // Held through the whole walk, so that an add or removal from another thread waits instead of
  // changing the map under the iterator.
  ourExitCallbacksMutex.lock();
  RyLog::log(RyLog::Verbose, "Umbo::exit: Starting exit callbacks");
  for (std::multimap<int, RyFunctor *>::iterator it = ourExitCallbacks.begin();
       it != ourExitCallbacks.end(); ++it)
  {
    RyLog::log(RyLog::Verbose, "Umbo::exit: Calling callback at position %d with name '%s'",
               it->first, it->second->getName());
    it->second->invoke();
  }
  RyLog::log(RyLog::Verbose, "Umbo::exit: Finished exit callbacks");
  ourExitCallbacksMutex.unlock();
  std::exit(status);
}

void Umbo::addExitCallback(RyFunctor *functor, int position)
{
  if (functor == nullptr)
    return;
  ourExitCallbacksMutex.setLogName("Umbo::ourExitCallbacksMutex");
  ourExitCallbacksMutex.lock();
  RyLog::log(RyLog::Verbose, "Umbo::addExitCallback: Adding callback at position %d with name '%s'",
             position, functor->getName());
  ourExitCallbacks.insert(std::make_pair(position, functor));
  ourExitCallbacksMutex.unlock();
}

void Umbo::remExitCallback(RyFunctor *functor)
{
  ourExitCallbacksMutex.lock();
  for (std::multimap<int, RyFunctor *>::iterator it = ourExitCallbacks.begin();
       it != ourExitCallbacks.end();)
  {
    if (it->second == functor)
      it = ourExitCallbacks.erase(it);
    else
      ++it;
  }
  ourExitCallbacksMutex.unlock();
}

void Umbo::setDirectory(const char *directory)
{
  if (directory == nullptr)
    return;
  ourDirectory = directory;
  // Keeps the rule that ourDirectory ends in a separator, so that a file name can be appended
  // directly: "/opt/umbo" becomes "/opt/umbo/".
  if (ourDirectory.empty() || (ourDirectory.back() != '/' && ourDirectory.back() != '\\'))
    ourDirectory += "/";
  ourConfig.setBaseDirectory(ourDirectory.c_str());
}

void Umbo::addRobot(RyRobot *robot)
{
  ourRobots.push_back(robot);
}

void Umbo::removeRobot(RyRobot *robot)
{
  ourRobots.remove(robot);
}

// Gives the first one added when several share a name. The match is exact, case included.
RyRobot *Umbo::findRobot(const char *name)
{
  if (name == nullptr)
    return nullptr;
  for (RyRobot *robot : ourRobots)
    if (robot != nullptr && std::strcmp(robot->getName(), name) == 0)
      return robot;
  return nullptr;
}
