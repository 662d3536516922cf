#include "RyModuleLoader.h"
#include "LogCapture.h"
#include "ScratchDir.h"
#include "Umbo.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The test modules are built beside the test program; each test copies the
// ones it needs into the "lib/" folder of a scratch library directory.
class RyModuleLoaderTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mySavedDirectory = Umbo::getDirectory();
    char exe[PATH_MAX];
    ssize_t len = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(len, 0);
    exe[len] = '\0';
    myBuildDir = exe;
    myBuildDir.erase(myBuildDir.rfind('/'));
    ASSERT_EQ(mkdir(myScratch.file("lib").c_str(), 0755), 0);
    Umbo::setDirectory(myScratch.path().c_str());
  }
  void TearDown() override
  {
    RyModuleLoader::closeAll();
    if (!mySavedDirectory.empty())
      Umbo::setDirectory(mySavedDirectory.c_str());
  }

  // Copies the test module of that kind into the library folder under the
  // given file name, with the given mode.
  std::string install(const std::string &kind, const std::string &fileName, mode_t mode = 0644)
  {
    std::string from = myBuildDir + "/rytestmodule_" + kind + ".so";
    std::string to = myScratch.file("lib/" + fileName);
    FILE *in = fopen(from.c_str(), "rb");
    EXPECT_NE(in, nullptr) << from;
    if (in == nullptr)
      return to;
    FILE *out = fopen(to.c_str(), "wb");
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), in)) > 0)
      fwrite(buf, 1, n, out);
    fclose(in);
    fclose(out);
    chmod(to.c_str(), mode);
    return to;
  }

  ScratchDir myScratch;
  int myFlag = 0;
  std::string myBuildDir;
  std::string mySavedDirectory;
};
} // namespace

TEST_F(RyModuleLoaderTest, LoadsByNameCallsTheEntryPointsAndClosesOnce)
{
  install("good", "good.so");
  LogCapture log;
  // The modules keep the flag's address until they close, which may be at
  // the fixture's end.
  int &flag = myFlag;
  EXPECT_EQ(RyModuleLoader::getModuleDirectory(), myScratch.path() + "/lib/");
  EXPECT_EQ(RyModuleLoader::load("good", nullptr, &flag), RyModuleLoader::STATUS_SUCCESS);
  EXPECT_EQ(flag, 1) << "init got the argument";
  EXPECT_EQ(RyModuleLoader::load("good.so", nullptr, &flag), RyModuleLoader::STATUS_ALREADY_LOADED);

  EXPECT_EQ(RyModuleLoader::close("good"), RyModuleLoader::STATUS_SUCCESS);
  EXPECT_EQ(flag, 2) << "exit ran";
  EXPECT_EQ(RyModuleLoader::close("good"), RyModuleLoader::STATUS_NOT_FOUND);
  EXPECT_TRUE(log.has("Module 'good' could not be found to be closed."));

  flag = 0;
  EXPECT_EQ(RyModuleLoader::reload("good", nullptr, &flag), RyModuleLoader::STATUS_SUCCESS);
  EXPECT_EQ(flag, 1);
  RyModuleLoader::closeAll();
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(RyModuleLoader::close("good", true), RyModuleLoader::STATUS_NOT_FOUND);
}

TEST_F(RyModuleLoaderTest, EntryPointsThatFailOrAreMissing)
{
  install("failing", "failing.so");
  install("noexit", "noexit.so");
  install("bare", "bare.so");
  install("exitfails", "exitfails.so");
  LogCapture log;
  // The modules keep the flag's address until they close, which may be at
  // the fixture's end.
  int &flag = myFlag;

  EXPECT_EQ(RyModuleLoader::load("failing", nullptr, &flag), RyModuleLoader::STATUS_INIT_FAILED);
  EXPECT_TRUE(log.has("Module 'failing.so' failed its init sequence"));
  EXPECT_EQ(RyModuleLoader::close("failing"), RyModuleLoader::STATUS_NOT_FOUND)
      << "a module whose init failed is not kept";

  EXPECT_EQ(RyModuleLoader::load("bare"), RyModuleLoader::STATUS_SUCCESS);
  EXPECT_TRUE(log.has("No module initializer for bare."));

  EXPECT_EQ(RyModuleLoader::load("noexit", nullptr, &flag), RyModuleLoader::STATUS_SUCCESS);
  EXPECT_EQ(RyModuleLoader::close("noexit"), RyModuleLoader::STATUS_SUCCESS);
  EXPECT_TRUE(log.has("Failure to find module exit function for 'noexit.so'"));

  EXPECT_EQ(RyModuleLoader::load("exitfails", nullptr, &flag), RyModuleLoader::STATUS_SUCCESS);
  EXPECT_EQ(RyModuleLoader::close("exitfails"), RyModuleLoader::STATUS_INIT_FAILED);
  EXPECT_TRUE(log.has("Module 'exitfails.so' failed its exit sequence"));
  EXPECT_EQ(RyModuleLoader::close("exitfails"), RyModuleLoader::STATUS_NOT_FOUND);
}

// Modules run with the program's rights: only a named module from the
// library folder is loaded, and only from a file others cannot change.
TEST_F(RyModuleLoaderTest, OnlyBareNamesFromTheLibraryFolderAndNoFileOthersMayWrite)
{
  const std::string elsewhere = install("good", "elsewhere.so");
  ASSERT_EQ(rename(elsewhere.c_str(), myScratch.file("elsewhere.so").c_str()), 0);
  install("good", "open.so", 0646);
  install("good", "group.so", 0664);
  LogCapture log;
  // The modules keep the flag's address until they close, which may be at
  // the fixture's end.
  int &flag = myFlag;

  const struct
  {
    std::string name;
    int status;
    const char *reason;
  } cases[] = {
      {myScratch.file("elsewhere.so"), RyModuleLoader::STATUS_FAILED_OPEN,
       "a module is loaded by its bare name only"},
      {"../elsewhere", RyModuleLoader::STATUS_FAILED_OPEN, "a module is loaded by its bare name only"},
      {"..", RyModuleLoader::STATUS_FAILED_OPEN, "a module is loaded by its bare name only"},
      {"", RyModuleLoader::STATUS_FAILED_OPEN, "a module is loaded by its bare name only"},
      {"elsewhere", RyModuleLoader::STATUS_FAILED_OPEN, "No such file or directory"},
      {"open", RyModuleLoader::STATUS_FAILED_OPEN, "the file may be written by others"},
      {"group", RyModuleLoader::STATUS_SUCCESS, nullptr},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.name);
    LogCapture::clearLines();
    EXPECT_EQ(RyModuleLoader::load(c.name.c_str(), nullptr, &flag), c.status);
    if (c.reason != nullptr)
    {
      EXPECT_TRUE(log.contains(c.reason));
      EXPECT_TRUE(log.contains("Failure to load module '"));
      EXPECT_EQ(flag, 0) << "nothing of the module ran";
    }
  }
  EXPECT_EQ(flag, 1);

  // A directory under a module's name is no module either.
  ASSERT_EQ(mkdir(myScratch.file("lib/dir.so").c_str(), 0755), 0);
  EXPECT_EQ(RyModuleLoader::load("dir"), RyModuleLoader::STATUS_FAILED_OPEN);

  // Quiet loads say nothing.
  LogCapture::clearLines();
  EXPECT_EQ(RyModuleLoader::load("open", nullptr, nullptr, true),
            RyModuleLoader::STATUS_FAILED_OPEN);
  EXPECT_TRUE(LogCapture::lines().empty());
}
