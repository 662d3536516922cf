#ifndef RYQROBOTAUXTEXTDATA_H
#define RYQROBOTAUXTEXTDATA_H

#include <QMutex>
#include <QString>
#include <map>
#include <string>

#include "RyQDataSubject.h"

/// One label that a robot server publishes, with its current value.
struct RyQRobotAuxTextLabel
{
  RyQRobotAuxTextLabel(const char *label = nullptr, const char *value = nullptr)
    : myLabel(label != nullptr ? label : ""), myValue(value != nullptr ? value : "")
  {
  }
  std::string myLabel;
  std::string myValue;
};

/// The text labels of a robot server and their values.  The producer sets
/// the number of label slots, then the labels (announced by
/// labelsChanged()), then the values (announced by dataChanged()).  Its
/// producer is paused while nobody listens; the labels are guarded by the
/// subject's own recursive mutex.
class RyQRobotAuxTextData : public RyQDataSubject
{
  Q_OBJECT

public:
  enum TextSignalId
  {
    LABELS_CHANGED_SIGNAL_ID = 79301
  };

  RyQRobotAuxTextData(int robotId, RyQDataProducer *producer);
  ~RyQRobotAuxTextData() override;

  void emitDataChanged() override;
  int robotId() override;
  QRecursiveMutex *getMutex() override;

  /// Posts labelsChanged() (dropped while the signals are blocked).
  virtual void emitLabelsChanged();
  /// The number of label records (not of slots).
  virtual int labelCount();
  /// Null when the index has no record.
  virtual QString label(int index);
  virtual QString value(int index);
  /// A different count removes every label; no notification.
  virtual void setCount(int count);
  /// The index must lie within the count; no notification.
  virtual void setLabel(int index, const char *text);
  virtual void setValue(int index, const char *text);

  RyQDataProducer *getAuxTextProducer() const { return myAuxTextProducer; }

signals:
  void labelsChanged();

protected:
  void customEvent(QEvent *event) override;
  void setText(int index, const char *text, bool isLabel);

  int myRobotId;
  int myCount;
  std::map<int, RyQRobotAuxTextLabel> myLabels;
  RyQDataProducer *myAuxTextProducer;
  QRecursiveMutex myMutex;
};

#endif // RYQROBOTAUXTEXTDATA_H
