#ifndef RYQHASANIMATION_H
#define RYQHASANIMATION_H

/// Something that animates: registered with RyQAnimator, it is called once
/// per tick to advance its animation by one frame.
class RyQHasAnimation
{
public:
  virtual ~RyQHasAnimation();
  virtual void animate() = 0;
};

#endif // RYQHASANIMATION_H
