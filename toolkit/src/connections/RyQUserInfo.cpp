/*
 * Stores a user name and a password exactly as they are given.
 */
#include "RyQUserInfo.h"

RyQUserInfo::RyQUserInfo(const std::string &userName, const std::string &password)
  : myUserName(userName), myPassword(password)
{
}
