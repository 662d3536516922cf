/*
 * Holds a robot server's host name, port and robot name, and builds the texts shown for them. The
 * host:port text is built when first asked for and cached in myHostAndPort, so the setters that
 * change host or port clear the cache. The parse functions at the end take such a text apart
 * again.
 */
#include "RyQRobotServerInfo.h"

#include "RyQGlobal.h"

const RyQRobotServerInfo RyQRobotServerInfo::ourNullInfo(QString(), 0, QString());

RyQRobotServerInfo::RyQRobotServerInfo() : myPort(DEFAULT_PORT) {}

RyQRobotServerInfo::RyQRobotServerInfo(const QString &hostName, int port,
                                       const QString &robotName)
  : myPort(port)
{
  RyQ::toStdString(&myHostName, hostName);
  RyQ::toStdString(&myRobotName, robotName);
}

RyQRobotServerInfo::RyQRobotServerInfo(const QString &hostAndPort)
  : myPort(RyQ::parsePort(hostAndPort))
{
  RyQ::toStdString(&myHostName, RyQ::parseHostName(hostAndPort));
}

RyQRobotServerInfo::RyQRobotServerInfo(const RyQRobotServerInfo &other) = default;

RyQRobotServerInfo::~RyQRobotServerInfo() = default;

RyQRobotServerInfo &RyQRobotServerInfo::operator=(const RyQRobotServerInfo &other)
{
  if (this != &other)
  {
    myHostName = other.myHostName;
    myPort = other.myPort;
    myRobotName = other.myRobotName;
    // The cache comes along, so it still matches the copied host and port.
    myHostAndPort = other.myHostAndPort;
  }
  return *this;
}

// The returned pointer refers to a string inside this object and is good only until that string
// changes or the object goes.
const char *RyQRobotServerInfo::getDisplayName() const
{
  if (!myRobotName.empty())
    return myRobotName.c_str();
  return getHostAndPort();
}

const char *RyQRobotServerInfo::getHostAndPort() const
{
  if (myPort == DEFAULT_PORT)
    return myHostName.c_str();
  if (myHostAndPort.empty())
    myHostAndPort = myHostName + ":" + std::to_string(myPort);
  return myHostAndPort.c_str();
}

void RyQRobotServerInfo::setInfo(const QString &hostName, int port,
                                 const QString &robotName)
{
  RyQ::toStdString(&myHostName, hostName);
  myPort = port;
  RyQ::toStdString(&myRobotName, robotName);
  myHostAndPort.clear();
}

void RyQRobotServerInfo::setHostName(const QString &hostName)
{
  RyQ::toStdString(&myHostName, hostName);
  myHostAndPort.clear();
}

void RyQRobotServerInfo::setPort(int port)
{
  myPort = port;
  myHostAndPort.clear();
}

void RyQRobotServerInfo::setRobotName(const QString &robotName)
{
  // The cached text does not contain the robot name, so it stays valid.
  RyQ::toStdString(&myRobotName, robotName);
}

namespace RyQ {

// Empty parts are dropped before trimming, so "a,,b" gives two entries while "a, ,b" gives three,
// the middle one empty.
QStringList splitCommaList(const QString &text)
{
  QStringList result;
  const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (const QString &part : parts)
    result.append(part.trimmed());
  return result;
}

QString parseHostName(const QString &text)
{
  const int colon = text.indexOf(QLatin1Char(':'));
  const QString host = (colon < 0) ? text : text.left(colon);
  // The result is never a null string, even for null input.
  return host.isNull() ? QString(QLatin1String("")) : host;
}

int parsePort(const QString &text)
{
  const int colon = text.indexOf(QLatin1Char(':'));
  if (colon < 0)
    return RyQRobotServerInfo::DEFAULT_PORT;
  bool ok = false;
  const int port = text.mid(colon + 1).toInt(&ok, 10);
  // host:1234 gives 1234; host:abc and host: both give the default port, as does a text without a
  // colon.
  return ok ? port : RyQRobotServerInfo::DEFAULT_PORT;
}

} // namespace RyQ
