// Map colours, map item styles with their font rules, and the item editor
// styles with their states.

#include <gtest/gtest.h>

#include <memory>

#include "RyQTestWarnings.h"
#include "RyQMapItemEditorUserPrefs.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapUserPrefs.h"
#include "RyQPrefsStoreTest.h"

namespace {

/// Gives the tests control over the class-wide font decision.
class FontControl : public RyQMapItemUserPrefs
{
public:
  /// Forgets the decision and answers as a font system that has (or has
  /// not) a smoothly scalable default family; matched sizes are at most
  /// maxPointSize.
  static void fontSystem(bool isScalable, int maxPointSize = 1000)
  {
    // The two flags belong to the class, not to an object, so a decision made for an earlier case
    // would still hold. Clearing them makes the next font query ask the probe again.
    ourIsDefaultFontDetermined = false;
    ourIsDefaultFontScalable = false;
    // The probe echoes the requested family and only caps the size. With maxPointSize 72 a request
    // for 300 is matched at 72, while a request for 48 stays 48.
    setFontProbe([isScalable, maxPointSize](const QFont &font) {
      FontMatch match;
      match.isFamilyScalable = isScalable;
      match.matchedFamily = font.family();
      match.matchedPointSize = qMin(font.pointSize(), maxPointSize);
      return match;
    });
  }
  static void reset()
  {
    setFontProbe(FontProbe());
    // Probe, flags and default font are static and outlive the test that changed them. Times 12 is
    // also the fallback that the tests expect when no scalable font is found.
    ourIsDefaultFontDetermined = false;
    ourIsDefaultFontScalable = false;
    setDefaultFont(QFont("Times", 12));
  }
};

class MapItemPrefsTest : public RyQPrefsStoreTest
{
protected:
  // gtest runs this even after a fatal assertion in the test body, so a failed test cannot pass
  // its font probe on to the next one.
  void TearDown() override { FontControl::reset(); }
};

QFont fontOfSize(int pointSize)
{
  QFont font("Times");
  font.setPointSize(pointSize);
  return font;
}

} // namespace

TEST_F(MapItemPrefsTest, MapColoursAreAnnouncedByTheirOwnSignalsAndNeverStored)
{
  RyQMapUserPrefs prefs("", true);
  EXPECT_EQ(QString("/MapPrefs"), prefs.getGroup());
  EXPECT_EQ(QColor(255, 255, 255), prefs.getBackgroundColor());
  EXPECT_EQ(QColor(160, 160, 164), prefs.getGridColor());

  RyQSignalCounter background(&prefs, &RyQMapUserPrefs::backgroundColorChanged);
  RyQSignalCounter grid(&prefs, &RyQMapUserPrefs::gridColorChanged);
  RyQSignalCounter general(&prefs, &RyQUserPrefs::prefsChanged);
  // White equals the default QColor(255, 255, 255), so this call changes nothing and must stay
  // silent.
  prefs.setBackgroundColor(Qt::white);
  EXPECT_EQ(0, background.take());
  prefs.setBackgroundColor(Qt::black);
  prefs.setGridColor(Qt::red);
  prefs.setGridColor(Qt::red);
  EXPECT_EQ(1, background.take());
  EXPECT_EQ(1, grid.take());
  // A listener that connects only to prefsChanged does not hear of colour changes; it needs the
  // two colour signals.
  EXPECT_EQ(0, general.take());

  prefs.saveState();
  EXPECT_TRUE(store()->allKeys().isEmpty());
  prefs.readState();
  // Nothing was written, so the read finds nothing and leaves black in place; it does not fall
  // back to the default white.
  EXPECT_EQ(QColor(Qt::black), prefs.getBackgroundColor());

  RyQMapUserPrefs other("/OtherMap", false);
  EXPECT_TRUE(other.copyFrom(&prefs));
  // The copy takes over the group name as well: "/OtherMap" is replaced by the name of the source.
  EXPECT_EQ(QString("/MapPrefs"), other.getGroup());
  EXPECT_EQ(QColor(Qt::red), other.getGridColor());
  // createDefault() hands a new object to the caller, which must delete it; the unique_ptr does so
  // here.
  std::unique_ptr<RyQUserPrefs> defaults(prefs.createDefault());
  EXPECT_EQ(QColor(Qt::white), qobject_cast<RyQMapUserPrefs *>(defaults.get())->getBackgroundColor());
}

TEST_F(MapItemPrefsTest, FontSizesFollowTheRulesOfTheFontSystem)
{
  struct Case
  {
    bool isSystemScalable;
    int requested;
    bool isScalable;
    int drawnSize;
    bool isDrawnScalable;
  };
  // On a scalable system, scalable sizes are held between 100 and 300 (350 gives 300, 50 gives
  // 100). On the other system they shrink by 25 and are rounded: 313 / 25 = 12.52 gives 13, 310 /
  // 25 = 12.4 gives 12. Fixed sizes are cut to 48 on both.
  const Case cases[] = {
      {true, 350, true, 300, true},   {true, 50, true, 100, true},
      {true, 300, true, 300, true},   {true, 72, false, 48, false},
      {true, 48, false, 48, false},   {false, 300, true, 12, false},
      {false, 250, true, 10, false},  {false, 313, true, 13, false},
      {false, 310, true, 12, false},  {false, 72, false, 48, false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.isSystemScalable << " " << c.requested << " "
                                    << c.isScalable);
    // Must come before the object is made, since the constructor may already use the class-wide
    // decision.
    FontControl::fontSystem(c.isSystemScalable);
    RyQMapItemUserPrefs prefs("/Goal", false);
    EXPECT_EQ(c.isSystemScalable, RyQMapItemUserPrefs::isDefaultFontScalable());
    RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
    // Without the third argument the font changes silently; the same call with true announces
    // itself once, even though the font is the same as before.
    prefs.setFont(fontOfSize(c.requested), c.isScalable);
    EXPECT_EQ(c.drawnSize, prefs.getFont().pointSize());
    EXPECT_EQ(c.isDrawnScalable, prefs.isFontScalable());
    EXPECT_EQ(0, changes.take());
    prefs.setFont(fontOfSize(c.requested), c.isScalable, true);
    EXPECT_EQ(1, changes.take());

    // What was asked for is what is stored.
    prefs.saveState();
    // For the first case 350 is stored although 300 is drawn, so the same settings can be drawn
    // differently under another font system without losing the request.
    EXPECT_EQ(c.requested, store()->value("Goal/fontSize").toInt());
    // The stored flag is the inverse of the argument: scalable is written as 0, fixed as 1.
    EXPECT_EQ(c.isScalable ? 0 : 1, store()->value("Goal/fontFixed").toInt());
  }
}

TEST_F(MapItemPrefsTest, TheDefaultFontIsDecidedOnce)
{
  FontControl::fontSystem(true);
  QFont font = RyQMapItemUserPrefs::determineFont();
  EXPECT_EQ(QString("Times"), font.family());
  EXPECT_EQ(300, font.pointSize());
  RyQMapItemUserPrefs scalable("/Goal", false);
  EXPECT_TRUE(scalable.isFontScalable());
  EXPECT_EQ(300, scalable.getFont().pointSize());

  // A family matched only in smaller sizes falls back to the default font.
  FontControl::fontSystem(true, 72);
  // Collecting starts before determineFont(), as the message is logged while the decision is made.
  RyQTestWarnings messages;
  font = RyQMapItemUserPrefs::determineFont();
  // The probe matches 72 where 300 was requested, so the scalable family is given up and the
  // default font, Times 12, is returned.
  EXPECT_EQ(12, font.pointSize());
  EXPECT_FALSE(RyQMapItemUserPrefs::isDefaultFontScalable());
  // A count of one after both calls above shows that isDefaultFontScalable() used the decision
  // already made and did not decide again.
  EXPECT_EQ(1, messages.debugCount("RyQMapItemUserPrefs::determineFont fontInfo: Times(72) but "
                                   "requested font: Times(300)"));
  RyQMapItemUserPrefs fixed("/Goal", false);
  EXPECT_FALSE(fixed.isFontScalable());
  EXPECT_EQ(12, fixed.getFont().pointSize());

  // Later calls repeat the decision, with a newer default font.
  RyQMapItemUserPrefs::setDefaultFont(QFont("Courier", 9));
  // Only the outcome "not scalable" is kept, not the font itself, so the newer default size 9 is
  // returned without another probe.
  EXPECT_EQ(9, RyQMapItemUserPrefs::determineFont().pointSize());
}

TEST_F(MapItemPrefsTest, StyleSurvivesASaveAndColoursKeepTheirSignedForm)
{
  FontControl::fontSystem(true);
  // Two colours are given for three roles; the checks below show that the third takes the first
  // colour. The final false leaves the store unread, whereas the object named read further down
  // loads its values on construction.
  RyQMapItemUserPrefs prefs("/ForbiddenLine", QColor(255, 0, 0), QColor(0, 0, 255), 4, false);
  prefs.setBrushStyle(Qt::Dense4Pattern);
  prefs.setPenStyle(Qt::DashLine);
  prefs.setFont(fontOfSize(20), false);
  prefs.saveState();

  auto settings = store();
  // Colours are stored as signed 32-bit ARGB numbers. Opaque red is 0xffff0000, or 4294901760;
  // minus 2^32 that is -65536. Opaque blue, 0xff0000ff, becomes -16776961 in the same way. Writing
  // them unsigned would change the format of existing settings.
  EXPECT_EQ(QString("-65536"), settings->value("ForbiddenLine/color").toString());
  EXPECT_EQ(QString("-16776961"), settings->value("ForbiddenLine/secondaryColor").toString());
  EXPECT_EQ(QString("-65536"), settings->value("ForbiddenLine/tertiaryColor").toString());
  EXPECT_EQ(QStringList({"brushStyle", "color", "dimension", "fontFixed", "fontSize",
                         "penStyle", "secondaryColor", "tertiaryColor"}),
            keysUnder("ForbiddenLine"));

  RyQMapItemUserPrefs read("/ForbiddenLine", true);
  EXPECT_EQ(QColor(255, 0, 0), read.getColor(RyQMapItemUserPrefs::PRIMARY_COLOR));
  EXPECT_EQ(QColor(0, 0, 255), read.getColor(RyQMapItemUserPrefs::SECONDARY_COLOR));
  EXPECT_EQ(Qt::Dense4Pattern, read.getBrushStyle());
  EXPECT_EQ(Qt::DashLine, read.getPenStyle());
  EXPECT_EQ(4, read.getDimension());
  // A fixed size of 20 lies under the limit of 48, so the drawn size equals the requested one
  // here.
  EXPECT_EQ(20, read.getFont().pointSize());
  EXPECT_FALSE(read.isFontScalable());
}

TEST_F(MapItemPrefsTest, ReadingAGroupWithoutFontEntriesGivesTheScalableDefault)
{
  for (bool isSystemScalable : {true, false})
  {
    SCOPED_TRACE(isSystemScalable);
    FontControl::fontSystem(isSystemScalable);
    RyQMapItemUserPrefs prefs("/Dock", QColor(Qt::green), 3, false);
    // Gives the object a font that differs from the default, so that the read has something to
    // replace.
    prefs.setFont(fontOfSize(20), false);
    RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
    RyQTestWarnings messages;
    prefs.readState();
    // Missing font entries do not keep the current fixed 20: the font returns to the scalable
    // default, drawn at 300, or at 12 where the system cannot scale.
    EXPECT_EQ(isSystemScalable ? 300 : 12, prefs.getFont().pointSize());
    EXPECT_EQ(isSystemScalable, prefs.isFontScalable());
    EXPECT_EQ(1, changes.take()) << "a read always announces itself";
    // Colours behave differently from the font: a missing entry keeps the current value, which is
    // why the message names ff00ff00, opaque green, as the default.
    EXPECT_EQ(QColor(Qt::green), prefs.getColor(RyQMapItemUserPrefs::PRIMARY_COLOR));
    EXPECT_EQ(1, messages.debugCount("RyQUserPrefs::readColor(/color) failed; returning "
                                     "default ff00ff00"));
  }
}

TEST_F(MapItemPrefsTest, UnknownStoredStylesAreIgnored)
{
  // Neither 99 nor -4 is a Qt brush or pen style, and a font needs a point size above 0.
  storeEntries({{"Goal/brushStyle", 99}, {"Goal/penStyle", -4}, {"Goal/fontSize", -2}});
  RyQTestWarnings messages;
  RyQMapItemUserPrefs prefs("/Goal", true);
  EXPECT_EQ(Qt::SolidPattern, prefs.getBrushStyle());
  EXPECT_EQ(Qt::SolidLine, prefs.getPenStyle());
  EXPECT_GT(prefs.getFont().pointSize(), 0);
  // QFont::setPointSize() warns about sizes of 0 or less, so an empty list also shows that -2 was
  // not handed to it.
  EXPECT_TRUE(messages.warnings().isEmpty()) << messages.warnings().join("\n").toStdString();
}

TEST_F(MapItemPrefsTest, SettersSignalChangesAndRefuseBadValues)
{
  RyQMapItemUserPrefs prefs("/Goal", QColor(Qt::red), 0, false);
  EXPECT_EQ(0, prefs.getDimension()) << "a constructor may give 0";
  RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
  RyQTestWarnings messages;

  // The constructor was given one colour and uses it for the secondary role too, so setting red
  // again is no change.
  prefs.setColor(RyQMapItemUserPrefs::SECONDARY_COLOR, Qt::red);
  prefs.setBrushStyle(Qt::SolidPattern);
  prefs.setPenStyle(Qt::SolidLine);
  EXPECT_EQ(0, changes.take());
  prefs.setColor(RyQMapItemUserPrefs::SECONDARY_COLOR, Qt::blue);
  prefs.setBrushStyle(Qt::NoBrush);
  EXPECT_EQ(2, changes.take());

  // The setter is stricter than the constructor: 0 and negative values are refused with an
  // assertion message, and the old value stays.
  prefs.setDimension(0);
  prefs.setDimension(-3);
  EXPECT_EQ(2, messages.assertCount("dim > 0"));
  EXPECT_EQ(0, prefs.getDimension());
  prefs.setDimension(5);
  EXPECT_EQ(1, changes.take());

  // The cast makes an id outside the valid range; the setter must reject it before using it,
  // without a signal.
  prefs.setColor(static_cast<RyQMapItemUserPrefs::ColorId>(3), Qt::green);
  EXPECT_EQ(1, messages.assertCount("isValidColorId(id)"));
  EXPECT_EQ(0, changes.take());

  std::unique_ptr<RyQUserPrefs> made(prefs.createDefault());
  auto *defaults = qobject_cast<RyQMapItemUserPrefs *>(made.get());
  // Defaults come from neither the constructor arguments nor the current values: red, blue and the
  // dimension 5 are gone, and only the group name is kept.
  EXPECT_EQ(QColor(Qt::black), defaults->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR));
  EXPECT_EQ(QColor(Qt::white), defaults->getColor(RyQMapItemUserPrefs::SECONDARY_COLOR));
  EXPECT_EQ(0, defaults->getDimension());
  EXPECT_EQ(QString("/Goal"), defaults->getGroup());

  std::unique_ptr<RyQUserPrefs> clone(prefs.clone());
  EXPECT_EQ(QColor(Qt::blue), qobject_cast<RyQMapItemUserPrefs *>(clone.get())
                                  ->getColor(RyQMapItemUserPrefs::SECONDARY_COLOR));
}

TEST_F(MapItemPrefsTest, EditorStatesStartAsTheItemStyleAndChangeApart)
{
  RyQMapItemUserPrefs normal("/Goal", QColor(Qt::red), 6, false);
  RyQMapItemEditorUserPrefs editor(&normal, false);
  EXPECT_EQ(QString(), editor.getGroup());
  // The editor set holds one style for each of the states 0 to 2, each filled from the item style
  // at construction.
  for (int state = 0; state < 3; ++state)
  {
    editor.setCurrentState(state);
    EXPECT_EQ(QColor(Qt::red), editor.getColor(RyQMapItemUserPrefs::PRIMARY_COLOR));
    EXPECT_EQ(6, editor.getDimension());
  }

  // The editor holds copies, not a reference, so yellow must not appear in any state.
  normal.setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, Qt::yellow);
  editor.getItemPrefs(1)->setBrushStyle(Qt::NoBrush);
  editor.setCurrentState(1);
  EXPECT_EQ(Qt::NoBrush, editor.getBrushStyle());
  EXPECT_EQ(QColor(Qt::red), editor.getColor(RyQMapItemUserPrefs::PRIMARY_COLOR))
      << "later changes of the item style do not reach the states";

  RyQSignalCounter editorChanges(&editor, &RyQUserPrefs::prefsChanged);
  RyQSignalCounter stateChanges(editor.getItemPrefs(1), &RyQUserPrefs::prefsChanged);
  editor.setCurrentState(1);
  EXPECT_EQ(1, editorChanges.take()) << "also for the same state";
  // The call is passed on to the style of the current state, and that object signals, not the
  // editor. A view that must follow style changes has to connect to the objects from
  // getItemPrefs().
  editor.setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, Qt::cyan);
  EXPECT_EQ(0, editorChanges.take());
  EXPECT_EQ(1, stateChanges.take());
  editor.setCurrentState(2);
  EXPECT_EQ(QColor(Qt::red), editor.getColor(RyQMapItemUserPrefs::PRIMARY_COLOR));

  RyQTestWarnings messages;
  // Index 3 is past the last state: the setter keeps state 2 and getItemPrefs() returns null, so
  // callers with an unchecked index must test the result.
  editor.setCurrentState(3);
  EXPECT_EQ(2, editor.getCurrentState());
  EXPECT_EQ(nullptr, editor.getItemPrefs(3));

  // A copy of the editor set as an item style takes the current state.
  RyQMapItemUserPrefs copy("/Copy", false);
  // The current state decides what is copied. State 1 is cyan while state 2 is still red, so the
  // selection must precede copyFrom().
  editor.setCurrentState(1);
  ASSERT_TRUE(copy.copyFrom(&editor));
  EXPECT_EQ(QColor(Qt::cyan), copy.getColor(RyQMapItemUserPrefs::PRIMARY_COLOR));
  EXPECT_FALSE(editor.copyFrom(&normal)) << "an editor set copies only an editor set";

  std::unique_ptr<RyQUserPrefs> cloned(editor.clone());
  auto *clone = qobject_cast<RyQMapItemEditorUserPrefs *>(cloned.get());
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ(QColor(Qt::cyan), clone->getItemPrefs(1)->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR));
  EXPECT_EQ(Qt::NoBrush, clone->getItemPrefs(1)->getBrushStyle());

  std::unique_ptr<RyQUserPrefs> made(editor.createDefault());
  auto *defaults = qobject_cast<RyQMapItemEditorUserPrefs *>(made.get());
  ASSERT_NE(nullptr, defaults);
  // State 1 was cyan in the editor; the defaults take red from state 0, whatever the other states
  // held.
  EXPECT_EQ(QColor(Qt::red), defaults->getItemPrefs(1)->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR))
      << "every state a copy of state 0";
}
