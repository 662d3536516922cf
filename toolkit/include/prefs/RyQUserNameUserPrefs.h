#ifndef RYQUSERNAMEUSERPREFS_H
#define RYQUSERNAMEUSERPREFS_H

#include "RyQStringHistoryUserPrefs.h"

/// The user names entered at login, most recent first.  The environment
/// keeps the one instance, under the group "Users".
class RyQUserNameUserPrefs : public RyQStringHistoryUserPrefs
{
  Q_OBJECT

public:
  RyQUserNameUserPrefs(const QString &group, bool isPersistent,
                       QObject *parent = nullptr, const char *name = nullptr);
  ~RyQUserNameUserPrefs() override;
};

#endif // RYQUSERNAMEUSERPREFS_H
