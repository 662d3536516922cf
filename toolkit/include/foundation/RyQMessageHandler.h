#ifndef RYQMESSAGEHANDLER_H
#define RYQMESSAGEHANDLER_H

#include <QString>
#include <QtGlobal>

namespace RyQ {

/// Qt message handler that routes Qt's messages into the robot library's
/// log (install it with qInstallMessageHandler):
///   debug (and info)       -> RyLog Verbose
///   warning (and critical) -> RyLog Normal
///   fatal                  -> RyLog Terse, as "RyQFatal: <message>"
/// other types are ignored.  The text is always logged as an argument of
/// "%s", never as the format.  The handler returns normally; note that Qt 6
/// ends the program after a fatal message whatever the handler does, so the
/// fatal line is written first.
void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

} // namespace RyQ

#endif // RYQMESSAGEHANDLER_H
