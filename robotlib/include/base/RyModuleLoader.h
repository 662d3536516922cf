#ifndef RYMODULELOADER_H
#define RYMODULELOADER_H

#include <map>
#include <string>

class RyRobot;

/// Loads shared-object modules that carry an init entry point
/// ("umboInitModule", taking a robot pointer and an untyped argument) and an
/// exit entry point ("umboExitModule"), both answering bool.
///
/// A module is named by its bare name (".so" is added unless the name holds
/// it) and loaded only from the library folder, the "lib/" folder under the
/// library's base directory (Umbo::getDirectory); a module file that others
/// than its owner and group may write is refused. The module table is not
/// locked: modules are loaded and closed during start-up and shutdown on
/// one thread.
class RyModuleLoader
{
public:
  enum Status
  {
    STATUS_SUCCESS = 0,
    STATUS_ALREADY_LOADED = 1,
    STATUS_FAILED_OPEN = 2,
    STATUS_INIT_FAILED = 4,
    STATUS_NOT_FOUND = 6
  };

  static int load(const char *modName, RyRobot *robot = nullptr, void *modArgument = nullptr,
                  bool quiet = false);
  /// close, then load.
  static int reload(const char *modName, RyRobot *robot = nullptr, void *modArgument = nullptr,
                    bool quiet = false);
  static int close(const char *modName, bool quiet = false);
  /// Closes every loaded module.
  static void closeAll();

  /// The folder modules are loaded from; empty while the library has no
  /// base directory.
  static std::string getModuleDirectory();

private:
  RyModuleLoader() = delete;

  static std::map<std::string, void *> ourModMap;
  /// The open file of each loaded module, which names it to the system's
  /// loader for as long as it is loaded.
  static std::map<std::string, int> ourModFiles;
};

#endif
