/*
 * Passes its arguments on to the string history base class, which does all the work.
 */
#include "RyQUserNameUserPrefs.h"

RyQUserNameUserPrefs::RyQUserNameUserPrefs(const QString &group, bool isPersistent,
                                           QObject *parent, const char *name)
  : RyQStringHistoryUserPrefs(group, isPersistent, parent, name)
{
}

RyQUserNameUserPrefs::~RyQUserNameUserPrefs() = default;
