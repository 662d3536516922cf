#ifndef KWEMAPSCANDXFPREFSBOX_H
#define KWEMAPSCANDXFPREFSBOX_H

#include "KwEMapScanPrefsBox.h"

class RyQDoubleSpinBox;

/// The "DXF" page: the divisor of a DXF export.  The scan window shows it
/// on the live set itself before a DXF save; Cancel then puts back the
/// divisor the set held when the page took it (or last saved it).
class KwEMapScanDxfPrefsBox : public KwEMapScanPrefsBox
{
  Q_OBJECT

public:
  KwEMapScanDxfPrefsBox(KwEMapScannerUserPrefs *prefs, QWidget *parent = nullptr,
                        const char *name = nullptr);
  ~KwEMapScanDxfPrefsBox() override;

  QString getTitle() override;
  bool isModified() override;
  void setScannerUserPrefs(KwEMapScannerUserPrefs *prefs) override;

  RyQDoubleSpinBox *divisorField() const { return myDivisorSB; }

public slots:
  /// Takes a value still being typed first.
  void savePrefs() override;
  void resetPrefs() override;
  virtual void handleDivisorValueChanged(double value, bool isKeyCommit);

protected:
  void fillControls(KwEMapScannerUserPrefs *prefs) override;

  RyQDoubleSpinBox *myDivisorSB;
  /// Set while the page itself writes the divisor into its set.
  bool myIsWriting = false;
  /// The divisor Cancel goes back to.
  double mySavedDivisor = 1.0;
};

#endif // KWEMAPSCANDXFPREFSBOX_H
