// A colour as hexadecimal text with a colour button: the text form, what
// the line edit lets the user type, the colour following the text, the
// colour dialog (through its seam), and the colour cell that refuses a
// text that is no colour and draws its swatch.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>

#include "RyQColorEditBox.h"
#include "RyQLineEdit.h"
#include "RyQPushButton.h"
#include "RyQSignalSpy.h"
#include "RyQTable.h"
#include "RyQTableColorItem.h"
#include "RyQTestWarnings.h"
#include "RyQWidgetTestInput.h"

using namespace RyQWidgetTestInput;

namespace {

// Follows a colour from its text form through typing, the button and the dialog to its use in a
// table cell. The hook that replaces the dialog is static and so shared by all edit boxes; this
// guard installs one and puts an empty hook back when its block ends, so that no later test meets
// it. Text changes and button choices both end in the same colour, which the tests read back from
// the box or the cell.
struct ChooseHook
{
  explicit ChooseHook(const RyQColorEditBox::ChooseHook &hook)
  {
    RyQColorEditBox::setChooseHook(hook);
  }
  ~ChooseHook() { RyQColorEditBox::setChooseHook(RyQColorEditBox::ChooseHook()); }
};

} // namespace

TEST(RyQColorEditBox, TextFormAndReading)
{
  struct Written
  {
    QRgb value;
    const char *text;
  };
  // The text has at least six digits, and the top byte shows up only when it is set: 0xFF00 is
  // padded to 0x00FF00, while 0x80FF0000 takes eight digits.
  for (const Written &w : {Written{0xFF00, "0x00FF00"}, Written{0x123456, "0x123456"},
                           Written{0x80FF0000u, "0x80FF0000"}, Written{0, "0x000000"}})
  {
    EXPECT_EQ(RyQColorEditBox::toText(RyQColorEditBox::fromValue(w.value), true),
              QString::fromLatin1(w.text));
  }

  struct Read
  {
    const char *text;
    bool ok;
    QRgb value;
  };
  // Numbers are read in C notation, so 010 is octal 8 and 255 equals 0xff. 0x1ffffffff needs 33
  // bits and is refused rather than cut off.
  for (const Read &r : {Read{"0xff", true, 0xFF}, Read{"0XFF", true, 0xFF}, Read{"255", true, 0xFF},
                        Read{"010", true, 8}, Read{"0x", false, 0}, Read{"", false, 0},
                        Read{"0x1ffffffff", false, 0}, Read{"red", false, 0}})
  {
    // Starts as the opposite of the expected result, so a fromText() that never wrote it would
    // fail the check.
    bool ok = !r.ok;
    const QColor color = RyQColorEditBox::fromText(QString::fromLatin1(r.text), &ok);
    EXPECT_EQ(ok, r.ok) << r.text;
    if (r.ok)
      EXPECT_EQ(color.rgba(), r.value) << r.text;
    else
      EXPECT_EQ(RyQColorEditBox::toOpaque(color), QColor(Qt::black)) << r.text;
  }
}

TEST(RyQColorEditBox, TheLineEditAdmitsOnlyHexadecimalAfterTheSign)
{
  RyQColorEditBox box(RyQColorEditBox::fromValue(0));
  RyQLineEdit *edit = box.lineEdit();
  struct Typed
  {
    const char *keys;
    const char *shown;
  };
  // The vertical bar and anything that is not a hexadecimal digit never
  // get in; no more than six digits.
  for (const Typed &t : {Typed{"0xff", "0xff"}, Typed{"0x|", "0x"}, Typed{"0x1g2", "0x12"},
                         Typed{"0x1234567", "0x123456"}, Typed{"ff", ""}})
  {
    // Keys go in one by one and a refused key is simply left out: 0x1g2 loses its g and ends as
    // 0x12, and ff gets nowhere because it lacks the leading 0x.
    edit->clear();
    type(edit, QString::fromLatin1(t.keys));
    EXPECT_EQ(edit->text(), QString::fromLatin1(t.shown)) << t.keys;
  }
  // Text set by the program is not held back as typed keys are, so here the bar gets in and the
  // input has to be reported as not acceptable.
  edit->setText(QStringLiteral("0x||"));
  EXPECT_FALSE(edit->hasAcceptableInput());
}

TEST(RyQColorEditBox, TheColourFollowsTheTextAndTheButton)
{
  RyQColorEditBox box(RyQColorEditBox::fromValue(0x123456));
  RyQSignalSpy changes(&box, &RyQColorEditBox::colorChanged);
  RyQLineEdit *edit = box.lineEdit();
  edit->clear();
  type(edit, QStringLiteral("0xff"));
  EXPECT_EQ(box.getColor().rgba(), 0xFFu);
  EXPECT_EQ(edit->text(), "0xff") << "the typed form stays";
  // Typing passes through 0xf, which is a colour already, so several notices may arrive; only the
  // last one must carry 0xFF.
  ASSERT_GE(changes.size(), 1);
  EXPECT_EQ(changes[changes.size() - 1][0].toUInt(), 0xFFu);
  EXPECT_EQ(box.chooseButton()->palette().color(QPalette::Button), QColor(0, 0, 255));
  const int count = changes.size();
  box.setRgb(0xFF);
  EXPECT_EQ(changes.size(), count) << "the colour shown announces nothing";

  box.setRgb(0x80FF0000u);
  EXPECT_EQ(edit->text(), "0x80FF0000");

  // A text that is no colour leaves the colour as it was.
  edit->setText(QStringLiteral("0x"));
  // The one extra notice belongs to 0x80FF0000; the bare 0x adds none.
  EXPECT_EQ(changes.size(), count + 1);
  // Reading the colour while the text is bad trips an assertion and returns the last good colour,
  // so the collector must exist before getColor() is called.
  RyQTestWarnings warnings;
  EXPECT_EQ(box.getColor().rgba(), 0x80FF0000u);
  EXPECT_EQ(warnings.assertCount("ok"), 1);

  // The dialog: cancelled changes nothing, chosen sets the colour.
  {
    ChooseHook hook([](QWidget *, QRgb, QRgb *) { return false; });
    box.chooseButton()->click();
    EXPECT_EQ(changes.size(), count + 1);
  }
  {
    ChooseHook hook([](QWidget *, QRgb initial, QRgb *chosen) {
      EXPECT_EQ(initial, 0x80FF0000u);
      *chosen = 0x00AA00;
      return true;
    });
    box.chooseButton()->click();
    EXPECT_EQ(edit->text(), "0x00AA00");
    EXPECT_EQ(changes.size(), count + 2);
  }
}

TEST(RyQTableColorItem, ACellTakesAColourTextAndRefusesEveryOtherText)
{
  RyQTable table(1, 2);
  auto *item =
    new RyQTableColorItem(&table, RyQTableEditItem::OnTyping, RyQColorEditBox::fromValue(0xFF0000));
  // The cell was created with OnTyping but reports WhenCurrent, so an editor is there as soon as
  // the cell becomes current.
  EXPECT_EQ(item->editType(), RyQTableEditItem::WhenCurrent);
  table.setItem(0, 0, item);
  table.setItem(0, 1, new QTableWidgetItem());
  table.show();
  EXPECT_EQ(item->text(), "0xFF0000");

  struct Typed
  {
    const char *text;
    const char *stored;
    QRgb color;
    bool isModified;
  };
  // The rows build on each other: the two refused texts leave the 0x00ff00 stored by the first
  // row.
  for (const Typed &t : {Typed{"0x00ff00", "0x00ff00", 0xFF00, true},
                         Typed{"0x", "0x00ff00", 0xFF00, false},
                         Typed{"", "0x00ff00", 0xFF00, false},
                         Typed{"0x0000FF", "0x0000FF", 0xFF, true}})
  {
    // Cleared for each row, so the flag checked below can only come from this row's edit.
    item->setModified(false);
    // The editor opens when the cell becomes current and its text is taken or refused when the
    // cell is left, so the current cell moves away, back, and away again.
    table.setCurrentCell(0, 1);
    table.setCurrentCell(0, 0);
    pump();
    auto *box = qobject_cast<RyQColorEditBox *>(table.cellWidget(0, 0));
    ASSERT_NE(box, nullptr) << t.text;
    box->lineEdit()->setText(QString::fromLatin1(t.text));
    table.setCurrentCell(0, 1);
    pump();
    EXPECT_EQ(item->text(), QString::fromLatin1(t.stored)) << t.text;
    EXPECT_EQ(item->color().rgba(), t.color) << t.text;
    EXPECT_EQ(item->isModified(), t.isModified) << t.text;
    EXPECT_EQ(item->refusal().isEmpty(), t.isModified) << t.text;
  }
}

TEST(RyQTableColorItem, TheSwatchEndsTwoPixelsBeforeTheRightEdgeOfAWideEnoughCell)
{
  RyQTable table(1, 1);
  RyQTableColorItem item(&table, RyQTableEditItem::WhenCurrent, RyQColorEditBox::fromValue(0xFF0000));
  for (int width : {100, 52})
  {
    QImage image(width, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, 20);
    // Base and text are white like the image, so red pixels can only come from the swatch.
    option.palette.setColor(QPalette::Base, Qt::white);
    option.palette.setColor(QPalette::Text, Qt::white);
    EXPECT_TRUE(item.paintCell(&painter, option, false));
    painter.end();
    const bool isWide = width > 52;
    // At width 100 the swatch covers x 48 to 97, which is 50 pixels, with 47 and 98 left free. At
    // width 52 no swatch is drawn.
    EXPECT_EQ(image.pixelColor(width - 3, 19) == QColor(Qt::red), isWide) << width;
    EXPECT_EQ(image.pixelColor(width - 52, 19) == QColor(Qt::red), isWide) << width;
    EXPECT_NE(image.pixelColor(width - 2, 19), QColor(Qt::red)) << width;
    EXPECT_NE(image.pixelColor(width - 53, 19), QColor(Qt::red)) << width;
  }
  // The hint adds 56 to the width, enough for the 50-pixel swatch and some space around it, and
  // leaves the height alone.
  EXPECT_EQ(item.cellSizeHint(QSize(40, 20)), QSize(96, 20));
}
