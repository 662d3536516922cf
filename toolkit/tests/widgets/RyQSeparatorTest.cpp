// The separator line: where it is drawn and how it turns with its parent.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <utility>
#include <vector>

#include "RyQSeparator.h"

namespace {

/// The rows of the rendered separator that hold its gray line.
std::vector<int> grayRows(RyQSeparator &separator)
{
  // The image has exactly the size of the separator and starts out white, so a row number in it is
  // a y position in the widget. One pixel in the middle column stands for the whole row.
  QImage image(separator.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  separator.render(&image);
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y)
    if (image.pixel(image.width() / 2, y) == QColor(160, 160, 164).rgb())
      rows.push_back(y);
  return rows;
}

} // namespace

TEST(RyQSeparator, DrawsItsLineHalfTheLineWidthFromTheTop)
{
  // Half the line width, rounded down: 3 gives 1 and 9 gives 4.
  for (const auto &c : {std::pair<int, int>{3, 1}, std::pair<int, int>{9, 4}})
  {
    RyQSeparator separator(nullptr, nullptr, Qt::WindowFlags(), c.first);
    separator.resize(40, c.first);
    EXPECT_EQ(c.second, separator.lineMargin());
    // Comparing the whole list also shows that the line is a single row thick, however large the
    // line width is.
    EXPECT_EQ(std::vector<int>{c.second}, grayRows(separator)) << "line width " << c.first;
    EXPECT_EQ(c.first, separator.minimumHeight());
  }
}

TEST(RyQSeparator, TurnsAcrossItsParent)
{
  QWidget parent;
  parent.resize(200, 120);
  auto *separator = new RyQSeparator(&parent, "sep", Qt::WindowFlags(), 3);
  EXPECT_EQ(Qt::Horizontal, separator->orientation());

  // A separator lies across its parent's direction, so a horizontal parent makes it vertical. It
  // then takes the parent's height of 120 and keeps its line width of 3 as its own width.
  separator->setParentOrientation(Qt::Horizontal);
  EXPECT_EQ(Qt::Vertical, separator->orientation());
  EXPECT_EQ(120, separator->height());
  EXPECT_EQ(3, separator->width());
  EXPECT_EQ(QSizePolicy::Expanding, separator->sizePolicy().verticalPolicy());

  const QSize size = separator->size();
  separator->setOrientation(Qt::Vertical); // unchanged
  EXPECT_EQ(size, separator->size());

  separator->setParentOrientation(Qt::Vertical);
  EXPECT_EQ(Qt::Horizontal, separator->orientation());
  // Turned back, it spans the parent's width.
  EXPECT_EQ(200, separator->width());

  // Without a parent only the orientation is recorded.
  RyQSeparator alone(nullptr, nullptr, Qt::WindowFlags(), 3);
  const QSize aloneSize = alone.size();
  const QSizePolicy alonePolicy = alone.sizePolicy();
  alone.setOrientation(Qt::Vertical);
  EXPECT_EQ(Qt::Vertical, alone.orientation());
  // There is no parent to take a length from, so size and policy stay as they were.
  EXPECT_EQ(aloneSize, alone.size());
  EXPECT_EQ(alonePolicy, alone.sizePolicy());
}
