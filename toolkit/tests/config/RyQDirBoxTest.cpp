// The file browser over the local disk and over a robot's folders (our own
// file server on 127.0.0.1): listing, filters, sizes, navigation, and the
// message of a refused folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <atomic>
#include <cmath>
#include <memory>

#include "RyQClientDirData.h"
#include "RyQDirBox.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQFileServerFixture.h"
#include "RyQLocalDirData.h"
#include "RyQMessageBox.h"
#include "RyQScriptedServer.h"
#include "RyQSignalSpy.h"

namespace {

const int ALL_PARTS = RyQDirBox::LOOK_IN | RyQDirBox::CD_UP | RyQDirBox::FILE_TABLE |
                      RyQDirBox::FILE_NAME | RyQDirBox::FILE_FILTER | RyQDirBox::DELETE_BUTTON;

QStringList column(QTableWidget *table, int col)
{
  QStringList result;
  for (int row = 0; row < table->rowCount(); ++row)
    result.append(table->item(row, col) != nullptr ? table->item(row, col)->text() : "<none>");
  return result;
}

int rowOf(QTableWidget *table, const QString &name)
{
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->item(row, 0) != nullptr && table->item(row, 0)->text() == name)
      return row;
  return -1;
}

} // namespace

TEST(RyQDirBox, SizesAreWholeKilobytesRoundedUp)
{
  struct Case
  {
    unsigned int bytes;
    const char *text;
  };
  const Case cases[] = {{0, "0 KB"},    {1, "1 KB"},    {1023, "1 KB"},
                        {1024, "1 KB"}, {1025, "2 KB"}, {4294967295u, "4194304 KB"}};
  for (const Case &c : cases)
    EXPECT_EQ(RyQDirBox::sizeText(c.bytes), c.text) << c.bytes;
  EXPECT_EQ(RyQDirBox::getRootLabel("/home/ann"), "/");
  EXPECT_EQ(RyQDirBox::getRootLabel("maps/sub"), "/");
  EXPECT_EQ(RyQDirBox::getRootLabel("c:/a"), "C:");
}

TEST(RyQDirBox, ListsFiltersAndNavigatesTheLocalDisk)
{
  RyQTestEnv env;
  QTemporaryDir dir;
  ryqWriteFile(dir.path(), "a.map", QByteArray(1025, 'a'));
  ryqWriteFile(dir.path(), "B.MAP", "b");
  ryqWriteFile(dir.path(), "c.Map", "c");
  ryqWriteFile(dir.path(), "notes.txt", "");
  ryqWriteFile(dir.path(), "sub/inner.map", "i");
  RyQLocalDirData data;
  data.setPath(dir.path());
  RyQDirBox box(&data, true, ALL_PARTS);
  ryqDeliverPostedEvents();
  QTableWidget *table = box.fileTable();
  // Everything with the default filter; folders first.
  EXPECT_EQ(column(table, 0), (QStringList{"sub", "a.map", "B.MAP", "c.Map", "notes.txt"}));
  EXPECT_EQ(column(table, 1), (QStringList{" ", "2 KB", "1 KB", "1 KB", "0 KB"}));
  EXPECT_EQ(box.filterComboBox()->currentText(), "All files (*.*)");

  box.setFilters("Maps (*.map *.MAP);;Text (*.txt)", "*.map *.MAP;;*.txt");
  box.handleRefreshComplete();
  EXPECT_EQ(column(table, 0), (QStringList{"sub", "a.map", "B.MAP"})); // letter case counts
  box.handleFilterComboBoxActivated(1);
  EXPECT_EQ(column(table, 0), (QStringList{"sub", "notes.txt"}));

  // A file row is chosen with its full path; the name goes to the edit.
  RyQSignalSpy chosen(&box, &RyQDirBox::fileSelected);
  table->selectRow(rowOf(table, "notes.txt"));
  EXPECT_EQ(box.getEditedFileName(), "notes.txt");
  EXPECT_TRUE(box.hasSelectedFile());
  EXPECT_TRUE(box.deleteButton()->isEnabled());
  box.activateTableRow(rowOf(table, "notes.txt"));
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0][0].toString(), QDir(dir.path()).filePath("notes.txt"));
  QList<RyQFileData *> selected = box.getSelectedFiles();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0]->fileName(), "notes.txt");
  qDeleteAll(selected);

  // Select All adds to what is chosen already: the chosen file stays,
  // the other files join it, the folder is left out.
  box.setAllSelected(true, false);
  selected = box.getSelectedFiles();
  QStringList names;
  for (RyQFileData *file : selected)
    names << file->fileName();
  qDeleteAll(selected);
  EXPECT_EQ(names, QStringList{"notes.txt"}) << "the filter shows only notes.txt and sub";
  box.handleFilterComboBoxActivated(0);
  table->selectRow(rowOf(table, "a.map"));
  box.setAllSelected(true, false);
  box.setAllSelected(true, false);
  selected = box.getSelectedFiles();
  names.clear();
  for (RyQFileData *file : selected)
    names << file->fileName();
  qDeleteAll(selected);
  names.sort();
  EXPECT_EQ(names, (QStringList{"B.MAP", "a.map"})); // the maps the filter shows
  box.setAllSelected(false, false);
  EXPECT_TRUE(box.getSelectedFiles().isEmpty());

  // A folder row is entered.
  box.activateTableRow(rowOf(table, "sub"));
  EXPECT_EQ(column(table, 0), (QStringList{"inner.map"}));
  EXPECT_EQ(box.dirPathList().last(), QDir(dir.path()).filePath("sub"));
  box.handleCdUp();
  EXPECT_EQ(rowOf(table, "sub"), 0);

  box.fileNameEdit()->setText("new.map");
  box.handleFileNameEditReturnPressed();
  ASSERT_EQ(chosen.size(), 2);
  EXPECT_EQ(chosen[1][0].toString(), QDir(data.path()).filePath("new.map"));
}

namespace {

/// The mean lightness (0 black to 255 white) of a pixmap's pixels, each
/// counted as much as it is opaque.
double meanLightness(const QPixmap &pixmap)
{
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  double weight = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor color = image.pixelColor(x, y);
      sum += color.alphaF() * color.lightness();
      weight += color.alphaF();
    }
  return weight > 0 ? sum / weight : 255;
}

} // namespace

// The up-folder button looks as it works: in a folder it can leave, its
// arrow is drawn in the tone of the style's enabled text, not in the grey
// of disabled text, and clearly apart from its own disabled look.
// Each heading of the file list is wide enough for its whole text beside
// the sort arrow, whatever the folder holds: nothing, short names only, or
// names and sizes wider than the headings.
TEST(RyQDirBox, EveryHeadingShowsItsWholeTextWhateverTheFolderHolds)
{
  RyQTestEnv env;
  struct Case
  {
    const char *what;
    QStringList files;
  };
  const Case cases[] = {
    {"an empty folder", {}},
    {"short names", {"a", "b.m"}},
    {"long names", {"a-plan-of-the-whole-third-floor-of-the-building.map"}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    for (const QString &file : c.files)
      ryqWriteFile(dir.path(), file, "x");
    RyQLocalDirData data;
    data.setPath(dir.path());
    RyQDirBox box(&data, true, RyQDirBox::LOOK_IN | RyQDirBox::CD_UP | RyQDirBox::FILE_TABLE);
    box.resize(320, 300);
    box.show();
    ryqDeliverPostedEvents();
    QTableWidget *table = box.fileTable();
    ASSERT_EQ(table->rowCount(), c.files.size());
    QHeaderView *header = table->horizontalHeader();
    ASSERT_TRUE(header->isSortIndicatorShown());
    for (int section = 0; section < table->columnCount(); ++section)
    {
      if (table->isColumnHidden(section))
        continue;
      SCOPED_TRACE(table->horizontalHeaderItem(section)->text().toStdString());
      EXPECT_GE(header->sectionSize(section), header->sectionSizeHint(section));
    }
  }
}

TEST(RyQDirBox, TheUpButtonLooksEnabledWhereItWorks)
{
  const QString icons = qEnvironmentVariable("RY_ICONS_DIR");
  if (icons.isEmpty())
    GTEST_SKIP() << "RY_ICONS_DIR names no icon folder";
  RyQTestEnv env;
  RyQEnv::getIt()->setIconPath(icons + "/");
  QTemporaryDir dir;
  ryqWriteFile(dir.path(), "sub/inner.map", "i");
  RyQLocalDirData data;
  data.setPath(QDir(dir.path()).filePath("sub"));
  RyQDirBox box(&data, false, ALL_PARTS);
  ryqDeliverPostedEvents();
  QToolButton *up = box.cdUpButton();
  ASSERT_TRUE(up->isEnabled());
  const QIcon icon = up->icon();
  ASSERT_FALSE(icon.isNull());
  const double shown = meanLightness(icon.pixmap(up->iconSize(), QIcon::Normal));
  const double greyed = meanLightness(icon.pixmap(up->iconSize(), QIcon::Disabled));
  const QPalette palette = up->palette();
  const int text = palette.color(QPalette::Active, QPalette::ButtonText).lightness();
  const int greyText = palette.color(QPalette::Disabled, QPalette::ButtonText).lightness();
  EXPECT_LT(std::abs(shown - text), std::abs(shown - greyText))
      << "drawn " << shown << ", enabled text " << text << ", disabled text " << greyText;
  EXPECT_GT(greyed - shown, 40) << "its enabled and disabled looks are alike";
  box.handleCdUp();
  ryqDeliverPostedEvents();
  EXPECT_EQ(rowOf(box.fileTable(), "sub"), 0) << "the button led nowhere";
}

class RobotDirBoxTest : public RyQFileServerFixture
{
protected:
  void TearDown() override
  {
    RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
    RyQFileServerFixture::TearDown();
  }
};

TEST_F(RobotDirBoxTest, ARefusedFolderIsReportedAndTheBoxGoesBack)
{
  ryqWriteFile(base.path(), "maps/office.map", "office\n");
  // A folder that goes away after it was listed is refused.
  ASSERT_TRUE(QDir().mkpath(baseFile("locked")));
  startServer();
  RyQClientDirData data(robotId, &client);
  RyQSignalSpy firstListing(&data, &RyQDirData::cdComplete);
  ASSERT_TRUE(ryqWaitUntil([&] { return data.isInitialized() && firstListing.size() == 1; }));
  RyQDirBox box(&data, false, ALL_PARTS);
  QTableWidget *table = box.fileTable();
  ASSERT_TRUE(ryqWaitUntil([&] { return table->rowCount() == 2; }));
  // The robot's top: one "/" line, and no way up.
  EXPECT_EQ(box.dirComboBox()->count(), 1);
  EXPECT_EQ(box.dirComboBox()->itemText(0).trimmed(), "/");
  EXPECT_FALSE(box.cdUpButton()->isEnabled());

  box.activateTableRow(rowOf(table, "maps"));
  ASSERT_TRUE(ryqWaitUntil([&] { return rowOf(table, "office.map") == 0; }));
  EXPECT_TRUE(box.cdUpButton()->isEnabled());
  box.fileNameEdit()->setText("new.map");
  RyQSignalSpy chosen(&box, &RyQDirBox::fileSelected);
  box.handleFileNameEditReturnPressed();
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0][0].toString(), "maps/new.map");

  box.handleCdUp();
  ASSERT_TRUE(ryqWaitUntil([&] { return rowOf(table, "locked") >= 0; }));
  EXPECT_FALSE(box.cdUpButton()->isEnabled());
  QStringList messages;
  RyQMessageBox::setAnswerHook([&](RyQMessageBox *msg) {
    messages.append(msg->text());
    return 0;
  });
  ASSERT_TRUE(QDir(baseFile("locked")).removeRecursively());
  box.activateTableRow(rowOf(table, "locked"));
  ASSERT_TRUE(ryqWaitUntil([&] { return !messages.isEmpty(); }));
  EXPECT_EQ(messages[0], "Error changing to folder locked.  It may be unreadable.");
  ASSERT_TRUE(ryqWaitUntil([&] { return rowOf(table, "maps") >= 0; }));
}

// A listing past the robot's directory data's limits (small here) is told
// in the user's words, naming the folder; the box keeps or goes back to
// the last good listing, whether the listing was a change of folder or a
// refresh.
TEST_F(RobotDirBoxTest, AListingPastTheLimitsIsToldAndTheLastGoodOneStays)
{
  ryqWriteFile(base.path(), "maps/office.map", "office\n");
  for (int i = 0; i < 10; ++i)
    ryqWriteFile(base.path(), QString("big/f%1.map").arg(i), "f\n");
  startServer();
  RyQClientDirData data(robotId, &client);
  RyQSignalSpy firstListing(&data, &RyQDirData::cdComplete);
  ASSERT_TRUE(ryqWaitUntil([&] { return data.isInitialized() && firstListing.size() == 1; }));
  data.setListingLimits(5, 0);
  RyQDirBox box(&data, false, ALL_PARTS);
  box.show();
  QTableWidget *table = box.fileTable();
  ASSERT_TRUE(ryqWaitUntil([&] { return table->rowCount() == 2; }));
  QStringList messages;
  RyQMessageBox::setAnswerHook([&](RyQMessageBox *msg) {
    messages.append(msg->text());
    return 0;
  });

  box.activateTableRow(rowOf(table, "big"));
  ASSERT_TRUE(ryqWaitUntil([&] { return !messages.isEmpty(); }));
  EXPECT_EQ(messages, QStringList({"The robot's listing of folder big passed 5 entries or 64 MB, "
                                   "more than is kept here, and was stopped."}));
  ASSERT_TRUE(ryqWaitUntil([&] { return rowOf(table, "maps") >= 0 && rowOf(table, "big") >= 0; }))
      << "back in the top folder";
  EXPECT_EQ(data.path(), QString());

  // The top folder grows past the limits: its refresh is told, and its
  // last good listing stays shown.
  for (int i = 0; i < 4; ++i)
    ryqWriteFile(base.path(), QString("t%1.txt").arg(i), "t\n");
  data.refresh();
  ASSERT_TRUE(ryqWaitUntil([&] { return messages.size() == 2; }));
  EXPECT_EQ(messages[1], "The robot's listing of folder / passed 5 entries or 64 MB, more than "
                         "is kept here, and was stopped.");
  EXPECT_EQ(table->rowCount(), 2);
  EXPECT_EQ(data.fileList().size(), 2);

  // Within the limits again, nothing is told and the folder is shown.
  data.setListingLimits(100, 0);
  data.refresh();
  ASSERT_TRUE(ryqWaitUntil([&] { return table->rowCount() == 6; }));
  EXPECT_EQ(messages.size(), 2);
  EXPECT_TRUE(data.listingError().isEmpty());
}

// A robot that answers the first listing without end: the folder never
// comes up, yet the user is told why, by a box that waits for the data and
// by one set on the data after the listing was refused; a hidden box of
// the same data tells nothing.
TEST_F(RobotDirBoxTest, AnEndlessFirstListingIsToldThoughTheFolderNeverCameUp)
{
  RyQScriptedServer peer;
  ASSERT_TRUE(peer.listening());
  std::atomic<bool> go{false};
  peer.run([&go](RyQScriptedServer &s) {
    if (!s.login({"getDirListingMultiplePackets", "getDefaultUploadDownloadDir"}))
      return;
    if (!s.expect(RyQScriptedServer::FIRST_COMMAND + 1))
      return;
    while (!go.load() && !s.done())
      QThread::msleep(1);
    if (!s.sendText(RyQScriptedServer::FIRST_COMMAND + 1, "maps") ||
        !s.expect(RyQScriptedServer::FIRST_COMMAND))
      return;
    RyNetPacket packet;
    packet.setCommand(RyQScriptedServer::FIRST_COMMAND);
    packet.writeUInt16(0);
    packet.writeString("maps");
    packet.writeUInt16(100);
    for (int i = 0; i < 100; ++i)
    {
      packet.writeInt8(2);
      packet.writeString("x.map");
      packet.writeUInt32(1);
      packet.writeUInt32(2);
      packet.writeUInt32(3);
    }
    while (s.send(packet))
    {
    }
  });
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", peer.port(), false));
  client.runAsync();
  QStringList messages;
  RyQMessageBox::setAnswerHook([&](RyQMessageBox *msg) {
    messages.append(msg->text());
    return 0;
  });
  {
    RyQClientDirData data(robotId, &client);
    data.setListingLimits(1000, 0);
    RyQDirBox waiting(&data, false, ALL_PARTS);
    waiting.show();
    // A hidden view of the same data tells nothing.
    RyQDirBox hidden(&data, false, ALL_PARTS);
    go = true;
    ASSERT_TRUE(ryqWaitUntil([&] { return !messages.isEmpty(); }));
    const QString told = "The robot's listing of folder maps passed 1000 entries or 64 MB, more "
                         "than is kept here, and was stopped.";
    EXPECT_EQ(messages, QStringList({told}));
    EXPECT_FALSE(data.isInitialized());
    EXPECT_EQ(waiting.fileTable()->rowCount(), 0);

    RyQDirBox later(&data, false, ALL_PARTS);
    later.show();
    ASSERT_TRUE(ryqWaitUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages[1], told);
    ryqDeliverPostedEvents();
    EXPECT_EQ(messages.size(), 2) << "each box tells it once";
    peer.stop();
    client.stopRunning();
    client.disconnect();
  }
  peer.join();
}
