#ifndef RYQFEEDBACKSLIDERBOX_H
#define RYQFEEDBACKSLIDERBOX_H

#include <QIcon>
#include <QList>
#include <QWidget>

class QGridLayout;
class RyQFeedbackSlider;
class RyQLabel;
class RyQToolButton;

/// Rows of feedback sliders, each with a label and a step-down and a
/// step-up button.  The kind decides per slider whether a new feedback
/// value also moves the handle.
///
/// Layout type 0 puts a row's buttons on a line of their own below its
/// slider; type 1 puts them on the slider's line, left and right of it.
class RyQFeedbackSliderBox : public QWidget
{
  Q_OBJECT

public:
  /// One slider row.  The widgets belong to the box.
  struct RyQFeedbackSliderInfo
  {
    bool myIsEnabled = true;
    RyQLabel *myLabel = nullptr;
    RyQToolButton *myMinusButton = nullptr;
    RyQToolButton *myPlusButton = nullptr;
    RyQFeedbackSlider *mySlider = nullptr;
  };

  RyQFeedbackSliderBox(int layoutType, QWidget *parent = nullptr, const char *name = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
  ~RyQFeedbackSliderBox() override;

  /// Adds a row and returns its index (-1 without a layout).  A step
  /// button shows its icon set when that is not null, else its text.  The
  /// slider's valueChanged(int) goes to the receiver's member when both
  /// are given.
  int addSlider(const QString &labelText, const QIcon &minusIconSet, const QIcon &plusIconSet,
                const QString &minusText, const QString &plusText, int minValue, int maxValue,
                QObject *receiver = nullptr, const char *member = nullptr);
  /// The row's slider; null for a bad index.
  RyQFeedbackSlider *getSlider(int index);
  QGridLayout *getLayout() { return myLayout; }
  bool isSliderEnabled(int index);
  /// Enables or disables the row's widgets; disabling puts the slider and
  /// its marker back to the minimum without announcing it.
  void setSliderEnabled(int index, bool isEnabled);

  /// The width the widest row label needs.
  virtual int getMaxLabelWidth();
  /// Whether a feedback value also moves the slider's handle.
  virtual bool isFollowingFeedback(RyQFeedbackSlider *slider) = 0;
  /// Moves the handle first when the slider follows its feedback, then the
  /// marker.
  virtual void setFeedbackValue(RyQFeedbackSlider *slider, int value);
  /// Slider and marker to the minimum, without valueChanged().
  virtual void resetSlider(RyQFeedbackSlider *slider);

public slots:
  /// Aligns the sliders of several boxes: the label column is at least
  /// this wide.
  virtual void setMinLabelWidth(int width);

protected:
  int myLayoutType;
  QList<RyQFeedbackSliderInfo *> mySliderInfo;
  QGridLayout *myLayout;
  int myMaxLabelWidth;
};

#endif // RYQFEEDBACKSLIDERBOX_H
