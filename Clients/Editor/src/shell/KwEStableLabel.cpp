/*
 * Raises the minimum width after each fit; adjustSize cannot go below it.
 */
#include "KwEStableLabel.h"

KwEStableLabel::KwEStableLabel(QWidget *parent) : QLabel(parent) {}

KwEStableLabel::~KwEStableLabel() = default;

void KwEStableLabel::setText(const QString &text)
{
  QLabel::setText(text);
  adjustSize();
  setMinimumWidth(width());
}
