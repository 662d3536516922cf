/*
 * Draws a line with its length written at the middle and a gap left for the text. The length is
 * measured whenever the subject is read, and its text is then sized by computeBoundingRect().
 * Where the text lies on the map depends on the view, so draw() works that out, stores it, and
 * widens the bounding box by it. Changes to the font or the coordinate format run through the same
 * steps again.
 */
#include "RyQMapLineMeasure.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtDebug>
#include <cmath>
#include <limits>

#include "RyQEnv.h"
#include "RyQGeometry.h"
#include "RyQGlobal.h"
#include "RyQLineData.h"
#include "RyQMainWindowUserPrefs.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapView.h"

RyQMapLineMeasure::RyQMapLineMeasure(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                                     RyQMap *map, int layer)
  : RyQMapLine(subject, prefs, map, layer, false),
    myLength(0),
    myMidX(0),
    myMidY(0),
    myTextHeight(0),
    myTextWidth(0),
    myIsTextShown(false),
    myTextRect(0, 0, 0, 0),
    myIsTextRectValid(false),
    myLineRect(0, 0, 0, 0),
    myFont(prefs != nullptr ? prefs->getFont() : RyQMapItemUserPrefs::getDefaultFont()),
    myIsFontScalable(prefs != nullptr ? prefs->isFontScalable()
                                      : RyQMapItemUserPrefs::isDefaultFontScalable()),
    myCoordDisplay(RyQ::getCoordDisplay())
{
  connectSubject();
  RyQMapLineMeasure::handlePrefsChanged();
  RyQEnv *env = RyQEnv::getIt();
  RyQMainWindowUserPrefs *windowPrefs = env != nullptr ? env->getMainWindowUserPrefs() : nullptr;
  // The format of the length text is a window preference, not an item preference, so it needs a
  // connection of its own.
  if (windowPrefs != nullptr)
    connect(windowPrefs, &RyQUserPrefs::prefsChanged, this,
            &RyQMapLineMeasure::handleCoordDisplayPrefsChanged);
}

RyQMapLineMeasure::~RyQMapLineMeasure() = default;

QString RyQMapLineMeasure::shapeId()
{
  return QString("Measure");
}

QString RyQMapLineMeasure::lengthText()
{
  return myLengthText;
}

bool RyQMapLineMeasure::hasToolTip() { return !myLengthText.isEmpty(); }
bool RyQMapLineMeasure::isToolTipWanted() { return true; }
QString RyQMapLineMeasure::toolTipText() { return myLengthText; }

int RyQMapLineMeasure::measure(const QPoint &start, const QPoint &end)
{
  // In doubles, so that no pair of integer points can overflow.
  const double dx = static_cast<double>(end.x()) - start.x();
  const double dy = static_cast<double>(end.y()) - start.y();
  // Rounded to the nearest unit: (0,0) to (3,4) gives 5, and (0,0) to (1,1) gives 1.
  const double length = std::round(std::sqrt(dx * dx + dy * dy));
  // Points far apart on a 32-bit plane can be farther than an int holds.
  if (length >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(length);
}

void RyQMapLineMeasure::updateFromSubject()
{
  RyQMapLine::updateFromSubject();
  RyQLineData *lineData = qobject_cast<RyQLineData *>(mySubject);
  if (!RYQ_ASSERT(lineData != NULL))
    return;
  // The text must be renewed before the bounding box, which takes its width from it. With a
  // subject that is no line, the old length and text stay.
  myLength = measure(lineData->getStartPoint(), lineData->getEndPoint());
  myLengthText = RyQ::toCoordString(myLength);
}

void RyQMapLineMeasure::handlePrefsChanged()
{
  RyQMapLine::handlePrefsChanged();
  RyQMapItemUserPrefs *prefs = userPrefs();
  if (!RYQ_ASSERT(userPrefs() != NULL))
    return;
  const QFont font = prefs->getFont();
  const bool isScalable = prefs->isFontScalable();
  // The text size depends on the font, so only a change here calls for a new box; changes of pen
  // or colour do not.
  if (font != myFont || isScalable != myIsFontScalable) {
    myFont = font;
    myIsFontScalable = isScalable;
    computeBoundingRect();
  }
}

void RyQMapLineMeasure::handleCoordDisplayPrefsChanged()
{
  RyQEnv *env = RyQEnv::getIt();
  if ((env != nullptr && env->isShuttingDown()) || RyQ::getCoordDisplay() == myCoordDisplay)
    return;
  // Recorded before the prototype check below, so that a prototype does not take the same change
  // for a new one next time.
  myCoordDisplay = RyQ::getCoordDisplay();
  // A shape's prototype (each map's line types keep one) has no line to
  // measure: its clones measure theirs when they are made.
  if (qobject_cast<RyQLineData *>(mySubject) == nullptr)
    return;
  // The order matters: first the text in the new format, then the box measured from that text,
  // then the repaint.
  updateFromSubject();
  computeBoundingRect();
  update();
}

const RyQRect &RyQMapLineMeasure::computeBoundingRect()
{
  // The box of the bare line is kept apart, so that draw() can go back to it when the text is
  // hidden.
  myLineRect = RyQMapLine::computeBoundingRect();
  myBoundingRect = myLineRect;
  const QFontMetrics metrics(myFont);
  myTextWidth = metrics.horizontalAdvance(myLengthText);
  myTextHeight = metrics.height();
  // The middle is cut to a whole unit: from 10 to 21 it is 15.
  myMidX = static_cast<int>((myEndX - myStartX) * 0.5 + myStartX);
  myMidY = static_cast<int>((myEndY - myStartY) * 0.5 + myStartY);
  // Until a draw has placed the text there is no text area to include. Afterwards the area of the
  // last draw is used, even if the line has since moved.
  if (myIsTextRectValid)
    myBoundingRect = myLineRect.unite(myTextRect);
  return myBoundingRect;
}

void RyQMapLineMeasure::draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  if (level == 0)
    qDebug("Printing view");
  const bool isScaled = myIsFontScalable && level != 0;
  // A font that scales with the map is judged by its own height; otherwise a fixed map length of
  // 400 stands in for it.
  const double basis = isScaled ? myTextHeight : 400.0;
  // The text needs at least 10 whole pixels: 9.8 is cut to 9 and hides it. Level 0, used for
  // printing, passes in any case.
  myIsTextShown = static_cast<int>(toScreenLength(view, basis)) > 9 || level == 0;

  if (!myIsTextShown || view == nullptr) {
    RyQMapLine::draw(view, rect, painter, level);
    // The old box, which still covers the vanished text, is marked before it shrinks to the line.
    if (myIsTextRectValid)
      addDirtyRect(myBoundingRect);
    myIsTextRectValid = false;
    myBoundingRect = myLineRect;
    return;
  }

  setLinePen(painter);
  painter->save();
  const QPointF s = view->mapToScreen(QPointF(myMidX, myMidY));
  const double k = isScaled ? view->zoom() : 1.0;
  const double w = myTextWidth * k;
  const double h = myTextHeight * k;
  // Centred sideways on the middle, but reaching further down than up. With the middle at
  // (100,100), w 40 and h 10, the box runs from (80,95) to (120,110).
  RyQRect box(s.x() - 0.5 * w, s.y() - 0.5 * h, s.x() - 0.5 * w + w, s.y() - 0.5 * h + 1.5 * h);
  box.normalize();

  const QPointF a = view->mapToScreen(QPointF(myStartX, myStartY));
  const QPointF b = view->mapToScreen(QPointF(myEndX, myEndY));
  double p0[2] = {a.x(), a.y()};
  double p1[2] = {b.x(), b.y()};
  const QPoint start(static_cast<int>(myStartX), static_cast<int>(myStartY));
  const QPoint end(static_cast<int>(myEndX), static_cast<int>(myEndY));
  // On success p0 and p1 hold the points where the line enters and leaves the text box, in screen
  // pixels. They are mapped back because the painter is still drawing in map coordinates at this
  // point.
  if (RyQ::clipLine(p0, p1, box) != 0) {
    const QPointF gapStart = view->mapFromScreen(QPointF(p0[0], p0[1]));
    const QPointF gapEnd = view->mapFromScreen(QPointF(p1[0], p1[1]));
    drawLineAroundText(painter, start, end,
                       QPoint(static_cast<int>(gapStart.x()), static_cast<int>(gapStart.y())),
                       QPoint(static_cast<int>(gapEnd.x()), static_cast<int>(gapEnd.y())));
  } else {
    painter->drawLine(start, end);
  }

  // This replaces the painter's transform instead of adding to it, so text positions are screen
  // pixels divided by k. With k at 2, a box starting at 80 is drawn at 40 and scaled back to 80.
  // The line has to be drawn before this, and restore() brings the map transform back.
  ourScratchMatrix.setMatrix(k, 0, 0, k, 0, 0);
  painter->setWorldTransform(ourScratchMatrix, false);
  if (level == 0) {
    QFont printed(myFont);
    printed.setPointSize(12);
    painter->setFont(printed);
  } else {
    painter->setFont(myFont);
  }
  painter->drawText(static_cast<int>(box.left() / k),
                    static_cast<int>(box.top() / k + myTextHeight), myLengthText);
  painter->restore();

  myTextRect = view->mapFromScreen(box);
  myIsTextRectValid = true;
  // The box from before this draw is marked first, so that the text's former place is covered;
  // only then does the box take in the new text area.
  addDirtyRect(myBoundingRect);
  myBoundingRect = myLineRect.unite(myTextRect);
}

void RyQMapLineMeasure::drawLineAroundText(QPainter *painter, const QPoint &start,
                                           const QPoint &end, const QPoint &gapStart,
                                           const QPoint &gapEnd)
{
  // When both gap ends lie less than 2 units from the line's ends, the text covers nearly all of
  // it. The line is then drawn whole, since leaving the gap would make a short line vanish.
  if ((start - gapStart).manhattanLength() >= 2 || (end - gapEnd).manhattanLength() >= 2) {
    painter->drawLine(start, gapStart);
    painter->drawLine(gapEnd, end);
  } else {
    painter->drawLine(start, end);
  }
}

RyQMapCoordItem *RyQMapLineMeasure::clone(RyQCoordDataSubject *subject)
{
  RyQCoordDataSubject *copySubject = nullptr;
  if (subject != nullptr) {
    // A given subject that is no line is dropped, not replaced by this item's own; the own line is
    // cloned only when no subject was given. The copy is made either way, possibly without a
    // subject.
    if (qobject_cast<RyQLineData *>(subject) != nullptr)
      copySubject = subject;
  } else if (qobject_cast<RyQLineData *>(mySubject) != nullptr) {
    copySubject = mySubject->clone();
  }
  RyQMapLineMeasure *copy = new RyQMapLineMeasure(copySubject, myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}
