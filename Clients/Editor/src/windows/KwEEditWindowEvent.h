#ifndef KWEEDITWINDOWEVENT_H
#define KWEEDITWINDOWEVENT_H

#include <QEvent>
#include <QString>

/// Posted to the main window once an edit window has accepted its close.
class KwEEditWindowEvent : public QEvent
{
public:
  KwEEditWindowEvent(int kind, const QString &filePath);
  ~KwEEditWindowEvent() override;

  /// The event type of these events.
  static QEvent::Type eventType();

  /// 0 for a closed window, the only kind posted.
  int kind() const { return myKind; }
  QString filePath() const { return myFilePath; }

private:
  int myKind;
  QString myFilePath;
};

#endif
