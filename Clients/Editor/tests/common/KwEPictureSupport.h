#ifndef KWEPICTURESUPPORT_H
#define KWEPICTURESUPPORT_H

// Pictures of a map of marks: small square patches of scan points at known
// places.  A test saves the map as a picture and checks that each mark
// lands where the view puts it, turned and scaled as the view shows it.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

/// The marks: the four corners of a 10 x 4 metre rectangle and one more
/// off its middle, which tells a picture from its half turn or mirror
/// image.
inline QList<QPointF> kweMarks()
{
  return {QPointF(1000, 1000), QPointF(11000, 1000), QPointF(1000, 5000),
          QPointF(11000, 5000), QPointF(3000, 2000)};
}

/// How far a mark's points reach from its middle (millimetres).
constexpr int KWE_MARK_HALF = 100;

/// The map of the marks: each a 5 x 5 patch of points 50 mm apart; the
/// header lines go before its "DATA" line.
inline QByteArray kweMarksMapText(const QByteArray &headerLines = QByteArray())
{
  QByteArray points;
  int count = 0;
  for (const QPointF &mark : kweMarks())
    for (int dx = -KWE_MARK_HALF; dx <= KWE_MARK_HALF; dx += 50)
      for (int dy = -KWE_MARK_HALF; dy <= KWE_MARK_HALF; dy += 50) {
        points += QByteArray::number(int(mark.x()) + dx) + ' ' +
                  QByteArray::number(int(mark.y()) + dy) + '\n';
        ++count;
      }
  return "2D-Map\nMinPos: 900 900\nMaxPos: 11100 5100\nNumPoints: " +
         QByteArray::number(count) + "\nResolution: 50\n" + headerLines + "DATA\n" + points;
}

/// The middle of the marks' bounding rectangle, which the picture centres.
inline QPointF kweMarksCentre() { return QPointF(6000.5, 3000.5); }

/// The middles of the patches of drawn pixels in the picture: pixels that
/// differ clearly from the background (the corner pixel's colour), taken
/// together when they lie within a few pixels of one another.
inline QList<QPointF> kweDrawnPatches(const QImage &image)
{
  QList<QPointF> patches;
  if (image.isNull())
    return patches;
  const QRgb background = image.pixel(0, 0);
  const int w = image.width();
  const int h = image.height();
  auto isDrawn = [&](int x, int y) {
    const QRgb c = image.pixel(x, y);
    return std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background)) +
               std::abs(qBlue(c) - qBlue(background)) >
           90;
  };
  std::vector<char> seen(size_t(w) * size_t(h), 0);
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (seen[size_t(y0) * w + x0] || !isDrawn(x0, y0))
        continue;
      std::vector<QPoint> todo{QPoint(x0, y0)};
      seen[size_t(y0) * w + x0] = 1;
      double sx = 0;
      double sy = 0;
      int count = 0;
      while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        sx += p.x();
        sy += p.y();
        ++count;
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx) {
            const int x = p.x() + dx;
            const int y = p.y() + dy;
            if (x < 0 || y < 0 || x >= w || y >= h || seen[size_t(y) * w + x] || !isDrawn(x, y))
              continue;
            seen[size_t(y) * w + x] = 1;
            todo.emplace_back(x, y);
          }
      }
      patches.append(QPointF(sx / count, sy / count));
    }
  return patches;
}

/// Whether the picture shows the marks as the view does: the view maps
/// the map to the screen by toScreen (a turn and a scale); the picture,
/// of the given resolution (millimetres per pixel) and margin (pixels),
/// must hold exactly one patch per mark, each where the view's turn puts
/// it about the picture's middle at the picture's scale, and no room
/// beyond the marks but the margin.
inline ::testing::AssertionResult kweShowsMarksAsTheView(const QImage &image,
                                                          const QTransform &toScreen,
                                                          double resolution, int margin)
{
  if (image.isNull())
    return ::testing::AssertionFailure() << "no picture";
  std::ostringstream why;
  const QList<QPointF> patches = kweDrawnPatches(image);
  const double viewScale = std::sqrt(std::abs(toScreen.determinant()));
  const double k = 1.0 / (resolution * viewScale);
  const QPointF middle(image.width() / 2, image.height() / 2);
  const QPointF centreOnScreen = toScreen.map(kweMarksCentre());
  // A pixel of rounding at either end of 10 metres, and the patch's own
  // pixels.
  const double tolerance = 3.5;
  bool isOk = true;
  QList<QPointF> expected;
  for (const QPointF &mark : kweMarks())
    expected << middle + (toScreen.map(mark) - centreOnScreen) * k;
  for (int i = 0; i < expected.size(); ++i) {
    int near = 0;
    for (const QPointF &p : patches)
      near += QLineF(p, expected[i]).length() <= tolerance ? 1 : 0;
    if (near != 1) {
      isOk = false;
      why << "mark (" << kweMarks()[i].x() << ", " << kweMarks()[i].y() << ") should be at ("
          << expected[i].x() << ", " << expected[i].y() << "): " << near
          << " patches there\n";
    }
  }
  for (const QPointF &p : patches) {
    bool isExpected = false;
    for (const QPointF &e : expected)
      isExpected = isExpected || QLineF(p, e).length() <= tolerance;
    if (!isExpected) {
      isOk = false;
      why << "a patch at (" << p.x() << ", " << p.y() << ") where no mark is\n";
    }
  }
  // The marks' own reach plus the margin on every side, no empty bands.
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  for (const QPointF &e : expected) {
    left = std::min(left, e.x());
    right = std::max(right, e.x());
    top = std::min(top, e.y());
    bottom = std::max(bottom, e.y());
  }
  // A mark's patch reaches out its half size along both of the picture's
  // axes, turned with the view.
  const double c = std::abs(toScreen.m11()) / viewScale;
  const double s = std::abs(toScreen.m12()) / viewScale;
  const double reach = KWE_MARK_HALF * (c + s) / resolution + margin;
  const double gaps[4] = {left, image.width() - 1 - right, top, image.height() - 1 - bottom};
  for (double gap : gaps)
    if (std::abs(gap - reach) > 3.5) {
      isOk = false;
      why << "a band of " << gap << " pixels between the marks and the picture's edge ("
          << reach << " expected)\n";
    }
  if (isOk)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "picture " << image.width() << " x " << image.height()
                                       << ", " << patches.size() << " patches:\n"
                                       << why.str();
}

#endif // KWEPICTURESUPPORT_H
