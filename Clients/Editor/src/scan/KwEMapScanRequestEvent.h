#ifndef KWEMAPSCANREQUESTEVENT_H
#define KWEMAPSCANREQUESTEVENT_H

#include <QEvent>
#include <QString>

/// The end of a scan-processing request, posted to the scan controller:
/// the request type (KwEMapScanner::RequestType), whether it succeeded and
/// a message (the error, or for a save the file actually written).
class KwEMapScanRequestEvent : public QEvent
{
public:
  KwEMapScanRequestEvent(int requestType, bool isSuccess, const QString &message);
  ~KwEMapScanRequestEvent() override;

  int requestType() const { return myRequestType; }
  bool isSuccess() const { return myIsSuccess; }
  const QString &message() const { return myMessage; }

  static QEvent::Type eventType();

private:
  int myRequestType;
  bool myIsSuccess;
  QString myMessage;
};

#endif // KWEMAPSCANREQUESTEVENT_H
