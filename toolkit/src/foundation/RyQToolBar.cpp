#include "RyQToolBar.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QToolButton>
#include <QShowEvent>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQTool.h"
#include "RyQToolBarUserPrefs.h"
#include "RyQToolButton.h"

namespace
{
/// The size that shows every button of a floating tool bar, within its
/// screen.  (adjustSize() would keep a window to two thirds of the screen,
/// and a bar of large buttons is often wider than that.)
QSize floatingBarSize(const QWidget *bar)
{
  QSize size = bar->sizeHint();
  if (const QScreen *screen = bar->screen())
    size = size.boundedTo(screen->availableGeometry().size());
  return size;
}

/// Makes a floating tool bar take the size of its buttons whenever they
/// change (a button shown again, one that grew): it has no dock to widen
/// it, and its last buttons would otherwise go behind the extension arrow.
class FloatingBarFitter : public QObject
{
public:
  using QObject::QObject;
  bool eventFilter(QObject *watched, QEvent *event) override
  {
    // The bar's layout has taken the change in by now.
    auto *bar = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::LayoutRequest && bar != nullptr && bar->isWindow())
    {
      const QSize size = floatingBarSize(bar);
      if (bar->size() != size)
        bar->resize(size);
    }
    return false;
  }
};

/// While a bar writes labels on two lines, each of its tool buttons takes
/// the bar's whole height, and the style draws its icon at its top: the
/// bar draws a lower button in the middle of its height, which put the
/// icon of a one-line label half a line below those of two-line labels.
/// Otherwise a button keeps the height it asks for, as a tool button is
/// made.
void fitButtonHeight(QWidget *widget, bool isLabelsWrapped)
{
  auto *button = qobject_cast<QToolButton *>(widget);
  if (button == nullptr)
    return;
  QSizePolicy policy = button->sizePolicy();
  policy.setVerticalPolicy(isLabelsWrapped ? QSizePolicy::Preferred : QSizePolicy::Fixed);
  button->setSizePolicy(policy);
}
} // namespace

RyQToolBar::RyQToolBar(const QString &settingsGroup, QMainWindow *mainWindow,
                       const char *name)
  : QToolBar(mainWindow),
    mySettingsGroup(settingsGroup),
    myUserPrefs(nullptr),
    myIsSavedVisible(false)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  if (mainWindow != nullptr)
    mainWindow->addToolBar(this);
  if (RYQ_ASSERT(!RyQ::isStringEmpty(mySettingsGroup)))
    myUserPrefs = new RyQToolBarUserPrefs(mySettingsGroup, this);
}

RyQToolBar::~RyQToolBar() = default;

bool RyQToolBar::isValidIndex(int index)
{
  return RYQ_ASSERT((index >= 0) && (index < (int) myButtons.count()));
}

bool RyQToolBar::isSavedVisible() { return myIsSavedVisible; }

int RyQToolBar::getButtonCount() { return static_cast<int>(myButtons.count()); }

bool RyQToolBar::isButtonVisible(int index)
{
  if (!isValidIndex(index))
    return false;
  QAction *action = myButtonActions.at(index);
  return action != nullptr && action->isVisible();
}

bool RyQToolBar::isButtonHiddenByUser(int index)
{
  return isValidIndex(index) && myIsHiddenByUser.at(index);
}

bool RyQToolBar::isButtonHiddenByApp(int index)
{
  return isValidIndex(index) && myIsHiddenByApp.at(index);
}

bool RyQToolBar::isButtonEnabled(int index)
{
  if (!isValidIndex(index))
    return false;
  QWidget *widget = myButtons.at(index);
  return widget != nullptr && widget->isEnabled();
}

bool RyQToolBar::isButtonCustomizable(int index)
{
  return isValidIndex(index) && myIsCustomizable.at(index);
}

void RyQToolBar::setButtonCustomizable(int index, bool isCustomizable)
{
  if (!isValidIndex(index))
    return;
  myIsCustomizable[index] = isCustomizable;
}

int RyQToolBar::indexOfButton(QWidget *button)
{
  for (int i = 0; i < myButtons.count(); ++i)
  {
    if (myButtons.at(i) == button)
      return i;
  }
  return -1;
}

QPixmap RyQToolBar::getButtonPixmap(int index)
{
  if (!isValidIndex(index))
    return QPixmap();
  QWidget *widget = myButtons.at(index);
  if (auto *button = qobject_cast<QToolButton *>(widget))
    return button->icon().pixmap(iconSize());
  if (auto *tool = dynamic_cast<RyQTool *>(widget))
    return tool->getPixmap();
  return QPixmap();
}

QString RyQToolBar::getButtonText(int index)
{
  if (!isValidIndex(index))
    return QString();
  QWidget *widget = myButtons.at(index);
  if (auto *button = qobject_cast<QToolButton *>(widget))
    return button->text();
  if (auto *tool = dynamic_cast<RyQTool *>(widget))
    return tool->getText();
  return QString();
}

QToolButton *RyQToolBar::addButton(const QString &iconFileName, const QString &relIconPath,
                                   const QString &text, const QString &toolTip,
                                   QObject *receiver, const char *member)
{
  const QIcon icon = RyQEnv::getIt()->getIconSet(iconFileName, relIconPath, false);
  auto *button = new RyQToolButton(icon, text, QString(), (member != nullptr) ? receiver : nullptr,
                                   member, this);
  if (!toolTip.isNull())
    button->setToolTip(toolTip);
  addButton(button);
  return button;
}

QToolButton *RyQToolBar::addToggleButton(const QString &iconFileName,
                                         const QString &relIconPath, const QString &text,
                                         const QString &toolTip, QObject *receiver,
                                         const char *member)
{
  const QIcon icon = RyQEnv::getIt()->getIconSet(iconFileName, relIconPath, true);
  auto *button = new RyQToolButton(icon, text, QString(), nullptr, nullptr, this);
  button->setCheckable(true);
  if (receiver != nullptr && member != nullptr)
    QObject::connect(button, SIGNAL(toggled(bool)), receiver, member);
  if (!toolTip.isNull())
    button->setToolTip(toolTip);
  addButton(button);
  return button;
}

QToolButton *RyQToolBar::addAutoRepeatButton(const QString &iconFileName,
                                             const QString &relIconPath, const QString &text,
                                             const QString &toolTip, QObject *receiver,
                                             const char *member)
{
  QToolButton *button = addButton(iconFileName, relIconPath, text, toolTip, receiver, member);
  button->setAutoRepeat(true);
  return button;
}

void RyQToolBar::addButton(QToolButton *btn)
{
  if (!RYQ_ASSERT(btn != NULL))
    return;
  // Tool buttons follow the tool bar's look, as its own buttons do.
  btn->setToolButtonStyle(toolButtonStyle());
  btn->setIconSize(iconSize());
  connect(this, &QToolBar::toolButtonStyleChanged, btn, &QToolButton::setToolButtonStyle);
  connect(this, &QToolBar::iconSizeChanged, btn, &QToolButton::setIconSize);
  appendButton(btn);
}

void RyQToolBar::addTool(RyQTool *tool)
{
  QWidget *widget = dynamic_cast<QWidget *>(tool);
  if (!RYQ_ASSERT(widget != NULL))
    return;
  appendButton(widget);
}

void RyQToolBar::appendButton(QWidget *widget)
{
  // A widget the caller put into the tool bar already keeps its action.
  QAction *action = nullptr;
  for (QAction *existing : actions())
  {
    if (widgetForAction(existing) == widget)
    {
      action = existing;
      break;
    }
  }
  if (action == nullptr)
  {
    const bool isOwnEnabled = !widget->testAttribute(Qt::WA_Disabled);
    action = addWidget(widget);
    widget->QWidget::setEnabled(isOwnEnabled);
  }
  if (auto *button = qobject_cast<RyQToolButton *>(widget))
    button->setLabelWrapped(myIsLabelsWrapped);
  fitButtonHeight(widget, myIsLabelsWrapped);
  myButtons.append(widget);
  myButtonActions.append(action);
  myIsHiddenByUser.append(false);
  myIsHiddenByApp.append(false);
  myIsCustomizable.append(true);
}

void RyQToolBar::updateSeparators()
{
  bool isAtStart = true;
  for (QAction *action : actions())
  {
    if (action->isSeparator())
    {
      action->setVisible(!isAtStart);
      isAtStart = true;
    }
    else if (action->isVisible())
    {
      isAtStart = false;
    }
  }
}

QString RyQToolBar::getSettingsGroup() { return mySettingsGroup; }

void RyQToolBar::setButtonVisible(int index, bool isVisible)
{
  if (!isValidIndex(index))
    return;
  QAction *action = myButtonActions.at(index);
  if (action == nullptr)
    return;
  // A tool-bar action hands its own enabled state to its widget on every
  // change; the widget's state is the button's (a command may have
  // disabled it), so it is kept.
  QWidget *widget = myButtons.at(index);
  const bool isOwnEnabled = (widget != nullptr) && !widget->testAttribute(Qt::WA_Disabled);
  action->setVisible(isVisible);
  if (widget != nullptr && widget->testAttribute(Qt::WA_Disabled) == isOwnEnabled)
    widget->QWidget::setEnabled(isOwnEnabled);
}

void RyQToolBar::setButtonHiddenByUser(int index, bool isHidden)
{
  if (!isValidIndex(index))
    return;
  myIsHiddenByUser[index] = isHidden;
  setButtonVisible(index, !myIsHiddenByUser.at(index) && !myIsHiddenByApp.at(index));
}

void RyQToolBar::setButtonHiddenByApp(int index, bool isHidden)
{
  if (!isValidIndex(index))
    return;
  myIsHiddenByApp[index] = isHidden;
  setButtonVisible(index, !myIsHiddenByUser.at(index) && !myIsHiddenByApp.at(index));
}

void RyQToolBar::setButtonEnabled(int index, bool isEnabled)
{
  if (!isValidIndex(index))
    return;
  // By name, so that a button's own setEnabled (which also minds its
  // robot command) is the one called.
  if (QWidget *widget = myButtons.at(index))
    QMetaObject::invokeMethod(widget, "setEnabled", Qt::DirectConnection,
                              Q_ARG(bool, isEnabled));
}

void RyQToolBar::undock()
{
  auto *mainWindow = qobject_cast<QMainWindow *>(parentWidget());
  if (mainWindow != nullptr)
    mainWindow->removeToolBar(this);
  setAllowedAreas(Qt::NoToolBarArea);
  setMovable(false);
  toggleViewAction()->setVisible(false);
  // A tool window stays above the main window and goes with it; showing
  // it leaves the main window (and its active edit window) active.
  setParent(mainWindow, Qt::Tool);
  setAttribute(Qt::WA_ShowWithoutActivating);
  if (!myIsUndocked)
    installEventFilter(new FloatingBarFitter(this));
  myIsUndocked = true;
  myIsPlaced = false;
  hide();
}

void RyQToolBar::setOwnLook(Qt::ToolButtonStyle style, const QSize &iconSize)
{
  // Set on the tool bar itself, these no longer follow the main window.
  if (QWidget *mainWindow = parentWidget())
  {
    disconnect(mainWindow, SIGNAL(iconSizeChanged(QSize)), this, nullptr);
    disconnect(mainWindow, SIGNAL(toolButtonStyleChanged(Qt::ToolButtonStyle)), this, nullptr);
  }
  setToolButtonStyle(style);
  setIconSize(iconSize);
}

void RyQToolBar::addOwnLookButton(QToolButton *btn)
{
  if (!RYQ_ASSERT(btn != NULL))
    return;
  QFont font = btn->font();
  if (font.pointSizeF() > 1)
    font.setPointSizeF(font.pointSizeF() - 1);
  btn->setFont(font);
  RyQToolBar::addButton(btn);
  btn->adjustSize();
}

void RyQToolBar::setLabelsWrapped(bool isWrapped)
{
  if (myIsLabelsWrapped == isWrapped)
    return;
  myIsLabelsWrapped = isWrapped;
  for (const QPointer<QWidget> &widget : std::as_const(myButtons))
  {
    if (auto *button = qobject_cast<RyQToolButton *>(widget.data()))
      button->setLabelWrapped(isWrapped);
    fitButtonHeight(widget.data(), isWrapped);
  }
  // The new width counts at once, also while the buttons are not shown.
  if (QLayout *own = layout())
    own->invalidate();
  updateGeometry();
}

int RyQToolBar::oneLineWidth() const
{
  int width = sizeHint().width();
  if (!myIsLabelsWrapped)
    return width;
  for (int index = 0; index < myButtons.size(); ++index)
  {
    auto *button = qobject_cast<RyQToolButton *>(myButtons.at(index).data());
    QAction *action = myButtonActions.value(index);
    if (button != nullptr && action != nullptr && action->isVisible())
      width += button->wrappedLabelSaving();
  }
  return width;
}

void RyQToolBar::showEvent(QShowEvent *event)
{
  QToolBar::showEvent(event);
  if (!myIsUndocked || myIsPlaced || !isWindow())
    return;
  myIsPlaced = true;
  auto *mainWindow = qobject_cast<QMainWindow *>(parentWidget());
  QWidget *anchor = mainWindow != nullptr ? mainWindow->centralWidget() : nullptr;
  if (anchor == nullptr)
    anchor = parentWidget();
  resize(floatingBarSize(this));
  if (anchor != nullptr)
    move(anchor->mapToGlobal(QPoint(8, 8)));
}

void RyQToolBar::saveState()
{
  if (!RYQ_ASSERT(myUserPrefs != NULL))
    return;
  const QStringList hiddenButtons = userHiddenButtonNames();
  const bool isShown =
      (parentWidget() != nullptr) ? isVisibleTo(parentWidget()) : isVisible();
  myUserPrefs->setVisible(isShown);
  myUserPrefs->setHiddenButtons(hiddenButtons);
  myUserPrefs->saveState();
}

void RyQToolBar::readState()
{
  if (!RYQ_ASSERT(myUserPrefs != NULL))
    return;
  myUserPrefs->readState();
  myIsSavedVisible = myUserPrefs->isVisible();
  applyUserHiddenButtonNames(myUserPrefs->getHiddenButtons());
  updateSeparators();
}
