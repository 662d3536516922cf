// The report a map opens with when its file holds lines the map could not
// use, as a person meets it at 1024x768 and 1600x1000: its message is shown
// whole, Details >>> (a real click) unfolds the lines below the message and
// its OK row, which stay where they were, the lines listed as the file
// holds them; the report closes with Escape and by its window, and the
// person goes on with the map.

#include <QFile>

#include "KwEEndToEnd.h"

#include <ostream>

/// Places on the screen in test failures read as numbers.
static void PrintTo(const QRect &rect, std::ostream *out)
{
  *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace
{
const QString APP = QStringLiteral("Varevez3");

/// The kept lines of the map: a sector type that differs only in letter
/// case from another, an object line of a kind the map does not define and
/// a values line naming no object.
const char *const KEPT_LINES[] = {
  "MapInfo: SectorType Name=zone",
  "Vizev: Wizzle 6000 3000 0.000000 \"\" ICON \"W1\"",
  "RedavUzov: Params \"Ghost\" 12",
};

/// A map of a room with those lines, its header counting 3 more points
/// than it holds.
QByteArray reportMap()
{
  QByteArray lines = "MapInfo: SectorType Name=Zone\n";
  for (const char *line : KEPT_LINES)
    lines += QByteArray(line) + "\n";
  QByteArray text = KwEEndToEndTest::roomMapText(8000, 500, lines);
  const int count = text.indexOf("NumPoints: ");
  const int end = text.indexOf('\n', count);
  const int points = text.mid(count + 11, end - count - 11).toInt();
  return text.left(count) + "NumPoints: " + QByteArray::number(points + 3) + text.mid(end);
}

QRect rectOf(const KwEEditorState::Button *button)
{
  return button != nullptr ? button->rect : QRect();
}
} // namespace

class KwEMapReportEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Waits for the report with its details folded; its state goes to out.
  bool waitForReport(KwEEditorState *out)
  {
    return waitForState(
      [](const KwEEditorState &s) {
        return s.dialogWindow(APP) != nullptr && s.dialogButton("Details >>>") != nullptr &&
               s.dialogButton("&OK") != nullptr;
      },
      out);
  }

  /// The report's message shown whole, within the screen.
  void expectWholeMessage(const KwEEditorState &state, const char *when)
  {
    SCOPED_TRACE(when);
    const KwEEditorState::DialogWindow *report = state.dialogWindow(APP);
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->labels.size(), 1);
    const KwEEditorState::DialogLabel &message = report->labels.first();
    EXPECT_TRUE(message.isWhole())
      << "the message shows " << message.rect.width() << "x" << message.rect.height()
      << " of " << message.neededWidth << "x" << message.neededHeight;
    EXPECT_GT(rectOf(state.dialogButton("&OK")).top(), message.rect.bottom());
    EXPECT_TRUE(report->rect.contains(message.rect));
    EXPECT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(report->rect))
      << "the report lies at " << report->rect.x() << "," << report->rect.y() << " "
      << report->rect.width() << "x" << report->rect.height();
  }

  /// The report gone, the keyboard is on the map again.
  void expectKeyboardOnTheMap(const char *when)
  {
    KwEEditorState now;
    EXPECT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.isActive && s.focusClass == "KwEMapView"; }, &now))
      << when << ": the keyboard is on " << now.focusClass.toStdString()
      << (now.isActive ? "" : ", the main window is not active");
  }

  void unfoldAndClose()
  {
    const QString map = writeFile("report.map", reportMap());
    ASSERT_TRUE(startEditor({map}));
    ASSERT_TRUE(waitForMap(map));

    KwEEditorState folded;
    ASSERT_TRUE(waitForReport(&folded)) << "no report; dialogs: "
                                        << folded.dialogs.join(" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(expectWholeMessage(folded, "folded"));
    const QRect message = folded.dialogWindow(APP)->labels.first().rect;
    const QRect ok = rectOf(folded.dialogButton("&OK"));

    // Details >>>: the lines come below the message and the OK row, which
    // stay in their places; every line shows, each as the file holds it.
    ASSERT_TRUE(input().click(folded.dialogButton("Details >>>")->rect.center()));
    KwEEditorState unfolded;
    ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        const KwEEditorState::DialogWindow *report = s.dialogWindow(APP);
        return s.dialogButton("Details <<<") != nullptr && report != nullptr &&
               !report->textBoxes.isEmpty();
      },
      &unfolded));
    ASSERT_NO_FATAL_FAILURE(expectWholeMessage(unfolded, "unfolded"));
    const KwEEditorState::DialogWindow *report = unfolded.dialogWindow(APP);
    EXPECT_EQ(report->labels.first().rect, message);
    EXPECT_EQ(rectOf(unfolded.dialogButton("&OK")), ok);
    const KwEEditorState::DialogTextBox &box = report->textBoxes.first();
    EXPECT_GT(box.rect.top(), ok.bottom());
    EXPECT_TRUE(report->rect.contains(box.rect));
    EXPECT_EQ(box.scrollRange, 0) << "the few lines do not all show";
    for (const char *line : KEPT_LINES)
      EXPECT_TRUE(unfolded.dialogLines.contains(QString::fromUtf8(line)))
        << line << "\nlisted:\n" << unfolded.dialogLines.join("\n").toStdString();

    // Folded again with Details <<<, then closed with Escape.
    ASSERT_TRUE(input().click(unfolded.dialogButton("Details <<<")->rect.center()));
    KwEEditorState again;
    ASSERT_TRUE(waitForReport(&again));
    EXPECT_EQ(again.dialogWindow(APP)->rect, folded.dialogWindow(APP)->rect);
    EXPECT_EQ(rectOf(again.dialogButton("&OK")), ok);
    ASSERT_TRUE(keys({"Escape"}));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.dialogs.isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(expectKeyboardOnTheMap("after Escape"));

    // Opened again (File > Close straight from the keyboard), the report
    // unfolds and closes by its window, as a window manager's close button
    // closes it.
    ASSERT_TRUE(chooseFromFileMenu('c'));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 0; }));
    ASSERT_TRUE(openFile(map));
    ASSERT_TRUE(waitForReport(&folded));
    ASSERT_TRUE(input().click(folded.dialogButton("Details >>>")->rect.center()));
    ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.dialogButton("Details <<<") != nullptr; },
      &unfolded));
    ASSERT_NO_FATAL_FAILURE(expectWholeMessage(unfolded, "unfolded again"));
    ASSERT_TRUE(input().closeWindow(APP, unfolded.dialogWindow(APP)->rect.center()));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.dialogs.isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(expectKeyboardOnTheMap("after its window's close"));

    // The map is there as it was read, unmodified: it closes without a
    // question and the program quits.
    KwEEditorState now = state();
    EXPECT_TRUE(now.hasView);
    EXPECT_FALSE(now.title.endsWith('*')) << now.title.toStdString();
    ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  }
};

class KwEMapReportSmallScreenTest : public KwEMapReportEndToEndTest
{
protected:
  QSize screenSize() const override { return QSize(1024, 768); }
};

class KwEMapReportLargeScreenTest : public KwEMapReportEndToEndTest
{
protected:
  QSize screenSize() const override { return QSize(1600, 1000); }
};

TEST_F(KwEMapReportSmallScreenTest, DetailsUnfoldBelowTheWholeMessageAndTheReportCloses)
{
  unfoldAndClose();
}

TEST_F(KwEMapReportLargeScreenTest, DetailsUnfoldBelowTheWholeMessageAndTheReportCloses)
{
  unfoldAndClose();
}
