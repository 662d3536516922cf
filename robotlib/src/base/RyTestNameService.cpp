/*
 * Answers lookups of host names ending in .test from a table in memory and sends other names to
 * the system's resolver. Setters write whole entries under one mutex. resolve() may block on the
 * condition variable until its entry allows an answer, while resolveAtOnce() answers only where no
 * waiting is needed. setEntry(), clear() and release() wake the waiting lookups, which then read
 * the table again. RySocket uses none of this until install() hands it both functions, and hold()
 * works only on a name already entered.
 */
#include "RyTestNameService.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "RyLog.h"
#include "RySocket.h"

const char *const RyTestNameService::ENVIRONMENT_VARIABLE = "RY_TEST_SEAM_NAME_SERVICE";

namespace
{
const char TEST_DOMAIN[] = ".test";
/// The longest delay an entry may ask for: a day.
constexpr long MAX_DELAY_MS = 24L * 3600 * 1000;

struct Entry
{
  enum Kind
  {
    ADDRESS,
    NONE,
    NEVER
  };
  // A default Entry means "no such name"; noSuchName() and the "none" value of parseEntry() rely
  // on that.
  Kind kind = NONE;
  in_addr address = {};
  int delayMs = 0;
  // Keeps lookups waiting even after their delay is over, until release() clears it.
  bool isHeld = false;
  /// Answers its first lookup only; every later one never answers.
  bool isOnce = false;
  // Raised by resolve() and resolveAtOnce() alike. It starts again at 0 when setEntry() replaces
  // the entry.
  int lookups = 0;
};

/// Made once and never freed: lookups wait in it on threads that may
/// outlive every object of the program.
struct Service
{
  std::mutex mutex;
  std::condition_variable changed;
  std::unordered_map<std::string, Entry> entries;
  // Lookups now inside resolve()'s loop, whether they wait out a delay, a hold or a name that
  // never answers.
  int waiting = 0;
  /// Counts the clear() calls: a lookup waiting when one came answers,
  /// even when the test names its host again before it wakes.
  unsigned long clears = 0;
};

// The first caller makes the object. The language guards a local static against two threads making
// it at once, and it is ready even for calls from static constructors.
Service &service()
{
  static Service *it = new Service();
  return *it;
}

std::string lowered(const std::string &name)
{
  std::string key = name;
  // The cast matters: tolower() is undefined for negative values, which a plain char above 127 can
  // have.
  for (char &c : key)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

bool isTestName(const std::string &key)
{
  // sizeof counts the closing zero, so the suffix is 5 characters long. "a.test" passes with 6;
  // ".test" alone fails because something must stand before the dot.
  const size_t suffix = sizeof(TEST_DOMAIN) - 1;
  return key.size() > suffix && key.compare(key.size() - suffix, suffix, TEST_DOMAIN) == 0;
}

/// A dotted quad of this machine (127.0.0.0/8).
bool isLoopback(const std::string &text, in_addr *address)
{
  in_addr parsed = {};
  if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1 || (ntohl(parsed.s_addr) >> 24) != 127)
    return false;
  *address = parsed;
  return true;
}

bool setEntry(const std::string &name, const Entry &entry)
{
  const std::string key = lowered(name);
  if (!isTestName(key))
    return false;
  Service &s = service();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Replaces the whole entry, so a hold and the lookup count of an earlier entry for this name
    // are gone.
    s.entries[key] = entry;
  }
  // All waiters share one condition whatever name they wait for, so waking just one could wake the
  // wrong one.
  s.changed.notify_all();
  return true;
}

bool resolve(const char *host, in_addr *address)
{
  // A null host turns into empty text here, which is no test name, so the original pointer goes on
  // to systemResolve().
  const std::string key = lowered(host != nullptr ? host : "");
  if (!isTestName(key))
    return RySocket::systemResolve(host, address);
  Service &s = service();
  std::unique_lock<std::mutex> lock(s.mutex);
  auto found = s.entries.find(key);
  if (found == s.entries.end())
    return false;
  // Counted before any waiting, so lookups() shows a lookup that is still blocked.
  ++found->second.lookups;
  // A name that answered once and whose name server has gone since.
  const bool isGone = found->second.isOnce && found->second.lookups > 1;
  // Fixed once per lookup: if the entry is replaced meanwhile, its new delay does not move this
  // moment. The steady clock keeps it unaffected by changes of the wall time.
  const auto due = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(found->second.delayMs);
  ++s.waiting;
  const unsigned long clears = s.clears;
  bool isFound = false;
  while (true)
  {
    // Looked for again each time: the test may change or drop the entry.
    found = s.entries.find(key);
    if (found == s.entries.end() || s.clears != clears)
      break;
    const Entry &entry = found->second;
    // These cases have no deadline and sleep until a notification. isOnce is read from the present
    // entry, so a lookup stuck on a spent name gets free when answer() replaces it, but stays
    // stuck when answerOnce() does. A held entry first passes through the timed wait below, then
    // waits here.
    if (entry.kind == Entry::NEVER || (isGone && entry.isOnce) ||
        (entry.isHeld && std::chrono::steady_clock::now() >= due))
    {
      s.changed.wait(lock);
      continue;
    }
    if (std::chrono::steady_clock::now() < due)
    {
      // May return before the due time, by a notification or for no reason at all, so the loop
      // judges everything again.
      s.changed.wait_until(lock, due);
      continue;
    }
    // A NONE entry ends the wait too, but gives false and leaves *address alone.
    isFound = entry.kind == Entry::ADDRESS;
    if (isFound)
      *address = entry.address;
    break;
  }
  --s.waiting;
  return isFound;
}

/// The answer of a name that needs no waiting: 1 or 0; -1 when the
/// lookup waits (a delay, held, never) or the name is not the stand-in's.
int resolveAtOnce(const char *host, in_addr *address)
{
  const std::string key = lowered(host != nullptr ? host : "");
  if (!isTestName(key))
    return -1;
  Service &s = service();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto found = s.entries.find(key);
  if (found == s.entries.end())
    return 0;
  Entry &entry = found->second;
  // Leaves before counting, so a resolve() call that follows counts the lookup just once. The
  // first lookup of a "once" entry passes here, and its count makes the later ones wait.
  if (entry.kind == Entry::NEVER || entry.isHeld || entry.delayMs > 0 ||
      (entry.isOnce && entry.lookups > 0))
    return -1;
  ++entry.lookups;
  if (entry.kind != Entry::ADDRESS)
    return 0;
  *address = entry.address;
  return 1;
}

/// One entry of the environment's form; false when it is not one.
bool parseEntry(const std::string &text, std::string *name, Entry *entry)
{
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0)
    return false;
  *name = text.substr(0, equals);
  const std::string value = text.substr(equals + 1);
  if (!isTestName(lowered(*name)))
    return false;
  *entry = Entry();
  if (value == "never")
  {
    entry->kind = Entry::NEVER;
    return true;
  }
  if (value == "none")
    return true;
  static const std::string ONCE = "once:";
  std::string answer = value;
  if (answer.compare(0, ONCE.size(), ONCE) == 0)
  {
    entry->isOnce = true;
    answer.erase(0, ONCE.size());
  }
  const size_t at = answer.find('@');
  // Without an '@', at is npos and substr() takes the whole text.
  if (!isLoopback(answer.substr(0, at), &entry->address))
    return false;
  entry->kind = Entry::ADDRESS;
  if (at == std::string::npos)
    return true;
  const std::string delay = answer.substr(at + 1);
  // Nine digits give at most 999999999, which fits even a 32-bit long, so strtol() cannot
  // overflow. Allowing digits alone also rules out signs and blanks.
  if (delay.empty() || delay.size() > 9 ||
      delay.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long ms = std::strtol(delay.c_str(), nullptr, 10);
  if (ms > MAX_DELAY_MS)
    return false;
  entry->delayMs = static_cast<int>(ms);
  return true;
}
} // namespace

void RyTestNameService::install() { RySocket::setNameResolver(&resolve, &resolveAtOnce); }

// The table stays as it is; a later install() answers from the same entries.
void RyTestNameService::uninstall() { RySocket::setNameResolver(nullptr); }

void RyTestNameService::clear()
{
  Service &s = service();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.entries.clear();
    // Changed under the same lock as the table, so a waking lookup sees both changes together.
    ++s.clears;
  }
  s.changed.notify_all();
}

bool RyTestNameService::answer(const std::string &name, const std::string &address, int delayMs)
{
  Entry entry;
  if (!isLoopback(address, &entry.address) || delayMs < 0)
    return false;
  entry.kind = Entry::ADDRESS;
  entry.delayMs = delayMs;
  return setEntry(name, entry);
}

bool RyTestNameService::answerOnce(const std::string &name, const std::string &address,
                                   int delayMs)
{
  Entry entry;
  if (!isLoopback(address, &entry.address) || delayMs < 0)
    return false;
  entry.kind = Entry::ADDRESS;
  entry.delayMs = delayMs;
  entry.isOnce = true;
  return setEntry(name, entry);
}

bool RyTestNameService::noSuchName(const std::string &name) { return setEntry(name, Entry()); }

bool RyTestNameService::never(const std::string &name)
{
  Entry entry;
  entry.kind = Entry::NEVER;
  return setEntry(name, entry);
}

bool RyTestNameService::hold(const std::string &name)
{
  Service &s = service();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto found = s.entries.find(lowered(name));
  if (found == s.entries.end())
    return false;
  // No notification is needed, since a hold can only lengthen a wait: a lookup in its delay sees
  // the flag when it wakes.
  found->second.isHeld = true;
  return true;
}

void RyTestNameService::release(const std::string &name)
{
  Service &s = service();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    auto found = s.entries.find(lowered(name));
    if (found != s.entries.end())
      found->second.isHeld = false;
  }
  s.changed.notify_all();
}

int RyTestNameService::lookups(const std::string &name)
{
  Service &s = service();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto found = s.entries.find(lowered(name));
  return found != s.entries.end() ? found->second.lookups : 0;
}

int RyTestNameService::waiting()
{
  Service &s = service();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.waiting;
}

bool RyTestNameService::addEntries(const std::string &entries)
{
  // Everything is parsed before anything is stored, so one bad entry leaves the table untouched.
  // If a name appears twice, the later entry wins.
  std::vector<std::pair<std::string, Entry>> parsed;
  size_t begin = 0;
  while (begin <= entries.size())
  {
    size_t end = entries.find(';', begin);
    if (end == std::string::npos)
      end = entries.size();
    const std::string text = entries.substr(begin, end - begin);
    if (!text.empty())
    {
      std::pair<std::string, Entry> one;
      if (!parseEntry(text, &one.first, &one.second))
        return false;
      parsed.push_back(one);
    }
    // For the last piece end is the text's size, so begin passes it and the loop stops: "a;b"
    // gives begin 0, 2, then 4. Empty pieces are skipped, which permits a trailing ';'.
    begin = end + 1;
  }
  for (const auto &one : parsed)
    setEntry(one.first, one.second);
  return true;
}

bool RyTestNameService::installFromEnvironment()
{
  const char *value = std::getenv(ENVIRONMENT_VARIABLE);
  if (value == nullptr || value[0] == '\0')
    return false;
  if (!addEntries(value))
  {
    RyLog::log(RyLog::Terse, "%s refused: \"%s\"", ENVIRONMENT_VARIABLE,
               RyLog::escaped(value).c_str());
    return false;
  }
  install();
  RyLog::log(RyLog::Terse, "Test seam: host names under .test answer as %s says",
             ENVIRONMENT_VARIABLE);
  return true;
}
