#include "KwEStateFileWriter.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <utility>

#include "KwEActionsFile.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapViewModeManager.h"
#include "KwEMiniScoutview.h"
#include "KwEPaneMap.h"
#include "KwEPaneRobot.h"
#include "KwEPaneRoutes.h"
#include "KwEPaneSchedules.h"
#include "KwECalendarDayView.h"
#include "KwEScheduleView.h"
#include "KwETabWidget.h"
#include "KwERobotControlBox.h"
#include "KwERobotWatcher.h"
#include "KwEUndoStack.h"
#include "QtUndoStack.h"
#include "RyQAction.h"
#include "RyQCalendarDay.h"
#include "RyQCalendarDayItem.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapRobot.h"
#include "RyQMapView.h"
#include "RyQRobotBox.h"
#include "RyQRobotMapMgr.h"

const char *KwEStateFileWriter::STATE_FILE_ENV = "KW_EDITOR_STATE_FILE";

namespace
{
QString rectText(const QRect &rect)
{
  return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(
    rect.height());
}

QString number(double value) { return QString::number(value, 'g', 12); }

/// A builder's tabs of one side and, for a side of the Route Builder, the
/// rows of the list on its current page.
void addTabLines(const QString &side, QTabWidget *tabs, bool withRows, QStringList *lines)
{
  if (tabs == nullptr)
    return;
  QTabBar *bar = tabs->tabBar();
  for (int index = 0; index < tabs->count(); ++index)
    *lines << QStringLiteral("buildertab %1 %2 %3 %4 %5")
                .arg(side, index == tabs->currentIndex() ? QStringLiteral("1") : QStringLiteral("0"),
                     tabs->isTabEnabled(index) ? QStringLiteral("1") : QStringLiteral("0"),
                     rectText(QRect(bar->mapToGlobal(bar->tabRect(index).topLeft()),
                                    bar->tabRect(index).size())),
                     tabs->tabText(index));
  auto *view = qobject_cast<QTreeWidget *>(tabs->currentWidget());
  if (!withRows || view == nullptr)
    return;
  // Every row in the order the view shows them; a row under a closed one
  // has an empty place.
  for (QTreeWidgetItemIterator it(view); *it != nullptr; ++it)
  {
    QTreeWidgetItem *item = *it;
    int depth = 0;
    for (QTreeWidgetItem *up = item->parent(); up != nullptr; up = up->parent())
      ++depth;
    const QRect rect = view->visualItemRect(item);
    const QRect place =
      rect.isEmpty() ? QRect() : QRect(view->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    *lines << QStringLiteral("taskrow %1 %2 %3 %4 %5")
                .arg(side, QString::number(depth),
                     item->isSelected() ? QStringLiteral("1") : QStringLiteral("0"),
                     rectText(place), item->text(0));
  }
}

/// The blocks of the calendar on the Schedule Builder's current page, as
/// rows of the side "schedule" (at depth 0): where each block is shown and
/// its title.
void addScheduleBlockLines(QTabWidget *tabs, QStringList *lines)
{
  auto *view = tabs != nullptr ? qobject_cast<KwEScheduleView *>(tabs->currentWidget()) : nullptr;
  RyQCalendarDay *day = view != nullptr && view->calendarDayView() != nullptr
                          ? view->calendarDayView()->calendarDay()
                          : nullptr;
  if (day == nullptr)
    return;
  for (RyQCalendarDayItem *block : day->items())
  {
    if (block == nullptr || !block->isVisible())
      continue;
    *lines << QStringLiteral("taskrow schedule 0 %1 %2 %3")
                .arg(block->isSelected() ? QStringLiteral("1") : QStringLiteral("0"),
                     rectText(QRect(block->mapToGlobal(QPoint(0, 0)), block->size())),
                     block->title());
  }
}

/// A shown builder's headings, where their text is drawn, and its buttons
/// (under their text, or their tool tip when they show only an icon), each
/// under the builder's name.
void addPaneLines(const QString &name, QWidget *pane, QStringList *lines)
{
  for (QLabel *title : pane->findChildren<QLabel *>(QStringLiteral("paneTitle")))
  {
    if (!title->isVisible())
      continue;
    const QSize text = title->fontMetrics().size(Qt::TextShowMnemonic, title->text());
    const QRect drawn = QStyle::alignedRect(
      title->layoutDirection(), QStyle::visualAlignment(title->layoutDirection(), title->alignment()),
      text, title->contentsRect());
    *lines << QStringLiteral("buildertitle %1 %2 %3")
                .arg(name, rectText(QRect(title->mapToGlobal(drawn.topLeft()), drawn.size())),
                     title->text());
  }
  for (QToolButton *button : pane->findChildren<QToolButton *>())
  {
    const QString text = button->text().isEmpty() ? button->toolTip() : button->text();
    if (!button->isVisible() || text.isEmpty())
      continue;
    *lines << QStringLiteral("builderbutton %1 %2 %3 %4")
                .arg(name, rectText(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())),
                     button->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"), text);
  }
}

/// The shown builders: the Route Builder's tabs ("source", "target") with
/// the rows of the lists on its current pages, the Schedule Builder's tabs
/// ("schedule-source", "schedule-target"), and the headings and buttons of
/// both.
void addBuilderLines(KwEEditMapWindow *mapWindow, QStringList *lines)
{
  if (mapWindow == nullptr)
    return;
  if (mapWindow->isPaneVisible(KwEEditMapWindow::ROUTES_PANE))
    if (auto *pane = qobject_cast<KwEPaneRoutes *>(mapWindow->getPane(KwEEditMapWindow::ROUTES_PANE)))
    {
      addTabLines(QStringLiteral("source"), pane->sourceTab(), true, lines);
      addTabLines(QStringLiteral("target"), pane->targetTab(), true, lines);
      addPaneLines(QStringLiteral("routes"), pane, lines);
    }
  if (mapWindow->isPaneVisible(KwEEditMapWindow::SCHEDULES_PANE))
    if (auto *pane =
          qobject_cast<KwEPaneSchedules *>(mapWindow->getPane(KwEEditMapWindow::SCHEDULES_PANE)))
    {
      addTabLines(QStringLiteral("schedule-source"), pane->sourceTab(), false, lines);
      addTabLines(QStringLiteral("schedule-target"), pane->targetTab(), false, lines);
      addScheduleBlockLines(pane->targetTab(), lines);
      addPaneLines(QStringLiteral("schedules"), pane, lines);
    }
}

/// The shown entries of a menu: where each is, whether it can be chosen
/// and is turned on, and its text (with its "&").
void addMenuEntryLines(const QString &key, QMenu *menu, QStringList *lines)
{
  for (QAction *action : menu->actions())
  {
    const QRect rect = menu->actionGeometry(action);
    if (!action->isVisible() || action->isSeparator() || rect.isEmpty())
      continue;
    *lines << QStringLiteral("%1 %2 %3 %4 %5")
                .arg(key, rectText(QRect(menu->mapToGlobal(rect.topLeft()), rect.size())),
                     action->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                     action->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                     action->text());
  }
}

/// 1 when the action exists and can be chosen.
QString enabledText(QAction *action)
{
  return action != nullptr && action->isEnabled() ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

KwEStateFileWriter *KwEStateFileWriter::startIfAsked(KwEMainWindow *mainWindow)
{
  const QString path = qEnvironmentVariable(STATE_FILE_ENV);
  if (path.isEmpty() || mainWindow == nullptr)
    return nullptr;
  return new KwEStateFileWriter(mainWindow, path);
}

KwEStateFileWriter::KwEStateFileWriter(KwEMainWindow *mainWindow, const QString &path)
  : QObject(mainWindow), myMainWindow(mainWindow), myPath(path), myTimer(new QTimer(this))
{
  connect(myTimer, &QTimer::timeout, this, &KwEStateFileWriter::update);
  myTimer->start(STATE_CHECK_MSECS);
  update();
}

KwEStateFileWriter::~KwEStateFileWriter() = default;

QString KwEStateFileWriter::stateText()
{
  KwEMainWindow *mainWindow = myMainWindow.data();
  if (mainWindow == nullptr)
    return QString();
  QStringList lines;
  lines << QStringLiteral("caption ") + mainWindow->windowTitle();
  lines << QStringLiteral("main ") + rectText(mainWindow->geometry());
  lines << QStringLiteral("active %1").arg(QApplication::activeWindow() == mainWindow ? 1 : 0);
  QWidget *modal = QApplication::activeModalWidget();
  lines << QStringLiteral("modal ") + (modal != nullptr ? modal->windowTitle() : QString());
  if (modal != nullptr)
  {
    lines << QStringLiteral("modalRect ") + rectText(modal->frameGeometry());
    // Whether keys reach the box yet: it is up before the display has
    // given it the keyboard, and keys pressed between go to the window
    // under it.
    QWidget *focus = QApplication::focusWidget();
    lines << QStringLiteral("modalFocus %1")
               .arg(focus != nullptr && focus->window() == modal ? 1 : 0);
  }
  lines << QStringLiteral("windows %1").arg(mainWindow->getWorkspace() != nullptr
                                              ? mainWindow->getWorkspace()->subWindowList().size()
                                              : 0);
  // The part of the screen where map windows are seen.
  if (QMdiArea *workspace = mainWindow->getWorkspace(); workspace != nullptr &&
                                                        workspace->isVisible())
  {
    QWidget *area = workspace->viewport();
    lines << QStringLiteral("workspace ") +
               rectText(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
  }
  KwEEditWindow *window = mainWindow->activeEditWindow();
  lines << QStringLiteral("file ") + (window != nullptr ? window->getFilePathName() : QString());
  lines << QStringLiteral("title ") + (window != nullptr ? window->windowTitle() : QString());

  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window);
  RyQMapView *view = mapWindow != nullptr ? mapWindow->mapView() : nullptr;
  RyQMapData *data = mapWindow != nullptr ? mapWindow->mapData() : nullptr;
  const bool isReady = data != nullptr && data->isInitialized() && mapWindow->map() != nullptr &&
                       !mapWindow->map()->isSleeping() &&
                       mainWindow->findMapBeingLoaded().isEmpty();
  lines << QStringLiteral("ready %1").arg(isReady ? 1 : 0);
  // The active map window itself (inside its frame and title bar).
  if (mapWindow != nullptr && mapWindow->isVisible())
    lines << QStringLiteral("mapwindow ") +
               rectText(QRect(mapWindow->mapToGlobal(QPoint(0, 0)), mapWindow->size()));
  if (view != nullptr && view->isVisible())
  {
    const QPoint topLeft = view->mapToGlobal(QPoint(0, 0));
    lines << QStringLiteral("view ") +
               rectText(QRect(topLeft, QSize(view->width(), view->height())));
    // Three map points give the whole affine map from millimetres to the
    // screen.
    const QPointF origin = view->mapToScreen(QPointF(0, 0));
    const QPointF alongX = view->mapToScreen(QPointF(1000, 0));
    const QPointF alongY = view->mapToScreen(QPointF(0, 1000));
    lines << QStringLiteral("transform %1 %2 %3 %4 %5 %6")
               .arg(number((alongX.x() - origin.x()) / 1000),
                    number((alongX.y() - origin.y()) / 1000),
                    number((alongY.x() - origin.x()) / 1000),
                    number((alongY.y() - origin.y()) / 1000), number(origin.x() + topLeft.x()),
                    number(origin.y() + topLeft.y()));
    lines << QStringLiteral("zoom ") + number(view->zoom());
  }
  else
  {
    lines << QStringLiteral("view - - - -") << QStringLiteral("transform - - - - - -")
          << QStringLiteral("zoom -");
  }
  // The watched robot's item on the active map: where it is, in map
  // millimetres.
  auto *mapPane = mapWindow != nullptr
                      ? qobject_cast<KwEPaneMap *>(mapWindow->getPane(KwEEditMapWindow::MAP_PANE))
                      : nullptr;
  // Without a watched robot, the robot of the shown robot pane.
  int shownRobotId = KwERobotWatcher::watchedRobotId();
  if (shownRobotId == 0 && mapWindow != nullptr &&
      mapWindow->isPaneVisible(KwEEditMapWindow::ROBOT_PANE))
    shownRobotId = mapWindow->getRobotPaneRobotId();
  RyQRobotMapMgr *robots = mapPane != nullptr ? mapPane->robotMapMgr(shownRobotId) : nullptr;
  RyQMapRobot *robotItem = robots != nullptr ? robots->robotItem() : nullptr;
  if (robotItem != nullptr && robotItem->isVisible())
    lines << QStringLiteral("robot %1 %2")
               .arg(number(robotItem->position().x()), number(robotItem->position().y()));
  else
    lines << QStringLiteral("robot - -");
  auto *fileActions = qobject_cast<KwEActionsFile *>(mainWindow->getActionSet(0));
  lines << QStringLiteral("actions %1 %2 %3")
             .arg(enabledText(fileActions != nullptr ? fileActions->getCloseAction() : nullptr),
                  enabledText(fileActions != nullptr ? fileActions->getSaveAction() : nullptr),
                  enabledText(fileActions != nullptr ? fileActions->getSaveAsAction() : nullptr));

  QStringList modes;
  KwEMapViewModeManager *manager = mapWindow != nullptr ? mapWindow->modeManager() : nullptr;
  if (manager != nullptr)
  {
    for (int mode = KwEMapViewModeManager::NO_DISPLAY_MODE;
         mode <= KwEMapViewModeManager::ROBOT_CONTROL_MODE; ++mode)
      if (manager->isActive(static_cast<KwEMapViewModeManager::ModeType>(mode)))
        modes << QString::number(mode);
    if (manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE))
      modes << manager->getActiveSubType();
  }
  lines << QStringLiteral("modes ") + modes.join(QLatin1Char(' '));

  KwEUndoStack *undoStack = window != nullptr ? window->undoStack() : nullptr;
  QtUndoStack *stack = undoStack != nullptr ? undoStack->getStack() : nullptr;
  if (stack != nullptr)
    lines << QStringLiteral("undo %1 %2 %3")
               .arg(stack->undoList().size())
               .arg(stack->redoList().size())
               .arg(stack->macroDepth());
  else
    lines << QStringLiteral("undo - - -");
  lines << QStringLiteral("undotext ") + (stack != nullptr ? stack->undoDescription() : QString());

  // The buttons of the tool bars a person can see, where they are and
  // whether they can be pressed; the text (the action's) comes last.
  for (int index = 0; index < KwEMainWindow::TOOL_BAR_COUNT; ++index)
  {
    QToolBar *bar = mainWindow->getToolBar(index);
    if (bar == nullptr || !bar->isVisible())
      continue;
    for (QAction *action : bar->actions())
    {
      auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
      if (button == nullptr || !button->isVisible())
        continue;
      QAction *own = button->defaultAction();
      const QString text = own != nullptr ? own->text() : button->text();
      lines << QStringLiteral("button %1 %2 %3")
                 .arg(rectText(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())),
                      button->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"), text);
      if (button->isChecked())
        lines << QStringLiteral("checked ") + text;
    }
  }

  // The robot pane's controls: the robot's status, its buttons, listed
  // with the tool bars' buttons under their text (one that shows only an
  // icon under its tool tip), and its sliders under their names.
  auto *robotPane = mapWindow != nullptr && mapWindow->isPaneVisible(KwEEditMapWindow::ROBOT_PANE)
                        ? qobject_cast<KwEPaneRobot *>(mapWindow->getPane(KwEEditMapWindow::ROBOT_PANE))
                        : nullptr;
  auto *monitor = robotPane != nullptr ? qobject_cast<KwEMiniScoutview *>(robotPane->monitor())
                                       : nullptr;
  KwERobotControlBox *controls = monitor != nullptr ? monitor->robotControlBox() : nullptr;
  if (controls != nullptr && controls->isVisible())
  {
    lines << QStringLiteral("robotpane 1 ") +
                 (controls->robotBox() != nullptr ? controls->robotBox()->statusText()
                                                  : QString())
                     .simplified();
    for (QToolButton *button : controls->findChildren<QToolButton *>())
    {
      const QString text = button->text().isEmpty() ? button->toolTip() : button->text();
      if (!button->isVisible() || text.isEmpty())
        continue;
      lines << QStringLiteral("button %1 %2 %3")
                   .arg(rectText(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())),
                        button->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"), text);
      if (button->isChecked())
        lines << QStringLiteral("checked ") + text;
    }
    for (QSlider *slider : controls->findChildren<QSlider *>())
      if (slider->isVisible())
        lines << QStringLiteral("slider %1 %2 %3 %4")
                     .arg(rectText(QRect(slider->mapToGlobal(QPoint(0, 0)), slider->size())),
                          slider->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                          QString::number(slider->value()), slider->objectName());
  }
  else
  {
    lines << QStringLiteral("robotpane 0");
  }
  addBuilderLines(mapWindow, &lines);
  if (QWidget *popup = QApplication::activePopupWidget())
  {
    lines << QStringLiteral("popup ") + rectText(QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()));
    if (auto *menu = qobject_cast<QMenu *>(popup))
      addMenuEntryLines(QStringLiteral("popupentry"), menu, &lines);
  }
  // Menus torn off: windows of their own, each with its entries.
  for (QWidget *top : QApplication::topLevelWidgets())
  {
    auto *menu = qobject_cast<QMenu *>(top);
    if (menu == nullptr || !menu->isVisible() || menu->windowType() == Qt::Popup)
      continue;
    lines << QStringLiteral("tornoff %1 %2")
               .arg(rectText(QRect(menu->mapToGlobal(QPoint(0, 0)), menu->size())),
                    menu->windowTitle());
    addMenuEntryLines(QStringLiteral("tornoffentry"), menu, &lines);
  }
  // Dialogs a person can see beside the main window (a report that is not
  // modal, say): their caption, their buttons and the lines of their read-
  // only text boxes that are shown.
  for (QWidget *top : QApplication::topLevelWidgets())
  {
    auto *dialog = qobject_cast<QDialog *>(top);
    if (dialog == nullptr || !dialog->isVisible())
      continue;
    lines << QStringLiteral("dialog ") + dialog->windowTitle();
    lines << QStringLiteral("dialogrect ") + rectText(dialog->frameGeometry());
    // Its labels that show a text: where each is, the width its unbreakable
    // runs need and the height its whole text needs at its width, so that a
    // test sees a message cut.
    for (QLabel *label : dialog->findChildren<QLabel *>())
      if (label->isVisible() && !label->text().isEmpty())
        lines << QStringLiteral("dialoglabel %1 %2 %3")
                   .arg(rectText(QRect(label->mapToGlobal(QPoint(0, 0)), label->size())),
                        QString::number(label->minimumSizeHint().width()),
                        QString::number(label->hasHeightForWidth()
                                          ? label->heightForWidth(label->width())
                                          : label->sizeHint().height()));
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
      if (button->isVisible())
        lines << QStringLiteral("dialogbutton %1 %2 %3")
                   .arg(rectText(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())),
                        button->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                        button->text());
    // The rows of its tables that are shown, their shown cells in order,
    // after the table's headings: where each shown one is and how wide it
    // needs to be for its whole text.
    for (QTableWidget *table : dialog->findChildren<QTableWidget *>())
    {
      if (!table->isVisible())
        continue;
      QHeaderView *header = table->horizontalHeader();
      for (int visual = 0; header->isVisible() && visual < header->count(); ++visual)
      {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
          continue;
        const QRect section(header->mapToGlobal(QPoint(header->sectionViewportPosition(logical), 0)),
                            QSize(header->sectionSize(logical), header->height()));
        QTableWidgetItem *item = table->horizontalHeaderItem(logical);
        lines << QStringLiteral("dialogheading %1 %2 %3")
                   .arg(rectText(section), QString::number(header->sectionSizeHint(logical)),
                        item != nullptr ? item->text() : QString());
      }
      for (int row = 0; row < table->rowCount(); ++row)
      {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
          if (!table->isColumnHidden(column))
            cells << (table->item(row, column) != nullptr ? table->item(row, column)->text()
                                                          : QString());
        lines << QStringLiteral("dialogrow ") + cells.join(QStringLiteral(" | "));
      }
    }
    // Its read-only text boxes: where each is and how far it scrolls (0:
    // it shows every line), then their lines.
    for (QPlainTextEdit *edit : dialog->findChildren<QPlainTextEdit *>())
      if (edit->isVisible() && edit->isReadOnly())
      {
        lines << QStringLiteral("dialogtextbox %1 %2")
                   .arg(rectText(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size())),
                        QString::number(edit->verticalScrollBar()->maximum()));
        for (const QString &line : edit->toPlainText().split(QLatin1Char('\n')))
          lines << QStringLiteral("dialogline ") + line;
      }
  }
  // The texts of the status bar (the cursor position, the selected
  // object's geometry), in their order.
  if (QStatusBar *status = mainWindow->statusBar())
    for (QLabel *label : status->findChildren<QLabel *>())
      if (label->isVisible() && !label->text().isEmpty())
        lines << QStringLiteral("statustext ") + label->text();
  QWidget *focus = QApplication::focusWidget();
  if (focus != nullptr)
    lines << QStringLiteral("focus %1 %2 %3")
               .arg(QString::fromLatin1(focus->metaObject()->className()),
                    rectText(QRect(focus->mapToGlobal(QPoint(0, 0)), focus->size())),
                    focus->objectName());
  else
    lines << QStringLiteral("focus");
  // The window whose widget has the keyboard: a floating tool bar, a
  // dialog, the main window.
  lines << QStringLiteral("focuswindow ") +
             (focus != nullptr ? focus->window()->windowTitle() : QString());
  // What a one-line field with the keyboard holds (never a password), so
  // that a test sees where typed keys landed.
  if (auto *edit = qobject_cast<QLineEdit *>(focus);
      edit != nullptr && edit->echoMode() == QLineEdit::Normal)
    lines << QStringLiteral("focustext ") +
               QString(edit->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void KwEStateFileWriter::update()
{
  const QString text = stateText();
  if (text == myLastText)
    return;
  // Replaced whole: a reader never sees half a state.
  QSaveFile file(myPath);
  if (!file.open(QIODevice::WriteOnly))
    return;
  file.write(text.toUtf8());
  if (file.commit())
    myLastText = text;
}
