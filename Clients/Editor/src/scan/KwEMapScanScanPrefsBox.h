#ifndef KWEMAPSCANSCANPREFSBOX_H
#define KWEMAPSCANSCANPREFSBOX_H

#include "KwEMapScanPrefsBox.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class RyQDoubleSpinBox;

/// The "Scan" page: the parameters handed to the processing engine, the
/// processing mode and whether the Start tool offers the mode menu.
/// Changes here need the running scan restarted (isModified).
///
/// The angle and drift errors are amounts from 0 to 180 degrees: their
/// fields refuse other values instead of turning them into an angle within
/// -180 to 180, which would store a negative error.
class KwEMapScanScanPrefsBox : public KwEMapScanPrefsBox
{
  Q_OBJECT

public:
  static constexpr double MAX_ANGLE_ERROR = 180.0;

  KwEMapScanScanPrefsBox(KwEMapScannerUserPrefs *prefs, QWidget *parent = nullptr,
                         const char *name = nullptr);
  ~KwEMapScanScanPrefsBox() override;

  QString getTitle() override;
  bool isModified() override;

  QSpinBox *minLoopField() const { return myMinLoopSB; }
  QSpinBox *maxRangeField() const { return myMaxRangeSB; }
  QSpinBox *rangeErrorField() const { return myRangeErrorSB; }
  RyQDoubleSpinBox *angleErrorField() const { return myAngleErrorSB; }
  RyQDoubleSpinBox *driftErrorField() const { return myDriftErrorSB; }
  QSpinBox *matchErrorField() const { return myMatchErrorSB; }
  QComboBox *scanModeBox() const { return myScanModeBox; }
  QCheckBox *addScanModeBox() const { return myAddScanModeBox; }

public slots:
  virtual void handleMinLoopValueChanged(int value);
  virtual void handleMaxRangeValueChanged(int value);
  virtual void handleRangeErrorValueChanged(int value);
  virtual void handleAngleErrorDegreesChanged(double degrees, bool isKeyCommit);
  virtual void handleDriftErrorDegreesChanged(double degrees, bool isKeyCommit);
  virtual void handleMaxScanMatchErrorValueChanged(int value);
  virtual void handleMaxScanDistanceValueChanged(int value);
  virtual void handleScanModeChanged(int index);
  virtual void handleAddScanModeChanged(bool isOn);

protected:
  void fillControls(KwEMapScannerUserPrefs *prefs) override;

  QSpinBox *myMinLoopSB;
  QSpinBox *myMaxRangeSB;
  QSpinBox *myRangeErrorSB;
  RyQDoubleSpinBox *myAngleErrorSB;
  RyQDoubleSpinBox *myDriftErrorSB;
  QSpinBox *myMatchErrorSB;
  QComboBox *myScanModeBox;
  QCheckBox *myAddScanModeBox;
};

#endif // KWEMAPSCANSCANPREFSBOX_H
