#ifndef RYQTASKTESTUTIL_H
#define RYQTASKTESTUTIL_H

// Small helpers shared by the task model and coordinate subject tests.

#include <QCoreApplication>
#include <QEvent>
#include <string>

#include "RyConfigArg.h"

namespace RyQTaskTest {

/// Delivers posted events: signal events, deferred notices.
inline void pump()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

/// Runs the deferred deletions that destroy() and deleteLater() queued.
inline void deleteLaterNow()
{
  pump();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// A string parameter that owns its text, with an optional display hint.
inline RyConfigArg stringParam(const char *name, const char *value, const char *hint = nullptr)
{
  std::string text(value);
  RyConfigArg param(name, text.data(), "", 0);
  if (hint != nullptr)
    param.setDisplayHint(hint);
  return param;
}

} // namespace RyQTaskTest

#endif // RYQTASKTESTUTIL_H
