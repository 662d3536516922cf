#ifndef RYQSPINBOX_H
#define RYQSPINBOX_H

#include <QSpinBox>

/// An integer spin box that takes the text typed into it as soon as it
/// loses the keyboard focus, and not on every key stroke.
class RyQSpinBox : public QSpinBox
{
  Q_OBJECT

public:
  explicit RyQSpinBox(QWidget *parent = nullptr, const char *name = nullptr);
  RyQSpinBox(int minValue, int maxValue, int step = 1, QWidget *parent = nullptr,
             const char *name = nullptr);
  ~RyQSpinBox() override;

protected:
  void focusOutEvent(QFocusEvent *event) override;

private:
  void init(const char *name);
};

#endif // RYQSPINBOX_H
