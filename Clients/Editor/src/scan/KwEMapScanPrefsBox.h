#ifndef KWEMAPSCANPREFSBOX_H
#define KWEMAPSCANPREFSBOX_H

#include <QList>
#include <QPointer>

#include "RyQUserPrefsBox.h"

class QGridLayout;
class KwEMapScannerUserPrefs;

/// What the scan settings pages share.  A page edits one scan settings set
/// - its dialog's working copy, or a copy of its own when given none - and
/// copies it into the scan controller's live set when the dialog is
/// accepted.  Every change of a control goes at once into the set, and
/// every change of the set refreshes the controls; refreshing never writes
/// back, so a value that is only shown stays as stored.
class KwEMapScanPrefsBox : public RyQUserPrefsBox
{
  Q_OBJECT

public:
  KwEMapScanPrefsBox(KwEMapScannerUserPrefs *prefs, QWidget *parent, const char *name);
  ~KwEMapScanPrefsBox() override;

  /// Attaches the set (or none, which disables the page).
  virtual void setScannerUserPrefs(KwEMapScannerUserPrefs *prefs);
  virtual KwEMapScannerUserPrefs *getScannerUserPrefs();
  /// Whether the set differs from the live set in what this page compares
  /// (a change that needs the running scan restarted); false without
  /// either set.
  virtual bool isModified();
  void setUserPrefs(RyQUserPrefs *prefs) override;

public slots:
  /// Shows the set's values.
  virtual void handlePrefsChanged();

protected:
  RyQUserPrefs *getPersistentPrefs() override;
  /// The live set, or none.
  static KwEMapScannerUserPrefs *livePrefs();
  /// A borderless frame in the page with a grid of three columns: labels,
  /// fields, spare width.
  QGridLayout *createGrid();
  /// Connects the controls to the set, for pages whose controls call its
  /// setters directly; nothing here.
  virtual void connectControls(KwEMapScannerUserPrefs *prefs);
  /// Shows the set's values in the controls; called with the controls'
  /// signals blocked.
  virtual void fillControls(KwEMapScannerUserPrefs *prefs) = 0;
  /// Controls whose signals are blocked while they are filled.
  void addControl(QWidget *control) { myControls.append(control); }
  /// Ends construction: takes the given set or a working copy.
  void attachInitialPrefs(KwEMapScannerUserPrefs *prefs);

  QList<QPointer<QWidget>> myControls;
};

#endif // KWEMAPSCANPREFSBOX_H
