#ifndef RYQROBOTCOMMANDERPREFSBOX_H
#define RYQROBOTCOMMANDERPREFSBOX_H

#include "RyQUserPrefsBox.h"

class RyQLabelSlider;
class RyQRobotCommanderUserPrefs;

/// The page "&Keyboard": the speeds the arrow keys drive the current robot
/// at - one throttle slider when the robot drives by ratio, else sliders
/// for the forward, reverse and turning velocities.  Moving a slider
/// changes the working group at once.  Without a robot commander the page
/// stays empty.
class RyQRobotCommanderPrefsBox : public RyQUserPrefsBox
{
  Q_OBJECT

public:
  explicit RyQRobotCommanderPrefsBox(RyQRobotCommanderUserPrefs *prefs = nullptr,
                                     QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQRobotCommanderPrefsBox() override;

  QString getTitle() override;
  void setUserPrefs(RyQUserPrefs *userPrefs) override;
  virtual void setCommanderUserPrefs(RyQRobotCommanderUserPrefs *prefs);
  virtual RyQRobotCommanderUserPrefs *getCommanderUserPrefs();

protected:
  RyQUserPrefs *getPersistentPrefs() override;
  RyQLabelSlider *addSlider(QWidget *parent, const char *name, int maxValue, int step,
                            int value);

  RyQLabelSlider *myForwardSlider;
  RyQLabelSlider *myReverseSlider;
  RyQLabelSlider *myTurnSlider;
  RyQLabelSlider *myThrottleSlider;
};

#endif // RYQROBOTCOMMANDERPREFSBOX_H
