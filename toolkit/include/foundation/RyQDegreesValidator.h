#ifndef RYQDEGREESVALIDATOR_H
#define RYQDEGREESVALIDATOR_H

#include "RyQDoubleValidator.h"

/// The validator of the degrees spin box: an angle typed with or without
/// the degree sign.
class RyQDegreesValidator : public RyQDoubleValidator
{
  Q_OBJECT

public:
  RyQDegreesValidator(double bottom, double top, int decimals, QSpinBox *spinBox,
                      const char *name = nullptr);
  ~RyQDegreesValidator() override;
};

#endif // RYQDEGREESVALIDATOR_H
