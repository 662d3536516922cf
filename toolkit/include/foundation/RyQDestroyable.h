#ifndef RYQDESTROYABLE_H
#define RYQDESTROYABLE_H

/// An object that others may still refer to when its owner lets it go.
///
/// destroy() releases the object's resources, announces its end (so that
/// whoever holds it can let go first) and schedules its deletion; the
/// object is deleted later, on the GUI thread.  Owners call destroy()
/// instead of deleting such an object.
class RyQDestroyable
{
public:
  virtual ~RyQDestroyable();
  virtual void destroy() = 0;
};

#endif // RYQDESTROYABLE_H
