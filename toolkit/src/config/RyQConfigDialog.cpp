#include "RyQConfigDialog.h"

#include <QCoreApplication>
#include <QPointer>
#include <map>

#include "RyQConfigUserPrefs.h"
#include "RyQGlobal.h"

RyQConfigUserPrefs *RyQConfigDialog::findUserPrefs(const QString &name)
{
  // GUI thread only, like the dialog.
  static std::map<QString, QPointer<RyQConfigUserPrefs>> registry;
  const QString group = RyQ::isStringEmpty(name) ? QStringLiteral("/ConfigData") : name;
  QPointer<RyQConfigUserPrefs> &prefs = registry[group];
  if (prefs.isNull())
    prefs = new RyQConfigUserPrefs(group, true, QCoreApplication::instance());
  return prefs.data();
}
