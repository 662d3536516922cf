#ifndef RYTESTNAMESERVICE_H
#define RYTESTNAMESERVICE_H

#include <string>

/// A stand-in name service for tests, which every lookup of a host name in
/// the library asks in place of the system's resolver while it is installed
/// (RySocket::setNameResolver). It answers only for names under ".test",
/// the top-level domain kept for testing that no name service on a network
/// answers, each as the test set it: an address of this machine
/// (127.x.x.x), at once, after a delay or once released; "no such name";
/// never; or once and then never (as a name server that has gone away). A ".test" name it was not told of does not resolve; every other
/// name goes to the system's resolver as it would without it.
///
/// The editor installs it only when the environment variable
/// RY_TEST_SEAM_NAME_SERVICE holds entries, which only tests set; it is off
/// otherwise. An entry is "name=address", "name=address@ms" (answered
/// after ms milliseconds), "name=once:address" or "name=once:address@ms"
/// (the first lookup answered so, every later one never), "name=never" or
/// "name=none", entries separated by ";". An entry of any other form, a name outside ".test" or an address
/// off this machine is refused, and with it the whole variable.
///
/// Its answers are given on lookup threads that nobody waits for: its table
/// is made once and never freed, and a lookup held back or never answered
/// waits in it until clear() (which every such lookup then answers "no such
/// name") or the end of the process.
class RyTestNameService
{
public:
  static const char *const ENVIRONMENT_VARIABLE;

  /// Becomes the library's resolver; uninstall() puts the system's back.
  static void install();
  static void uninstall();
  /// Forgets every entry and the counts; held and never-answered lookups
  /// answer "no such name" at once.
  static void clear();

  /// The name resolves to the address (a dotted quad 127.x.x.x) after
  /// delayMs; false (nothing changed) for a name outside ".test" or such
  /// an address. A lookup under way takes the entry as it is when it
  /// answers: a name may move to another address between two lookups.
  static bool answer(const std::string &name, const std::string &address, int delayMs = 0);
  /// The name's first lookup answers as answer() would; every later one
  /// never answers (until clear()).
  static bool answerOnce(const std::string &name, const std::string &address, int delayMs = 0);
  /// The name does not resolve.
  static bool noSuchName(const std::string &name);
  /// The name's lookups never answer (until clear()).
  static bool never(const std::string &name);
  /// The name's lookups wait, after their delay, until release(name): the
  /// test says when a slow name answers.
  static bool hold(const std::string &name);
  static void release(const std::string &name);

  /// Lookups of the name that reached the stand-in since its entry was set.
  static int lookups(const std::string &name);
  /// Lookups waiting in the stand-in now (delayed, held or never answered).
  static int waiting();

  /// Adds the entries of the text (the form of the environment variable);
  /// false, and nothing added, when one of them is not of that form.
  static bool addEntries(const std::string &entries);
  /// Installs the stand-in with the entries of the environment variable;
  /// false (nothing installed) when it is unset or empty, or holds an entry
  /// that is refused (logged).
  static bool installFromEnvironment();
};

#endif // RYTESTNAMESERVICE_H
