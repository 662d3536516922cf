// The dialog about a map file read with problems, as a map opened in the
// editor brings it up: the message shown whole before and after Details,
// the lines below it within the screen, and the lines listed as the file
// holds them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <memory>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapErrorDialog.h"
#include "KwETestSupport.h"
#include "RyQEnv.h"
#include "RyQInfoSectionFactories.h"
#include "RyQLabel.h"
#include "RyQMapData.h"
#include "RyQPushButton.h"

namespace
{

/// Set in a run of a test on a screen of a chosen size (passesOnScreen).
const char *const SCREEN_ENV = "KWE_TEST_SCREEN";

/// Runs the current test again, in a program of its own whose offscreen
/// screen has that size (the platform takes its screens as it starts);
/// true when it passed there, else its failures fail the test here.
bool passesOnScreen(const QSize &size)
{
  const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString sizeText = QString("%1x%2").arg(size.width()).arg(size.height());
  QTemporaryDir dir;
  QFile config(dir.filePath("screen.json"));
  const QJsonObject screen{{"name", "OffscreenScreen"}, {"x", 0}, {"y", 0},
                           {"width", size.width()}, {"height", size.height()},
                           {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}};
  if (!dir.isValid() || !config.open(QIODevice::WriteOnly) ||
      config.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson()) < 0)
    return false;
  config.close();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
  environment.insert(SCREEN_ENV, sizeText);
  const QString report = dir.filePath("report.xml");
  QProcess run;
  run.setProcessEnvironment(environment);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(),
            {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name()),
             "--gtest_output=xml:" + report});
  if (!run.waitForFinished(600000)) {
    run.kill();
    run.waitForFinished();
    ADD_FAILURE() << "the run on a screen of " << sizeText.toStdString() << " did not end";
    return false;
  }
  run.readAll();
  if (run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0)
    return true;
  // Its failures, as its report tells them.
  QStringList failures;
  QFile file(report);
  if (file.open(QIODevice::ReadOnly)) {
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("failure"))
        failures << xml.attributes().value("message").toString();
  }
  ADD_FAILURE() << "on a screen of " << sizeText.toStdString() << " (exit code "
                << run.exitCode() << "):\n"
                << failures.join("\n").toStdString();
  return false;
}

/// A map of a room: the header, the lines given and its scan points, the
/// header counting pointsMissing more points than the file holds.
QByteArray roomMap(const QByteArray &lines, int pointsMissing = 0)
{
  const QByteArray points = "0 0\n10000 0\n0 8000\n10000 8000\n";
  return "2D-Map\nMinPos: 0 0\nMaxPos: 10000 8000\nNumPoints: " + QByteArray::number(4 + pointsMissing) +
         "\nResolution: 100\n"
         "Vizev: Goal 2000 2000 0.000000 \"\" ICON \"G1\"\n" +
         lines + "DATA\n" + points;
}

/// Lines of objects of a kind no map defines, one after the other.
QByteArray unknownObjectLines(int count)
{
  QByteArray lines;
  for (int i = 0; i < count; ++i)
    lines += "Vizev: Wizzle " + QByteArray::number(3000 + 10 * i) + " 3000 0.000000 \"\" ICON \"W" +
             QByteArray::number(i) + "\"\n";
  return lines;
}

/// The widget's place on the screen.
QRect onScreen(const QWidget *widget)
{
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

class KwEMapErrorDialogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    // The sections' readers, as the program registers them.
    RyQInfoSectionFactories::registerAll();
  }
  void TearDown() override
  {
    closeMap();
    RyQInfoSectionFactories::unregisterAll();
    EXPECT_TRUE(myBoxes.texts.isEmpty()) << myBoxes.texts.join("\n").toStdString();
  }

  /// Opens the map of that text in a shown main window; the dialog it
  /// brings up (null without one).
  KwEMapErrorDialog *open(const QString &name, const QByteArray &text)
  {
    closeMap();
    const QString path = myDir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
      return nullptr;
    file.close();
    myMain = std::make_unique<KwEMainWindow>();
    myMain->show();
    myMain->addEditWindow(path);
    QPointer<KwEEditMapWindow> window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    if (window.isNull())
      return nullptr;
    KwEMapErrorDialog *dialog = nullptr;
    const bool isRead = kweWaitFor([&] {
      if (window.isNull())
        return true;
      dialog = window->findChild<KwEMapErrorDialog *>();
      return window->mapData() != nullptr && window->mapData()->isInitialized() &&
             (dialog == nullptr || dialog->isVisible());
    });
    if (!isRead || window.isNull())
      return nullptr;
    QCoreApplication::processEvents();
    return window->findChild<KwEMapErrorDialog *>();
  }

  void closeMap()
  {
    myMain.reset();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  /// The message shown whole: wide enough for its unbreakable runs, high
  /// enough for all its lines at its width, above the button row, and the
  /// dialog within the screen.
  static void expectWholeMessage(KwEMapErrorDialog *dialog, const char *when)
  {
    SCOPED_TRACE(when);
    RyQLabel *label = dialog->messageLabel();
    EXPECT_GE(label->width(), label->minimumSizeHint().width());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_GE(onScreen(dialog->okButton()).top(), onScreen(label).bottom());
    EXPECT_TRUE(dialog->rect().contains(QRect(label->mapTo(dialog, QPoint(0, 0)), label->size())));
    EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()))
      << "dialog " << dialog->frameGeometry().y() << "+" << dialog->frameGeometry().height()
      << " on a screen of " << dialog->screen()->availableGeometry().height();
  }

  QTemporaryDir myDir;
  KwEAutoDeletedMapData myAutoDeleted;
  /// A box that comes up instead of the report (a map that could not be
  /// read) is answered and fails the test.
  KwEBoxAnswers myBoxes;
  std::unique_ptr<KwEMainWindow> myMain;
};

// Details unfolds the lines below a message that keeps its whole room and
// its place: the OK row stays where it was, the lines' box comes below it
// within the screen and shows every line where they are few (scrolling
// where they are many); folded again, the dialog is as it was.  At both
// screen sizes, with one kept line, the four faults of one map, and 200.
TEST_F(KwEMapErrorDialogTest, DetailsUnfoldBelowTheWholeMessage)
{
  struct Case
  {
    const char *name;
    QByteArray text;
    bool isScrolled;
  };
  const Case cases[] = {
    {"one-line", roomMap("Vizev: Wizzle 6000 3000 0.000000 \"\" ICON \"W1\"\n"), false},
    {"four-faults",
     roomMap("MapInfo: SectorType Name=Zone\n"
             "MapInfo: SectorType Name=zone\n"
             "Vizev: Wizzle 6000 3000 0.000000 \"\" ICON \"W1\"\n"
             "RedavUzov: Params \"Ghost\" 12\n",
             3),
     false},
    {"200-lines", roomMap(unknownObjectLines(200)), true},
  };
  // Each screen size is a run of its own.
  const QByteArray chosen = qgetenv(SCREEN_ENV);
  if (chosen.isEmpty()) {
    for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)})
      passesOnScreen(size);
    return;
  }
  ASSERT_EQ(QString("%1x%2")
              .arg(QGuiApplication::primaryScreen()->geometry().width())
              .arg(QGuiApplication::primaryScreen()->geometry().height())
              .toUtf8(),
            chosen);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KwEMapErrorDialog *dialog = open(QString("%1.map").arg(c.name), c.text);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->detailsButton(), nullptr);
    expectWholeMessage(dialog, "folded");
    const QRect label = onScreen(dialog->messageLabel());
    const QRect ok = onScreen(dialog->okButton());
    const QRect folded = dialog->geometry();

    dialog->detailsButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->detailsButton()->text(), "Details <<<");
    expectWholeMessage(dialog, "unfolded");
    // Where the screen had the room below, nothing above the lines moved.
    EXPECT_EQ(dialog->geometry().topLeft(), folded.topLeft());
    EXPECT_EQ(onScreen(dialog->messageLabel()), label);
    EXPECT_EQ(onScreen(dialog->okButton()), ok);
    QPlainTextEdit *lines = dialog->detailsEdit();
    ASSERT_TRUE(lines->isVisible());
    const QRect box = onScreen(lines);
    EXPECT_GT(box.top(), ok.bottom());
    EXPECT_TRUE(QRect(dialog->mapToGlobal(QPoint(0, 0)), dialog->size()).contains(box));
    if (c.isScrolled) {
      EXPECT_GT(lines->verticalScrollBar()->maximum(), 0);
      EXPECT_GE(box.height(), KwEMapErrorDialog::LEAST_DETAIL_ROWS *
                                lines->fontMetrics().lineSpacing());
    } else {
      EXPECT_EQ(lines->verticalScrollBar()->maximum(), 0)
        << lines->toPlainText().toStdString();
    }

    dialog->detailsButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->detailsButton()->text(), "Details >>>");
    EXPECT_FALSE(lines->isVisible());
    EXPECT_EQ(dialog->geometry(), folded);
    EXPECT_EQ(onScreen(dialog->okButton()), ok);
    expectWholeMessage(dialog, "folded again");
  }
}

// Where the dialog stands too low for a few rows of lines below it, it
// moves up as far as it needs (never off the screen), keeping its message
// whole above them.
TEST_F(KwEMapErrorDialogTest, DetailsOfADialogLowOnTheScreenMoveItUp)
{
  KwEMapErrorDialog *dialog = open("low.map", roomMap(unknownObjectLines(200)));
  ASSERT_NE(dialog, nullptr);
  const QRect room = dialog->screen()->availableGeometry();
  dialog->move(dialog->x(), room.bottom() - dialog->frameGeometry().height() - 5);
  QCoreApplication::processEvents();
  const int messageHeight = dialog->messageLabel()->height();
  dialog->detailsButton()->click();
  QCoreApplication::processEvents();
  expectWholeMessage(dialog, "unfolded low");
  EXPECT_EQ(dialog->messageLabel()->height(), messageHeight);
  QPlainTextEdit *lines = dialog->detailsEdit();
  EXPECT_GE(lines->height(),
            KwEMapErrorDialog::LEAST_DETAIL_ROWS * lines->fontMetrics().lineSpacing());
  EXPECT_GT(onScreen(lines).top(), onScreen(dialog->okButton()).bottom());
}

// Every line the dialog lists is the file's line as it stands, whatever
// kind of line the map kept: object lines of kinds it does not define (with
// UTF-8, double quotes inside the texts, a long description), an object of
// a kind of another shape, an inactive object, a type line, a values line
// naming no object.
TEST_F(KwEMapErrorDialogTest, EachListedLineIsTheFilesLine)
{
  // Long, in words the reader takes (it splits a line into at most 512).
  const QByteArray longText = QByteArray("Regalfach\\ 12 ").repeated(200);
  const QByteArray kept[] = {
    "Vizev: Wizzle 6000 3000 0.000000 \"\" ICON \"W1\"",
    "Vizev: Wizzle 6100 3000 0.000000 \"K\xC3\xBC" "che \xE2\x86\x92 Nord\" ICON \"W\xC3\xA4" "2\"",
    "Vizev: Wizzle 6200 3000 0.000000 \"Tor\"Nord fl\"ur\" ICON \"W\"3\"",
    "Vizev: Wizzle 6300 3000 12.500000 \"" + longText.trimmed() + "\" ICON \"W4\"",
    "Vizev: WizzleWithHeading 6400 3000 -90.000000 \"\" ICON \"W5\"",
    "Vizev: Shelf 1000 1000 0.000000 \"\" ICON \"S2\"",
    "Vizev: ForbiddenArea 7000 3000 0.000000 \"\" ICON \"FA9\"",
    "Vizev: Goal 2000 2000 0.000000 \"\" ICON \"G2\" 1000 1000 3000 3000",
    "_Vizev: Gadget 1 2 0.000000 \"\" ICON \"O1\"",
    "MapInfo: SectorType Name=zone",
    "MapInfo: LocationType Name=Spot\\ Two",
    "RedavUzov: Params \"Ghost\" 12",
  };
  QByteArray lines = "MapInfo: SectorType Name=Zone\n"
                     "MapInfo: SectorType Name=Shelf\n";
  for (const QByteArray &line : kept)
    lines += line + "\n";
  KwEMapErrorDialog *dialog = open("kept.map", roomMap(lines, 3));
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->detailsEdit(), nullptr);
  const QStringList listed = dialog->detailsEdit()->toPlainText().split('\n');
  for (const QByteArray &line : kept)
    EXPECT_TRUE(listed.contains(QString::fromUtf8(line)))
      << line.left(200).toStdString() << "\nlisted:\n"
      << dialog->detailsEdit()->toPlainText().left(3000).toStdString();
  // No line of the file lost its keyword.
  for (const QString &line : listed)
    EXPECT_FALSE(line.startsWith("Wizzle") || line.startsWith("Gadget") ||
                 line.startsWith("Shelf") || line.startsWith("ForbiddenArea"))
      << line.left(200).toStdString();
}
