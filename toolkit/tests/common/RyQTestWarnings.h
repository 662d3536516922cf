#ifndef RYQTESTWARNINGS_H
#define RYQTESTWARNINGS_H

// Collects the Qt messages written while it lives, so that tests can see
// the assertion reports, warnings and debug lines of the code under test.
// Debug lines go to debugs(), everything more severe to warnings().

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <string>

class RyQTestWarnings
{
public:
  RyQTestWarnings()
  {
    ourCurrent = this;
    myPrevious = qInstallMessageHandler(&RyQTestWarnings::handle);
  }
  ~RyQTestWarnings()
  {
    qInstallMessageHandler(myPrevious);
    ourCurrent = nullptr;
  }
  RyQTestWarnings(const RyQTestWarnings &) = delete;
  RyQTestWarnings &operator=(const RyQTestWarnings &) = delete;

  QStringList warnings() const
  {
    QMutexLocker locker(&myMutex);
    return myWarnings;
  }
  QStringList debugs() const
  {
    QMutexLocker locker(&myMutex);
    return myDebugs;
  }
  /// Number of warnings that are assertion reports of the condition.
  int assertCount(const QString &condition) const
  {
    const QString start = QString("ASSERT: \"%1\" in ").arg(condition);
    int count = 0;
    for (const QString &w : warnings())
      if (w.startsWith(start))
        ++count;
    return count;
  }
  /// The assertion reports, one a line: empty when the code met none.
  std::string assertLines() const
  {
    return warnings().filter(QRegularExpression("^ASSERT: ")).join('\n').toStdString();
  }
  int warningCount(const QString &text) const { return static_cast<int>(warnings().count(text)); }
  /// Number of warnings (or debug lines) that hold the text.
  int warningsContaining(const QString &text) const { return containing(warnings(), text); }
  int debugsContaining(const QString &text) const { return containing(debugs(), text); }
  int debugCount(const QString &text) const { return static_cast<int>(debugs().count(text)); }
  bool hasWarningStartingWith(const QString &start) const
  {
    for (const QString &w : warnings())
      if (w.startsWith(start))
        return true;
    return false;
  }

private:
  static int containing(const QStringList &lines, const QString &text)
  {
    int count = 0;
    for (const QString &line : lines)
      if (line.contains(text))
        ++count;
    return count;
  }
  static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
  {
    if (ourCurrent == nullptr)
      return;
    QMutexLocker locker(&ourCurrent->myMutex);
    if (type == QtDebugMsg)
      ourCurrent->myDebugs.append(message);
    else if (type != QtInfoMsg)
      ourCurrent->myWarnings.append(message);
  }

  static inline RyQTestWarnings *ourCurrent = nullptr;
  QtMessageHandler myPrevious = nullptr;
  mutable QMutex myMutex;
  QStringList myWarnings;
  QStringList myDebugs;
};

#endif // RYQTESTWARNINGS_H
