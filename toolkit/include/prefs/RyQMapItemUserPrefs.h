#ifndef RYQMAPITEMUSERPREFS_H
#define RYQMAPITEMUSERPREFS_H

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>

#include "RyQUserPrefs.h"

/// The drawing style of one kind of map item: three colours, a brush
/// style, a pen style, one size (the "dimension", whose meaning belongs to
/// the item kind) and a font.  Items draw with the set they are given and
/// follow its prefsChanged().
///
/// Fonts follow two rules.  A fixed font is drawn at its point size, at
/// most 48.  When the font system offers a smoothly scalable family, a
/// scalable font is drawn at a point size that is a multiple of 100 (300
/// stands for an ordinary 12-point font); without one, a scalable font is
/// drawn as a fixed font at the size scaled down by 12/300.  Only the font
/// size and whether it is fixed are stored, not its family.
///
/// Everything that depends on the fonts installed goes through one probe
/// (setFontProbe), so that tests can steer it.
///
/// Stored entries: "/color", "/secondaryColor", "/tertiaryColor" (colours),
/// "/brushStyle", "/penStyle", "/dimension", "/fontFixed" (0 or 1) and
/// "/fontSize".
class RyQMapItemUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  enum ColorId
  {
    PRIMARY_COLOR = 0,
    SECONDARY_COLOR = 1,
    TERTIARY_COLOR = 2
  };
  Q_ENUM(ColorId)

  /// What the font system answers for a font.
  struct FontMatch
  {
    /// Whether the font's family scales smoothly.
    bool isFamilyScalable = false;
    /// The family and point size actually matched for the font.
    QString matchedFamily;
    int matchedPointSize = 0;
  };
  using FontProbe = std::function<FontMatch(const QFont &font)>;

  /// Black, white, black; dimension 0.  A persistent set reads its group.
  RyQMapItemUserPrefs(const QString &group, bool isPersistent, QObject *parent = nullptr,
                      const char *name = nullptr);
  /// One colour for all three.  A persistent set reads nothing but is
  /// saved when the application quits; so are the two forms below.
  RyQMapItemUserPrefs(const QString &group, const QColor &color, int dimension,
                      bool isPersistent, QObject *parent = nullptr, const char *name = nullptr);
  /// The colour as primary and tertiary colour, and a secondary colour.
  RyQMapItemUserPrefs(const QString &group, const QColor &color, const QColor &secondColor,
                      int dimension, bool isPersistent, QObject *parent = nullptr,
                      const char *name = nullptr);
  RyQMapItemUserPrefs(const QString &group, const QColor &color, const QColor &secondColor,
                      const QColor &thirdColor, int dimension, bool isPersistent,
                      QObject *parent = nullptr, const char *name = nullptr);
  ~RyQMapItemUserPrefs() override;

  virtual const QColor &getColor(ColorId id);
  virtual Qt::BrushStyle getBrushStyle();
  virtual Qt::PenStyle getPenStyle();
  virtual int getDimension();
  /// The font to draw with.
  virtual QFont getFont();
  virtual bool isFontScalable();

  /// The font that new sets start with, decided on the first call: the
  /// default family at 300 points when it scales smoothly, else the
  /// default font itself.
  static QFont determineFont();
  static bool isDefaultFontScalable();
  /// Replaces the default font; an earlier decision of determineFont()
  /// stays in force.
  static void setDefaultFont(const QFont &font);
  static QFont getDefaultFont();
  /// Replaces what the font system is asked; an empty probe restores the
  /// installed fonts' answers.  Returns the probe in force before.
  static FontProbe setFontProbe(FontProbe probe);

  /// Takes the other set's group, style and fonts and emits prefsChanged().
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  /// Black, white, black and dimension 0, whatever this set started with.
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  /// A different value is stored and prefsChanged() emitted.
  virtual void setColor(RyQMapItemUserPrefs::ColorId id, const QColor &color);
  virtual void setBrushStyle(Qt::BrushStyle style);
  virtual void setPenStyle(Qt::PenStyle style);
  /// A dimension of 0 or less is refused.
  virtual void setDimension(int dim);
  /// Keeps the font as requested and draws with it adjusted by the font
  /// rules; emits prefsChanged() when notify is true.
  void setFont(const QFont &font, bool scalable, bool notify = false);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  /// The answer of the probe in force.
  static FontMatch probeFont(const QFont &font);
  /// The installed fonts' answer.
  static FontMatch probeInstalledFont(const QFont &font);

  /// Sets the style members; shared by the constructors.
  void init(const QColor &color, const QColor &secondColor, const QColor &thirdColor,
            int dimension);

  QString myGroup;
  QColor myColors[3];
  Qt::BrushStyle myBrushStyle;
  Qt::PenStyle myPenStyle;
  int myDimension;
  QFont myFont;
  bool myIsFontScalable;
  QFont myRequestedFont;
  bool myIsRequestedFontScalable;

  // Class-wide font state (GUI thread).  The default font itself is made
  // on first use, once the application's font system exists.
  static QFont &defaultFont();
  static bool ourIsDefaultFontDetermined;
  static bool ourIsDefaultFontScalable;
  static FontProbe ourFontProbe;
};

#endif // RYQMAPITEMUSERPREFS_H
