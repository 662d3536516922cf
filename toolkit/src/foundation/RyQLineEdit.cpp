#include "RyQLineEdit.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>

#include "RyQGlobal.h"
#include "RyQPopupMenu.h"

RyQLineEdit::RyQLineEdit(QWidget *parent, const char *name, int widthInChars)
  : QLineEdit(parent),
    myIsPopupMenuDisabled(false),
    myWidthInChars(widthInChars),
    myPopupMenu(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  updateWidth();
}

RyQLineEdit::RyQLineEdit(const QString &contents, QWidget *parent,
                         const char *name, int widthInChars)
  : QLineEdit(contents, parent),
    myIsPopupMenuDisabled(false),
    myWidthInChars(widthInChars),
    myPopupMenu(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  updateWidth();
}

RyQLineEdit::~RyQLineEdit() = default;

void RyQLineEdit::disablePopupMenu()
{
  myIsPopupMenuDisabled = true;
  myPopupMenu = nullptr;
}

void RyQLineEdit::setPopupMenu(RyQPopupMenu *menu) { myPopupMenu = menu; }

QMenu *RyQLineEdit::createPopupMenu()
{
  if (myPopupMenu != nullptr)
  {
    myPopupMenu->setPopupWidget(this);
    return myPopupMenu;
  }
  if (myIsPopupMenuDisabled)
    return nullptr;
  return createStandardContextMenu();
}

void RyQLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
  if (event == nullptr)
    return;
  if (myPopupMenu == nullptr)
  {
    if (myIsPopupMenuDisabled)
    {
      event->accept();
      return;
    }
    QLineEdit::contextMenuEvent(event);
    return;
  }
  QPoint pos;
  if (event->reason() == QContextMenuEvent::Mouse)
    pos = event->globalPos();
  else
    pos = mapToGlobal(QPoint(event->x(), 0)) + QPoint(width() / 2, height() / 2);
  myPopupMenu->setPopupWidget(this);
  // The menu belongs to the owner and outlives the request.
  myPopupMenu->exec(pos);
  event->accept();
}

void RyQLineEdit::changeEvent(QEvent *event)
{
  QLineEdit::changeEvent(event);
  if (event != nullptr && (event->type() == QEvent::FontChange ||
                           event->type() == QEvent::StyleChange))
    updateWidth();
}

int RyQLineEdit::frameWidth() const
{
  if (!hasFrame())
    return 0;
  QStyleOptionFrame option;
  option.initFrom(this);
  return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
}

void RyQLineEdit::updateWidth()
{
  if (myWidthInChars < 1)
    return;
  qDebug("%s", qPrintable(font().family()));
  const QFontMetrics metrics(font());
  const int charWidth = qMax(metrics.horizontalAdvance(QLatin1Char('A')),
                             metrics.horizontalAdvance(QLatin1Char('0')));
  const int width =
      static_cast<int>(charWidth * (myWidthInChars + 0.5) + 2 * frameWidth());
  setMinimumWidth(width);
  setMaximumWidth(width);
}
