#ifndef RYQCALENDARDAYITEM_H
#define RYQCALENDARDAYITEM_H

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QPoint>

class QListWidgetItem;
class RyQCalendarDay;
class RyQHasSchedTime;

/// One block of a calendar day: a schedule item placed by its start and
/// sized by its duration, with a title, a status icon and colour, and a
/// magenta border while selected.  An editable block can be moved (its
/// start) and stretched at its bottom grip (its duration) with the mouse,
/// optionally snapping to quarter hours.  It changes no data: it reports
/// moves, stretches and double clicks by signals.  Blocks are always
/// children of their RyQCalendarDay, which pools and reuses them.
class RyQCalendarDayItem : public QFrame
{
  Q_OBJECT
public:
  RyQCalendarDayItem(QWidget *parent, const char *name = nullptr);
  ~RyQCalendarDayItem() override;

  /// 0 plain, 1 route, 2 group, 3 task.
  virtual int itemKind();
  /// The shown item's name; a null text for the plain block.
  virtual QString displayName();
  virtual RyQHasSchedTime *schedInfo();
  /// Attaches the block to an item, or detaches it (null, which hides it).
  virtual void setSchedInfo(RyQHasSchedTime *info);
  /// Takes colour entry 0 (open) or 1 (finished) of the kind's pair as the
  /// background and returns it.
  virtual QColor applyStatusColor(int entry);
  /// Picks the cursor for a point at a block height: moving inside, the
  /// vertical-size cursor on the bottom grip band (and above the top).
  virtual void updateCursor(const QPoint &pos, int height);

  RyQCalendarDay *calendarDay() const { return myCalendarDay; }
  QString title() const { return myTitle; }
  bool isEditable() const { return myIsEditable; }
  bool isSelectable() const { return myIsSelectable; }
  bool isSelected() const { return myIsSelected; }
  bool isRounding() const { return myIsRounding; }
  bool isResizing() const { return myIsResizing; }
  int offset() const { return myOffset; }
  int handleSize() const { return myHandleSize; }
  QColor color() const { return myColor; }
  const QPixmap &statusPixmap() const { return myStatusPixmap; }

  /// Colours of the blocks: 0 the open and 1 the finished entry.
  static QColor plainColor(int entry);
  static QColor groupColor(int entry);
  static QColor taskColor(int entry);

public slots:
  virtual void setTitle(const QString &title);
  void setOffset(int offset) { setOffset(offset, true); }
  virtual void setOffset(int offset, bool isReposition);
  virtual void updatePos();
  virtual void updateStatus(int status);
  virtual void setEditable(bool isEditable);
  virtual void setSelectable(bool isSelectable);
  virtual void setSelected(bool isSelected);
  virtual void setRounding(bool isRounding);

signals:
  void itemSelectionChanged(bool isSelected);
  void itemMoved(int x, int y);
  void itemResized(int width, int height);
  void itemDoubleClicked();
  void groupContextMenuRequested(QListWidgetItem *item, const QPoint &pos);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

  /// Sets the background of the widget to a colour.
  void setBackground(const QColor &color);
  /// The y of the block's top in the day; negative above the day's top.
  int rounded(int y);
  /// The colour of the border (selected or hovered); invalid for none.
  QColor borderColor() const;

  /// The pictures every block shares, loaded by the first block made
  /// (images need the application to exist, so never at start-up).
  struct ClassData
  {
    QPixmap statusPixmaps[9];
    QPixmap upArrowPixmap;
    QPixmap fixedDurationPixmap;
    QPixmap loopPixmap;
    QPixmap disabledLoopPixmap;
  };
  static ClassData *classData();

  RyQHasSchedTime *mySchedInfo = nullptr;
  RyQCalendarDay *myCalendarDay;
  QColor myColor;
  QPixmap myStatusPixmap;
  QString myTitle;
  int myFontAscent;
  QPoint myPressPos;
  int myPressHeight = 0;
  int myHandleSize = 5;
  int myOffset = 0;
  bool myIsEditable = false;
  bool myIsSelectable = true;
  bool myIsSelected = false;
  bool myIsHovered = false;
  bool myIsPressed = false;
  bool myIsResizing = false;
  bool myIsMoved = false;
  bool myIsResized = false;
  bool myIsRounding = false;
  bool myIsFixedDuration = false;
};

#endif
