#include "RyQDirData.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "RyQEmitSignalEvent.h"

#include <functional>

RyQDirData::RyQDirData(QObject *parent, const char *name)
  : RyQDataSubject(parent, name, nullptr, false)
{
}

RyQDirData::~RyQDirData() = default;

bool RyQDirData::isBareName(const QString &name)
{
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return false;
  for (const QChar c : name)
  {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
        c.unicode() == 0x7f || c.category() == QChar::Other_Control)
      return false;
  }
  return true;
}

bool RyQDirData::isListingUnderway() { return false; }

QString RyQDirData::listingError() { return QString(); }

bool RyQDirData::refreshAndWait(int timeoutMs)
{
  // Waits for the end of one listing: the refresh's, or a change of
  // folder's (refresh() does not repeat one underway).
  auto waitForListing = [this, timeoutMs](const std::function<void()> &start) {
    QEventLoop loop;
    bool isListed = false;
    auto listed = [&loop, &isListed] {
      isListed = true;
      loop.quit();
    };
    connect(this, &RyQDirData::refreshComplete, &loop, listed);
    connect(this, &RyQDirData::cdComplete, &loop, listed);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    start();
    if (!isListed)
    {
      timer.start(timeoutMs);
      loop.exec();
    }
    return isListed;
  };
  // The end of a listing asked for before may still be on its way to this
  // thread: it is delivered first, or it would pass for the new one.
  QCoreApplication::sendPostedEvents(this, RyQEmitSignalEvent::eventType());
  // A listing underway was asked for before now, and may miss what has
  // changed since: its end is awaited, then the folder is listed anew.
  QPointer<RyQDirData> guard(this);
  if (isListingUnderway() && !waitForListing([] {}))
    return false;
  if (guard.isNull())
    return false;
  return waitForListing([this] { refresh(); });
}
