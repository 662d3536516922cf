// File transfer over loopback: a 100 MB file downloaded and uploaded
// through our client's file services and our server's file handler, against
// a plain socket copy of the same bytes in the same run (read from a file in
// chunks of 30000 bytes, sent over a TCP connection on 127.0.0.1, written to
// a file).
//
// Goal: each transfer reaches at least 50 % of the plain copy's throughput.
// The three run in turn, five rounds; the medians count. RY_TRANSFER_MB
// changes the size.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RyClientBase.h"
#include "RyClientFileFromClient.h"
#include "RyClientFileToClient.h"
#include "RyFunctor.h"
#include "RyLog.h"
#include "RyServerBase.h"
#include "RyServerHandlerFiles.h"
#include "RyTime.h"
#include "RyUtil.h"

namespace
{
constexpr int CHUNK = 30000;

// Receives the result of a transfer. The fields are atomic because main polls them while the
// callback may run on another thread.
struct Outcome
{
  // The functor keeps the address of this object, so an Outcome has to stay where it was made; the
  // atomic members already rule out copying.
  Outcome() : cb(this, &Outcome::got) {}
  void got(int value)
  {
    // The code is stored before the flag, so whoever sees done set also reads the code that
    // belongs to it.
    code = value;
    done = true;
  }
  std::atomic<bool> done{false};
  std::atomic<int> code{0};
  RyFunctor1C<Outcome, int> cb;
};

// Repeats a 1 MiB block and cuts the last write to size: 100,000,000 bytes are 95 whole blocks and
// 385,280 bytes more.
bool writeSource(const std::string &path, long bytes)
{
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    return false;
  std::vector<char> block(1 << 20);
  // The product alone would repeat every 256 bytes; the shifted term changes every 512 bytes and
  // varies the pattern.
  for (size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<char>((i * 131) ^ (i >> 9));
  for (long written = 0; written < bytes; written += static_cast<long>(block.size()))
    std::fwrite(block.data(), 1, std::min<long>(static_cast<long>(block.size()), bytes - written),
                file);
  // Closing flushes what is still buffered, so a write that fails this late is reported as well.
  return std::fclose(file) == 0;
}

// File -> socket -> file, the receiving end on a thread of its own; -1 on
// failure, else milliseconds.
int plainCopy(const std::string &from, const std::string &to)
{
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  // The port was left at 0, so the system picks a free one. getsockname writes it back into addr,
  // which the sender then connects to.
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
    return -1;
  RyTime started;
  // The thread uses the locals of this function by reference, so it has to be joined before they
  // go out of scope.
  std::thread receiver([&]() {
    int conn = accept(listener, nullptr, nullptr);
    FILE *out = std::fopen(to.c_str(), "wb");
    std::vector<char> buf(CHUNK);
    ssize_t got;
    // recv returns 0 once the sender has closed its end and all bytes are read; that is the normal
    // end of the loop.
    while (conn >= 0 && out != nullptr && (got = recv(conn, buf.data(), buf.size(), 0)) > 0)
      std::fwrite(buf.data(), 1, static_cast<size_t>(got), out);
    if (out != nullptr)
    {
      std::fflush(out);
      // Makes the measured time include writing the data out to storage, not just handing it to
      // the system's cache.
      fsync(fileno(out));
      std::fclose(out);
    }
    if (conn >= 0)
      close(conn);
  });
  int sender = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool ok = connect(sender, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
  FILE *in = std::fopen(from.c_str(), "rb");
  std::vector<char> buf(CHUNK);
  size_t got;
  while (ok && in != nullptr && (got = std::fread(buf.data(), 1, buf.size(), in)) > 0)
    for (size_t sent = 0; ok && sent < got;)
    {
      // send may take less than it was offered: if 12,000 of 30,000 bytes go out, the next pass
      // offers the other 18,000. MSG_NOSIGNAL turns a connection closed by the peer into an error
      // return instead of a signal that would end the process.
      ssize_t n = send(sender, buf.data() + sent, got - sent, MSG_NOSIGNAL);
      ok = n > 0;
      sent += n > 0 ? static_cast<size_t>(n) : 0;
    }
  if (in != nullptr)
    std::fclose(in);
  // Has to come before the join: the receiver reads until the end of the stream, and with the
  // socket still open both threads would wait forever.
  close(sender);
  receiver.join();
  close(listener);
  // Read after the join, so the time covers the receiver's writing and fsync too.
  return ok ? started.msecSince() : -1;
}

// Counts in units of 1,000,000 bytes: 100,000,000 bytes in 50 ms are 2000 MB/s. A time of 0 or the
// -1 of a failed copy gives 0, which main takes as no baseline.
double mbPerSecond(long bytes, int msecs)
{
  return msecs <= 0 ? 0 : bytes / 1e6 / (msecs / 1000.0);
}
}

int main()
{
  RyLog::init(RyLog::StdOut, RyLog::Terse, "", false, false, false);
  long megabytes = 100;
  // Text that is not a number reads as 0 and is raised to 1 MB.
  if (const char *text = std::getenv("RY_TRANSFER_MB"))
    megabytes = std::max(1, std::atoi(text));
  const long bytes = megabytes * 1000 * 1000;

  // mkdtemp replaces the X's in place, so this has to be a writable array.
  char dirTemplate[] = "/tmp/ry_bench_transferXXXXXX";
  if (mkdtemp(dirTemplate) == nullptr)
  {
    std::printf("could not make a temporary folder\n");
    return 1;
  }
  const std::string dir = dirTemplate;
  const std::string serverDir = dir + "/server";
  mkdir(serverDir.c_str(), 0700);
  const std::string source = dir + "/source.bin";
  if (!writeSource(source, bytes) || !writeSource(serverDir + "/served.bin", bytes))
  {
    std::printf("could not write the %ld MB files\n", megabytes);
    return 1;
  }

  RyServerBase server(false, "Bench");
  RyServerHandlerFiles files(&server, serverDir.c_str());
  RyClientBase client;
  if (!server.open(0, "127.0.0.1"))
    return 1;
  // The server has to be running on its own before the connect below, which blocks this thread
  // until it is through.
  server.runAsync();
  if (!client.blockingConnect("127.0.0.1", server.getTcpPort(), false))
  {
    std::printf("the client could not connect\n");
    return 1;
  }
  client.runAsync();
  RyClientFileToClient getter(&client);
  Outcome down;
  getter.addUpdateCallback(&down.cb);
  RyClientFileFromClient putter(&client);
  Outcome up;
  putter.addUpdateCallback(&up.cb);

  std::vector<int> plainTimes, downTimes, upTimes;
  bool plainOk = true, downOk = true, upOk = true;
  for (int round = 0; round < 5; ++round)
  {
    int plain = plainCopy(source, dir + "/plain.bin");
    // A failed copy still adds its -1 to the list to keep the rounds aligned; this flag keeps the
    // median from being used.
    plainOk = plainOk && plain >= 0;
    plainTimes.push_back(plain);

    // Cleared before the request goes out; a flag left from the previous round would end the wait
    // at once.
    down.done = false;
    RyTime downStarted;
    getter.getFileFromDirectory(nullptr, "served.bin", (dir + "/downloaded.bin").c_str());
    // Checks every millisecond for at most ten minutes. After a timeout done is still false, so
    // the round counts as failed although its time is recorded.
    while (!down.done && downStarted.msecSince() < 600000)
      RyUtil::sleep(1);
    downTimes.push_back(downStarted.msecSince());
    // A round succeeds when the callback came, its code is 0 and the file has the full size; the
    // contents are not compared.
    downOk = downOk && down.done && down.code == 0 &&
             RyUtil::sizeFile(dir + "/downloaded.bin") == bytes;

    up.done = false;
    RyTime upStarted;
    bool sent = putter.putFileToDirectory(nullptr, "uploaded.bin", source.c_str(),
                                          RyClientFileFromClient::PACE_FULL);
    // When the upload could not be started the wait is skipped, and up.done, still false, marks
    // the round as failed.
    while (sent && !up.done && upStarted.msecSince() < 600000)
      RyUtil::sleep(1);
    upTimes.push_back(upStarted.msecSince());
    upOk = upOk && up.done && up.code == 0 &&
           RyUtil::sizeFile(serverDir + "/uploaded.bin") == bytes;
  }
  // Takes the list by value, so sorting leaves the caller's in round order for the printout below.
  // Of five times it returns the third.
  auto median = [](std::vector<int> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  int plainMs = plainOk ? median(plainTimes) : -1;
  int downMs = median(downTimes);
  int upMs = median(upTimes);

  client.stopRunning();
  client.disconnect();
  // No request reaches the handler once the server is closed.
  server.close();

  double plain = mbPerSecond(bytes, plainMs);
  double downRate = mbPerSecond(bytes, downMs);
  double upRate = mbPerSecond(bytes, upMs);
  std::printf("%ld MB over 127.0.0.1, medians of 5 rounds\n", megabytes);
  std::printf("  plain socket copy: %d ms, %.0f MB/s\n", plainMs, plain);
  std::printf("  download:          %d ms, %.0f MB/s, %.0f %% of the plain copy%s\n", downMs,
              downRate, plain > 0 ? 100 * downRate / plain : 0, downOk ? "" : " (FAILED)");
  std::printf("  upload:            %d ms, %.0f MB/s, %.0f %% of the plain copy%s\n", upMs, upRate,
              plain > 0 ? 100 * upRate / plain : 0, upOk ? "" : " (FAILED)");
  std::printf("  each round (plain, download, upload ms):");
  for (size_t i = 0; i < plainTimes.size(); ++i)
    std::printf(" %d/%d/%d", plainTimes[i], downTimes[i], upTimes[i]);
  std::printf("\n");
  // Without the test for a positive baseline, a failed plain copy with its rate of 0 would let any
  // transfer pass. At 1000 MB/s for the plain copy, each transfer needs 500.
  bool met = downOk && upOk && plain > 0 && downRate >= plain / 2 && upRate >= plain / 2;
  std::printf("  goal (each at least 50 %% of the plain copy): %s\n", met ? "met" : "NOT met");

  std::system(("rm -rf '" + dir + "'").c_str());
  // The exit status tells whether the transfers worked; a missed goal is only printed.
  return downOk && upOk ? 0 : 1;
}
