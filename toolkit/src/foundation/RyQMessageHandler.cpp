#include "RyQMessageHandler.h"

#include <string>

#include "RyLog.h"
#include "RyQGlobal.h"

namespace RyQ {

void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
  Q_UNUSED(context);
  RyLog::LogLevel level = RyLog::Terse;
  switch (type) {
  case QtDebugMsg:
  case QtInfoMsg:
    level = RyLog::Verbose;
    break;
  case QtWarningMsg:
  case QtCriticalMsg:
    level = RyLog::Normal;
    break;
  case QtFatalMsg:
    level = RyLog::Terse;
    break;
  default:
    return;
  }
  // Most debug messages are dropped by the log's level: skip the conversion.
  if (!RyLog::isLogged(level))
    return;
  // Qt's messages often carry file names, so they are written in the local
  // 8-bit encoding, as paths are.
  const QString text = (type == QtFatalMsg) ? QString("RyQFatal: %1").arg(message) : message;
  RyLog::log(level, "%s", RyQ::toStdPath(text).c_str());
}

} // namespace RyQ
