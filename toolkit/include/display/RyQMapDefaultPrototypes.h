#ifndef RYQMAPDEFAULTPROTOTYPES_H
#define RYQMAPDEFAULTPROTOTYPES_H

#include <QObject>

class RyQMapPrototypeMgr;

/// A fixed set of object types that is put into a registry when the
/// registry is made.  Used as a short-lived local object: make one, call
/// registerDefaults on a registry, drop it.  It owns nothing: every
/// prototype it makes is handed to the registry.
class RyQMapDefaultPrototypes : public QObject
{
  Q_OBJECT

public:
  RyQMapDefaultPrototypes();
  ~RyQMapDefaultPrototypes() override;

  virtual void registerDefaults(RyQMapPrototypeMgr *prototypeMgr) = 0;
};

#endif // RYQMAPDEFAULTPROTOTYPES_H
