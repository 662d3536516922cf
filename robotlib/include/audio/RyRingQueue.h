#ifndef RYRINGQUEUE_H
#define RYRINGQUEUE_H

#include <vector>

/// A fixed ring of slots used as a queue between a producer and a consumer
/// that each hold the owner's lock.  Slots keep their contents after an
/// element has been taken, so an element that owns a buffer can be reused
/// by the next writer of that slot (see backSlot and advance).
///
/// The queue is empty exactly when it has no front, and then the next slot
/// to write is the first one; it is full when the next slot to write is the
/// front.  Only push grows the ring, and only when it is full.
template <class T>
class RyRingQueue
{
public:
  RyRingQueue(int capacity, const T &nil)
    : mySlots(capacity > 0 ? capacity : 1, nil), myNil(nil)
  {
  }

  bool isEmpty() const { return myFront < 0; }
  bool isFull() const { return myFront >= 0 && myBack == myFront; }

  /// The oldest element, or the nil element when the queue is empty.
  T &front() { return isEmpty() ? myNilCopy = myNil : mySlots[myFront]; }
  /// The slot that the next element goes into, or null when full.
  T *backSlot() { return isFull() ? nullptr : &mySlots[myBack]; }

  /// Commits the back slot as the newest element; nothing when full.
  void advance()
  {
    if (isFull())
      return;
    if (myFront < 0)
      myFront = myBack;
    myBack = (myBack + 1) % static_cast<int>(mySlots.size());
    ++mySize;
  }

  /// Copies the element into the back slot and commits it; a full ring
  /// grows by one slot first.
  void push(const T &element)
  {
    if (isFull())
    {
      mySlots.insert(mySlots.begin() + myBack, element);
      ++myFront;
      // The new slot sits before the front: committing it leaves the ring
      // full again, one larger.
      myBack = (myBack + 1) % static_cast<int>(mySlots.size());
      ++mySize;
      return;
    }
    mySlots[myBack] = element;
    advance();
  }

  /// Takes the oldest element away; its slot keeps its contents.
  void pop()
  {
    if (isEmpty())
      return;
    myFront = (myFront + 1) % static_cast<int>(mySlots.size());
    --mySize;
    if (myFront == myBack)
      clear();
  }

  /// Empties the queue; the slots keep their contents.
  void clear()
  {
    myFront = -1;
    myBack = 0;
    mySize = 0;
  }

  int getSize() const { return mySize; }
  int getCapacity() const { return static_cast<int>(mySlots.size()); }
  /// Every slot, in storage order, for an owner that releases what they hold.
  std::vector<T> &allSlots() { return mySlots; }

private:
  std::vector<T> mySlots;
  T myNil;
  T myNilCopy;
  int myFront = -1;
  int myBack = 0;
  int mySize = 0;
};

#endif
