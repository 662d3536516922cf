/*
 * Extends the Qt tool button with icons reloadable by name, an enabled state shared with a robot
 * command, and labels that can wrap onto two lines. Icon names and enabled state go through
 * myCore, and enabledChanged is emitted when it reports a change. For wrapping, shownLabel() picks
 * the line break, initStyleOption() puts the split text into the style option, and sizeHint()
 * corrects Qt's one-line size to match.
 */
#include "RyQToolButton.h"

#include <QStyleOptionToolButton>
#include <QToolBar>

#include <algorithm>

#include "RyQGlobal.h"
#include "RyQRefreshableIconInfo.h"

RyQToolButton::RyQToolButton(QWidget *parent, const char *name)
  : QToolButton(parent), myCore(this, this, true)
{
  init(name);
}

RyQToolButton::RyQToolButton(const QIcon &iconSet, const QString &textLabel,
                             const QString &groupText, QObject *receiver,
                             const char *slot, QToolBar *parent, const char *name)
  : QToolButton(parent), myCore(this, this, true)
{
  init(name);
  setIcon(iconSet);
  setText(textLabel);
  setToolTip(textLabel);
  setStatusTip(groupText);
  if (receiver != nullptr && slot != nullptr)
    connect(this, SIGNAL(clicked()), receiver, slot);
  // From here on the bar has an action for this button; RyQToolBar::appendButton() finds it and
  // does not add the button again.
  if (parent != nullptr)
    parent->addWidget(this);
}

RyQToolButton::RyQToolButton(Qt::ArrowType type, QWidget *parent, const char *name)
  : QToolButton(parent), myCore(this, this, true)
{
  init(name);
  setArrowType(type);
}

void RyQToolButton::init(const char *name)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

RyQToolButton::~RyQToolButton() = default;

void RyQToolButton::setEnabled(bool isEnabled)
{
  // The state is read back for the signal, since with a bound robot command it need not be the one
  // asked for.
  if (myCore.requestEnabled(isEnabled))
    emit enabledChanged(this->isEnabled());
}

void RyQToolButton::setPixmap(const QPixmap &pixmap) { myCore.showPixmap(pixmap); }

void RyQToolButton::setPixmap(const QString &fileName, const QString &relPathName)
{
  setPixmap(myCore.namedPixmap(fileName, relPathName));
}

void RyQToolButton::setIconSet(const QIcon &iconSet) { setIcon(iconSet); }

void RyQToolButton::setIconSet(const QString &fileName, const QString &relPathName,
                               bool withOnState)
{
  setIconSet(myCore.namedIconSet(fileName, relPathName, withOnState));
}

void RyQToolButton::refreshPixmaps()
{
  // A copy: the calls below store the names again.
  RyQRefreshableIconInfo info;
  if (!myCore.iconNames(&info))
    return;
  if (info.isIconSet())
    setIconSet(info.getIconFileName(), info.getIconPath(), info.isWithOnImages());
  if (info.isPixmapSet())
    setPixmap(info.getPixmapFileName(), info.getPixmapPath());
}

void RyQToolButton::bindRobotCommand(int robotId, int commandType)
{
  myCore.bind(robotId, commandType);
}

void RyQToolButton::handleCommandEnabledChanged(int robotId, int commandType, bool isEnabled)
{
  if (myCore.setCommandEnabled(robotId, commandType, isEnabled))
    emit enabledChanged(this->isEnabled());
}

void RyQToolButton::setLabelWrapped(bool isWrapped)
{
  if (myIsLabelWrapped == isWrapped)
    return;
  myIsLabelWrapped = isWrapped;
  // The size hint depends on the wrapping, so the layout has to ask for it again.
  updateGeometry();
  update();
}

Qt::ToolButtonStyle RyQToolButton::shownStyle() const
{
  // As the button draws itself: without an icon (or arrow) it shows its
  // label alone, whatever its style.
  QStyleOptionToolButton option;
  // This must be the base version: this class's own calls shownLabel(), which calls back here, and
  // the two would recurse without end.
  QToolButton::initStyleOption(&option);
  return option.toolButtonStyle;
}

QString RyQToolButton::shownLabel() const
{
  const QString label = text();
  if (!myIsLabelWrapped || shownStyle() == Qt::ToolButtonIconOnly)
    return label;
  // The space whose two sides have the narrowest wider line.
  const QFontMetrics metrics = fontMetrics();
  int best = -1;
  // Starting from the whole label's width means a break is taken just when it helps. If a label
  // 100 wide can split into 20 and 76 or into 60 and 36, the best width goes from 100 to 76 to 60
  // and the second space wins. On a tie the earlier space stays.
  int bestWidth = metrics.size(Qt::TextShowMnemonic, label).width();
  // A space at position 0 ends the search, as does the -1 for no further space.
  for (int at = label.indexOf(QLatin1Char(' ')); at > 0; at = label.indexOf(QLatin1Char(' '), at + 1))
  {
    const int wider = std::max(metrics.size(Qt::TextShowMnemonic, label.left(at)).width(),
                               metrics.size(Qt::TextShowMnemonic, label.mid(at + 1)).width());
    if (wider < bestWidth)
    {
      best = at;
      bestWidth = wider;
    }
  }
  if (best < 0)
    return label;
  return label.left(best) + QLatin1Char('\n') + label.mid(best + 1);
}

QSize RyQToolButton::labelExtent(const QString &label) const
{
  // As QToolButton sizes itself: the label with a space either side, under
  // or beside the icon.
  const QFontMetrics metrics = fontMetrics();
  QSize text = metrics.size(Qt::TextShowMnemonic, label);
  text.setWidth(text.width() + 2 * metrics.horizontalAdvance(QLatin1Char(' ')));
  const QSize icon = iconSize();
  switch (shownStyle())
  {
  case Qt::ToolButtonTextUnderIcon:
    return QSize(std::max(icon.width(), text.width()), icon.height() + 4 + text.height());
  case Qt::ToolButtonTextBesideIcon:
    return QSize(icon.width() + 4 + text.width(), std::max(icon.height(), text.height()));
  case Qt::ToolButtonTextOnly:
    return text;
  default:
    return icon;
  }
}

// Tells how much wider the button would be on one line, which RyQToolBar::oneLineWidth() adds up;
// it is 0, not negative, when wrapping saves nothing.
int RyQToolButton::wrappedLabelSaving() const
{
  return std::max(0, QToolButton::sizeHint().width() - sizeHint().width());
}

QSize RyQToolButton::sizeHint() const
{
  const QSize hint = QToolButton::sizeHint();
  if (!myIsLabelWrapped || shownStyle() == Qt::ToolButtonIconOnly)
    return hint;
  // Swaps the one-line label's share of the size for the two-line one. With text under a 24 by 24
  // icon, a label going from 80 by 14 to 48 by 28, side spaces included, changes the extent from
  // 80 by 42 to 48 by 56, so a hint of 90 by 50 becomes 58 by 64.
  return hint + labelExtent(shownLabel()) - labelExtent(text());
}

void RyQToolButton::initStyleOption(QStyleOptionToolButton *option) const
{
  QToolButton::initStyleOption(option);
  if (option != nullptr && myIsLabelWrapped)
    option->text = shownLabel();
}
