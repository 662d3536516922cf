#ifndef KWETABBAR_H
#define KWETABBAR_H

#include <QFont>
#include <QTabBar>

/// A tab bar that writes the selected tab's label in bold and the others
/// in the normal font, while every tab is sized for the bold font, so the
/// tabs keep their widths when the selection moves.
class KwETabBar : public QTabBar
{
  Q_OBJECT

public:
  explicit KwETabBar(QWidget *parent = nullptr, const char *name = nullptr);
  ~KwETabBar() override;

  QFont normalFont() const { return myNormalFont; }
  QFont boldFont() const { return myBoldFont; }
  /// The font the label of a tab is written in.
  QFont labelFont(int index) const;
  /// Lying along the top or bottom with scroll buttons, the bar asks for no
  /// more width than its scroll buttons and a part of a tab: its tabs
  /// scroll, and the page below it is free to be narrow.
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

  QFont myNormalFont;
  QFont myBoldFont;
};

#endif // KWETABBAR_H
