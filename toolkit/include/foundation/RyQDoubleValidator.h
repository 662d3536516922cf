#ifndef RYQDOUBLEVALIDATOR_H
#define RYQDOUBLEVALIDATOR_H

#include <QDoubleValidator>

class QSpinBox;

/// Validates the text of a spin box that shows a real value kept in scaled
/// integer units: the number is checked without the spin box's suffix, and
/// against the spin box's current integer range, so that a typed value
/// beyond it is left to the spin box to clamp.  The beginning of the
/// spin box's special value text is accepted as well.
class RyQDoubleValidator : public QDoubleValidator
{
  Q_OBJECT

public:
  /// The spin box is the validator's Qt parent and owns it.
  RyQDoubleValidator(double bottom, double top, int decimals, QSpinBox *spinBox,
                     const char *name = nullptr);
  ~RyQDoubleValidator() override;

  QValidator::State validate(QString &input, int &pos) const override;

protected:
  /// The Qt double validator's verdict on a text without suffix.
  QValidator::State validateNumber(QString &input, int &pos) const;

  QSpinBox *mySpinBox;
  /// The decimals the validator was made with; a typed value may have as
  /// many.
  int myDecimals;
};

#endif // RYQDOUBLEVALIDATOR_H
