#include "RyServerUserInfo.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "md5.h"

namespace
{
bool isAlphaNumeric(const char *text)
{
  for (const char *c = text; *c != '\0'; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c)))
      return false;
  return true;
}
}

bool RyServerUserInfo::NoCaseLess::operator()(const std::string &a, const std::string &b) const
{
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

RyServerUserInfo::RyServerUserInfo(const char *baseDirectory)
  : myParser("./"), myV1HeaderCB(this, &RyServerUserInfo::v1HeaderCallback),
    myV1UserCB(this, &RyServerUserInfo::v1UserCallback),
    myV1DoNotUseCB(this, &RyServerUserInfo::v1DoNotUseCallback)
{
  myDeniedLog.setKeyedBounds(8, 64);
  myDataMutex.setLogName("RyServerUserInfo::myDataMutex");
  if (baseDirectory != nullptr && baseDirectory[0] != '\0')
    myParser.setBaseDirectory(baseDirectory);
}

RyServerUserInfo::~RyServerUserInfo()
{
  // Passwords do not outlive the object in freed memory.
  for (auto &entry : myPasswords)
    std::fill(entry.second.begin(), entry.second.end(), '\0');
}

void RyServerUserInfo::setBaseDirectory(const char *baseDirectory)
{
  myDataMutex.lock();
  myParser.setBaseDirectory(baseDirectory);
  myDataMutex.unlock();
}

void RyServerUserInfo::removeHandlers()
{
  myParser.removeHandler("UserInfoVersion1", false);
  myParser.removeHandler("user", false);
  myParser.removeHandler("doNotUse", false);
}

bool RyServerUserInfo::readFile(const char *fileName)
{
  myDataMutex.lock();
  removeHandlers();
  for (auto &entry : myPasswords)
    std::fill(entry.second.begin(), entry.second.end(), '\0');
  myPasswords.clear();
  myGroups.clear();
  myParser.addHandler("UserInfoVersion1", &myV1HeaderCB);
  myGotHeader = false;
  myDoNotUse = false;

  if (fileName == nullptr || !myParser.parseFile(fileName, false))
  {
    removeHandlers();
    RyLog::log(RyLog::Terse, "Problem loading server user info");
    myDataMutex.unlock();
    return false;
  }
  removeHandlers();
  bool ok = myGotHeader;
  if (ok)
    RyLog::log(RyLog::Verbose, "Loaded server user info");
  else
    RyLog::log(RyLog::Normal, "Problem loading server user info: no header");
  myDataMutex.unlock();
  return ok;
}

bool RyServerUserInfo::v1HeaderCallback(RyArgumentBuilder *)
{
  removeHandlers();
  if (!myParser.addHandler("user", &myV1UserCB) ||
      !myParser.addHandler("doNotUse", &myV1DoNotUseCB))
  {
    RyLog::log(RyLog::Terse, "RyServerUserInfo::Could not add user info callback");
    return false;
  }
  myGotHeader = true;
  myDoNotUse = false;
  return true;
}

bool RyServerUserInfo::v1UserCallback(RyArgumentBuilder *arg)
{
  if (arg->getCount() < 2)
  {
    RyLog::log(RyLog::Normal, "RyServerUserInfo: Not enough arguments to user info 'user "
                              "<user> <password> <reapingOptional:group>");
    return false;
  }
  const char *user = arg->getArg(0);
  const char *password = arg->getArg(1);
  if (!isAlphaNumeric(user))
  {
    RyLog::log(RyLog::Normal, "RyServerUserInfo: user '%s' has non-alpha-numeric characters in it",
               RyLog::escaped(user).c_str());
    return false;
  }
  if (!isAlphaNumeric(password))
  {
    RyLog::log(RyLog::Normal, "RyServerUserInfo: password has non-alpha-numeric characters in it");
    return false;
  }
  if (myPasswords.find(user) != myPasswords.end())
  {
    RyLog::log(RyLog::Terse, "RyServerUserInfo: Already a user with name %s",
               RyLog::escaped(user).c_str());
    return false;
  }
  myPasswords[user] = password;
  GroupSet &groups = myGroups[user];
  for (size_t i = 2; i < arg->getCount(); ++i)
    groups.insert(arg->getArg(i));
  return true;
}

bool RyServerUserInfo::v1DoNotUseCallback(RyArgumentBuilder *)
{
  myDoNotUse = true;
  return true;
}

bool RyServerUserInfo::matchUserPassword(const char *user, const unsigned char password[16],
                                         const char *passwordKey, const char *serverKey,
                                         bool logFailureVerbosely) const
{
  if (user == nullptr)
    user = "";
  if (!isAlphaNumeric(user))
  {
    long leftOut = 0;
    if (myDeniedLog.allow("characters", &leftOut))
      RyLog::log(RyLog::Normal,
                 "RyServerUserInfo: login denied: user '%s' has non alpha-numeric characters%s",
                 RyLog::escaped(user).c_str(), RyLogLimiter::leftOutText(leftOut).c_str());
    return false;
  }
  auto it = myPasswords.find(user);
  if (it == myPasswords.end())
  {
    long leftOut = 0;
    if (myDeniedLog.allow("no user", &leftOut))
      RyLog::log(RyLog::Normal, "RyServerUserInfo: login denied: No user %s%s",
                 RyLog::escaped(user).c_str(), RyLogLimiter::leftOutText(leftOut).c_str());
    return false;
  }
  if (serverKey == nullptr)
    serverKey = "";
  if (passwordKey == nullptr)
    passwordKey = "";

  md5_state state;
  unsigned char digest[16];
  md5_init(&state);
  md5_append(&state, reinterpret_cast<const uint8_t *>(serverKey),
             static_cast<int32_t>(std::strlen(serverKey)));
  md5_append(&state, reinterpret_cast<const uint8_t *>(passwordKey),
             static_cast<int32_t>(std::strlen(passwordKey)));
  md5_append(&state, reinterpret_cast<const uint8_t *>(it->second.data()),
             static_cast<int32_t>(it->second.size()));
  md5_finish(&state, digest);
  // Every byte is looked at whatever the first difference, so the time the
  // check takes tells a peer nothing about the digest.
  unsigned char difference = 0;
  for (int i = 0; i < 16; ++i)
    difference |= static_cast<unsigned char>(digest[i] ^ password[i]);
  std::memset(digest, 0, sizeof(digest));
  std::memset(&state, 0, sizeof(state));
  if (difference == 0)
    return true;

  long leftOut = 0;
  if (myDeniedLog.allow("wrong password", &leftOut))
    RyLog::log(RyLog::Normal, "RyServerUserInfo: login denied: Wrong password for user %s%s",
               RyLog::escaped(user).c_str(), RyLogLimiter::leftOutText(leftOut).c_str());
  if (logFailureVerbosely)
    RyLog::log(RyLog::Terse, "The password seed is '%s'", passwordKey);
  return false;
}

RyServerUserInfo::GroupSet RyServerUserInfo::getUsersGroups(const char *user) const
{
  GroupSet groups;
  auto it = myGroups.find(user != nullptr ? user : "");
  if (it == myGroups.end())
  {
    RyLog::log(RyLog::Terse, "No user %s", RyLog::escaped(user).c_str());
    return groups;
  }
  return it->second;
}

void RyServerUserInfo::logUsers() const
{
  if (myDoNotUse)
    RyLog::log(RyLog::Terse, "The user info should not be used");
  else
    RyLog::log(RyLog::Terse, "The user info should be used");
  for (const auto &entry : myGroups)
  {
    // The names are the users file's, written as a peer's text is.
    std::string line = "User " + RyLog::escaped(entry.first) + " has groups:";
    for (const std::string &group : entry.second)
      line += " " + RyLog::escaped(group);
    RyLog::log(RyLog::Terse, "%s", line.c_str());
  }
}
