/*
 * Lays out tool buttons, other tool widgets and separators in one row or column and tracks which
 * buttons may show. Each button's flags sit in lists parallel to myButtons, so one index finds the
 * widget and its state, while separators live in the layout alone. The two hide setters combine
 * the user's wish with the application's, and updateSeparators() then tidies the separators around
 * what is left. saveState() and readState() pass the user's part through RyQToolBarUserPrefs, so
 * buttons have to be added before readState() for their saved state to reach them.
 */
#include "RyQMiniToolBar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QToolButton>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQSeparator.h"
#include "RyQTool.h"
#include "RyQToolBarUserPrefs.h"
#include "RyQToolButton.h"

namespace
{
QBoxLayout::Direction directionOf(Qt::Orientation orientation)
{
  return orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
}
} // namespace

RyQMiniToolBar::RyQMiniToolBar(const QString &settingsGroup, Qt::Orientation orientation,
                               QWidget *parent, const char *name)
  : QWidget(parent),
    myOrientation(orientation),
    mySettingsGroup(settingsGroup),
    myUserPrefs(nullptr),
    myIsSavedVisible(false)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  // Built with this as its parent, the box layout installs itself, which is why the other methods
  // can reach it through layout().
  auto *layout = new QBoxLayout(directionOf(orientation), this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Without a settings group myUserPrefs stays null, and saveState() and readState() then return
  // without doing anything.
  if (RYQ_ASSERT(!RyQ::isStringEmpty(mySettingsGroup)))
    myUserPrefs = new RyQToolBarUserPrefs(mySettingsGroup, this);
}

RyQMiniToolBar::~RyQMiniToolBar() = default;

bool RyQMiniToolBar::isValidIndex(int index)
{
  // The assertion hands back the tested condition, so a bad index is reported here and the caller
  // can still return a neutral value.
  return RYQ_ASSERT((index >= 0) && (index < (int) myButtons.count()));
}

Qt::Orientation RyQMiniToolBar::getOrientation() { return myOrientation; }

void RyQMiniToolBar::setOrientation(Qt::Orientation orientation)
{
  if (orientation == myOrientation)
    return;
  myOrientation = orientation;
  auto *boxLayout = qobject_cast<QBoxLayout *>(layout());
  if (!RYQ_ASSERT(boxLayout != NULL))
    return;
  boxLayout->setDirection(directionOf(orientation));
  // Delivers a layout request that is already waiting, then queues a new one for the changed
  // direction. The second pair below delivers that one at once, after the separators have turned,
  // and leaves a last request for the event loop.
  QApplication::sendPostedEvents(this, QEvent::LayoutRequest);
  QApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
  emit orientationChanged(orientation);
  updateGeometry();
  QApplication::sendPostedEvents(this, QEvent::LayoutRequest);
  QApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void RyQMiniToolBar::addSeparator()
{
  // A separator is not entered in myButtons, so it takes no button index: with button, separator,
  // button, the second button has index 1 but layout position 2.
  auto *separator = new RyQSeparator(this, nullptr, Qt::WindowFlags(), 3);
  separator->setParentOrientation(myOrientation);
  // Keeps the separator turned with the bar after later calls of setOrientation(); the call above
  // covers only the present orientation.
  connect(this, &RyQMiniToolBar::orientationChanged, separator,
          &RyQSeparator::setParentOrientation);
  layout()->addWidget(separator);
}

bool RyQMiniToolBar::isSavedVisible() { return myIsSavedVisible; }
int RyQMiniToolBar::getButtonCount() { return static_cast<int>(myButtons.count()); }

bool RyQMiniToolBar::isButtonVisible(int index)
{
  if (!isValidIndex(index))
    return false;
  QWidget *widget = myButtons.at(index);
  // isVisibleTo() ignores whether the bar itself is on screen, so a button of a hidden bar still
  // counts as visible unless it was hidden itself.
  return widget != nullptr && widget->isVisibleTo(this);
}

bool RyQMiniToolBar::isButtonHiddenByUser(int index)
{
  return isValidIndex(index) && myIsHiddenByUser.at(index);
}

bool RyQMiniToolBar::isButtonHiddenByApp(int index)
{
  return isValidIndex(index) && myIsHiddenByApp.at(index);
}

bool RyQMiniToolBar::isButtonEnabled(int index)
{
  if (!isValidIndex(index))
    return false;
  QWidget *widget = myButtons.at(index);
  return widget != nullptr && widget->isEnabled();
}

bool RyQMiniToolBar::isButtonCustomizable(int index)
{
  return isValidIndex(index) && myIsCustomizable.at(index);
}

void RyQMiniToolBar::setButtonCustomizable(int index, bool isCustomizable)
{
  if (isValidIndex(index))
    myIsCustomizable[index] = isCustomizable;
}

int RyQMiniToolBar::indexOfButton(QWidget *button)
{
  for (int i = 0; i < myButtons.count(); ++i)
    if (myButtons.at(i) == button)
      return i;
  return -1;
}

QPixmap RyQMiniToolBar::getButtonPixmap(int index)
{
  if (!isValidIndex(index))
    return QPixmap();
  QWidget *widget = myButtons.at(index);
  // Tool buttons are tried first; other widgets supply a pixmap through the RyQTool interface,
  // which needs dynamic_cast because it is reached sideways from QWidget.
  if (auto *button = qobject_cast<QToolButton *>(widget))
    return button->icon().pixmap(button->iconSize());
  if (auto *tool = dynamic_cast<RyQTool *>(widget))
    return tool->getPixmap();
  return QPixmap();
}

QString RyQMiniToolBar::getButtonText(int index)
{
  if (!isValidIndex(index))
    return QString();
  QWidget *widget = myButtons.at(index);
  if (auto *button = qobject_cast<QToolButton *>(widget))
  {
    // Qt 3 named an object without a name "unnamed".
    const QString name = button->objectName();
    return name.isEmpty() ? QStringLiteral("unnamed") : name;
  }
  if (auto *tool = dynamic_cast<RyQTool *>(widget))
    return tool->getText();
  return QString();
}

QToolButton *RyQMiniToolBar::makeButton(const QString &iconFileName, const QString &relIconPath,
                                        const QString &text, const QString &toolTip,
                                        bool isToggle)
{
  const QIcon icon = RyQEnv::getIt()->getIconSet(iconFileName, relIconPath, isToggle);
  auto *button = new RyQToolButton(this);
  // The text is stored as the object name, which getButtonText() reads back; it is not set as the
  // button's label.
  button->setObjectName(text);
  button->setIcon(icon);
  button->setAutoRaise(true);
  button->setCheckable(isToggle);
  if (!toolTip.isEmpty())
    button->setToolTip(toolTip);
  return button;
}

QToolButton *RyQMiniToolBar::addButton(const QString &iconFileName, const QString &relIconPath,
                                       const QString &text, const QString &toolTip,
                                       QObject *receiver, const char *member)
{
  QToolButton *button = makeButton(iconFileName, relIconPath, text, toolTip, false);
  // The connection is made by name, so member has to come from the SLOT() or SIGNAL() macro.
  // Leaving out either argument gives an unconnected button that the caller can connect.
  if (receiver != nullptr && member != nullptr)
    connect(button, SIGNAL(clicked()), receiver, member);
  addButton(button);
  return button;
}

QToolButton *RyQMiniToolBar::addToggleButton(const QString &iconFileName,
                                             const QString &relIconPath, const QString &text,
                                             const QString &toolTip, QObject *receiver,
                                             const char *member)
{
  QToolButton *button = makeButton(iconFileName, relIconPath, text, toolTip, true);
  // toggled(bool) also fires when code changes the checked state, not just on a click.
  if (receiver != nullptr && member != nullptr)
    connect(button, SIGNAL(toggled(bool)), receiver, member);
  addButton(button);
  return button;
}

void RyQMiniToolBar::addButton(QToolButton *btn)
{
  if (!RYQ_ASSERT(btn != NULL))
    return;
  appendButton(btn);
}

void RyQMiniToolBar::addTool(RyQTool *tool)
{
  QWidget *widget = dynamic_cast<QWidget *>(tool);
  if (!RYQ_ASSERT(widget != NULL))
    return;
  appendButton(widget);
}

// Both ways of adding a widget end here. The four lists must grow together, or an index valid for
// myButtons would miss its flags.
void RyQMiniToolBar::appendButton(QWidget *widget)
{
  // setParent() hides a widget that it moves, so one that is already a child is left alone.
  if (widget->parentWidget() != this)
    widget->setParent(this);
  layout()->addWidget(widget);
  myButtons.append(widget);
  myIsHiddenByUser.append(false);
  myIsHiddenByApp.append(false);
  myIsCustomizable.append(true);
}

// Shows a separator only if a visible button lies between it and the separator before it, or the
// start. With A, separator, hidden B, separator, C, the first separator shows and the second is
// hidden.
void RyQMiniToolBar::updateSeparators()
{
  bool isAtStart = true;
  for (int i = 0; i < layout()->count(); ++i)
  {
    // Spacers and nested layouts have no widget and do not affect the result.
    QWidget *widget = layout()->itemAt(i)->widget();
    if (widget == nullptr)
      continue;
    if (widget->inherits("RyQSeparator"))
    {
      widget->setVisible(!isAtStart);
      isAtStart = true;
    }
    else if (widget->isVisibleTo(this))
    {
      isAtStart = false;
    }
  }
  emit layoutChanged();
}

QString RyQMiniToolBar::getSettingsGroup() { return mySettingsGroup; }

// Changes the widget but neither hide flag, so the next call of a hide setter decides the
// visibility anew.
void RyQMiniToolBar::setButtonVisible(int index, bool isVisible)
{
  if (!isValidIndex(index))
    return;
  if (QWidget *widget = myButtons.at(index))
    widget->setVisible(isVisible);
}

void RyQMiniToolBar::setButtonHiddenByUser(int index, bool isHidden)
{
  if (!isValidIndex(index))
    return;
  myIsHiddenByUser[index] = isHidden;
  // Both flags count: if user and application have hidden a button and the application releases
  // it, it stays hidden until the user's flag is cleared too.
  setButtonVisible(index, !myIsHiddenByUser.at(index) && !myIsHiddenByApp.at(index));
}

void RyQMiniToolBar::setButtonHiddenByApp(int index, bool isHidden)
{
  if (!isValidIndex(index))
    return;
  myIsHiddenByApp[index] = isHidden;
  setButtonVisible(index, !myIsHiddenByUser.at(index) && !myIsHiddenByApp.at(index));
}

void RyQMiniToolBar::setButtonEnabled(int index, bool isEnabled)
{
  if (!isValidIndex(index))
    return;
  if (QWidget *widget = myButtons.at(index))
    QMetaObject::invokeMethod(widget, "setEnabled", Qt::DirectConnection,
                              Q_ARG(bool, isEnabled));
}

void RyQMiniToolBar::saveState()
{
  if (!RYQ_ASSERT(myUserPrefs != NULL))
    return;
  // Measured against the parent, so a bar inside a window that is itself hidden is not saved as
  // hidden.
  const bool isShown = parentWidget() != nullptr ? isVisibleTo(parentWidget()) : isVisible();
  myUserPrefs->setVisible(isShown);
  myUserPrefs->setHiddenButtons(userHiddenButtonNames());
  myUserPrefs->saveState();
}

void RyQMiniToolBar::readState()
{
  if (!RYQ_ASSERT(myUserPrefs != NULL))
    return;
  myUserPrefs->readState();
  // The saved visibility is only remembered for isSavedVisible(); the bar is not shown or hidden
  // here.
  myIsSavedVisible = myUserPrefs->isVisible();
  for (int i = 0; i < myButtons.count(); ++i)
    RYQ_ASSERT(myButtons.at(i) != NULL);
  applyUserHiddenButtonNames(myUserPrefs->getHiddenButtons());
  // Comes last because it judges the separators by the buttons that are visible by then.
  updateSeparators();
}
