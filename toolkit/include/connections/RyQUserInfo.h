#ifndef RYQUSERINFO_H
#define RYQUSERINFO_H

#include <string>

/// The user name and password of a robot-server login, as 8-bit texts; a
/// copyable value.  The password is a secret: it is never logged or shown.
class RyQUserInfo
{
public:
  RyQUserInfo() = default;
  RyQUserInfo(const std::string &userName, const std::string &password);

  const char *getUserName() const { return myUserName.c_str(); }
  const char *getPassword() const { return myPassword.c_str(); }
  void setUserName(const std::string &userName) { myUserName = userName; }
  void setPassword(const std::string &password) { myPassword = password; }

private:
  std::string myUserName;
  std::string myPassword;
};

#endif // RYQUSERINFO_H
