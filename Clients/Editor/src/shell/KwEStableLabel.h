#ifndef KWESTABLELABEL_H
#define KWESTABLELABEL_H

#include <QLabel>

/// A label that grows to fit its text but does not shrink, so that a row
/// of changing values does not jitter.  Only a minimum width set back to
/// 0 lets it shrink again.
class KwEStableLabel : public QLabel
{
  Q_OBJECT

public:
  explicit KwEStableLabel(QWidget *parent = nullptr);
  ~KwEStableLabel() override;

  /// Sets the text, fits the label to it and keeps its width as the least.
  virtual void setText(const QString &text);
};

#endif // KWESTABLELABEL_H
