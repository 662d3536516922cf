#ifndef RYSERVERUSERINFO_H
#define RYSERVERUSERINFO_H

#include <map>
#include <set>
#include <string>

#include "RyFileParser.h"
#include "RyFunctor.h"
#include "RyLogLimiter.h"
#include "RyMutex.h"

class RyArgumentBuilder;

/// The users that may log in to a robot server, read from the user file
/// ("UserInfoVersion1", then "user <name> <password> [groups...]" lines and
/// optionally "doNotUse"), with the login check by MD5 digest and each
/// user's command groups. User names and group names compare without regard
/// to letter case.
///
/// Passwords live only in memory: nothing here logs, shows or sends one,
/// and digests are compared in constant time.
class RyServerUserInfo
{
public:
  /// Case-insensitive order of names.
  struct NoCaseLess
  {
    bool operator()(const std::string &a, const std::string &b) const;
  };
  typedef std::set<std::string, NoCaseLess> GroupSet;

  explicit RyServerUserInfo(const char *baseDirectory = "./");
  ~RyServerUserInfo();
  RyServerUserInfo(const RyServerUserInfo &) = delete;
  RyServerUserInfo &operator=(const RyServerUserInfo &) = delete;

  void setBaseDirectory(const char *baseDirectory);
  /// Replaces the users with those of the file; false (with the users read
  /// before the failing line kept) when the file cannot be read or a line
  /// is refused, or when it has no header.
  bool readFile(const char *fileName);
  /// Whether the digest equals MD5(serverKey, passwordKey, password) of the
  /// user. The keys and the digest are never logged.
  bool matchUserPassword(const char *user, const unsigned char password[16],
                         const char *passwordKey, const char *serverKey,
                         bool logFailureVerbosely = false) const;
  /// A copy of the user's groups; empty (and logged) for an unknown user.
  GroupSet getUsersGroups(const char *user) const;
  void logUsers() const;
  bool doNotUse() const { return myDoNotUse; }

protected:
  bool v1HeaderCallback(RyArgumentBuilder *arg);
  bool v1UserCallback(RyArgumentBuilder *arg);
  bool v1DoNotUseCallback(RyArgumentBuilder *arg);
  void removeHandlers();

  RyMutex myDataMutex;
  std::map<std::string, std::string, NoCaseLess> myPasswords;
  std::map<std::string, GroupSet, NoCaseLess> myGroups;
  RyFileParser myParser;
  bool myGotHeader = false;
  bool myDoNotUse = false;
  RyRetFunctor1C<bool, RyServerUserInfo, RyArgumentBuilder *> myV1HeaderCB;
  RyRetFunctor1C<bool, RyServerUserInfo, RyArgumentBuilder *> myV1UserCB;
  RyRetFunctor1C<bool, RyServerUserInfo, RyArgumentBuilder *> myV1DoNotUseCB;
  // Logins refused here are logged a few per interval per kind, with a
  // count of those left out: peers from many addresses can repeat them.
  mutable RyLogLimiter myDeniedLog;
};

#endif
