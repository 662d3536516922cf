/*
 * Zooms and pans the map view of the active window from tool bar buttons. The button slots call
 * zoom() or pan(), which act on myMapView, and handleWindowActivated() changes that view as the
 * user moves between windows. The pan buttons also follow the view's tracked robot and are off
 * while it has one. The constructor makes no buttons; createZoomButtons() and createPanButtons()
 * do.
 */
#include "RyQToolBarMap.h"

#include <QToolButton>

#include "RyQActionsMap.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQMapView.h"

namespace
{
const char *const MAP_FOLDER = "map/";
const double PAN_FRACTION = 0.05;
const double ZOOM_IN_FACTOR = 1.1;
const double ZOOM_OUT_FACTOR = 0.9;
} // namespace

RyQToolBarMap::RyQToolBarMap(RyQActionsMap *mapActions, const QString &settingsGroup,
                             QMainWindow *mainWindow, const char *name)
  : RyQToolBar(settingsGroup, mainWindow, name),
    myMapActions(mapActions),
    myMapView(),
    myPanButtons{nullptr, nullptr, nullptr, nullptr},
    myZoomInButton(nullptr),
    myZoomOutButton(nullptr)
{
  // Without map actions the bar starts with no view and can still get one from
  // handleWindowActivated().
  if (!RYQ_ASSERT(mapActions))
    return;
  myMapView = mapActions->getMapView();
  connectView();
}

RyQToolBarMap::~RyQToolBarMap() = default;

// Null when no view is set or the view has been destroyed, as myMapView is a guarded pointer.
RyQMapView *RyQToolBarMap::getMapView() { return myMapView.data(); }
RyQActionsMap *RyQToolBarMap::getMapActions() { return myMapActions.data(); }

QToolButton *RyQToolBarMap::panButton(int direction) const
{
  // The result is also null for a valid direction until createPanButtons() has run.
  return (direction >= 0 && direction < PAN_DIRECTION_COUNT) ? myPanButtons[direction] : nullptr;
}

void RyQToolBarMap::createZoomButtons()
{
  QString modifier;
  if (RyQKeyboardUserPrefs *prefs = RyQEnv::getIt()->getKeyboardUserPrefs())
    modifier = RyQKeyboardUserPrefs::getModifierText(prefs->getZoomState());
  // The dash joins the modifier to the words after it: a modifier text of "Ctrl" gives "Ctrl-right
  // button" in the help, and an empty one leaves "right button".
  if (!modifier.isEmpty())
    modifier += QLatin1Char('-');
  myZoomOutButton = addAutoRepeatButton(QStringLiteral("map_zoom_out.png"), MAP_FOLDER,
                                        tr("Reduce"), tr("Zoom out from map"), this,
                                        SLOT(handleZoomOut()));
  myZoomInButton = addAutoRepeatButton(QStringLiteral("map_zoom_in.png"), MAP_FOLDER,
                                       tr("Magnify"), tr("Zoom in to map"), this,
                                       SLOT(handleZoomIn()));
  const QString help =
    tr("<p>The map window may also be zoomed directly:</p><p><b>Mouse:</b> Zoom in by clicking "
       "%1right button; zoom out with %2left button.  (It is also possible to zoom by simply "
       "moving the mouse wheel.)  </p><p><b>Keyboard:</b> Zoom in by pressing %3Up arrow; zoom "
       "out by pressing %4Down arrow.  </p>")
      .arg(modifier, modifier, modifier, modifier);
  myZoomInButton->setWhatsThis(tr("<p>Press this button to zoom in to the map. </p>%1").arg(help));
  myZoomOutButton->setWhatsThis(
    tr("<p>Press this button to zoom out from the map. </p>%1").arg(help));
}

void RyQToolBarMap::createPanButtons()
{
  struct PanButton
  {
    const char *icon;
    const char *text;
    const char *toolTip;
    const char *slot;
    int direction;
    const char *whatsThis;
  };
  // QT_TR_NOOP just marks these static texts for translation; tr() looks them up below, when the
  // buttons are made.
  static const PanButton BUTTONS[] = {
    {"map_pan_up.png", QT_TR_NOOP("Pan Up"), QT_TR_NOOP("Pan map up"), SLOT(handlePanUp()),
     PAN_UP, QT_TR_NOOP("<p>Press this button to pan (scroll) up in the map window.  </p>%1")},
    {"map_pan_down.png", QT_TR_NOOP("Pan Down"), QT_TR_NOOP("Pan map down"),
     SLOT(handlePanDown()), PAN_DOWN,
     QT_TR_NOOP("<p>Press this button to pan (scroll) down in the map window.  </p>%1")},
    {"map_pan_left.png", QT_TR_NOOP("Pan Left"), QT_TR_NOOP("Pan map left"),
     SLOT(handlePanLeft()), PAN_LEFT,
     QT_TR_NOOP("<p>Press this button to pan (scroll) to the left in the map window.  </p>%1")},
    {"map_pan_right.png", QT_TR_NOOP("Pan Right"), QT_TR_NOOP("Pan map right"),
     SLOT(handlePanRight()), PAN_RIGHT,
     QT_TR_NOOP("<p>Press this button to pan (scroll) to the right in the map window.  </p>%1")},
  };
  // Indexing by the row's direction, not its position, keeps panButton() right if the rows are
  // reordered.
  for (const PanButton &spec : BUTTONS)
    myPanButtons[spec.direction] =
      addAutoRepeatButton(QString::fromLatin1(spec.icon), MAP_FOLDER, tr(spec.text),
                          tr(spec.toolTip), this, spec.slot);
  // The constructor's connectView() ran before these buttons existed, so their enabled state is
  // set here.
  handleTrackingRobotChanged();
  const QString help =
    tr("<p>The map window may also be panned directly: </p><p><b>Mouse:</b> Transfer focus to "
       "the map by clicking on it.  While holding down the right mouse button, drag the mouse "
       "in the desired direction.</li></p><p><b>Keyboard:</b> Transfer focus to the map using "
       "the tab key.  Press any arrow key to pan in the corresponding direction.</li></p><p>Note "
       "that this button is disabled when the <b>Center Robot</b> button is on.  </p>");
  for (const PanButton &spec : BUTTONS)
    myPanButtons[spec.direction]->setWhatsThis(tr(spec.whatsThis).arg(help));
}

void RyQToolBarMap::handleWindowActivated(QWidget *window)
{
  QPointer<RyQMapView> oldView = myMapView;
  myMapView = nullptr;
  auto *holder = dynamic_cast<RyQHasMapView *>(window);
  if (holder != nullptr)
    myMapView = holder->getMapView();
  // Every button on the bar goes on or off with the window. This comes before connectView(), which
  // turns the pan buttons off again for a view that tracks a robot; the other order would switch
  // them back on.
  for (int i = 0; i < getButtonCount(); ++i)
    setButtonEnabled(i, holder != nullptr);
  // Done before the new connection is made: when the old and new views are the same, the other
  // order would cut the fresh connection.
  if (!oldView.isNull())
    disconnect(oldView.data(), nullptr, this, nullptr);
  connectView();
}

void RyQToolBarMap::connectView()
{
  if (myMapView.isNull())
    return;
  // UniqueConnection keeps a single connection however often the same view is connected.
  connect(myMapView.data(), &RyQMapView::trackingRobotChanged, this,
          &RyQToolBarMap::handleTrackingRobotChanged, Qt::UniqueConnection);
  // The signal reports later changes; this call takes in the state the view has now.
  handleTrackingRobotChanged();
}

void RyQToolBarMap::handleTrackingRobotChanged()
{
  const bool isFree = myMapView.isNull() || myMapView->trackedRobot() == nullptr;
  for (QToolButton *button : myPanButtons)
    if (button != nullptr)
      button->setEnabled(isFree);
}

void RyQToolBarMap::pan(int direction)
{
  RyQMapView *view = myMapView.data();
  if (!RYQ_ASSERT(view))
    return;
  view->pan(direction, PAN_FRACTION);
}

void RyQToolBarMap::zoom(double factor)
{
  RyQMapView *view = myMapView.data();
  if (!RYQ_ASSERT(view))
    return;
  view->setScale(view->center(), factor);
}

void RyQToolBarMap::handlePanUp() { pan(PAN_UP); }
void RyQToolBarMap::handlePanDown() { pan(PAN_DOWN); }
void RyQToolBarMap::handlePanLeft() { pan(PAN_LEFT); }
void RyQToolBarMap::handlePanRight() { pan(PAN_RIGHT); }
void RyQToolBarMap::handleZoomIn() { zoom(ZOOM_IN_FACTOR); }
void RyQToolBarMap::handleZoomOut() { zoom(ZOOM_OUT_FACTOR); }
