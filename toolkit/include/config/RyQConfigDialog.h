#ifndef RYQCONFIGDIALOG_H
#define RYQCONFIGDIALOG_H

#include <QString>

class RyQConfigUserPrefs;

/// The robot configuration dialog.  So far it holds the registry of its
/// preference sets, which the preferences dialog resets to their defaults.
class RyQConfigDialog
{
public:
  /// The persistent set of that name, made (and read from the store) on
  /// first request; an empty name stands for "/ConfigData".  The sets live
  /// until the application ends and save their groups when it quits.
  static RyQConfigUserPrefs *findUserPrefs(const QString &name);
};

#endif // RYQCONFIGDIALOG_H
