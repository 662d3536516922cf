#ifndef RYQFEEDBACKSLIDER_H
#define RYQFEEDBACKSLIDER_H

#include "RyQSlider.h"

/// A horizontal slider whose handle is the commanded value and which shows
/// a value reported back (the feedback) as a small blue bar over the lower
/// half of the slider, at the place the handle's centre would have for
/// that value.  The bar starts at the maximum.
class RyQFeedbackSlider : public RyQSlider
{
  Q_OBJECT

public:
  RyQFeedbackSlider(int minValue, int maxValue, int pageStep, int value,
                    QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQFeedbackSlider() override;

  int feedbackValue() const { return myFeedbackValue; }
  /// The bar's x position in pixels.
  int feedbackPos() const { return myFeedbackPos; }
  /// The preferred length is 50 pixels.
  QSize sizeHint() const override;

public slots:
  /// Clamps the value into the range (reporting a value outside it) and
  /// moves the bar; nothing for the value shown.
  virtual void setFeedbackValue(int value);

protected:
  virtual void updateFeedbackPos();
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

  int myFeedbackValue;
  int myFeedbackPos;
};

#endif // RYQFEEDBACKSLIDER_H
