#ifndef RYQSLIDER_H
#define RYQSLIDER_H

#include <QSlider>

/// The toolkit's slider, with slots for one line step up or down so that
/// buttons can step it.
class RyQSlider : public QSlider
{
  Q_OBJECT

public:
  explicit RyQSlider(QWidget *parent = nullptr, const char *name = nullptr);
  RyQSlider(Qt::Orientation orientation, QWidget *parent = nullptr, const char *name = nullptr);
  /// With tick marks below the slider, one every page step.
  RyQSlider(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation,
            QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQSlider() override;

public slots:
  virtual void addLineStep();
  virtual void subtractLineStep();
};

#endif // RYQSLIDER_H
