/*
 * Declares a settings page with one spin box for the map resolution, filled from and written to
 * the attached settings set.
 */
#ifndef KWEMAPSCANMAPPREFSBOX_H
#define KWEMAPSCANMAPPREFSBOX_H

#include "KwEMapScanPrefsBox.h"

class QSpinBox;

/// The "Map" page: the resolution of the map made from a scan.
class KwEMapScanMapPrefsBox : public KwEMapScanPrefsBox
{
  Q_OBJECT

public:
  KwEMapScanMapPrefsBox(KwEMapScannerUserPrefs *prefs, QWidget *parent = nullptr,
                        const char *name = nullptr);
  ~KwEMapScanMapPrefsBox() override;

  QString getTitle() override;
  // True when the set's resolution differs from that of the live set.
  bool isModified() override;

  QSpinBox *resolutionField() const { return myResolutionSB; }

public slots:
  // Writes the value into the set at once; without a set it is dropped.
  virtual void handleResolutionValueChanged(int value);

protected:
  void fillControls(KwEMapScannerUserPrefs *prefs) override;

  QSpinBox *myResolutionSB;
};

#endif // KWEMAPSCANMAPPREFSBOX_H
