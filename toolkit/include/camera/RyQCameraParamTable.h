#ifndef RYQCAMERAPARAMTABLE_H
#define RYQCAMERAPARAMTABLE_H

#include <QPointer>
#include <QString>
#include <list>
#include <map>
#include <set>

#include "RyConfigArg.h"
#include "RyQArgTable.h"

class QTimer;
class RyQCameraCollectionData;

/// The parameters of one camera as an editable table.  Edits made within
/// 30 ms of each other are handed to the camera collection together, each
/// parameter once with its last value, in row order; values that come from
/// the server are shown as they arrive.
class RyQCameraParamTable : public RyQArgTable
{
  Q_OBJECT

public:
  static constexpr int SEND_MS = 30;

  RyQCameraParamTable(const QString &cameraName, RyQCameraCollectionData *collection,
                      QWidget *parent = nullptr);
  ~RyQCameraParamTable() override;

  /// Shows another camera's parameters; edits not sent yet are dropped.
  virtual void setCamera(const QString &cameraName, RyQCameraCollectionData *collection);
  QString cameraName() const { return myCameraName; }
  RyQTableEditItem *createIntItem(RyConfigArg *arg) override;
  virtual bool addPendingParam(const QString &paramName);
  virtual bool removePendingParam(const QString &paramName);

public slots:
  void handleValueChanged(int row, int column) override;
  virtual void handleTimeout();
  void handleParamSaved(const QString &cameraName, const QString &paramName);
  void handleParamUpdated(const QString &cameraName, const QString &paramName);

signals:
  void paramPendingChanged(bool isPending);

private:
  RyConfigArg *findArg(const QString &paramName);

  bool myIsLoaded = false;
  QString myCameraName;
  QPointer<RyQCameraCollectionData> myCameraCollection;
  std::list<RyConfigArg> myParams;
  QTimer *mySendTimer = nullptr;
  std::set<int> myPendingRows;
  std::map<QString, int> myPendingSaves;
};

#endif // RYQCAMERAPARAMTABLE_H
