#ifndef RYQINFOSECTIONFACTORIES_H
#define RYQINFOSECTIONFACTORIES_H

/// Registers the factories of the info sections "TaskInfo", "RouteInfo",
/// "SchedTaskInfo", "SchedInfo", "MetaInfo" and "RedavUzov" with the map
/// producer, so that every map loaded afterwards reads them into its map
/// data and writes them back.
class RyQInfoSectionFactories
{
public:
  /// Idempotent: registering again replaces the factories with new ones.
  static void registerAll();
  /// Removes them again (a map then keeps those sections as read).
  static void unregisterAll();
};

#endif // RYQINFOSECTIONFACTORIES_H
