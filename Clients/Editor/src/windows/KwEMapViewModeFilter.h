#ifndef KWEMAPVIEWMODEFILTER_H
#define KWEMAPVIEWMODEFILTER_H

#include <QObject>

/// An application-wide key filter that turns two keys into temporary view
/// modes of the active map edit window, wherever the keyboard focus is:
/// the zoom modifier key (Shift unless the keyboard preferences say
/// otherwise) held alone switches ZOOM_MODE on while it is held, and the
/// Control key switches snapping over while it is held during a drag that
/// can snap, and otherwise, held alone, switches ROBOT_CONTROL_MODE on.
/// It never consumes an event.
class KwEMapViewModeFilter : public QObject
{
  Q_OBJECT
public:
  KwEMapViewModeFilter();
  ~KwEMapViewModeFilter() override;

  bool eventFilter(QObject *watched, QEvent *event) override;

  int zoomKey() const { return myZoomKey; }
  bool isSnapToggled() const { return myIsSnapToggled; }

public slots:
  virtual void handleKeyboardPrefsChanged();

protected:
  /// Has the active map view replay its last mouse move, so that a drag
  /// under way follows the new snapping at once.
  virtual void resendMouseMove();

  int myZoomKey;
  int myControlKey;
  bool myIsSnapToggled = false;
};

#endif
