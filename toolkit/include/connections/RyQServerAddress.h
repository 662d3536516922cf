#ifndef RYQSERVERADDRESS_H
#define RYQSERVERADDRESS_H

#include <QString>
#include <QtGlobal>

struct sockaddr_in;

/// Where a robot server is: an IPv4 address and a port, as a host name
/// resolves or as a connection reached the server.  Two names of one
/// server ("localhost", the machine's own name, its dotted quad) give equal
/// addresses, which their texts never are; so a server is known by its
/// address, never by the name that an entry gives it.
///
/// Looking a name up may take as long as the name service does, or never
/// end: it runs as a RyNameLookup, which nobody waits for, and
/// fromLookup() reads its answer.  known() answers at once from a dotted
/// quad or from the last answer of that name read in this program (any
/// thread).
class RyNameLookup;

class RyQServerAddress
{
public:
  /// No address (isValid() false).
  RyQServerAddress() = default;
  /// ipv4 in host byte order.
  RyQServerAddress(quint32 ipv4, int port);

  /// The address and port of a socket address (network byte order
  /// inside); invalid for a zero address.
  static RyQServerAddress fromSocketAddress(const sockaddr_in &address);
  /// The address of a host given as a dotted quad, without any lookup;
  /// invalid for a name.
  static RyQServerAddress fromNumericHost(const char *host, int port);
  /// The address a lookup of the host found (its first IPv4 address),
  /// kept for known(); invalid while it has not answered and when the name
  /// does not resolve (which known() forgets).  Never waits.
  static RyQServerAddress fromLookup(const RyNameLookup &lookup, int port);
  /// The address without waiting: the dotted quad itself, else what the
  /// last lookUp() of the name (compared without case) found; invalid when
  /// neither tells.
  static RyQServerAddress known(const char *host, int port);

  bool isValid() const { return myPort > 0 && myIpv4 != 0; }
  /// Host byte order.
  quint32 ipv4() const { return myIpv4; }
  int port() const { return myPort; }
  /// "a.b.c.d:port"; empty when invalid.
  QString toString() const;

  bool operator==(const RyQServerAddress &other) const
  {
    return myIpv4 == other.myIpv4 && myPort == other.myPort;
  }
  bool operator!=(const RyQServerAddress &other) const { return !(*this == other); }

private:
  quint32 myIpv4 = 0;
  int myPort = 0;
};

#endif // RYQSERVERADDRESS_H
