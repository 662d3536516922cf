// The dialogs of the map edit window: the image export preferences, the
// image settings dialog and the dialog about a map file read with problems.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "KwETestSupport.h"
#include "KwEEditMapWindow.h"
#include "KwEImagePrefsDialog.h"
#include "KwEImageUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEMapEditSupport.h"
#include "KwEMapErrorDialog.h"
#include "RyArgumentBuilder.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMapData.h"
#include "RyQEnv.h"
#include "RyQLabel.h"
#include "RyQPushButton.h"

namespace {

class KwEMapWindowDialogsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
  }
  QTemporaryDir myDir;
};

TEST_F(KwEMapWindowDialogsTest, ImagePreferencesDefaultsChangesAndStore)
{
  KwEImageUserPrefs prefs(true);
  EXPECT_FALSE(prefs.isLandscape());
  EXPECT_EQ(prefs.getJpegResolution(), 50);
  EXPECT_EQ(prefs.getJpegQuality(), 90);
  EXPECT_EQ(prefs.getJpegPadding(), 1);
  EXPECT_FALSE(prefs.isIncludeScaleInName());
  int changes = 0;
  QObject::connect(&prefs, &RyQUserPrefs::prefsChanged, [&] { ++changes; });
  prefs.setJpegResolution(50);
  prefs.setIncludeScaleInName(false);
  EXPECT_EQ(changes, 0);
  prefs.setJpegResolution(20);
  prefs.setJpegQuality(70);
  prefs.setJpegPadding(3);
  prefs.setIncludeScaleInName(true);
  prefs.setLandscape(true);
  EXPECT_EQ(changes, 5);
  prefs.saveState();

  KwEImageUserPrefs read(true);
  EXPECT_EQ(read.getJpegResolution(), 20);
  EXPECT_EQ(read.getJpegQuality(), 70);
  EXPECT_EQ(read.getJpegPadding(), 3);
  EXPECT_TRUE(read.isIncludeScaleInName());
  EXPECT_FALSE(read.isLandscape()); // never stored

  std::unique_ptr<RyQUserPrefs> copy(prefs.clone());
  auto *image = qobject_cast<KwEImageUserPrefs *>(copy.get());
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->isLandscape());
  EXPECT_EQ(image->getJpegQuality(), 70);
  EXPECT_FALSE(image->copyFrom(nullptr));
}

TEST_F(KwEMapWindowDialogsTest, ImageSettingsDialogStoresOnlyOnOk)
{
  // Opened, as File > Save As opens it, over the main window's active map.
  auto main = std::make_unique<KwEMainWindow>();
  KwEEditMapWindow *window = kweReadMapWindow(myDir.filePath("plan.map"), kweSmallMapText());
  ASSERT_NE(window, nullptr);
  main->addEditWindow(window);
  KwEImageUserPrefs prefs(false);
  for (int answer : {static_cast<int>(QDialog::Rejected), static_cast<int>(QDialog::Accepted)}) {
    KwEImagePrefsDialog::setExecHook([answer](KwEImagePrefsDialog *dialog) {
      EXPECT_EQ(dialog->windowTitle(), "Image Settings");
      dialog->resolutionField()->setValue(25);
      dialog->qualityField()->setValue(40);
      dialog->scaleInNameCheckBox()->setChecked(true);
      return answer;
    });
    KwEImagePrefsDialog dialog("Image Settings", &prefs);
    EXPECT_EQ(dialog.resolutionField()->value(), 50); // the rejected edit left no trace
    EXPECT_EQ(dialog.exec(), answer);
  }
  KwEImagePrefsDialog::setExecHook(KwEImagePrefsDialog::ExecHook());
  EXPECT_EQ(prefs.getJpegResolution(), 25);
  EXPECT_EQ(prefs.getJpegQuality(), 40);
  EXPECT_TRUE(prefs.isIncludeScaleInName());
}

TEST_F(KwEMapWindowDialogsTest, MapErrorDialogWithoutDetails)
{
  KwEMapErrorDialog dialog("<p><b>Problem</b></p>", nullptr, "Editor");
  EXPECT_EQ(dialog.windowTitle(), "Editor");
  EXPECT_EQ(dialog.detailsButton(), nullptr);
  EXPECT_EQ(dialog.detailsEdit(), nullptr);
  EXPECT_GE(dialog.width(), 300);
}

// A file with a line the reader does not know opens with the error dialog:
// the file's name is escaped in the message, the line is shown as it was.
TEST_F(KwEMapWindowDialogsTest, UnrecognizedLinesOpenTheErrorDialog)
{
  if (kweMapsDir().isEmpty())
    GTEST_SKIP() << "RY_MAPS_DIR is not set";
  QByteArray text = kweReadFile(kweMapsDir() + "/intel-lab.map");
  ASSERT_FALSE(text.isEmpty());
  text.replace("Resolution: 50\n", "Resolution: 50\nMapInfo: NoSuchKeyword <b>odd</b>\n");
  const QString path = myDir.filePath("<i>lab.map");
  QFile copy(path);
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  copy.write(text);
  copy.close();

  auto main = std::make_unique<KwEMainWindow>();
  const bool wasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
  RyQEnv::getIt()->setAutoDeleteMapData(true);
  QPointer<KwEEditMapWindow> window = new KwEEditMapWindow(path);
  window->ensurePolished();
  KwEMapErrorDialog *dialog = nullptr;
  ASSERT_TRUE(kweWaitFor([&] {
    dialog = window ? window->findChild<KwEMapErrorDialog *>() : nullptr;
    return dialog != nullptr || window.isNull();
  }));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  const QString message = dialog->messageLabel()->text();
  EXPECT_TRUE(message.contains("The map file &lt;i&gt;lab.map contains unrecognized data"))
      << message.toStdString();
  EXPECT_TRUE(message.contains("\"Save As...\""));
  ASSERT_NE(dialog->detailsButton(), nullptr);
  EXPECT_EQ(dialog->detailsButton()->text(), "Details >>>");
  ASSERT_NE(dialog->detailsEdit(), nullptr);
  EXPECT_FALSE(dialog->detailsEdit()->isVisibleTo(dialog));
  dialog->detailsButton()->toggle();
  EXPECT_EQ(dialog->detailsButton()->text(), "Details <<<");
  EXPECT_TRUE(dialog->detailsEdit()->isVisibleTo(dialog));
  const QString details = dialog->detailsEdit()->toPlainText();
  EXPECT_TRUE(details.startsWith("UNPARSED LINES:"));
  EXPECT_TRUE(details.contains("NoSuchKeyword <b>odd</b>")) << details.toStdString();

  delete window;
  QCoreApplication::sendPostedEvents(nullptr, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  RyQEnv::getIt()->setAutoDeleteMapData(wasAutoDelete);
}

// Lines the reader skipped (a last line cut off mid-line) or kept without
// knowing them open the error dialog with those lines; a clean file opens
// without it.
TEST_F(KwEMapWindowDialogsTest, LinesTheReaderSkippedOrDidNotKnowOpenTheErrorDialog)
{
  struct Case {
    const char *name;
    QByteArray text;
    const char *message; // empty: no dialog
    const char *details;
  };
  // The header counts the points the data holds; the cut file's counts
  // the one its last line lost.
  const QByteArray head = "2D-Map\nMinPos: 0 0\nMaxPos: 1000 1000\nNumPoints: 2\n"
                          "Resolution: 10\nVizev: Goal 500 500 0.0 \"\" ICON \"G1\"\n";
  const QByteArray cutHead = QByteArray(head).replace("NumPoints: 2", "NumPoints: 3");
  const Case cases[] = {
      {"last line cut off", cutHead + "DATA\n0 0\n1000 1000\n50",
       "contains unrecognized data and </nobr>was not successfully parsed",
       "UNPARSED LINES:\n \nLine 10: 50"},
      {"unknown line kept", head + "Frobnicate: 1 2\nDATA\n0 0\n1000 1000\n",
       "contains unrecognized data.", "UNRECOGNIZED LINES:\n \nFrobnicate: 1 2\n "},
      {"clean", head + "DATA\n0 0\n1000 1000\n", "", ""},
  };
  auto main = std::make_unique<KwEMainWindow>();
  const bool wasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
  RyQEnv::getIt()->setAutoDeleteMapData(true);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = myDir.filePath(QString("%1.map").arg(c.name).replace(' ', '-'));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.text);
    file.close();
    QPointer<KwEEditMapWindow> window = new KwEEditMapWindow(path);
    window->ensurePolished();
    ASSERT_TRUE(kweWaitFor([&] {
      return window.isNull() || (window->mapData() != nullptr && window->mapData()->isInitialized());
    }));
    ASSERT_FALSE(window.isNull());
    // The dialog comes with the read's outcome, which the map data has
    // announced by now.
    QCoreApplication::processEvents();
    KwEMapErrorDialog *dialog = window->findChild<KwEMapErrorDialog *>();
    if (QByteArray(c.message).isEmpty()) {
      EXPECT_EQ(dialog, nullptr);
    } else {
      ASSERT_NE(dialog, nullptr);
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_TRUE(dialog->messageLabel()->text().contains(c.message))
          << dialog->messageLabel()->text().toStdString();
      ASSERT_NE(dialog->detailsEdit(), nullptr);
      EXPECT_TRUE(dialog->detailsEdit()->toPlainText().startsWith(c.details))
          << dialog->detailsEdit()->toPlainText().toStdString();
    }
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  RyQEnv::getIt()->setAutoDeleteMapData(wasAutoDelete);
}

// The lines a map held that the editor could not use are listed at the
// opening as the file holds them, whatever their bytes: UTF-8 decoded, the
// bytes of another encoding as their letters, control characters as marks,
// markup as text, and a line too long to read by its beginning; an invalid
// byte hides nothing after it.  A save writes the held lines back byte for
// byte, and the map opened again lists them the same way.
TEST_F(KwEMapWindowDialogsTest, LinesTheMapCouldNotUseAreListedAsTheFileHoldsThem)
{
  std::string longText;
  QString longShown;
  while (longText.size() < 20000)
  {
    longText += " K\xC3\xBC" "che";
    longShown += QString::fromUtf8(" K\xC3\xBC" "che");
  }
  struct Case
  {
    const char *name;
    std::string text; // after "Frobnicate:" and "MapInfo: NoSuchKeyword"
    QString shown;
  };
  const Case cases[] = {
      {"ascii", " plain <b>words</b> &amp; more", " plain <b>words</b> &amp; more"},
      {"utf8", " Ladestation S\xC3\xBC" "d \xE2\x86\x92 \xE5\x9C\xB0\xE5\x9B\xBE",
       QString::fromUtf8(" Ladestation S\xC3\xBC" "d \xE2\x86\x92 \xE5\x9C\xB0\xE5\x9B\xBE")},
      {"invalid-utf8", " bad \xC3( byte \xFF then K\xFC" "che and the rest",
       QString::fromLatin1(" bad \xC3( byte \xFF then K\xFC" "che and the rest")},
      {"control-characters", " bell\x07 escape\x1B[2J end",
       QString::fromUtf8(" bell\xE2\x90\x87 escape\xE2\x90\x9B[2J end")},
      {"long-line", longText, longShown},
  };
  auto main = std::make_unique<KwEMainWindow>();
  const bool wasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
  RyQEnv::getIt()->setAutoDeleteMapData(true);
  KwEBoxAnswers answers; // the save questions: Save
  const std::string head = "2D-Map\nMinPos: 0 0\nMaxPos: 1000 1000\nNumPoints: 2\nResolution: 10\n"
                           "Vizev: Goal 500 500 0.0 \"\" ICON \"G1\"\n";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const bool isLong = c.text.size() > 10000;
    const std::string unknown = "Frobnicate:" + c.text;
    const std::string unparsed = "MapInfo: NoSuchKeyword" + c.text;
    const QString path = myDir.filePath(QString("%1.map").arg(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string text = head + unparsed + "\n" + unknown + "\nDATA\n0 0\n1000 1000\n";
    file.write(text.data(), qint64(text.size()));
    file.close();
    // Opened, and opened again after a save.
    for (const char *when : {"opened", "opened after a save"}) {
      SCOPED_TRACE(when);
      QPointer<KwEEditMapWindow> window = new KwEEditMapWindow(path);
      window->ensurePolished();
      ASSERT_TRUE(kweWaitFor([&] {
        return window.isNull() ||
               (window->mapData() != nullptr && window->mapData()->isInitialized());
      }));
      ASSERT_FALSE(window.isNull());
      QCoreApplication::processEvents();
      KwEMapErrorDialog *dialog = window->findChild<KwEMapErrorDialog *>();
      ASSERT_NE(dialog, nullptr);
      ASSERT_NE(dialog->detailsEdit(), nullptr);
      const QString details = dialog->detailsEdit()->toPlainText();
      const QStringList lines = details.split('\n');
      if (isLong) {
        // Too long to read: listed by number and their first 200 bytes,
        // one less where byte 200 is inside a letter.
        EXPECT_TRUE(lines.contains(
            QString::fromUtf8("Line 7: " + unparsed.substr(0, 199) + "...")))
            << details.left(2000).toStdString();
        EXPECT_TRUE(lines.contains(
            QString::fromUtf8("Line 8: " + unknown.substr(0, 200) + "...")))
            << details.left(2000).toStdString();
      } else {
        EXPECT_TRUE(lines.contains("Frobnicate:" + c.shown)) << details.toStdString();
        EXPECT_TRUE(lines.contains("MapInfo: NoSuchKeyword" + c.shown)) << details.toStdString();
      }
      dialog->accept();
      // Saved over its file without an edit (not the lines too long to
      // read, which a save would lose).
      if (QByteArray(when) == "opened" && !isLong) {
        QObject context;
        int saves = 0;
        QObject::connect(window->mapData(), &RyQMapData::saveComplete, &context,
                         [&](bool ok, const QString &) { saves += ok ? 1 : 100; });
        ASSERT_TRUE(window->saveAndWait());
        ASSERT_TRUE(kweWaitFor([&] { return saves > 0; }));
        EXPECT_EQ(saves, 1);
        const QByteArray saved = kweReadFile(path);
        for (const std::string *line : {&unparsed, &unknown})
          EXPECT_TRUE(saved.contains(QByteArray::fromStdString("\n" + *line + "\n")))
              << saved.toStdString();
      }
      delete window;
      QCoreApplication::sendPostedEvents(nullptr, 0);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  RyQEnv::getIt()->setAutoDeleteMapData(wasAutoDelete);
}

// A map whose file holds names or descriptions that a field would not take
// as they are (written by hand or by an older editor) opens with a word
// that lists them, in a dialog of its own or as a paragraph of the error
// dialog when the file has other problems too; a save keeps them exactly
// as they were read, also when their sections are written anew.
TEST_F(KwEMapWindowDialogsTest, TextsAFieldWouldNotTakeAreToldWhenTheMapOpensAndSavedAsRead)
{
  RyQInfoSectionFactories::registerAll();
  struct Unregister {
    ~Unregister() { RyQInfoSectionFactories::unregisterAll(); }
  } unregister;
  const QByteArray head = "2D-Map\nMinPos: 0 0\nMaxPos: 1000 1000\nNumPoints: 2\n"
                          "Resolution: 10\nMapInfo: GoalType Name=Goal\n"
                          "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=Wait a while\"\n"
                          "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" "
                          "\"Priority=Important\" \"Desc=How long\" \"Value=10\"\n"
                          // " lead", described "two  blanks"
                          "Vizev: Goal 500 500 0.0 \"two\\ \\ blanks\" ICON \"\\ lead\"\n"
                          "Vizev: Goal 700 700 0.0 \"\" ICON \"Plain\"\n"
                          // read as "gtwo blanks", held as the file has it
                          "Vizev: Goal 900 900 0.000000 \"\" ICON \"gtwo  blanks\"\n"
                          // "a  b"
                          "RouteInfo: Route \"a\\ \\ b\"\n"
                          "RouteInfo: Task \"Wait\" 5\n";
  struct Case {
    const char *name;
    QByteArray text;
    const char *dialogName;
  };
  const Case cases[] = {
      {"only-texts", head + "DATA\n0 0\n1000 1000\n", "mapTextsDialog"},
      {"with-an-unknown-line", head + "Frobnicate: 1 2\nDATA\n0 0\n1000 1000\n", "mapErrorDialog"},
  };
  auto main = std::make_unique<KwEMainWindow>();
  const bool wasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
  RyQEnv::getIt()->setAutoDeleteMapData(true);
  KwEBoxAnswers answers;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = myDir.filePath(QString("%1.map").arg(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.text);
    file.close();
    QPointer<KwEEditMapWindow> window = new KwEEditMapWindow(path);
    window->ensurePolished();
    ASSERT_TRUE(kweWaitFor([&] {
      return window.isNull() || (window->mapData() != nullptr && window->mapData()->isInitialized());
    }));
    ASSERT_FALSE(window.isNull());
    QCoreApplication::processEvents();
    const QList<KwEMapErrorDialog *> dialogs = window->findChildren<KwEMapErrorDialog *>();
    ASSERT_EQ(dialogs.size(), 1) << "one word, not two";
    KwEMapErrorDialog *dialog = dialogs.first();
    EXPECT_EQ(dialog->objectName(), c.dialogName);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    const QString message = dialog->messageLabel()->text();
    for (const char *line : {"Goal &quot; lead&quot;: its name begins or ends with a blank",
                             "Goal &quot; lead&quot;: its description holds two blanks in a row",
                             "Route &quot;a  b&quot;: its name holds two blanks in a row",
                             "Goal &quot;gtwo  blanks&quot;: its name holds two blanks in a row",
                             "Saving the map keeps them as they were read"})
      EXPECT_TRUE(message.contains(line)) << line << "\n" << message.toStdString();
    EXPECT_FALSE(message.contains("Plain"));
    dialog->accept();

    // Saved with the objects and the routes written anew.
    RyQMapData *data = window->mapData();
    data->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
    data->setEdited(RyQMapData::ROUTE_INFO_DATA, true);
    int saves = 0;
    bool isSaved = false;
    QObject context;
    QObject::connect(data, &RyQMapData::saveComplete, &context, [&](bool ok, const QString &) {
      ++saves;
      isSaved = ok;
    });
    window->save();
    ASSERT_TRUE(kweWaitFor([&] { return saves > 0; }));
    EXPECT_TRUE(isSaved);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("|").toStdString();
    RyMapSimple saved;
    ASSERT_TRUE(saved.readFile(QFile::encodeName(path).constData()));
    std::map<std::string, std::string> descriptions;
    for (RyMapObject *o : *saved.getMapObjects())
      descriptions[o->getName()] = o->getDescription();
    EXPECT_EQ(descriptions[" lead"], "two  blanks");
    EXPECT_EQ(descriptions.count("Plain"), 1u);
    std::list<RyArgumentBuilder *> *routes = saved.getInfo("RouteInfo:");
    ASSERT_NE(routes, nullptr);
    bool isRouteKept = false;
    for (RyArgumentBuilder *line : *routes)
      isRouteKept |= line->getCount() == 2 && std::string(line->getArg(0)) == "Route" &&
                     std::string(line->getArg(1)) == "\"a  b\"";
    EXPECT_TRUE(isRouteKept) << kweReadFile(path).toStdString();
    EXPECT_TRUE(kweReadFile(path).contains(
        "\nVizev: Goal 900 900 0.000000 \"\" ICON \"gtwo  blanks\"\n"))
        << kweReadFile(path).toStdString();

    delete window;
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  RyQEnv::getIt()->setAutoDeleteMapData(wasAutoDelete);
}

} // namespace
