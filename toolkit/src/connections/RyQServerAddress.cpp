/*
 * Turns socket addresses, numeric hosts and finished name lookups into an IPv4 address and port,
 * both kept in host byte order. Successful lookups are also remembered in a table shared by the
 * whole process, so that known() can later answer for a name without a new lookup. The table holds
 * addresses only: the port is supplied by the caller each time. A mutex guards every access to it.
 */
#include "RyQServerAddress.h"

#include <QHash>
#include <QMutex>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cctype>
#include <string>

#include "RyNameLookup.h"

namespace
{
/// The most names whose last lookup is kept; one more forgets them all,
/// so that names a peer makes up hold no more than this.
constexpr int MAX_KNOWN_NAMES = 4096;

// Guards ourKnown; held for each read and write of the table.
QMutex ourKnownMutex;
/// Host name (lower case, as bytes) -> address in host byte order.
QHash<QByteArray, quint32> ourKnown;

// Host names don't depend on case, so all spellings of a name share one entry. A null host gives
// the empty key.
QByteArray knownKey(const char *host)
{
  QByteArray key(host != nullptr ? host : "");
  // The detour over unsigned char is needed because tolower() is undefined for negative values,
  // which bytes above 127 are where char is signed.
  for (char &c : key)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

bool isPort(int port) { return port > 0 && port <= 65535; }
} // namespace

// A port outside 1 to 65535 is stored as 0; 70000, for example, becomes 0 and isn't cut down to 16
// bits.
RyQServerAddress::RyQServerAddress(quint32 ipv4, int port)
  : myIpv4(ipv4), myPort(isPort(port) ? port : 0)
{
}

RyQServerAddress RyQServerAddress::fromSocketAddress(const sockaddr_in &address)
{
  if (address.sin_family != AF_INET)
    return RyQServerAddress();
  return RyQServerAddress(ntohl(address.sin_addr.s_addr), ntohs(address.sin_port));
}

// Accepts dotted IPv4 text only and never asks a name server, so it doesn't block. A name or a
// null host gives a default address.
RyQServerAddress RyQServerAddress::fromNumericHost(const char *host, int port)
{
  in_addr address = {};
  if (host == nullptr || ::inet_pton(AF_INET, host, &address) != 1)
    return RyQServerAddress();
  return RyQServerAddress(ntohl(address.s_addr), port);
}

// A lookup in any state other than found or not found leaves the table alone. Numeric hosts are
// answered directly and never stored. A name that was not found also loses its old entry, so
// known() won't go on giving an outdated address.
RyQServerAddress RyQServerAddress::fromLookup(const RyNameLookup &lookup, int port)
{
  const RyNameLookup::State state = lookup.state();
  if (state != RyNameLookup::FOUND && state != RyNameLookup::NOT_FOUND)
    return RyQServerAddress();
  const char *host = lookup.host().c_str();
  const RyQServerAddress numeric = fromNumericHost(host, port);
  if (numeric.isValid() || host[0] == '\0')
    return numeric;
  const QByteArray key = knownKey(host);
  QMutexLocker locker(&ourKnownMutex);
  if (state == RyNameLookup::NOT_FOUND)
  {
    ourKnown.remove(key);
    return RyQServerAddress();
  }
  const quint32 ipv4 = ntohl(lookup.address().s_addr);
  // Refreshing a name that is already in the table doesn't make it grow, so only a new name can
  // empty it.
  if (!ourKnown.contains(key) && ourKnown.size() >= MAX_KNOWN_NAMES)
    ourKnown.clear();
  ourKnown.insert(key, ipv4);
  return RyQServerAddress(ipv4, port);
}

// Answers from the text or the table alone; a name that isn't stored gives a default address.
RyQServerAddress RyQServerAddress::known(const char *host, int port)
{
  const RyQServerAddress numeric = fromNumericHost(host, port);
  if (numeric.isValid() || host == nullptr)
    return numeric;
  const QByteArray key = knownKey(host);
  QMutexLocker locker(&ourKnownMutex);
  auto found = ourKnown.constFind(key);
  return found != ourKnown.constEnd() ? RyQServerAddress(found.value(), port)
                                      : RyQServerAddress();
}

// Takes the bytes from the highest down: for 0x0A000001 the first shift gives 10 and the last mask
// gives 1.
QString RyQServerAddress::toString() const
{
  if (!isValid())
    return QString();
  return QStringLiteral("%1.%2.%3.%4:%5")
    .arg((myIpv4 >> 24) & 0xff)
    .arg((myIpv4 >> 16) & 0xff)
    .arg((myIpv4 >> 8) & 0xff)
    .arg(myIpv4 & 0xff)
    .arg(myPort);
}
