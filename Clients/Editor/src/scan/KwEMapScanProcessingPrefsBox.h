/*
 * Declares a settings page of check boxes and radio buttons that mirror flags of the attached
 * settings set. The base class calls connectControls() and then fillControls() when a set is
 * attached, and fillControls() again when the set changes. isModified() is not overridden, so it
 * stays false whatever is changed here.
 */
#ifndef KWEMAPSCANPROCESSINGPREFSBOX_H
#define KWEMAPSCANPROCESSINGPREFSBOX_H

#include "KwEMapScanPrefsBox.h"

class QCheckBox;
class QLabel;
class QRadioButton;

/// The "Processing" page: which steps run by themselves, batch processing
/// of several scan files and the names batch mode saves under.
class KwEMapScanProcessingPrefsBox : public KwEMapScanPrefsBox
{
  Q_OBJECT

public:
  KwEMapScanProcessingPrefsBox(KwEMapScannerUserPrefs *prefs, QWidget *parent = nullptr,
                               const char *name = nullptr);
  ~KwEMapScanProcessingPrefsBox() override;

  QString getTitle() override;

  QCheckBox *autoStartBox() const { return myAutoStartBox; }
  QCheckBox *autoCleanBox() const { return myAutoCleanBox; }
  QCheckBox *autoSaveBox() const { return myAutoSaveBox; }
  QCheckBox *batchModeBox() const { return myBatchModeBox; }
  QLabel *batchNameLabel() const { return myBatchNameLabel; }
  QRadioButton *overwriteButton() const { return myOverwriteButton; }
  QRadioButton *appendDateTimeButton() const { return myAppendDateTimeButton; }

protected:
  void connectControls(KwEMapScannerUserPrefs *prefs) override;
  void fillControls(KwEMapScannerUserPrefs *prefs) override;

  QCheckBox *myAutoStartBox;
  QCheckBox *myAutoCleanBox;
  QCheckBox *myAutoSaveBox;
  QCheckBox *myBatchModeBox;
  // Enabled only while batch mode is on, like the two buttons after it.
  QLabel *myBatchNameLabel;
  QRadioButton *myOverwriteButton;
  // The only one of the two buttons connected to the set.
  QRadioButton *myAppendDateTimeButton;
};

#endif // KWEMAPSCANPROCESSINGPREFSBOX_H
