#ifndef KWEMAPSCANCLEANPREFSBOX_H
#define KWEMAPSCANCLEANPREFSBOX_H

#include "KwEMapScanPrefsBox.h"

class QSpinBox;

/// The "Clean" page: the clean grid size (also used while scans are added,
/// so a change needs the running scan restarted) and the clean range.
class KwEMapScanCleanPrefsBox : public KwEMapScanPrefsBox
{
  Q_OBJECT

public:
  KwEMapScanCleanPrefsBox(KwEMapScannerUserPrefs *prefs, QWidget *parent = nullptr,
                          const char *name = nullptr);
  ~KwEMapScanCleanPrefsBox() override;

  QString getTitle() override;
  /// Compares the grid size only.
  bool isModified() override;

  QSpinBox *gridSizeField() const { return myGridSizeSB; }
  QSpinBox *maxRangeField() const { return myMaxRangeSB; }

protected:
  void connectControls(KwEMapScannerUserPrefs *prefs) override;
  void fillControls(KwEMapScannerUserPrefs *prefs) override;

  QSpinBox *myGridSizeSB;
  QSpinBox *myMaxRangeSB;
};

#endif // KWEMAPSCANCLEANPREFSBOX_H
