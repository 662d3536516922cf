#ifndef RYQTASKTESTUTIL_H
#define RYQTASKTESTUTIL_H

// Small helpers shared by the task model and coordinate subject tests.

#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <string>

#include "RyConfigArg.h"
#include "RyQDataSubject.h"

namespace RyQTaskTest {

/// Delivers posted events: signal events, deferred notices.
inline void pump()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

/// How many dataChanged() the subject emits for the change, once a
/// listener has been in place.
inline int noticesAfter(RyQDataSubject &subject, const std::function<void()> &change)
{
  pump();
  int count = 0;
  QObject context;
  QObject::connect(&subject, &RyQDataSubject::dataChanged, &context, [&count]() { ++count; });
  pump();
  change();
  pump();
  return count;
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
