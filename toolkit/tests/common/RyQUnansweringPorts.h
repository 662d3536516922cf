#ifndef RYQUNANSWERINGPORTS_H
#define RYQUNANSWERINGPORTS_H

// Ports on 127.0.0.1 where no robot server answers, each held while the
// holder lives (so that no other server takes it meanwhile):
// - REFUSED: nothing listens, so every connection is refused (a socket
//   bound and not listening);
// - SILENT: the system takes the connection (a listening socket whose
//   queue has room), and nobody ever accepts it or says a word;
// - FAR: the connection itself is never answered, as from a host far away
//   that is switched off (a listening socket whose queue one connection of
//   the holder's own fills, so the system drops every request).

#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class RyQUnansweringPorts
{
public:
  enum Kind
  {
    REFUSED,
    SILENT,
    FAR
  };

  RyQUnansweringPorts(Kind kind, int count)
  {
    for (int i = 0; i < count; ++i)
      add(kind);
  }
  ~RyQUnansweringPorts()
  {
    for (int fd : myFds)
      if (fd >= 0)
        ::close(fd);
  }
  RyQUnansweringPorts(const RyQUnansweringPorts &) = delete;
  RyQUnansweringPorts &operator=(const RyQUnansweringPorts &) = delete;

  int count() const { return static_cast<int>(myPorts.size()); }
  int port(int i) const { return myPorts.at(static_cast<size_t>(i)); }
  /// Lets a REFUSED port go (one descriptor each), so that a server the
  /// test starts right after may listen on it (a robot that comes up
  /// where it was refused).
  void release(int i)
  {
    int &fd = myFds.at(static_cast<size_t>(i));
    if (fd >= 0)
      ::close(fd);
    fd = -1;
  }

private:
  void add(Kind kind)
  {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0 ||
        (kind != REFUSED && ::listen(fd, kind == FAR ? 0 : 64) != 0))
    {
      if (fd >= 0)
        ::close(fd);
      return;
    }
    myFds.push_back(fd);
    if (kind == FAR && !fill(address))
      return;
    myPorts.push_back(ntohs(address.sin_port));
  }
  /// Connects once, so that the queue holds no more; false when that
  /// connection is not taken.
  bool fill(const sockaddr_in &address)
  {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
      return false;
    myFds.push_back(fd);
    ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    pollfd entry{fd, POLLOUT, 0};
    int error = 1;
    socklen_t length = sizeof(error);
    return ::poll(&entry, 1, 5000) == 1 &&
           ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }

  std::vector<int> myFds;
  std::vector<int> myPorts;
};

#endif // RYQUNANSWERINGPORTS_H
