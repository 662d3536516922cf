#ifndef KWEMAINSPLITTERPANE_H
#define KWEMAINSPLITTERPANE_H

#include <QPointer>
#include <QWidget>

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

public slots:
  virtual void setInitialFocus() = 0;

protected:
  QPointer<KwEEditWindow> myEditWindow;
  int myPaneId;
  QWidget *myPaneWidget = nullptr;
};

#endif
