#ifndef RYQDEGREESSPINBOX_H
#define RYQDEGREESSPINBOX_H

#include <QSpinBox>

class RyQDegreesValidator;

/// An angle entry in degrees with one decimal.
///
/// The Qt spin box holds tenths of a degree.  The arrows cycle through
/// -179.9 to 180.0 degrees; a typed angle may go up to 360.0 and is then
/// normalised to the range above -180 up to 180 (-180 itself is shown as
/// the minimum, -179.9).  degreesChanged() tells whether the change was
/// committed from the keyboard (Tab, Backtab, Return or Enter).
class RyQDegreesSpinBox : public QSpinBox
{
  Q_OBJECT

public:
  explicit RyQDegreesSpinBox(QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQDegreesSpinBox() override;

  /// The angle shown, in degrees.
  virtual double getDegrees();

  void stepBy(int steps) override;
  QValidator::State validate(QString &input, int &pos) const override;

public slots:
  /// Normalises the angle and shows it; emits degreesChanged() unless the
  /// angle is the one already shown.
  virtual void setDegrees(double degrees);
  virtual void handleValueChanged(int value);

signals:
  void degreesChanged(double degrees, bool isKeyCommit);

protected:
  QString textFromValue(int value) const override;
  int valueFromText(const QString &text) const override;
  bool event(QEvent *event) override;

  double myDegrees;
  bool myIsKeyCommit;
  RyQDegreesValidator *myValidator;
};

#endif // RYQDEGREESSPINBOX_H
