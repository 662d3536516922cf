#ifndef RYVEXOBLOB_H
#define RYVEXOBLOB_H

/// One connected region of one colour channel as the colour-blob tracking
/// server reports it: its area, centre of gravity and bounding edges, in
/// image pixels.
class RyVexoBlob
{
public:
  RyVexoBlob() = default;
  virtual ~RyVexoBlob() = default;
  RyVexoBlob(const RyVexoBlob &) = default;
  RyVexoBlob &operator=(const RyVexoBlob &) = default;

  int getArea() const { return myArea; }
  int getXCentre() const { return myXCentre; }
  int getYCentre() const { return myYCentre; }
  int getLeft() const { return myLeft; }
  int getRight() const { return myRight; }
  int getTop() const { return myTop; }
  int getBottom() const { return myBottom; }
  void setArea(int area) { myArea = area; }
  void setXCentre(int x) { myXCentre = x; }
  void setYCentre(int y) { myYCentre = y; }
  void setLeft(int left) { myLeft = left; }
  void setRight(int right) { myRight = right; }
  void setTop(int top) { myTop = top; }
  void setBottom(int bottom) { myBottom = bottom; }

protected:
  int myArea = 0;
  int myXCentre = 0;
  int myYCentre = 0;
  int myLeft = 0;
  int myRight = 0;
  int myTop = 0;
  int myBottom = 0;
};

#endif
