// Directory and file data of a robot (listed from our own file server on
// 127.0.0.1) and of the local disk.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "RyQClientDirData.h"
#include "RyQClientFileData.h"
#include "RyQFileServerFixture.h"
#include "RyQLocalDirData.h"
#include "RyQLocalFileData.h"
#include "RyQSignalSpy.h"

namespace {

QStringList names(const QList<RyQFileData *> &list)
{
  QStringList result;
  for (RyQFileData *entry : list)
    result.append(entry->fileName() + (entry->isDir() ? "/" : ""));
  return result;
}

/// Robot directory data whose next listing's end can be stopped on the
/// connection's thread: once before the data hears of it, and once after,
/// each until the test lets it go on.  While it stops, the connection
/// handles no other reply.
class SteppedDirData : public RyQClientDirData
{
public:
  using RyQClientDirData::RyQClientDirData;
  enum Step
  {
    NONE,
    ARMED,
    BEFORE,
    AFTER
  };
  void holdNextEnd() { setStep(ARMED); }
  /// Lets the held end go on to its next stop (or to its end).
  void goOn()
  {
    std::lock_guard<std::mutex> guard(myStepMutex);
    myStep = myStep == BEFORE ? ARMED : NONE;
    myStepChanged.notify_all();
  }
  Step step()
  {
    std::lock_guard<std::mutex> guard(myStepMutex);
    return myStep;
  }

protected:
  void handleUpdated(int returnCode) override
  {
    const bool isHeld = stopAt(BEFORE);
    RyQClientDirData::handleUpdated(returnCode);
    if (isHeld)
      stopAt(AFTER);
  }

private:
  void setStep(Step step)
  {
    std::lock_guard<std::mutex> guard(myStepMutex);
    myStep = step;
    myStepChanged.notify_all();
  }
  /// Waits (a bounded time) while the step is the one reached.
  bool stopAt(Step step)
  {
    std::unique_lock<std::mutex> guard(myStepMutex);
    if (myStep != ARMED)
      return false;
    myStep = step;
    myStepChanged.notify_all();
    myStepChanged.wait_for(guard, std::chrono::seconds(10), [this, step] { return myStep != step; });
    return true;
  }
  std::mutex myStepMutex;
  std::condition_variable myStepChanged;
  Step myStep = NONE;
};

class ClientDirDataTest : public RyQFileServerFixture
{
protected:
  void SetUp() override
  {
    RyQFileServerFixture::SetUp();
    ryqWriteFile(base.path(), "maps/office.map", "office\n");
    ryqWriteFile(base.path(), "maps/old/2007.map", "old\n");
    ryqWriteFile(base.path(), "notes.txt", "notes\n");
    ryqWriteFile(base.path(), ".hidden", "h\n");
    startServer();
    data.reset(new SteppedDirData(robotId, &client));
    cds.reset(new RyQSignalSpy(data.get(), &RyQDirData::cdComplete));
    refreshes.reset(new RyQSignalSpy(data.get(), &RyQDirData::refreshComplete));
  }
  /// Waits until the first listing (of the default folder) has been
  /// announced, so that it is not taken for the answer to a later change.
  bool waitForFirstListing()
  {
    return ryqWaitUntil([&] { return data->isInitialized() && cds->size() == 1; });
  }
  void TearDown() override
  {
    cds.reset();
    refreshes.reset();
    data.reset();
    RyQFileServerFixture::TearDown();
  }
  /// Waits for the next cdComplete; its success.
  bool nextCd()
  {
    const int before = cds->size();
    if (!ryqWaitUntil([&] { return cds->size() > before; }))
      return false;
    return (*cds)[cds->size() - 1][0].toBool();
  }
  std::unique_ptr<SteppedDirData> data;
  std::unique_ptr<RyQSignalSpy> cds;
  std::unique_ptr<RyQSignalSpy> refreshes;
};

} // namespace

TEST_F(ClientDirDataTest, BrowsesTheRobotsFolders)
{
  // The default folder is asked first; our server's is its top.
  ASSERT_TRUE(waitForFirstListing());
  EXPECT_TRUE((*cds)[0][0].toBool());
  EXPECT_EQ(data->getDefaultDir(), "");
  EXPECT_EQ(data->path(), "");
  EXPECT_TRUE(data->isRoot());
  EXPECT_EQ(names(data->fileList()), (QStringList{"maps/", "notes.txt"}));
  EXPECT_TRUE(data->contains("NOTES.txt", false));
  EXPECT_FALSE(data->contains("NOTES.txt", true));

  data->cd("maps");
  ASSERT_TRUE(nextCd());
  EXPECT_EQ(data->path(), "maps");
  EXPECT_FALSE(data->isRoot());
  const QList<RyQFileData *> entries = data->fileList();
  ASSERT_EQ(names(entries), (QStringList{"old/", "office.map"}));
  RyQFileData *office = entries[1];
  EXPECT_EQ(office->filePath(), "maps/office.map");
  EXPECT_EQ(office->dirPath(), "maps/");
  EXPECT_EQ(office->size(), 7);
  EXPECT_TRUE(office->isFile());
  EXPECT_TRUE(office->lastModified().isValid());
  std::unique_ptr<RyQFileData> copy(office->clone());
  EXPECT_EQ(copy->filePath(), "maps/office.map");
  EXPECT_EQ(copy->robotId(), robotId);

  data->cd("old");
  ASSERT_TRUE(nextCd());
  EXPECT_EQ(data->path(), "maps/old");
  data->cdUp();
  ASSERT_TRUE(nextCd());
  EXPECT_EQ(data->path(), "maps");
  // A copy outlives the listing that it came from.
  EXPECT_EQ(copy->fileName(), "office.map");

  data->setPath("/");
  ASSERT_TRUE(nextCd());
  EXPECT_EQ(data->path(), "");
  data->setPath("maps/old");
  ASSERT_TRUE(nextCd());
  EXPECT_EQ(names(data->fileList()), (QStringList{"2007.map"}));

  const QList<RyQFileData *> roots = data->rootList();
  ASSERT_EQ(roots.size(), 1);
  EXPECT_EQ(roots[0]->filePath(), "/");
  EXPECT_EQ(roots[0]->dirPath(), "/");
  EXPECT_EQ(roots[0]->fileName(), "");
}

TEST_F(ClientDirDataTest, RefusedFoldersKeepTheLastGoodListing)
{
  ASSERT_TRUE(waitForFirstListing());
  data->cd("maps");
  ASSERT_TRUE(nextCd());
  data->cd("../..");
  EXPECT_FALSE(nextCd());
  EXPECT_EQ(data->path(), "maps");
  EXPECT_EQ(names(data->fileList()), (QStringList{"old/", "office.map"}));
  data->cd("nothing-here");
  EXPECT_FALSE(nextCd());

  // A refresh completes as a refresh, not as a change of folder.
  data->cdUp();
  ASSERT_TRUE(nextCd());
  const int cdCount = cds->size();
  data->refresh();
  ASSERT_TRUE(ryqWaitUntil([&] { return refreshes->size() == 1; }));
  EXPECT_EQ(cds->size(), cdCount);
  EXPECT_EQ(names(data->fileList()), (QStringList{"maps/", "notes.txt"}));
}

TEST_F(ClientDirDataTest, ANewerFolderReplacesARefreshOrAListingStillUnderway)
{
  ASSERT_TRUE(waitForFirstListing());
  // A refresh followed at once by a change of folder: the change is told
  // as a change (the box rebuilds and remembers the folder), and the
  // replaced refresh is no failure.
  const int cdCount = cds->size();
  data->refresh();
  data->cd("maps");
  ASSERT_TRUE(ryqWaitUntil([&] { return cds->size() > cdCount; }));
  EXPECT_TRUE((*cds)[cds->size() - 1][0].toBool());
  EXPECT_EQ(data->path(), "maps");
  EXPECT_EQ(refreshes->size(), 0);

  // Two folders asked for one after the other: only the last one's
  // listing counts, and the first one's reply is no failed change.
  const int before = cds->size();
  data->cd("old");
  data->setPath("/");
  ASSERT_TRUE(ryqWaitUntil([&] { return cds->size() > before && data->path() == ""; }));
  for (int i = before; i < cds->size(); ++i)
    EXPECT_TRUE((*cds)[i][0].toBool()) << i;
  EXPECT_EQ(names(data->fileList()), (QStringList{"maps/", "notes.txt"}));

  // A refresh asked for while a change of folder is underway (a box shown
  // again, say) leaves the change to end as a change.
  const int beforeRefresh = cds->size();
  data->cd("maps");
  data->refresh();
  ASSERT_TRUE(ryqWaitUntil([&] { return cds->size() > beforeRefresh; }));
  EXPECT_TRUE((*cds)[cds->size() - 1][0].toBool());
  EXPECT_EQ(data->path(), "maps");
  EXPECT_EQ(refreshes->size(), 0);

  // After a refused folder a refresh still lists the folder shown.
  data->cd("nothing-here");
  EXPECT_FALSE(nextCd());
  data->refresh();
  ASSERT_TRUE(ryqWaitUntil([&] { return refreshes->size() == 1; }));
  EXPECT_EQ(names(data->fileList()), (QStringList{"old/", "office.map"}));
}

// The user double-clicks a folder just as the listing before it (the box's
// own refresh, the default folder's) ends: that end is not told as the
// folder's, and a refresh asked for before the folder's listing is in
// (the box shown again) does not replace the folder.
TEST_F(ClientDirDataTest, AFolderAskedForAsTheListingBeforeItEndsIsNotLost)
{
  ASSERT_TRUE(waitForFirstListing());
  QStringList told;
  QObject::connect(data.get(), &RyQDirData::cdComplete, [&](bool ok) {
    told << QString("cd %1 %2: %3").arg(ok).arg(data->path(), names(data->fileList()).join(" "));
  });
  QObject::connect(data.get(), &RyQDirData::refreshComplete, [&] {
    told << QString("refresh %1: %2").arg(data->path(), names(data->fileList()).join(" "));
  });
  data->holdNextEnd();
  data->refresh();
  ASSERT_TRUE(ryqWaitUntil([&] { return data->step() == SteppedDirData::BEFORE; }));
  data->cd("maps");
  data->goOn();
  ASSERT_TRUE(ryqWaitUntil([&] { return data->step() == SteppedDirData::AFTER; }));
  EXPECT_TRUE(data->isListingUnderway()) << "the folder is still awaited";
  data->refresh();
  data->goOn();
  ASSERT_TRUE(ryqWaitUntil([&] { return !told.isEmpty() && !data->isListingUnderway(); }))
      << told.join("\n").toStdString();
  // Whatever came late is told by now too.
  ryqDeliverPostedEvents();
  EXPECT_EQ(told.join(" | ").toStdString(), "cd 1 maps: old/ office.map");
}

TEST(RyQClientFileData, PathsOfEntries)
{
  RyQClientFileData entry(3);
  struct Case
  {
    const char *path;
    const char *filePath;
    const char *dirPath;
    const char *fileName;
  };
  const Case cases[] = {
      {"maps/a.map", "maps/a.map", "maps/", "a.map"},
      {"a.map", "a.map", "", "a.map"},
      {"/", "/", "/", ""},
      {"maps/", "maps/", "maps/", ""},
  };
  for (const Case &c : cases)
  {
    entry.setFile(c.path);
    EXPECT_EQ(entry.filePath(), c.filePath) << c.path;
    EXPECT_EQ(entry.dirPath(), c.dirPath) << c.path;
    EXPECT_EQ(entry.fileName(), c.fileName) << c.path;
  }
  ryqDeliverPostedEvents();
}

TEST(RyQDirData, BareNamesFromARobot)
{
  for (const char *good : {"office.map", "a b.txt", ".profile", "x..y"})
    EXPECT_TRUE(RyQDirData::isBareName(good)) << good;
  for (const char *bad : {"", ".", "..", "maps/a.map", "/etc", "a\\b", "a\nb", "tab\t"})
    EXPECT_FALSE(RyQDirData::isBareName(bad)) << bad;
}

TEST(RyQLocalDirData, ListsAndNavigatesTheLocalDisk)
{
  RyQTestEnv env;
  QTemporaryDir dir;
  ryqWriteFile(dir.path(), "visible", "v");
  ryqWriteFile(dir.path(), ".hidden", "h");
  ryqWriteFile(dir.path(), "B.map", "bb");
  ryqWriteFile(dir.path(), "sub/a.map", "a");
  RyQLocalDirData data;
  EXPECT_TRUE(data.isInitialized());
  EXPECT_EQ(data.path(), QDir::homePath());
  RyQSignalSpy cds(&data, &RyQDirData::cdComplete);

  data.setPath(dir.path());
  ASSERT_EQ(cds.size(), 1);
  EXPECT_TRUE(cds[0][0].toBool());
  EXPECT_EQ(names(data.fileList()), (QStringList{"sub/", "B.map", "visible"}));
  EXPECT_TRUE(data.contains("b.map", false));
  EXPECT_FALSE(data.contains("b.map", true));
  RyQFileData *b = data.fileList()[1];
  EXPECT_EQ(b->size(), 2);
  EXPECT_EQ(b->dirPath(), dir.path() + "/");
  EXPECT_EQ(b->robotId(), 0);

  data.cd("sub");
  EXPECT_TRUE(cds[1][0].toBool());
  EXPECT_EQ(names(data.fileList()), (QStringList{"a.map"}));
  data.cd("nowhere");
  EXPECT_FALSE(cds[2][0].toBool());
  EXPECT_EQ(QDir(data.path()).dirName(), "sub");
  data.cdUp();
  EXPECT_TRUE(cds[3][0].toBool());
  data.setPath(dir.filePath("missing"));
  EXPECT_FALSE(cds[4][0].toBool());
  EXPECT_EQ(data.path(), QDir(dir.path()).absolutePath());

  ryqWriteFile(dir.path(), "late.txt", "l");
  RyQSignalSpy refreshes(&data, &RyQDirData::refreshComplete);
  data.refresh();
  EXPECT_EQ(refreshes.size(), 1);
  EXPECT_TRUE(data.fileList().size() == 4);
  EXPECT_FALSE(data.isRoot());
  data.setPath("/");
  EXPECT_TRUE(data.isRoot());
  ASSERT_EQ(data.rootList().size(), 1);
  EXPECT_EQ(data.rootList()[0]->filePath(), "/");
  ryqDeliverPostedEvents();
}
