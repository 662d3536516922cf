/*
 * Builds the page for driving the robot with the keyboard and binds its sliders to a preferences
 * object. Depending on whether the commander offers ratio drive, the page gets one throttle slider
 * or three velocity sliders, and the pointers of the unused kind stay null.
 * setCommanderUserPrefs() is where sliders and preferences are joined: it unhooks the old object,
 * loads the new values and connects the setters, so a slider move goes straight into the
 * preferences.
 */
#include "RyQRobotCommanderPrefsBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "RyQEnv.h"
#include "RyQLabel.h"
#include "RyQLabelSlider.h"
#include "RyQRobotCommander.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQSlider.h"

RyQRobotCommanderPrefsBox::RyQRobotCommanderPrefsBox(RyQRobotCommanderUserPrefs *prefs,
                                                     QWidget *parent, const char *name)
  : RyQUserPrefsBox(prefs, parent, name),
    myForwardSlider(nullptr),
    myReverseSlider(nullptr),
    myTurnSlider(nullptr),
    myThrottleSlider(nullptr)
{
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  if (prefs == nullptr)
  {
    // Without given preferences the box edits a copy of the persistent ones, so slider moves do
    // not write to the persistent object directly. With no commander there is nothing to copy, and
    // the box stays empty with all sliders null.
    RyQUserPrefs *persistent = getPersistentPrefs();
    if (persistent == nullptr)
      return;
    prefs = new RyQRobotCommanderUserPrefs(false, this);
    prefs->copyFrom(persistent);
  }

  auto *frame = new QFrame(this);
  frame->setFrameShape(QFrame::NoFrame);
  auto *frameLayout = new QVBoxLayout(frame);
  RyQRobotCommander *commander = RyQRobotCommander::getIt(RyQEnv::getIt()->getCurrentRobotId());
  // A missing commander leads to the velocity layout as well, provided that preferences were
  // passed in.
  if (commander != nullptr && commander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE))
  {
    auto *row = new QHBoxLayout();
    row->addWidget(new RyQLabel(tr("Robot Speed (% of max): "), frame));
    myThrottleSlider = addSlider(frame, "ThrottleSlider", 100, 10, prefs->getKeyThrottleRatio());
    row->addWidget(myThrottleSlider, 1);
    frameLayout->addLayout(row);
  }
  else
  {
    auto *group = new QGroupBox(tr("Arrow Key Robot Velocities (mm/sec)"), frame);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new RyQLabel(tr("Forward:"), group), 0, 0);
    myForwardSlider = addSlider(group, "ForVelSlider", 500, 50, prefs->getForwardKeyVelocity());
    grid->addWidget(myForwardSlider, 0, 1);
    grid->addWidget(new RyQLabel(tr("Reverse:"), group), 1, 0);
    myReverseSlider = addSlider(group, "RevVelSlider", 400, 40, prefs->getReverseKeyVelocity());
    grid->addWidget(myReverseSlider, 1, 1);
    grid->addWidget(new RyQLabel(tr("Turning:"), group), 2, 0);
    myTurnSlider = addSlider(group, "TurnVelSlider", 400, 40, prefs->getTurnKeyVelocity());
    grid->addWidget(myTurnSlider, 2, 1);
    // The empty row 3 takes up spare height, which keeps the three slider rows together at the
    // top.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    frameLayout->addWidget(group);
  }
  myLayout->addWidget(frame);
  adjustSize();
  // Cleared so that the next call finds no old preferences and skips the disconnect; the new
  // sliders are not connected to anything here yet.
  myUserPrefs = nullptr;
  setCommanderUserPrefs(prefs);
}

RyQRobotCommanderPrefsBox::~RyQRobotCommanderPrefsBox() = default;

RyQLabelSlider *RyQRobotCommanderPrefsBox::addSlider(QWidget *parent, const char *name,
                                                     int maxValue, int step, int value)
{
  return new RyQLabelSlider(0, maxValue, step, value, Qt::Horizontal, parent, name);
}

QString RyQRobotCommanderPrefsBox::getTitle() { return tr("&Keyboard"); }

RyQUserPrefs *RyQRobotCommanderPrefsBox::getPersistentPrefs()
{
  RyQRobotCommander *commander = RyQRobotCommander::getIt(RyQEnv::getIt()->getCurrentRobotId());
  return commander != nullptr ? RyQRobotCommander::getUserPrefs(true) : nullptr;
}

// An object of another type becomes null in the cast, which zeroes the sliders and disables the
// box.
void RyQRobotCommanderPrefsBox::setUserPrefs(RyQUserPrefs *userPrefs)
{
  setCommanderUserPrefs(dynamic_cast<RyQRobotCommanderUserPrefs *>(userPrefs));
}

RyQRobotCommanderUserPrefs *RyQRobotCommanderPrefsBox::getCommanderUserPrefs()
{
  return dynamic_cast<RyQRobotCommanderUserPrefs *>(myUserPrefs);
}

void RyQRobotCommanderPrefsBox::setCommanderUserPrefs(RyQRobotCommanderUserPrefs *prefs)
{
  struct Binding
  {
    RyQLabelSlider *slider;
    int (RyQRobotCommanderUserPrefs::*get)() const;
    void (RyQRobotCommanderUserPrefs::*set)(int);
  };
  const Binding bindings[] = {
      {myForwardSlider, &RyQRobotCommanderUserPrefs::getForwardKeyVelocity,
       &RyQRobotCommanderUserPrefs::setForwardKeyVelocity},
      {myReverseSlider, &RyQRobotCommanderUserPrefs::getReverseKeyVelocity,
       &RyQRobotCommanderUserPrefs::setReverseKeyVelocity},
      {myTurnSlider, &RyQRobotCommanderUserPrefs::getTurnKeyVelocity,
       &RyQRobotCommanderUserPrefs::setTurnKeyVelocity},
      {myThrottleSlider, &RyQRobotCommanderUserPrefs::getKeyThrottleRatio,
       &RyQRobotCommanderUserPrefs::setKeyThrottleRatio},
  };
  // Has to be fetched before myUserPrefs is overwritten, or the sliders would stay connected to
  // the old object.
  RyQRobotCommanderUserPrefs *old = getCommanderUserPrefs();
  myUserPrefs = prefs;
  for (const Binding &binding : bindings)
  {
    if (binding.slider == nullptr)
      continue;
    RyQSlider *slider = binding.slider->getSlider();
    // Unhooked before setValue(), as otherwise the newly loaded value would be written into the
    // old preferences.
    if (old != nullptr)
      disconnect(slider, nullptr, old, nullptr);
    if (prefs != nullptr)
    {
      // Set before connecting, so that loading a value does not call the setter of the new
      // preferences.
      slider->setValue((prefs->*binding.get)());
      connect(slider, &QSlider::valueChanged, prefs, binding.set);
    }
    else
    {
      // The old object is already disconnected, so this zero does not overwrite its value.
      slider->setValue(0);
    }
  }
  setEnabled(prefs != nullptr);
}
