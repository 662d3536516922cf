#ifndef KWEMAINSPLITTERPANE_H
#define KWEMAINSPLITTERPANE_H

#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;
class KwEEditWindow;
class KwEEditMapWindow;

/// The base of the panes that stand side by side in an edit map window's
/// splitter.  A pane knows its edit window and keeps one int value that
/// its subclass gives meaning to (the map pane keeps its details-visible
/// flag in it).
class KwEMainSplitterPane : public QWidget
{
  Q_OBJECT
public:
  KwEMainSplitterPane(KwEEditWindow *editWindow, QWidget *parent = nullptr,
                      const char *name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                      int paneId = 0);
  ~KwEMainSplitterPane() override;

  /// The widget the subclass puts in the slot; none from the base.
  virtual QWidget *paneWidget();
  virtual int paneId();
  virtual KwEEditWindow *editWindow();
  /// The edit window as an edit map window, or none.
  KwEEditMapWindow *mapWindow();
  /// Adds a sunken horizontal line as a child of the pane.
  virtual QWidget *createSeparator();
  /// The least width at which every control of the pane shows without a
  /// scroll bar: that of its scrolled content when it has one (see
  /// createScrolledContent()), its minimum size otherwise.
  int leastWidthOfControls();
  /// The scroll area holding the pane's controls; null when the pane lays
  /// them out itself.
  QScrollArea *scrollArea() const { return myScrollArea; }

public slots:
  virtual void setInitialFocus() = 0;

protected:
  /// The widget a pane lays its controls out in when they may need more
  /// room than the window leaves beside the map: it fills a scroll area
  /// that fills the pane, so the pane can be narrower (or lower) than its
  /// controls, which a scroll bar then reaches, and the map keeps its room.
  QWidget *createScrolledContent();
  /// The heading over a pane's lists with the pane's close button at its
  /// end, side by side in one widget for one cell of the pane's layout:
  /// however narrow the pane, the button never covers the heading, which
  /// is centred in the room the button leaves.
  QWidget *createTitleRow(QLabel *title, QToolButton *closeButton);

  QPointer<KwEEditWindow> myEditWindow;
  int myPaneId;
  QWidget *myPaneWidget = nullptr;
  QScrollArea *myScrollArea = nullptr;
};

#endif
