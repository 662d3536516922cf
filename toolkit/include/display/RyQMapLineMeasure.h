#ifndef RYQMAPLINEMEASURE_H
#define RYQMAPLINEMEASURE_H

#include <QFont>
#include <QPoint>
#include <QString>

#include "RyQMapLine.h"

/// The measuring line: a line that writes its length in its middle, in the
/// length units the user chose for coordinates (millimetres, metres, or
/// feet and inches), leaving a gap in the line where the text stands.
///
/// The text is written only when it would be at least 10 pixels high (a
/// fixed font counts as 400 mm high), and always when printing.  Its place
/// on the map depends on the zoom, so the bounds take in the text as it was
/// last written; the first paint without the text shrinks them back.
class RyQMapLineMeasure : public RyQMapLine
{
  Q_OBJECT

public:
  RyQMapLineMeasure(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                    RyQMap *map = nullptr, int layer = 0);
  ~RyQMapLineMeasure() override;

  QString shapeId() override;
  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  const RyQRect &computeBoundingRect() override;
  bool hasToolTip() override;
  bool isToolTipWanted() override;
  QString toolTipText() override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  void updateFromSubject() override;

  virtual QString lengthText();
  /// Draws start to end, leaving out gapStart to gapEnd, unless both gap
  /// ends lie within a pixel of the line's ends.
  virtual void drawLineAroundText(QPainter *painter, const QPoint &start, const QPoint &end,
                                  const QPoint &gapStart, const QPoint &gapEnd);

  /// The rounded length in millimetres of the segment between the points.
  static int measure(const QPoint &start, const QPoint &end);

  int length() const { return myLength; }
  bool isTextShown() const { return myIsTextShown; }
  bool isTextRectValid() const { return myIsTextRectValid; }
  const RyQRect &textRect() const { return myTextRect; }
  const RyQRect &lineRect() const { return myLineRect; }

public slots:
  void handlePrefsChanged() override;
  virtual void handleCoordDisplayPrefsChanged();

protected:
  int myLength;
  QString myLengthText;
  int myMidX;
  int myMidY;
  int myTextHeight;
  int myTextWidth;
  bool myIsTextShown;
  RyQRect myTextRect;
  bool myIsTextRectValid;
  RyQRect myLineRect;
  QFont myFont;
  bool myIsFontScalable;
  int myCoordDisplay;
};

#endif // RYQMAPLINEMEASURE_H
