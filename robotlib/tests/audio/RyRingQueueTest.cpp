/*
 * Exercises a ring queue through its two ways of writing, filling backSlot() in place and then
 * calling advance(), or push(), against front() and pop() on the reading side. One case reuses a
 * freed slot, the other pushes into a full ring.
 */
#include <gtest/gtest.h>

#include "RyRingQueue.h"

TEST(RyRingQueueTest, FillsDrainsAndReusesItsSlotsInOrder)
{
  RyRingQueue<int> queue(3, -1);
  EXPECT_TRUE(queue.isEmpty());
  // An empty queue answers front() with the constructor's second argument.
  EXPECT_EQ(queue.front(), -1);
  for (int i = 1; i <= 3; ++i)
  {
    ASSERT_NE(queue.backSlot(), nullptr);
    *queue.backSlot() = i;
    queue.advance();
  }
  EXPECT_TRUE(queue.isFull());
  EXPECT_EQ(queue.backSlot(), nullptr);
  queue.advance(); // nothing when full
  EXPECT_EQ(queue.getSize(), 3);

  EXPECT_EQ(queue.front(), 1);
  queue.pop();
  // The freed slot is the next to write, and still holds its old value.
  ASSERT_NE(queue.backSlot(), nullptr);
  EXPECT_EQ(*queue.backSlot(), 1);
  queue.push(4);
  std::vector<int> order;
  while (!queue.isEmpty())
  {
    order.push_back(queue.front());
    queue.pop();
  }
  EXPECT_EQ(order, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(queue.getSize(), 0);
  EXPECT_EQ(queue.getCapacity(), 3);
}

TEST(RyRingQueueTest, PushIntoAFullRingGrowsItAndKeepsTheOrder)
{
  RyRingQueue<int> queue(2, 0);
  queue.push(1);
  queue.push(2);
  queue.pop();
  queue.push(3); // wraps: 2, 3
  queue.push(4); // full: grows
  // Growth went from 2 slots to 3, just enough for the new element, so the ring is full again.
  EXPECT_EQ(queue.getCapacity(), 3);
  EXPECT_TRUE(queue.isFull());
  std::vector<int> order;
  while (!queue.isEmpty())
  {
    order.push_back(queue.front());
    queue.pop();
  }
  EXPECT_EQ(order, (std::vector<int>{2, 3, 4}));
}
