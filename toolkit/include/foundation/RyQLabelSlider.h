#ifndef RYQLABELSLIDER_H
#define RYQLABELSLIDER_H

#include <QWidget>

class RyQLabel;
class RyQSlider;

/// A horizontal slider with its minimum written under its left end, its
/// maximum under its right end and the current value above the handle,
/// moving with it.
class RyQLabelSlider : public QWidget
{
  Q_OBJECT

public:
  /// The orientation is accepted for callers; the slider is horizontal.
  RyQLabelSlider(int minValue, int maxValue, int pageStep, int value,
                 Qt::Orientation orientation, QWidget *parent = nullptr,
                 const char *name = nullptr);
  ~RyQLabelSlider() override;

  virtual QString getMinText();
  virtual QString getMaxText();
  virtual bool isMinMaxVisible();
  virtual bool isCurrentVisible();
  /// Words in place of the two end numbers.
  virtual void setMinMaxText(const QString &minText, const QString &maxText);
  virtual void setMinMaxVisible(bool isVisible);
  virtual void setCurrentVisible(bool isVisible);
  RyQSlider *getSlider() { return mySlider; }
  RyQLabel *currentLabel() const { return myCurrentLabel; }

public slots:
  virtual void handleValueChanged(int value);

protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  /// Puts the current value above the handle.
  void updateCurrentIndent();

  RyQSlider *mySlider;
  RyQLabel *myMinLabel;
  RyQLabel *myMaxLabel;
  RyQLabel *myCurrentLabel;
  bool myIsMinMaxVisible;
  bool myIsCurrentVisible;
};

#endif // RYQLABELSLIDER_H
