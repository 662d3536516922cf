#ifndef KWEROBOTLOSTSTATUSDIALOG_H
#define KWEROBOTLOSTSTATUSDIALOG_H

#include <QDialog>
#include <QPointer>
#include <QString>

class QToolButton;
class RyQLabel;
class RyQRobotStatusData;

/// Pops up when the monitored robot reports that it is lost (localization
/// state 2), shows its localization score and, when the robot can be
/// localized by hand, offers "Localize to Point" (the active map window's
/// mode in which the user marks the robot's position) and "Done".
/// Without that command it only advises to see the robot administrator.
///
/// The dialog holds the robot's status data by a guarded pointer: when
/// the robot's toolkit goes, the dialog forgets it and never touches it.
class KwERobotLostStatusDialog : public QDialog
{
  Q_OBJECT

public:
  KwERobotLostStatusDialog(const QString &caption, int robotId, QWidget *mapWindow,
                           const char *name = nullptr, bool isModal = false,
                           Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwERobotLostStatusDialog() override;

  bool isListening() const { return myIsListening; }
  QString statusText() const;
  QString scoreText() const;
  QString helpText() const;
  QToolButton *localizeButton() const { return myLocalizeButton; }
  QToolButton *doneButton() const { return myDoneButton; }

public slots:
  virtual void show();
  virtual void setListening(bool isListening);
  void accept() override;
  void reject() override;
  virtual void handleLocalizeToggled(bool isOn);
  virtual void handleDone();
  virtual void handleLocalizationStateChanged(int state);
  virtual void handleRobotStatusDataChanged();
  virtual void handleConnectionChanged(int robotId, bool isConnected);
  virtual void handleMapViewModeActiveChanged(int mode, bool isActive);

protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  /// Switches the Localize toggle off when it is on (which leaves the
  /// mode).
  void leaveLocalizeMode();

  int myRobotId;
  QPointer<QWidget> myMapWindow;
  QPointer<RyQRobotStatusData> myRobotStatusPtr;
  QString myLostText;
  QString myLocalizedText;
  RyQLabel *myStatusLabel = nullptr;
  RyQLabel *myLocScoreLabel = nullptr;
  RyQLabel *myHelpLabel = nullptr;
  bool myIsLocalizeAvailable = false;
  QToolButton *myLocalizeButton = nullptr;
  QToolButton *myDoneButton = nullptr;
  bool myIsFirstShow = true;
  double myLastLocScore = -1.0;
  bool myIsListening = false;
  /// The manager whose mode changes the dialog follows while listening.
  QPointer<QObject> myModeManager;
};

#endif // KWEROBOTLOSTSTATUSDIALOG_H
