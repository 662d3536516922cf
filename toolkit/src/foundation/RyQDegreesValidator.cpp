/*
 * Forwards its range, decimals, spin box and name unchanged to the RyQDoubleValidator constructor.
 */
#include "RyQDegreesValidator.h"

RyQDegreesValidator::RyQDegreesValidator(double bottom, double top, int decimals,
                                         QSpinBox *spinBox, const char *name)
  : RyQDoubleValidator(bottom, top, decimals, spinBox, name)
{
}

RyQDegreesValidator::~RyQDegreesValidator() = default;
