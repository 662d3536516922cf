/*
 * Runs a context menu on press, move and release. A press over an item only arms the handler, a
 * move that goes too far disarms it, and a release while still armed picks the item and pops up
 * the menu. The picked item is kept in myPickedItemPtr after the release, because the entry slots
 * run later and read it from there, and the next press drops it. Duplicating goes through the undo
 * stack of the map window, while showing and hiding matches changes the visibility of the items
 * directly.
 */
#include "KwEMapViewMousePopupHandler.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "KwECmdMapItemAdd.h"
#include "KwEEditDialogMapItem.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEMapView.h"
#include "KwEUndoStack.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapFileText.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapView.h"
#include "RyQMessageBox.h"
#include "RyQPopupMenu.h"
#include "RyQUmboMapProducer.h"

namespace {
// The ids are also the indexes into myEntries, whose slot 0 stays unused. A further id needs a
// larger array and a new upper bound in entry().
enum EntryId { PROPERTIES = 1, DUPLICATE = 2, CUT = 3, SHOW_MATCHES = 4, HIDE_MATCHES = 5 };

QString appName() { return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString(); }
} // namespace

KwEMapViewMousePopupHandler::KwEMapViewMousePopupHandler(KwEEditMapWindow *mapWindow,
                                                         RyQMapView *view, int button, int state)
  : KwEMapViewMouseItemPickHandler(view, button, state), myMapWindow(mapWindow)
{
  myPopupMenuPtr = new RyQPopupMenu(view);
  auto add = [this](int id, const QString &text, void (KwEMapViewMousePopupHandler::*slot)()) {
    QAction *action = myPopupMenuPtr->addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, slot);
    myEntries[id] = action;
  };
  add(PROPERTIES, tr("Properties"), &KwEMapViewMousePopupHandler::handlePropertiesItem);
  add(DUPLICATE, tr("Duplicate"), &KwEMapViewMousePopupHandler::handleDuplicateItem);
  myPopupMenuPtr->addSeparator();
  add(CUT, tr("Cut"), &KwEMapViewMousePopupHandler::handleCutItem);
  // The preference is read once, while the menu is built. Without it the two match entries stay
  // null in myEntries, which is why the release handler tests them before use.
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  KwEMainWindowUserPrefs *prefs = mainWindow != nullptr ? mainWindow->userPrefs() : nullptr;
  if (prefs != nullptr && prefs->isIncludeShowMatches()) {
    myPopupMenuPtr->addSeparator();
    add(SHOW_MATCHES, tr("Show Matches"), &KwEMapViewMousePopupHandler::handleShowMatchItems);
    add(HIDE_MATCHES, tr("Hide Matches"), &KwEMapViewMousePopupHandler::handleHideMatchItems);
  }
}

KwEMapViewMousePopupHandler::~KwEMapViewMousePopupHandler()
{
  // The menu is a child of the view and may have gone with it. The QPointer is null then, and
  // deleting null does nothing.
  delete myPopupMenuPtr.data();
}

QAction *KwEMapViewMousePopupHandler::entry(int id) const
{
  return id >= PROPERTIES && id <= HIDE_MATCHES ? myEntries[id] : nullptr;
}

void KwEMapViewMousePopupHandler::hideMenu()
{
  if (!RYQ_ASSERT(myPopupMenuPtr))
    return;
  myPopupMenuPtr->hide();
  myPickedItemPtr = nullptr;
}

void KwEMapViewMousePopupHandler::handleMousePressed(QPoint position, int state, int button)
{
  hideMenu();
  // The item found here is not kept, it only decides whether the handler is armed. The release
  // picks again.
  if (pickItem(position.x(), position.y(), state, button, false) != nullptr) {
    myIsArmed = true;
    myPressPosition = position;
  }
}

void KwEMapViewMousePopupHandler::handleMouseMoved(QPoint position, int, int)
{
  // The distance is the sum of both axes: a move by (1, 1) gives 2 and stays armed, one by (2, 1)
  // gives 3 and disarms. Moving back does not arm it again.
  if (myIsArmed && (position - myPressPosition).manhattanLength() > 2)
    myIsArmed = false;
}

void KwEMapViewMousePopupHandler::handleMouseReleased(QPoint position, int, int)
{
  if (!RYQ_ASSERT(myPopupMenuPtr && myMapViewPtr))
    return;
  // The pick uses the handler's own state and button instead of those of the release event. After
  // a drag nothing is picked, and since the press has cleared myPickedItemPtr no menu opens.
  if (myIsArmed)
    myPickedItemPtr = pickItem(position.x(), position.y(), myState, myButton, false);
  if (myPickedItemPtr) {
    if (myMapWindow)
      myEntries[CUT]->setEnabled(myMapWindow->canCut());
    RyQCoordDataSubject *subject = myPickedItemPtr->subject();
    const bool hasDescription = subject != nullptr && !subject->getDescription().isEmpty();
    for (int id : {SHOW_MATCHES, HIDE_MATCHES})
      if (myEntries[id] != nullptr)
        myEntries[id]->setEnabled(hasDescription);
    myPopupMenuPtr->popup(myMapViewPtr->mapToGlobal(position));
  }
  myIsArmed = false;
}

void KwEMapViewMousePopupHandler::handlePropertiesItem()
{
  auto *view = qobject_cast<KwEMapView *>(myMapViewPtr.data());
  if (!myPickedItemPtr || view == nullptr || myPickedItemPtr->subject() == nullptr)
    return;
  // The dialog gets the point of the press, converted to map coordinates, not that of the release.
  if (KwEEditDialogMapItem *dialog = view->editDialog())
    dialog->editItem(myPickedItemPtr->subject(), view->mapFromScreen(QPointF(myPressPosition)),
                     myMapWindow ? myMapWindow->canDraw() : true);
}

QString KwEMapViewMousePopupHandler::copyName(RyQMapData *mapData, const QString &name,
                                              int maxLength)
{
  // The ending goes after the name: as much of the name as fits with it.
  // What is cut away is the name's end, so no blank comes to stand at an
  // end of the copy's name.
  const auto fitted = [&name, maxLength](const QString &ending) {
    // The room is worked out anew for each ending. With maxLength 8, "Station" becomes "Sta_Copy",
    // but "S_Copy_0" once a number is needed. An ending longer than maxLength makes the room
    // negative, and max() then keeps nothing of the name.
    const qsizetype room = maxLength - ending.size();
    return (maxLength < 0 || name.size() <= room ? name : name.left(std::max<qsizetype>(0, room))) +
           ending;
  };
  const QString base = fitted(QStringLiteral("_Copy"));
  if (mapData == nullptr || mapData->findObject(base, true) == nullptr)
    return base;
  // Every name in use, gathered once: then the first free number is found
  // without asking the map for each candidate.  The map takes names that
  // differ only in case for the same name, and so does this.
  QSet<QString> names;
  RyQMapPrototypeMgr *registry = mapData->getPrototypeMgr();
  for (const QString &type : registry->registeredTypes())
    if (!mapData->isDataLineType(type) && type != QLatin1String("DataPoint"))
      for (RyQCoordDataSubject *object : mapData->objects(type, true))
        names.insert(object->getMapObjectName().toLower());
  // Each number gives a different candidate and the set is finite, so the loop ends. Cutting the
  // name cannot make two candidates equal, as their endings differ.
  for (int i = 0;; ++i) {
    const QString candidate = fitted(QStringLiteral("_Copy_%1").arg(i));
    if (!names.contains(candidate.toLower()))
      return candidate;
  }
}

void KwEMapViewMousePopupHandler::handleDuplicateItem()
{
  if (!myPickedItemPtr || myPickedItemPtr->subject() == nullptr)
    return;
  if (!RYQ_ASSERT(myMapWindow != NULL))
    return;
  KwEUndoStack *undoStack = myMapWindow->undoStack();
  if (!RYQ_ASSERT(undoStack != NULL))
    return;
  RyQCoordDataSubject *subject = myPickedItemPtr->subject();
  const QString name = subject->getMapObjectName();
  QString copyText;
  if (!name.isEmpty()) {
    // The copy's name shares its line in the map file with the
    // description: a name at the limit is cut short to make room for the
    // ending, rather than give a copy that no save could write.
    const int room = RyQUmboMapProducer::maxObjectTextLength(subject, subject->getType()) -
                     static_cast<int>(subject->getDescription().size());
    copyText = copyName(myMapWindow->mapData(), name, room);
    // With a room of 3 copyName() returns "_Copy", which has 5 characters, and the copy is
    // refused. A negative room, where the description alone passes the limit, makes copyName() cut
    // nothing, and that result is longer than the room as well. The check stands before clone(),
    // so a refusal leaves no copy to clean up.
    if (copyText.size() > room) {
      RyQMessageBox::warning(myMapViewPtr, appName(),
                             tr("%1 cannot be duplicated: its description leaves no room for "
                                "a name of the copy in the map file.")
                               .arg(RyQMapFileText::shownText(name)),
                             tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
      return;
    }
  }
  RyQCoordDataSubject *copy = subject->clone();
  if (copy == nullptr)
    return;
  if (!name.isEmpty())
    copy->setMapObjectName(copyText);
  // The right and bottom edges belong to the rectangle, hence the + 1. Bounds from 10 to 19 have
  // their middle at 15; with the view centred on 100 the copy moves by 85 and covers 95 to 104.
  const RyQRect bounds = copy->getBoundingRect();
  const QPointF center = myMapViewPtr ? myMapViewPtr->center() : QPointF();
  copy->translate(
      static_cast<int>(center.x() - (bounds.left() + (bounds.right() - bounds.left() + 1) * 0.5)),
      static_cast<int>(center.y() - (bounds.top() + (bounds.bottom() - bounds.top() + 1) * 0.5)));
  // The copy is not put on the map here but handed to the command, so that adding it is a step on
  // the undo stack.
  undoStack->push(new KwECmdMapItemAdd(myMapWindow->map(), copy));
}

void KwEMapViewMousePopupHandler::handleCutItem()
{
  if (!RYQ_ASSERT(myMapWindow != NULL))
    return;
  // The picked item is not passed on. The window performs its own cut, the one whose canCut()
  // enabled the entry when the menu opened.
  myMapWindow->handleCut();
}

void KwEMapViewMousePopupHandler::handleShowMatchItems() { showMatchItems(true); }
void KwEMapViewMousePopupHandler::handleHideMatchItems() { showMatchItems(false); }

void KwEMapViewMousePopupHandler::showMatchItems(bool isShow)
{
  RyQCoordDataSubject *subject = myPickedItemPtr ? myPickedItemPtr->subject() : nullptr;
  if (subject == nullptr || !myMapViewPtr || subject->getDescription().isEmpty())
    return;
  RyQMapData *mapData = myMapWindow && myMapWindow->mapView() ? myMapWindow->mapView()->mapData()
                                                               : nullptr;
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  KwEMainWindowUserPrefs *prefs = mainWindow != nullptr ? mainWindow->userPrefs() : nullptr;
  if (mapData == nullptr || prefs == nullptr)
    return;
  QStringList types = prefs->getShowMatchesTypeList();
  // A type list in the preferences takes precedence. The two flags for data items and user items
  // matter only when that list is empty.
  if (types.isEmpty()) {
    RyQMapPrototypeMgr *registry = mapData->getPrototypeMgr();
    for (const QString &type : registry->registeredTypes()) {
      const bool isDataItem = registry->isMapDataItem(type);
      if ((isDataItem && prefs->isShowDataMatches()) || (!isDataItem && prefs->isShowUserMatches()))
        types.append(type);
    }
  }
  const QString description = subject->getDescription();
  QStringList patterns;
  for (const QString &text : prefs->getShowMatchesRegExpList()) {
    const QRegularExpression expression(text);
    if (!expression.isValid())
      continue;
    int from = 0;
    while (from <= description.size()) {
      const QRegularExpressionMatch match = expression.match(description, from);
      if (!match.hasMatch())
        break;
      const int start = static_cast<int>(match.capturedStart());
      const int end = static_cast<int>(match.capturedEnd());
      // Text right after an opening bracket is left out. For the expression "A[0-9]+" and the
      // description "A1 (A2) A3" the patterns are A1 and A3, because the character before A2 is
      // the bracket.
      if (start == 0 || description.at(start - 1) != QLatin1Char('('))
        patterns.append(match.captured());
      // An empty match still moves on by one character.
      from = end > start ? end : end + 1;
    }
  }
  bool isChanged = false;
  if (!patterns.isEmpty()) {
    RyQMap *map = myMapViewPtr->map();
    for (const QString &type : std::as_const(types)) {
      if (mapData->isDataLineType(type) || map == nullptr)
        continue;
      for (RyQMapItem *item : map->itemsOfType(type)) {
        auto *coordItem = qobject_cast<RyQMapCoordItem *>(item);
        if (coordItem == nullptr || coordItem == myPickedItemPtr.data() ||
            coordItem->subject() == nullptr)
          continue;
        const QString other = coordItem->subject()->getDescription();
        if (other.isEmpty())
          continue;
        bool isMatch = false;
        // The patterns are searched as plain text, not as expressions, and one hit is enough.
        for (const QString &pattern : std::as_const(patterns))
          isMatch = isMatch || other.contains(pattern);
        // Only an item whose visibility really differs counts as a change, so asking twice for the
        // same thing ends in a beep the second time.
        if (isMatch && coordItem->isVisible() != isShow) {
          coordItem->setVisible(isShow);
          coordItem->update();
          isChanged = true;
        }
      }
    }
  }
  if (!isChanged)
    QApplication::beep();
}
