/*
 * Offers the tools for placing a map insert: commit, cancel, regions, lock, rotation and one-pixel
 * moves. Most buttons are actions of KwEActionsMapInsert, while the move buttons end in
 * moveInsert(), which pushes undo commands. Three flags follow a press of a move button, so that
 * all steps of one long press are enclosed in a single undo macro. The active map window supplies
 * the view that turns pixels into map distances.
 */
#include "KwEToolBarMapInsert.h"

#include <QToolButton>

#include "KwEActionsMapInsert.h"
#include "KwECmdMapItemMove.h"
#include "KwECommand.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapInsertData.h"
#include "KwEUndoStack.h"
#include "RyQAction.h"
#include "RyQDegreesSpinBox.h"
#include "RyQGlobal.h"
#include "RyQMapView.h"

namespace
{
const QString ICONS = QStringLiteral("insert/");
/// The icon size of the floating tool bars' buttons.
const QSize LARGE_ICONS(32, 32);
} // namespace

KwEToolBarMapInsert::KwEToolBarMapInsert(KwEActionsMapInsert *insertActions,
                                         const QString &settingsGroup, QMainWindow *mainWindow,
                                         const char *name)
  : RyQToolBar(settingsGroup, mainWindow, name),
    myInsertActions(insertActions),
    myMoveButtons{nullptr, nullptr, nullptr, nullptr},
    myDegreesBox(nullptr),
    myIsPressed(false),
    myIsMacroBegun(false),
    myIsReleased(false)
{
  // Set before any button is added, because addButton() hands each one to addOwnLookButton().
  setOwnLook(Qt::ToolButtonTextUnderIcon, LARGE_ICONS);
  if (insertActions != nullptr)
  {
    insertActions->getCommitAction()->addTo(this);
    insertActions->getCancelAction()->addTo(this);
    addSeparator();
    insertActions->getCreateRegionAction()->addTo(this);
    insertActions->getClearRegionAction()->addTo(this);
    addSeparator();
    insertActions->getLockAction()->addTo(this);
    addSeparator();
    insertActions->getRotateLeftAction()->addTo(this);
    insertActions->getRotateRightAction()->addTo(this);
    myDegreesBox = new RyQDegreesSpinBox(this, "insertDegreesBox");
    myDegreesBox->setToolTip(tr("Number of degrees the insert has been rotated"));
    addWidget(myDegreesBox);
    // The box and the insert are linked both ways: a typed angle rotates the insert, and a
    // rotation made by other means shows up in the box.
    connect(myDegreesBox, &RyQDegreesSpinBox::degreesChanged, insertActions,
            &KwEActionsMapInsert::rotateMapInsertTo);
    connect(insertActions, &KwEActionsMapInsert::mapInsertRotationChanged, myDegreesBox,
            &RyQDegreesSpinBox::setDegrees);
    addSeparator();
    createMoveButtons();
    addSeparator();
    insertActions->getHelpAction()->addTo(this);
    connect(insertActions, &KwEActionsMapInsert::insertLockedChanged, this,
            &KwEToolBarMapInsert::updateButtonsEnabled);
    connect(insertActions, &KwEActionsMapInsert::inProgressChanged, this,
            &KwEToolBarMapInsert::updateButtonsEnabled);
  }
  setWindowTitle(tr("Insert Map Tools"));
  if (auto *editorWindow = qobject_cast<KwEMainWindow *>(mainWindow))
  {
    connect(editorWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEToolBarMapInsert::handleEditWindowActivated);
    // Picks up the window that is already active; without it, moves would do nothing until the
    // next activation.
    handleEditWindowActivated(editorWindow->activeEditWindow());
  }
  // Sets the starting state, as the two signals connected above report only later changes.
  updateButtonsEnabled();
}

KwEToolBarMapInsert::~KwEToolBarMapInsert() = default;

void KwEToolBarMapInsert::addButton(QToolButton *btn) { addOwnLookButton(btn); }

QToolButton *KwEToolBarMapInsert::moveButton(int direction) const
{
  return (direction >= 0 && direction < MOVE_DIRECTION_COUNT) ? myMoveButtons[direction]
                                                               : nullptr;
}

void KwEToolBarMapInsert::createMoveButtons()
{
  struct Button
  {
    const char *icon;
    const char *text;
    const char *toolTip;
    const char *slot;
  };
  // Buttons are stored by row, and moveButton() looks them up by direction, so the rows must keep
  // the order of the MOVE_ values.
  const Button buttons[MOVE_DIRECTION_COUNT] = {
    {"insert_move_up.png", QT_TR_NOOP("Up"), QT_TR_NOOP("Move the insert up"),
     SLOT(handleMoveUp())},
    {"insert_move_down.png", QT_TR_NOOP("Down"), QT_TR_NOOP("Move the insert down"),
     SLOT(handleMoveDown())},
    {"insert_move_left.png", QT_TR_NOOP("Left"), QT_TR_NOOP("Move the insert left"),
     SLOT(handleMoveLeft())},
    {"insert_move_right.png", QT_TR_NOOP("Right"), QT_TR_NOOP("Move the insert right"),
     SLOT(handleMoveRight())},
  };
  for (int direction = 0; direction < MOVE_DIRECTION_COUNT; ++direction)
  {
    const Button &b = buttons[direction];
    // The table holds untranslated text marked by QT_TR_NOOP, so tr() is applied here, when the
    // button is made.
    QToolButton *button =
      addAutoRepeatButton(QString::fromLatin1(b.icon), ICONS, tr(b.text), tr(b.toolTip), this,
                          b.slot);
    connect(button, &QToolButton::pressed, this, &KwEToolBarMapInsert::handleMoveButtonPressed);
    connect(button, &QToolButton::released, this,
            &KwEToolBarMapInsert::handleMoveButtonReleased);
    myMoveButtons[direction] = button;
  }
}

void KwEToolBarMapInsert::handleMoveUp() { moveInsert(MOVE_UP); }

void KwEToolBarMapInsert::handleMoveDown() { moveInsert(MOVE_DOWN); }

void KwEToolBarMapInsert::handleMoveLeft() { moveInsert(MOVE_LEFT); }

void KwEToolBarMapInsert::handleMoveRight() { moveInsert(MOVE_RIGHT); }

// Only notes the press; the macro is begun by the first step that really moves something, so a
// press without a move leaves no empty macro.
void KwEToolBarMapInsert::handleMoveButtonPressed() { myIsPressed = true; }

void KwEToolBarMapInsert::handleMoveButtonReleased()
{
  // An auto-repeat step releases the button while it is still held down.
  auto *button = qobject_cast<QAbstractButton *>(sender());
  // Sets a flag instead of ending the macro here, so that the step which follows the release still
  // falls inside it.
  if (button != nullptr && !button->isDown())
    myIsReleased = true;
}

// Moves the insert by one screen pixel, whatever the zoom. Its first point is taken to screen
// coordinates, shifted and taken back, and the difference is the move. If one pixel covers 20 map
// units, a step to the right in an unrotated view gives dx = 20 and dy = 0.
void KwEToolBarMapInsert::moveInsert(int direction)
{
  RyQMapView *view = myMapView.data();
  if (view == nullptr || myInsertActions.isNull() || view->map() == nullptr)
    return;
  KwEMapInsertData *data = myInsertActions->mapInsertData();
  // At least one point is needed, as point 0 is the reference for the conversion.
  if (!RYQ_ASSERT((data != NULL) && (data->getPointCount() > 0)))
    return;
  const QPointF first = data->getPoint(0);
  QPointF screen = view->mapToScreen(first);
  switch (direction)
  {
  case MOVE_UP:
    // Screen y grows downwards, so moving up subtracts.
    screen.ry() -= 1;
    break;
  case MOVE_DOWN:
    screen.ry() += 1;
    break;
  case MOVE_LEFT:
    screen.rx() -= 1;
    break;
  case MOVE_RIGHT:
    screen.rx() += 1;
    break;
  default:
    return;
  }
  const QPointF moved = view->mapFromScreen(screen);
  // The cast drops the fraction, so 20.7 becomes 20.
  const int dx = static_cast<int>(moved.x() - first.x());
  const int dy = static_cast<int>(moved.y() - first.y());
  KwEUndoStack *stack = KwEUndoStack::getIt();
  const QString description = tr("Move map insert");
  // True only for the first step of a press. A press, two steps, the release and a last step push
  // MacroBegin, three moves and MacroEnd. Called without a press, the method pushes a single move
  // and no macro.
  if (myIsPressed && !myIsMacroBegun)
  {
    myIsMacroBegun = true;
    stack->push(new KwECommand(QtCommand::MacroBegin, description, false));
  }
  stack->push(new KwECmdMapItemMove(view->map(), data, dx, dy));
  // Checked after the move is pushed, so the final step belongs to the macro. Clearing all three
  // flags lets the next press begin a macro of its own.
  if (myIsReleased)
  {
    if (myIsMacroBegun)
      stack->push(new KwECommand(QtCommand::MacroEnd, description, false));
    myIsPressed = false;
    myIsMacroBegun = false;
    myIsReleased = false;
  }
}

void KwEToolBarMapInsert::handleEditWindowActivated(QWidget *window)
{
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window);
  // Null for any window that is not a map window, which makes moveInsert() return without doing
  // anything.
  myMapView = mapWindow != nullptr ? mapWindow->mapView() : nullptr;
}

void KwEToolBarMapInsert::updateButtonsEnabled()
{
  if (myInsertActions.isNull())
    return;
  // The insert can be moved or turned by these controls only while an insertion is in progress and
  // not locked.
  const bool isMovable = myInsertActions->isInProgress() && !myInsertActions->isInsertLocked();
  for (QToolButton *button : myMoveButtons)
    if (button != nullptr)
      button->setEnabled(isMovable);
  if (myDegreesBox != nullptr)
    myDegreesBox->setEnabled(isMovable);
}
