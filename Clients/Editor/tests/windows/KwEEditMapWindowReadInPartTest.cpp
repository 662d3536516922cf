// A map window whose file was read only in part (the file cut off inside
// its data): saving it over that file asks first, a refusal leaves the file
// as it was, and once saved the window no longer asks.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "RyQEnv.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMessageBox.h"
#include "RyQUserPrefs.h"

namespace {

bool waitFor(const std::function<bool()> &condition)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 30000)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

QByteArray fileBytes(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class KwEEditMapWindowReadInPartTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, myDir.filePath("settings"));
    RyQEnv::getIt()->setSettingsPath(QString());
    myWasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_NATIVE, QString());
    myMain = std::make_unique<KwEMainWindow>();
    myMain->resize(800, 600);
    myMain->show();
  }

  void TearDown() override
  {
    RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
    delete myWindow;
    myMain.reset();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (RyQEnv::getIt() != nullptr)
      RyQEnv::getIt()->setAutoDeleteMapData(myWasAutoDelete);
  }

  /// Opens a window on a map file of that text; false when its map was
  /// not read in time.
  bool open(const QByteArray &text)
  {
    myPath = myDir.filePath("part.map");
    QFile file(myPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
      return false;
    file.close();
    myWindow = new KwEEditMapWindow(myPath);
    myMain->addEditWindow(myWindow.data());
    return waitFor([this] {
      return myWindow && myWindow->mapData() != nullptr && myWindow->mapData()->isInitialized() &&
             myWindow->map() != nullptr && !myWindow->map()->isSleeping();
    });
  }

  QTemporaryDir myDir{QDir::tempPath() + "/mappart-XXXXXX"};
  std::unique_ptr<KwEMainWindow> myMain;
  QString myPath;
  QPointer<KwEEditMapWindow> myWindow;
  bool myWasAutoDelete = false;
};

} // namespace

TEST_F(KwEEditMapWindowReadInPartTest, SavingOverAFileReadInPartAsksFirst)
{
  const QByteArray cut = "2D-Map\nNumPoints: 12855\nDATA\n5075 30275\n5075 30325\n5075 30";
  ASSERT_TRUE(open(cut));
  ASSERT_TRUE(waitFor([this] { return myWindow->isReadInPart(); }));

  int asked = 0;
  int answer = 1;
  QString text;
  RyQMessageBox::setAnswerHook([&](RyQMessageBox *box) {
    ++asked;
    text = box->text();
    return answer;
  });
  // Cancel: nothing is written, and the window still knows.
  EXPECT_FALSE(myWindow->saveAndWait());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(text.contains("was not read whole")) << text.toStdString();
  EXPECT_EQ(fileBytes(myPath), cut);
  EXPECT_TRUE(myWindow->isReadInPart());

  // Save: the file holds the whole points read, counted.
  answer = 0;
  EXPECT_TRUE(myWindow->saveAndWait());
  EXPECT_EQ(asked, 2);
  const QByteArray saved = fileBytes(myPath);
  EXPECT_TRUE(saved.contains("\nNumPoints: 2\n")) << saved.toStdString();
  EXPECT_TRUE(saved.endsWith("DATA\n5075 30275\n5075 30325\n")) << saved.toStdString();
  EXPECT_FALSE(myWindow->isReadInPart());

  // The file now holds the map: the next save does not ask.
  EXPECT_TRUE(myWindow->saveAndWait());
  EXPECT_EQ(asked, 2);
}

TEST_F(KwEEditMapWindowReadInPartTest, AWholeFileSavesWithoutAQuestion)
{
  ASSERT_TRUE(open("2D-Map\nNumPoints: 2\nDATA\n5075 30275\n5075 30325"));
  EXPECT_FALSE(myWindow->isReadInPart());
  int asked = 0;
  RyQMessageBox::setAnswerHook([&](RyQMessageBox *) {
    ++asked;
    return 1;
  });
  EXPECT_TRUE(myWindow->saveAndWait());
  EXPECT_EQ(asked, 0);
}

// Type lines whose type could not be made, the lines of their objects and
// values no object takes are kept in the file, but the user does not see
// them: every save over the file asks, Cancel writes nothing, and Save
// writes them back as read.
TEST_F(KwEEditMapWindowReadInPartTest, SavingAMapWithLinesItCouldNotUseAsksEachTime)
{
  const QByteArray text = "2D-Map\n"
                          "NumPoints: 2\n"
                          "MapInfo: GoalType Name=Pickup\n"
                          "MapInfo: GoalType Name=pickup\n"
                          "MapInfo: LocationType Label=NoName\n"
                          "MapInfo: LocationType Name=Beacon\n"
                          "MapInfo: ArgDesc Name=Speed Parent=Beacon Type=int Priority=Normal "
                          "Value=5\n"
                          "Vizev: pickup 5100 30300 0.000000 \"\" ICON \"P2\"\n"
                          "Vizev: NoName 5200 30300 0.000000 \"\" ICON \"NN1\"\n"
                          "Vizev: Beacon 5300 30300 0.000000 \"\" ICON \"B1\"\n"
                          "RedavUzov: Params \"B1\" 300\n"
                          "RedavUzov: Params \"NN1\" 9\n"
                          "RedavUzov: Params \"Ghost\" 12\n"
                          "DATA\n5075 30275\n5075 30325\n";
  // The sections' readers and writers, as the program registers them.
  RyQInfoSectionFactories::registerAll();
  struct Unregister {
    ~Unregister() { RyQInfoSectionFactories::unregisterAll(); }
  } unregister;
  ASSERT_TRUE(open(text));
  EXPECT_FALSE(myWindow->isReadInPart());
  int asked = 0;
  int answer = 1;
  QString question;
  RyQMessageBox::setAnswerHook([&](RyQMessageBox *box) {
    ++asked;
    question = box->text();
    return answer;
  });
  EXPECT_FALSE(myWindow->saveAndWait());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(question.contains("holds 6 lines")) << question.toStdString();
  EXPECT_EQ(fileBytes(myPath), text);

  answer = 0;
  for (int save = 2; save <= 3; ++save) {
    EXPECT_TRUE(myWindow->saveAndWait());
    EXPECT_EQ(asked, save);
    const QByteArray saved = fileBytes(myPath);
    for (const char *line :
         {"\nMapInfo: GoalType Name=pickup\n", "\nMapInfo: LocationType Label=NoName\n",
          "\nVizev: pickup 5100 30300 0.000000 \"\" ICON \"P2\"\n",
          "\nVizev: NoName 5200 30300 0.000000 \"\" ICON \"NN1\"\n",
          "\nRedavUzov: Params \"B1\" 300\n", "\nRedavUzov: Params \"Ghost\" 12\n",
          "\nRedavUzov: Params \"NN1\" 9\n"})
      EXPECT_TRUE(saved.contains(line)) << line << "\n" << saved.toStdString();
  }
}
