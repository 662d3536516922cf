#ifndef KWETABWIDGET_H
#define KWETABWIDGET_H

#include <QTabWidget>

class KwETabBar;

/// A tab widget whose selected tab is labelled in bold (KwETabBar).
class KwETabWidget : public QTabWidget
{
  Q_OBJECT

public:
  explicit KwETabWidget(QWidget *parent = nullptr, const char *name = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwETabWidget() override;

  KwETabBar *boldTabBar() const { return myTabBar; }

protected:
  KwETabBar *myTabBar;
};

#endif // KWETABWIDGET_H
