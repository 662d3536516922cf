#ifndef RYQDOUBLESPINBOX_H
#define RYQDOUBLESPINBOX_H

#include <QSpinBox>

class RyQDoubleValidator;

/// A fixed-point entry with one to four decimals.
///
/// The Qt spin box holds the value times 10 to the power of the precision.
/// doubleValueChanged() tells whether the change was committed from the
/// keyboard (Tab, Backtab, Return or Enter).
class RyQDoubleSpinBox : public QSpinBox
{
  Q_OBJECT

public:
  /// A precision outside 1 to 4 is reported, and the spin box then works
  /// in whole units.
  RyQDoubleSpinBox(int precision, double minValue, double maxValue,
                   double step = 1.0, QWidget *parent = nullptr,
                   const char *name = nullptr);
  ~RyQDoubleSpinBox() override;

  /// The value shown.
  virtual double getDoubleValue();
  int getPrecision() const { return myPrecision; }
  int getScale() const { return myScale; }

  void stepBy(int steps) override;
  QValidator::State validate(QString &input, int &pos) const override;

public slots:
  /// Shows the value and emits doubleValueChanged(), also when the value
  /// is the one already shown.
  virtual void setDoubleValue(double value);
  virtual void handleValueChanged(int value);

signals:
  void doubleValueChanged(double value, bool isKeyCommit);

protected:
  QString textFromValue(int value) const override;
  int valueFromText(const QString &text) const override;
  bool event(QEvent *event) override;

  int myPrecision;
  int myScale;
  double myDoubleValue;
  bool myIsKeyCommit;
  RyQDoubleValidator *myValidator;
};

#endif // RYQDOUBLESPINBOX_H
