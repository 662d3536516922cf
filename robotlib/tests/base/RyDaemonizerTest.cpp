#include "LogCapture.h"
#include "RyDaemonizer.h"
#include "Umbo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
struct Args
{
  explicit Args(std::vector<std::string> words) : strings(std::move(words))
  {
    for (std::string &s : strings)
      pointers.push_back(&s[0]);
    pointers.push_back(nullptr);
    argc = static_cast<int>(strings.size());
  }
  std::vector<std::string> strings;
  std::vector<char *> pointers;
  int argc;
};
} // namespace

TEST(RyDaemonizerTest, StaysInTheForegroundUnlessAsked)
{
  Args args({"prog", "-other"});
  RyDaemonizer daemonizer(&args.argc, args.pointers.data());
  EXPECT_TRUE(daemonizer.daemonizeIfAsked());
  EXPECT_FALSE(daemonizer.isDaemonized());
  EXPECT_EQ(args.argc, 2);
}

TEST(RyDaemonizerTest, OptionsAreListedWhileTheDaemonizerLives)
{
  {
    LogCapture log;
    Args args({"prog"});
    RyDaemonizer daemonizer(&args.argc, args.pointers.data());
    Umbo::logOptions();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Options for Daemonizing:", "-daemonize",
                                                     "-d", "", "", ""}));
  }
  LogCapture log;
  Umbo::logOptions();
  EXPECT_TRUE(log.lines().empty()) << "a destroyed daemonizer is no longer called";
}

// Runs the daemonizer in a child process: the child is the parent of the
// daemon, prints its line and exits 0; the daemon reports through a pipe
// what its standard output now is, and that logging still works.
TEST(RyDaemonizerTest, DaemonDetachesItsStandardStreams)
{
  int outPipe[2], reportPipe[2];
  ASSERT_EQ(pipe(outPipe), 0);
  ASSERT_EQ(pipe(reportPipe), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
  {
    dup2(outPipe[1], STDOUT_FILENO);
    close(outPipe[1]);
    close(outPipe[0]);
    close(reportPipe[0]);
    Args args({"prog", "-D"});
    RyDaemonizer daemonizer(&args.argc, args.pointers.data());
    bool ok = daemonizer.daemonizeIfAsked();
    // Only the daemon gets here.
    struct stat out, null;
    bool toNull = fstat(STDOUT_FILENO, &out) == 0 && stat("/dev/null", &null) == 0 &&
                  out.st_rdev == null.st_rdev && S_ISCHR(out.st_mode);
    RyLog::log(RyLog::Terse, "logging after daemonizing");
    char report[64];
    snprintf(report, sizeof(report), "%d %d %d %d", ok ? 1 : 0, daemonizer.isDaemonized() ? 1 : 0,
             toNull ? 1 : 0, args.argc);
    ssize_t ignored = write(reportPipe[1], report, strlen(report));
    (void)ignored;
    _exit(0);
  }
  close(outPipe[1]);
  close(reportPipe[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::string printed, report;
  char buf[256];
  ssize_t got;
  while ((got = read(outPipe[0], buf, sizeof(buf))) > 0)
    printed.append(buf, static_cast<size_t>(got));
  while ((got = read(reportPipe[0], buf, sizeof(buf))) > 0)
    report.append(buf, static_cast<size_t>(got));
  close(outPipe[0]);
  close(reportPipe[0]);
  EXPECT_EQ(printed, "Daemon started\n")
      << "nothing of the daemon reaches the old standard output";
  EXPECT_EQ(report, "1 1 1 1");
}
