/*
 * Moves a small picture over a label by timer ticks. setAnimating picks the starting position and
 * starts the timer, handleTimeout steps the position and repaints the strip, and paintEvent draws
 * the picture there. A negative position means still, and both ticking and painting check for it.
 * The strip ends and the pictures must be set before animating, since the starting position is
 * computed from them.
 */
#include "KwEProgressLabel.h"

#include <QPainter>
#include <QTimer>

#include "RyQGlobal.h"

KwEProgressLabel::KwEProgressLabel(QWidget *parent, const char *name, Qt::WindowFlags flags)
  : RyQLabel(parent, name, flags),
    myIsAscending(false),
    myStartX(-1),
    myEndX(-1),
    myCurrentX(-1),
    myTimer(new QTimer(this)),
    myAnimationRate(50)
{
  connect(myTimer, &QTimer::timeout, this, &KwEProgressLabel::handleTimeout);
}

KwEProgressLabel::~KwEProgressLabel() = default;

bool KwEProgressLabel::isAnimating() const { return myTimer->isActive(); }

int KwEProgressLabel::timerInterval() const { return myTimer->interval(); }

void KwEProgressLabel::setPixmaps(const QPixmap &enabled, const QPixmap &disabled,
                                  const QPixmap &moving)
{
  myEnabledPixmap = enabled;
  myDisabledPixmap = disabled;
  myMovingPixmap = moving;
  setEnabled(true);
}

void KwEProgressLabel::setStartX(int x) { myStartX = x; }

void KwEProgressLabel::setEndX(int x) { myEndX = x; }

void KwEProgressLabel::setAscending(bool isAscending) { myIsAscending = isAscending; }

void KwEProgressLabel::setAnimationRate(int msecs) { myAnimationRate = msecs; }

void KwEProgressLabel::setEnabled(bool isEnabled)
{
  if (isEnabled)
  {
    RyQLabel::setPixmap(myEnabledPixmap);
    return;
  }
  RyQLabel::setPixmap(myDisabledPixmap);
  setAnimating(false);
}

void KwEProgressLabel::setAnimating(bool isOn)
{
  if (!RYQ_ASSERT(myTimer != NULL))
    return;
  if (isOn)
  {
    myCurrentX = myIsAscending ? myStartX : myEndX - myMovingPixmap.width();
    myTimer->start(myAnimationRate);
    update();
    return;
  }
  // Cleared before the repaint, so that paintEvent leaves the moving picture out.
  myCurrentX = -1;
  myTimer->stop();
  repaintStrip();
}

void KwEProgressLabel::handleTimeout()
{
  // Also ends a run whose start was negative, as when the strip ends were never set.
  if (myCurrentX < 0)
  {
    myTimer->stop();
    return;
  }
  // With start 10, end 50 and a picture 8 wide, last is 42: ascending wraps from 42 to 10,
  // descending from 10 to 42.
  const int last = myEndX - myMovingPixmap.width();
  if (myIsAscending)
  {
    ++myCurrentX;
    if (myCurrentX > last)
      myCurrentX = myStartX;
  }
  else
  {
    --myCurrentX;
    if (myCurrentX < myStartX)
      myCurrentX = last;
  }
  repaintStrip();
}

void KwEProgressLabel::repaintStrip()
{
  if (myEndX >= myStartX)
    repaint(myStartX, 0, myEndX - myStartX + 1, height());
}

void KwEProgressLabel::paintEvent(QPaintEvent *event)
{
  RyQLabel::paintEvent(event);
  if (myCurrentX < 0)
    return;
  QPainter painter(this);
  painter.drawPixmap(myCurrentX, 0, myMovingPixmap);
}
