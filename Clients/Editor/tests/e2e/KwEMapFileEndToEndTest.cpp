// A map file that lost its end (a copy cut off inside its point data) as a
// person meets it: the map opens with what the file holds, the map error
// dialog lists what is missing, and File > Save asks before it writes the
// map over the file; the file stays as it was until the person agrees.

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "KwEEndToEnd.h"
#include "RyMapSimple.h"
#include "RyPose.h"

namespace
{
const char *const APP = "Varevez3";

QByteArray fileBytes(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The file's inode: a save writes a new file and renames it into place.
ino_t inodeOf(const QString &path)
{
  struct stat st;
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

TEST_F(KwEEndToEndTest, AMapCutOffInsideItsDataIsReportedAndNotSavedOverUnasked)
{
  // The building's map cut inside its 23rd point line: the header still
  // says "NumPoints: 12855", the last line is the half line "5075 30".
  const QString whole = copyMap("intel-lab.map");
  ASSERT_FALSE(whole.isEmpty());
  const QByteArray text = fileBytes(whole);
  const int data = text.indexOf("\nDATA\n");
  ASSERT_GT(data, 0);
  int end = data + 6;
  for (int i = 0; i < 22; ++i)
    end = text.indexOf('\n', end) + 1;
  ASSERT_TRUE(text.mid(end).startsWith("5075 30475\n")) << text.mid(end, 20).toStdString();
  const QByteArray cut = text.left(end) + "5075 30";
  const int dataLine = text.left(data + 1).count('\n') + 1;
  const QString map = writeFile("cut.map", cut);

  ASSERT_TRUE(startEditor({map}));
  ASSERT_TRUE(waitForMap(map));

  // The map error dialog comes up beside the map; its details list the
  // cut line and the missing points.
  KwEEditorState now;
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.dialogButton("Details >>>") != nullptr; }, &now))
    << "no map error dialog; dialogs: " << now.dialogs.join(" | ").toStdString();
  EXPECT_TRUE(now.dialogs.contains(APP));
  ASSERT_TRUE(input().click(now.dialogButton("Details >>>")->rect.center()));
  const QString cutLine = QString("Line %1: 5075 30 (the file ends inside this line)")
                            .arg(dataLine + 23);
  const QString countLine("NumPoints: 12855 in the header, 22 in the data");
  EXPECT_TRUE(waitForState(
    [&](const KwEEditorState &s) {
      return s.dialogLines.contains(cutLine) && s.dialogLines.contains(countLine);
    },
    &now))
    << now.dialogLines.join("\n").toStdString();

  // Dismissed, the map stays open as it was read.
  ASSERT_NE(now.dialogButton("&OK"), nullptr);
  ASSERT_TRUE(input().click(now.dialogButton("&OK")->rect.center()));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.dialogs.isEmpty(); }, &now));
  EXPECT_TRUE(now.hasView);

  // File > Save asks first; Cancel (the default) leaves the file alone.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('s'));
  ASSERT_TRUE(waitForModal(APP, &now)) << "File > Save did not ask";
  ASSERT_TRUE(keys({"Escape"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }, &now));
  EXPECT_EQ(fileBytes(map), cut) << "the file was written although the save was cancelled";

  // Asked again, the person agrees: the file then holds the 22 whole
  // points, counted as such, and not the cut one.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('s'));
  ASSERT_TRUE(waitForModal(APP, &now)) << "the second File > Save did not ask";
  ASSERT_TRUE(keys({"alt+s"}));
  ASSERT_TRUE(waitForState(
    [&](const KwEEditorState &s) { return s.modal.isEmpty() && fileBytes(map) != cut; }, &now))
    << "the agreed save did not write the file";
  ASSERT_TRUE(waitForState(
    [&](const KwEEditorState &) { return fileBytes(map).contains("\nNumPoints: 22\n"); }))
    << fileBytes(map).left(300).toStdString();

  // Saved once, the file holds the map as it stands: the next save does
  // not ask, and the editor ends without a question left open.
  const ino_t before = inodeOf(map);
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('s'));
  ASSERT_TRUE(waitForState([&](const KwEEditorState &s) {
    return s.modal.isEmpty() && inodeOf(map) != before;
  }, &now)) << "the save asked again or did not write; modal: " << now.modal.toStdString();
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  std::unique_ptr<RyMapSimple> saved = readMap(map);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->getNumPoints(), 22);
  ASSERT_EQ(saved->getPoints()->size(), 22u);
  for (const RyPose &point : *saved->getPoints())
    EXPECT_FALSE(point.getX() == 5075 && point.getY() == 30) << "the cut point was saved";
  EXPECT_NE(findObject(saved.get(), "G1"), nullptr) << "the map's objects were kept";
}

// A map with lines of object values that no object can take (the values
// of objects whose type could not be made, values naming no object) as a
// person meets it: the map error dialog names them and why, every File >
// Save asks first (Cancel leaves the file alone), the agreed save writes
// them back as they stood, and the map opened again names them again.
TEST_F(KwEEndToEndTest, ObjectValuesTheMapCannotUseAreNamedAskedAboutAndKept)
{
  const QByteArray kept[] = {"MapInfo: LocationType Label=NoName",
                             "MapInfo: LocationType Name=Spot",
                             "Vizev: Spot 2000 1000 0.000000 \"\" ICON \"SP2\"",
                             "Vizev: NoName 3000 1000 0.000000 \"\" ICON \"NN1\"",
                             "RedavUzov: Params \"Ghost\" 12",
                             "RedavUzov: Params \"NN1\" 9",
                             "RedavUzov: Params \"SP2\" 7",
                             "RedavUzov: Params \"Z\xe4hler \\\"3\\\"\" 1 2",
                             // Values of objects named in UTF-8, and with a
                             // control character: listed as they read.
                             "RedavUzov: Params \"K\xc3\xbc" "che \xe2\x86\x92 Nord\" 4",
                             "RedavUzov: Params \"Bell\x07" "Ring\" 5"};
  QByteArray lines = "MapInfo: LocationType Name=Beacon\n"
                     "MapInfo: ArgDesc \"Name=Speed\" \"Parent=Beacon\" \"Type=int\" "
                     "\"Priority=Normal\" \"Desc=How fast\" \"Value=5\"\n"
                     "MapInfo: LocationType Name=SPOT\n"
                     "Vizev: Beacon 1000 1000 0.000000 \"\" ICON \"B1\"\n"
                     "RedavUzov: Params \"B1\" 300\n";
  for (const QByteArray &line : kept)
    lines += line + '\n';
  const QByteArray text = roomMapText(4000, 500, lines);
  const QString map = writeFile("values.map", text);

  // The map error dialog lists each line the map keeps, and why.
  auto seeTheKeptLines = [&] {
    KwEEditorState now;
    ASSERT_TRUE(waitForState(
        [](const KwEEditorState &s) { return s.dialogButton("Details >>>") != nullptr; }, &now))
        << "no map error dialog; dialogs: " << now.dialogs.join(" | ").toStdString();
    ASSERT_TRUE(input().click(now.dialogButton("Details >>>")->rect.center()));
    auto has = [](const KwEEditorState &s, const QString &part) {
      return std::any_of(s.dialogLines.begin(), s.dialogLines.end(),
                         [&](const QString &line) { return line.contains(part); });
    };
    EXPECT_TRUE(waitForState(
        [&](const KwEEditorState &s) {
          return has(s, "RedavUzov: Params \"SP2\" 7") && has(s, "RedavUzov: Params \"Ghost\" 12") &&
                 has(s, "The map has no object NN1 to take these values") &&
                 has(s, QString::fromLatin1("Params \"Z\xe4hler")) &&
                 has(s, QString::fromUtf8("Params \"K\xc3\xbc" "che \xe2\x86\x92 Nord\" 4")) &&
                 has(s, QString::fromUtf8("Params \"Bell\xe2\x90\x87" "Ring\" 5"));
        },
        &now))
        << now.dialogLines.join("\n").toStdString();
    ASSERT_NE(now.dialogButton("&OK"), nullptr);
    ASSERT_TRUE(input().click(now.dialogButton("&OK")->rect.center()));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.dialogs.isEmpty(); }));
  };
  ASSERT_TRUE(startEditor({map}));
  ASSERT_TRUE(waitForMap(map));
  seeTheKeptLines();
  ASSERT_FALSE(HasFatalFailure());

  // File > Save asks; Cancel (the default) writes nothing.
  auto askedAndCancelled = [&](const char *when) {
    KwEEditorState now;
    const QByteArray before = fileBytes(map);
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(chooseFromFileMenu('s'));
    ASSERT_TRUE(waitForModal(APP, &now)) << "File > Save did not ask " << when;
    ASSERT_TRUE(keys({"Escape"}));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }, &now));
    EXPECT_EQ(fileBytes(map), before) << "the file was written although the save was cancelled";
  };
  askedAndCancelled("at first");
  ASSERT_FALSE(HasFatalFailure());

  // Agreed, the save writes the map; every kept line is in it as it stood,
  // and the values the map read are written as before.
  KwEEditorState now;
  const ino_t before = inodeOf(map);
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('s'));
  ASSERT_TRUE(waitForModal(APP, &now)) << "the second File > Save did not ask";
  ASSERT_TRUE(keys({"alt+s"}));
  ASSERT_TRUE(waitForState(
      [&](const KwEEditorState &s) { return s.modal.isEmpty() && inodeOf(map) != before; }, &now))
      << "the agreed save did not write the file";
  const QByteArray saved = fileBytes(map);
  for (const QByteArray &line : kept)
    EXPECT_TRUE(saved.contains('\n' + line + '\n')) << line.constData() << "\n"
                                                    << saved.left(3000).constData();
  EXPECT_TRUE(saved.contains("\nRedavUzov: Params \"B1\" 300\n")) << saved.left(3000).constData();

  // Closed and opened again, the map names the same lines, and the next
  // save asks again.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.hasView; }));
  ASSERT_TRUE(openFile(map));
  seeTheKeptLines();
  ASSERT_FALSE(HasFatalFailure());
  askedAndCancelled("once the map was opened again");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(fileBytes(map), saved);
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}
