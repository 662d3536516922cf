#ifndef RYQCAMERABOX_H
#define RYQCAMERABOX_H

#include <QPointer>
#include <QWidget>

class RyQCameraData;
class RyQDataVisibleEventFilter;
class RyQLineEdit;

/// A read-only readout of a camera's pan, tilt and zoom, laid out in a row
/// (orientation 0) or a column (1).  It follows its camera data only while
/// it is visible.
class RyQCameraBox : public QWidget
{
  Q_OBJECT

public:
  RyQCameraBox(RyQCameraData *cameraData, QWidget *parent = nullptr, int orientation = 1);

  virtual RyQCameraData *cameraData();
  virtual void setCameraData(RyQCameraData *cameraData);
  /// The pan, tilt and zoom texts shown.
  QString panText() const;
  QString tiltText() const;
  QString zoomText() const;

public slots:
  virtual void handleInitialized();
  virtual void handleDataChanged();
  virtual void handleDataDestroyed();
  virtual void clear();

private:
  void createControls(RyQCameraData *cameraData);

  QPointer<RyQCameraData> myCameraData;
  RyQDataVisibleEventFilter *myFilter = nullptr;
  int myOrientation;
  RyQLineEdit *myFields[3] = {nullptr, nullptr, nullptr};
};

#endif // RYQCAMERABOX_H
