/*
 * Holds the style of a map item, namely three colours, brush, pen, dimension and font, and loads
 * and saves it through the settings hooks. The default font is probed once, and the result, kept
 * in static members, steers how setFont() adjusts sizes in every instance. Both the requested and
 * the adjusted font are kept: getFont() gives the adjusted one, while the store gets the requested
 * size. The colour, brush, pen and dimension setters emit prefsChanged() only on a real change,
 * whereas copying and reading emit it once at the end.
 */
#include "RyQMapItemUserPrefs.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <cmath>

#include "RyQGlobal.h"

// Shared by all instances: determineFont() sets both flags on its first run, and setFont() relies
// on the scalable flag from then on.
bool RyQMapItemUserPrefs::ourIsDefaultFontDetermined = false;
bool RyQMapItemUserPrefs::ourIsDefaultFontScalable = false;
RyQMapItemUserPrefs::FontProbe RyQMapItemUserPrefs::ourFontProbe;

namespace {

const int MAX_FIXED_POINT_SIZE = 48;
/// A scalable font's point size for an ordinary 12-point font.
const int SCALABLE_POINT_SIZE = 300;
const int SCALABLE_STEP = 100;
const int NORMAL_POINT_SIZE = 12;

// Indexed by ColorId, so the order must match the enumerators from PRIMARY_COLOR to
// TERTIARY_COLOR.
const char *const COLOR_KEYS[3] = {"/color", "/secondaryColor", "/tertiaryColor"};

bool isValidColorId(int id) { return id >= 0 && id < 3; }

} // namespace

// A function-local static is built on first use, not while globals are initialised before main().
// The reference lets setDefaultFont() replace the value in place; styles already built keep their
// fonts.
QFont &RyQMapItemUserPrefs::defaultFont()
{
  static QFont font(QStringLiteral("Times"), NORMAL_POINT_SIZE);
  return font;
}

RyQMapItemUserPrefs::RyQMapItemUserPrefs(const QString &group, bool isPersistent,
                                         QObject *parent, const char *name)
  : RyQUserPrefs(parent, name), myGroup(group)
{
  // Defaults come first because doReadState() falls back on the current members for colours,
  // brush, pen and dimension.
  init(Qt::black, Qt::white, Qt::black, 0);
  if (isPersistent)
  {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQUserPrefs::saveState);
  }
}

RyQMapItemUserPrefs::RyQMapItemUserPrefs(const QString &group, const QColor &color,
                                         int dimension, bool isPersistent, QObject *parent,
                                         const char *name)
  : RyQMapItemUserPrefs(group, color, color, color, dimension, isPersistent, parent, name)
{
}

RyQMapItemUserPrefs::RyQMapItemUserPrefs(const QString &group, const QColor &color,
                                         const QColor &secondColor, int dimension,
                                         bool isPersistent, QObject *parent, const char *name)
  : RyQMapItemUserPrefs(group, color, secondColor, color, dimension, isPersistent, parent,
                        name)
{
}

RyQMapItemUserPrefs::RyQMapItemUserPrefs(const QString &group, const QColor &color,
                                         const QColor &secondColor, const QColor &thirdColor,
                                         int dimension, bool isPersistent, QObject *parent,
                                         const char *name)
  : RyQUserPrefs(parent, name), myGroup(group)
{
  init(color, secondColor, thirdColor, dimension);
  // A style given by its creator is not read from the store, only saved.
  if (isPersistent && QCoreApplication::instance() != nullptr)
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &RyQUserPrefs::saveState);
}

RyQMapItemUserPrefs::~RyQMapItemUserPrefs() = default;

void RyQMapItemUserPrefs::init(const QColor &color, const QColor &secondColor,
                               const QColor &thirdColor, int dimension)
{
  myBrushStyle = Qt::SolidPattern;
  myPenStyle = Qt::SolidLine;
  myDimension = dimension;
  myFont = QFont();
  myIsFontScalable = true;
  myRequestedFont = QFont();
  myIsRequestedFontScalable = true;
  // Kept as a separate statement: determineFont() sets the flag that isDefaultFontScalable()
  // returns, and C++ does not fix the order in which the arguments of one call are evaluated.
  const QFont font = determineFont();
  setFont(font, isDefaultFontScalable(), false);
  myColors[PRIMARY_COLOR] = color;
  myColors[SECONDARY_COLOR] = secondColor;
  myColors[TERTIARY_COLOR] = thirdColor;
}

// ---- Fonts -----------------------------------------------------------------

RyQMapItemUserPrefs::FontMatch RyQMapItemUserPrefs::probeInstalledFont(const QFont &font)
{
  FontMatch match;
  match.isFamilyScalable = QFontDatabase::isSmoothlyScalable(font.family());
  const QFontInfo info(font);
  match.matchedFamily = info.family();
  match.matchedPointSize = info.pointSize();
  return match;
}

RyQMapItemUserPrefs::FontMatch RyQMapItemUserPrefs::probeFont(const QFont &font)
{
  if (ourFontProbe)
    return ourFontProbe(font);
  return probeInstalledFont(font);
}

// Returns the replaced probe so that the caller can put it back; an empty probe brings back the
// lookup in the installed fonts. Once the default font is determined, a new probe no longer alters
// that result.
RyQMapItemUserPrefs::FontProbe RyQMapItemUserPrefs::setFontProbe(FontProbe probe)
{
  FontProbe previous = ourFontProbe;
  ourFontProbe = std::move(probe);
  return previous;
}

// Finds the default font and whether it can be scaled, probing only while the determined flag is
// unset. Later calls rebuild the answer from the scalable flag and the current default family.
QFont RyQMapItemUserPrefs::determineFont()
{
  if (ourIsDefaultFontDetermined)
  {
    if (ourIsDefaultFontScalable)
      return QFont(defaultFont().family(), SCALABLE_POINT_SIZE);
    return defaultFont();
  }
  ourIsDefaultFontDetermined = true;

  QFont font(defaultFont().family(), NORMAL_POINT_SIZE);
  ourIsDefaultFontScalable = probeFont(font).isFamilyScalable;
  if (ourIsDefaultFontScalable)
    font.setPointSize(SCALABLE_POINT_SIZE);

  // A family that is only offered in smaller sizes than asked for cannot
  // be scaled: draw with the default font instead.
  const FontMatch match = probeFont(font);
  // If 300 points are asked for and the match offers 24, the default font is returned and the
  // scalable flag drops to false, which also moves setFont() to its branch for reduced sizes. A
  // match of 300 or more keeps the font.
  if (match.matchedPointSize < font.pointSize())
  {
    qDebug("RyQMapItemUserPrefs::determineFont fontInfo: %s(%i) but requested font: %s(%i)",
           qUtf8Printable(match.matchedFamily), match.matchedPointSize,
           qUtf8Printable(font.family()), font.pointSize());
    font = defaultFont();
    ourIsDefaultFontScalable = false;
  }
  return font;
}

bool RyQMapItemUserPrefs::isDefaultFontScalable() { return ourIsDefaultFontScalable; }

void RyQMapItemUserPrefs::setDefaultFont(const QFont &font) { defaultFont() = font; }

QFont RyQMapItemUserPrefs::getDefaultFont() { return defaultFont(); }

// Turns the requested size into one that can be drawn. Fixed fonts are capped at 48 points;
// scalable ones are rounded down to a multiple of 100, or reduced to ordinary sizes if the default
// font cannot be scaled. With notify false no signal is sent, which init() and doReadState() use.
void RyQMapItemUserPrefs::setFont(const QFont &font, bool scalable, bool notify)
{
  // Kept as asked for, before any adjustment, because this is what gets saved. If the reduced 12
  // were stored instead of 300, the next load would reduce it again: 12 * 12 / 300 + 0.5 is 0.98,
  // which floors to 0 and is raised to 1.
  myRequestedFont = font;
  myIsRequestedFontScalable = scalable;

  QFont adjusted(font);
  bool isScalable = scalable;
  const int size = font.pointSize();
  int newSize = size;
  if (!scalable)
  {
    if (size > MAX_FIXED_POINT_SIZE)
    {
      newSize = MAX_FIXED_POINT_SIZE;
      qDebug("RyQMapItemUserPrefs::setFont() fixed font point size exceeds maximum, "
             "changed %i to %i",
             size, newSize);
    }
  }
  else if (ourIsDefaultFontScalable)
  {
    if (size % SCALABLE_STEP != 0)
    {
      // Integer division drops the remainder: 250 becomes 200, while 50 becomes 0 and is lifted to
      // 100.
      newSize = (size / SCALABLE_STEP) * SCALABLE_STEP;
      if (newSize <= 0)
        newSize = SCALABLE_STEP;
      qDebug("RyQMapItemUserPrefs::setFont() scalable font point size must be multiple of "
             "100, changed %i to %i",
             size, newSize);
    }
  }
  else
  {
    // Scales by 12 / 300 and rounds to the nearest point: 200 gives 8.5 after adding the half,
    // hence 8, while 10 gives 0.9, hence 0, and is raised to 1.
    newSize = (size == SCALABLE_POINT_SIZE)
                  ? NORMAL_POINT_SIZE
                  : static_cast<int>(std::floor(size * double(NORMAL_POINT_SIZE) /
                                                    SCALABLE_POINT_SIZE +
                                                0.5));
    if (newSize < 1)
      newSize = 1;
    isScalable = false;
    qDebug("RyQMapItemUserPrefs::setFont() scalable font not available, changed %i to %i",
           size, newSize);
  }
  if (newSize != size && newSize > 0)
    adjusted.setPointSize(newSize);

  myFont = adjusted;
  myIsFontScalable = isScalable;
  if (notify)
    emit prefsChanged();
}

// ---- Style -----------------------------------------------------------------

const QColor &RyQMapItemUserPrefs::getColor(ColorId id)
{
  static const QColor BLACK(Qt::black);
  if (!RYQ_ASSERT(isValidColorId(id)))
    return BLACK;
  return myColors[id];
}

Qt::BrushStyle RyQMapItemUserPrefs::getBrushStyle() { return myBrushStyle; }
Qt::PenStyle RyQMapItemUserPrefs::getPenStyle() { return myPenStyle; }
int RyQMapItemUserPrefs::getDimension() { return myDimension; }
QFont RyQMapItemUserPrefs::getFont() { return myFont; }
bool RyQMapItemUserPrefs::isFontScalable() { return myIsFontScalable; }

void RyQMapItemUserPrefs::setColor(ColorId id, const QColor &color)
{
  // An index outside the three colours would write past them.
  if (!RYQ_ASSERT(isValidColorId(id)))
    return;
  if (myColors[id] == color)
    return;
  myColors[id] = color;
  emit prefsChanged();
}

void RyQMapItemUserPrefs::setBrushStyle(Qt::BrushStyle style)
{
  if (style == myBrushStyle)
    return;
  myBrushStyle = style;
  emit prefsChanged();
}

void RyQMapItemUserPrefs::setPenStyle(Qt::PenStyle style)
{
  if (style == myPenStyle)
    return;
  myPenStyle = style;
  emit prefsChanged();
}

void RyQMapItemUserPrefs::setDimension(int dim)
{
  if (!RYQ_ASSERT(dim > 0))
    return;
  if (dim == myDimension)
    return;
  myDimension = dim;
  emit prefsChanged();
}

// Takes over the group as well. A null or foreign object fails the cast and leaves everything
// unchanged; a successful copy emits even if nothing differs.
bool RyQMapItemUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = qobject_cast<RyQMapItemUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  // Through the getters, so that a copy of an editor set takes the style
  // of its current state.
  myGroup = prefs->getGroup();
  for (int id = PRIMARY_COLOR; id <= TERTIARY_COLOR; ++id)
    myColors[id] = prefs->getColor(static_cast<ColorId>(id));
  myBrushStyle = prefs->getBrushStyle();
  myPenStyle = prefs->getPenStyle();
  myDimension = prefs->getDimension();
  myFont = prefs->myFont;
  myIsFontScalable = prefs->myIsFontScalable;
  myRequestedFont = prefs->myRequestedFont;
  myIsRequestedFontScalable = prefs->myIsRequestedFontScalable;
  emit prefsChanged();
  return true;
}

RyQUserPrefs *RyQMapItemUserPrefs::clone()
{
  // Not persistent, so the copy neither reads the store nor saves itself over this group's entries
  // at quit.
  auto *copy = new RyQMapItemUserPrefs(myGroup, false);
  copy->RyQMapItemUserPrefs::copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQMapItemUserPrefs::createDefault()
{
  return new RyQMapItemUserPrefs(myGroup, false);
}

QString RyQMapItemUserPrefs::getGroup() { return myGroup; }

void RyQMapItemUserPrefs::doSaveState(QSettings *settings)
{
  for (int id = PRIMARY_COLOR; id <= TERTIARY_COLOR; ++id)
    writeColor(settings, COLOR_KEYS[id], myColors[id]);
  writeEntry(settings, "/brushStyle", static_cast<int>(myBrushStyle));
  writeEntry(settings, "/penStyle", static_cast<int>(myPenStyle));
  writeEntry(settings, "/dimension", myDimension);
  // The flag is stored inverted, so a missing entry, read as 0, means scalable.
  writeEntry(settings, "/fontFixed", myIsRequestedFontScalable ? 0 : 1);
  writeEntry(settings, "/fontSize", myRequestedFont.pointSize());
}

void RyQMapItemUserPrefs::doReadState(QSettings *settings)
{
  for (int id = PRIMARY_COLOR; id <= TERTIARY_COLOR; ++id)
    myColors[id] = readColor(settings, COLOR_KEYS[id], myColors[id]);

  // Only styles that Qt knows are taken from the store.
  const int brushStyle = readNumEntry(settings, "/brushStyle", myBrushStyle);
  if (brushStyle >= Qt::NoBrush && brushStyle <= Qt::TexturePattern)
    myBrushStyle = static_cast<Qt::BrushStyle>(brushStyle);
  else
    qDebug("RyQMapItemUserPrefs::readState() ignoring unknown brushStyle %i", brushStyle);
  // A number outside the range keeps the current style: 7, for example, lies beyond
  // CustomDashLine, which is 6.
  const int penStyle = readNumEntry(settings, "/penStyle", myPenStyle);
  if (penStyle >= Qt::NoPen && penStyle <= Qt::CustomDashLine)
    myPenStyle = static_cast<Qt::PenStyle>(penStyle);
  else
    qDebug("RyQMapItemUserPrefs::readState() ignoring unknown penStyle %i", penStyle);
  myDimension = readNumEntry(settings, "/dimension", myDimension);

  const int fontFixed = readNumEntry(settings, "/fontFixed", 0);
  int fontSize = readNumEntry(settings, "/fontSize", SCALABLE_POINT_SIZE);
  if (fontSize <= 0)
  {
    qDebug("RyQMapItemUserPrefs::readState() ignoring font size %i", fontSize);
    fontSize = SCALABLE_POINT_SIZE;
  }
  // Only the size and the fixed flag are stored, so the family stays that of the current font.
  // setFont() applies the size rules that hold for the fonts found in this run, and stays quiet
  // because one signal follows for the whole read.
  QFont font(myFont);
  font.setPointSize(fontSize);
  setFont(font, fontFixed == 0, false);
  emit prefsChanged();
}
