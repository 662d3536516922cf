#ifndef KWEPROGRESSLABEL_H
#define KWEPROGRESSLABEL_H

#include <QPixmap>

#include "RyQLabel.h"

class QTimer;

/// An indeterminate progress picture: a label with a picture over which,
/// while it animates, a small second picture moves one pixel per timer
/// tick along a strip (from start x to end x), starting again at the other
/// end.  "Disabling" it only shows the disabled picture and stops the
/// animation; the widget itself stays enabled.
class KwEProgressLabel : public RyQLabel
{
  Q_OBJECT

public:
  explicit KwEProgressLabel(QWidget *parent = nullptr, const char *name = nullptr,
                            Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwEProgressLabel() override;

  /// Below 0 while still.
  int currentX() const { return myCurrentX; }
  bool isAnimating() const;
  int timerInterval() const;

public slots:
  virtual void setPixmaps(const QPixmap &enabled, const QPixmap &disabled, const QPixmap &moving);
  virtual void setStartX(int x);
  virtual void setEndX(int x);
  virtual void setAscending(bool isAscending);
  virtual void setAnimating(bool isOn);
  /// Takes effect at the next setAnimating(true).
  virtual void setAnimationRate(int msecs);
  /// Shows the enabled or the disabled picture; false also stops.
  virtual void setEnabled(bool isEnabled);
  virtual void handleTimeout();

protected:
  void paintEvent(QPaintEvent *event) override;
  void repaintStrip();

  QPixmap myEnabledPixmap;
  QPixmap myDisabledPixmap;
  QPixmap myMovingPixmap;
  bool myIsAscending;
  int myStartX;
  int myEndX;
  int myCurrentX;
  QTimer *myTimer;
  int myAnimationRate;
};

#endif // KWEPROGRESSLABEL_H
