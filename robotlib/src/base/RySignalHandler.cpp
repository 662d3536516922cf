/*
 * Passes signals to a list of registered functors, in one of two ways: through handlers set by
 * installInCallingThread, or through a thread that collects signals with sigwait. Both end in
 * signalCB, which calls the functors in list order and lets a fault signal take its default action
 * afterwards. The static block and handle sets choose the signals; changing them does nothing by
 * itself until an install call or the thread's next round reads them.
 */
#include "RySignalHandler.h"

#include <algorithm>
#include <cstring>

#include "RyLog.h"

RySignalHandler *RySignalHandler::ourSignalHandler = nullptr;
// The priority has this map, the handler list and the two sets constructed before statics without
// a priority, so constructors of such statics can already use them. Numbers without an entry, such
// as 16, have no name.
const std::map<int, std::string> RySignalHandler::ourSigMap __attribute__((init_priority(150))) = {
    {1, "SIGHUP"},    {2, "SIGINT"},    {3, "SIGQUIT"},   {4, "SIGILL"},    {5, "SIGTRAP"},
    {6, "SIGIOT"},    {7, "SIGBUS"},    {8, "SIGFPE"},    {9, "SIGKILL"},   {10, "SIGUSR1"},
    {11, "SIGSEGV"},  {12, "SIGUSR2"},  {13, "SIGPIPE"},  {14, "SIGALRM"},  {15, "SIGTERM"},
    {17, "SIGCHLD"},  {18, "SIGCONT"},  {19, "SIGSTOP"},  {20, "SIGTSTP"},  {21, "SIGTTIN"},
    {22, "SIGTTOU"},  {23, "SIGURG"},   {24, "SIGXCPU"},  {25, "SIGXFSZ"},  {26, "SIGVTALRM"},
    {27, "SIGPROF"},  {28, "SIGWINCH"}, {29, "SIGIO"},    {30, "SIGPWR"},
};
std::list<RyFunctor1<int> *> RySignalHandler::ourHandlerList
    __attribute__((init_priority(150)));

namespace
{
const int COMMON_SIGNALS[] = {SIGHUP, SIGPIPE, SIGINT, SIGQUIT, SIGTERM};

// Static storage is zero, which need not be an empty signal set.
sigset_t emptySet()
{
  sigset_t set;
  sigemptyset(&set);
  return set;
}

// Sets no SA_RESTART, so a system call interrupted by a handler may fail with EINTR and its caller
// has to cope with that.
void route(int sig, void (*handler)(int))
{
  struct sigaction action;
  memset(&action, 0, sizeof(action));
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}
} // namespace

sigset_t RySignalHandler::ourBlockSigSet __attribute__((init_priority(150))) = emptySet();
sigset_t RySignalHandler::ourHandleSigSet __attribute__((init_priority(150))) = emptySet();

RySignalHandler::RySignalHandler()
{
  setThreadName("RySignalHandler");
}

RySignalHandler *RySignalHandler::getHandler()
{
  // Created on first use. startHandlerThread comes through here, while logHandlerThread looks at
  // the pointer directly so that asking does not create a handler.
  if (ourSignalHandler == nullptr)
    ourSignalHandler = new RySignalHandler();
  return ourSignalHandler;
}

void RySignalHandler::logHandlerThread()
{
  if (ourSignalHandler != nullptr)
    ourSignalHandler->logThreadInfo();
  else
    RyLog::log(RyLog::Normal, "No signal handler thread running");
}

void RySignalHandler::installInCallingThread()
{
  route(SIGSEGV, &RySignalHandler::signalCB);
  route(SIGFPE, &RySignalHandler::signalCB);
  for (int sig = 1; sig <= 30; ++sig)
  {
    // The system refuses to change these two; asking would only fail.
    if (sig == SIGKILL || sig == SIGSTOP)
      continue;
    // The block set is tested first, so a signal in both sets is ignored. One in neither set keeps
    // its present disposition, apart from the two fault signals routed above.
    if (sigismember(&ourBlockSigSet, sig) == 1)
      route(sig, SIG_IGN);
    else if (sigismember(&ourHandleSigSet, sig) == 1)
      route(sig, &RySignalHandler::signalCB);
  }
}

void RySignalHandler::startHandlerThread()
{
  // A fault is delivered to the thread that caused it, so the waiting thread cannot collect it
  // with sigwait; these two need a real handler.
  route(SIGSEGV, &RySignalHandler::signalCB);
  route(SIGFPE, &RySignalHandler::signalCB);
  getHandler()->create(false, true);
}

void *RySignalHandler::runThread(void *)
{
  setThreadName("RySignalHandler");
  threadStarted();
  while (getRunning())
  {
    // Rebuilt each round so that changes to the sets are picked up after the next signal. The
    // handled signals are added to the mask because sigwait needs them blocked; otherwise their
    // normal disposition could act first.
    sigset_t mask = ourBlockSigSet;
    for (int sig = 1; sig < NSIG; ++sig)
      if (sigismember(&ourHandleSigSet, sig) == 1)
        sigaddset(&mask, sig);
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    int sig = 0;
    if (sigwait(&ourHandleSigSet, &sig) == 0)
      signalCB(sig);
  }
  threadFinished();
  return nullptr;
}

void RySignalHandler::blockCommonSignals()
{
  // Starts from empty, so signals added earlier with blockSignal are dropped from the set.
  sigemptyset(&ourBlockSigSet);
  for (int sig : COMMON_SIGNALS)
    sigaddset(&ourBlockSigSet, sig);
}

void RySignalHandler::clearBlockSet()
{
  sigemptyset(&ourBlockSigSet);
}

void RySignalHandler::blockSignal(int sig)
{
  sigaddset(&ourBlockSigSet, sig);
}

void RySignalHandler::removeBlockedSignal(int sig)
{
  sigdelset(&ourBlockSigSet, sig);
}

void RySignalHandler::unblockSignal(int sig)
{
  // Moves the signal from one set to the other. removeBlockedSignal, in contrast, only takes it
  // out of the block set and does not have it handled.
  sigdelset(&ourBlockSigSet, sig);
  sigaddset(&ourHandleSigSet, sig);
}

void RySignalHandler::unhandleSignal(int sig)
{
  sigdelset(&ourHandleSigSet, sig);
}

void RySignalHandler::blockCommonThisThread()
{
  sigset_t set;
  sigemptyset(&set);
  for (int sig : COMMON_SIGNALS)
    sigaddset(&set, sig);
  // Acts at once on the calling thread and replaces its whole mask, so signals blocked before but
  // not listed here become deliverable. Threads it creates later inherit the mask.
  pthread_sigmask(SIG_SETMASK, &set, nullptr);
}

void RySignalHandler::blockAllThisThread()
{
  sigset_t set;
  sigfillset(&set);
  pthread_sigmask(SIG_SETMASK, &set, nullptr);
}

void RySignalHandler::addHandler(RyFunctor1<int> *functor, int position)
{
  // 1 puts the functor first and 2 puts it last; with other values it is not added. The list
  // stores only the pointer, so the functor has to live until it is removed.
  if (position == 1)
    ourHandlerList.push_front(functor);
  else if (position == 2)
    ourHandlerList.push_back(functor);
  else
    RyLog::log(RyLog::Terse, "RySignalHandler::addHandler: Invalid position.");
}

void RySignalHandler::removeHandler(RyFunctor1<int> *functor)
{
  // Drops every entry with this pointer, so a functor added twice is gone after one call.
  ourHandlerList.remove(functor);
}

void RySignalHandler::removeAllHandlers()
{
  ourHandlerList.clear();
}

const char *RySignalHandler::signalName(int sig)
{
  std::map<int, std::string>::const_iterator it = ourSigMap.find(sig);
  return it == ourSigMap.end() ? "" : it->second.c_str();
}

bool RySignalHandler::isFaultSignal(int sig)
{
  return sig == SIGSEGV || sig == SIGFPE || sig == SIGILL || sig == SIGBUS;
}

void RySignalHandler::signalCB(int sig)
{
  RyLog::log(RyLog::Verbose, "RySignalHandler::runThread: Received signal '%s' Number %d ",
             signalName(sig), sig);
  for (RyFunctor1<int> *functor : ourHandlerList)
    functor->invoke(sig);
  if (ourHandlerList.empty())
    RyLog::log(RyLog::Terse,
               "RySignalHandler::runThread: No handler function. Unhandled signal '%s' Number %d",
               signalName(sig), sig);
  if (isFaultSignal(sig))
  {
    // Returning from a fault handler would run the faulting instruction again. Instead the default
    // action is restored, the signal is unblocked, since it is blocked while its handler runs, and
    // raised again, so the process ends with the signal's own status.
    route(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
  }
}
