#ifndef KWETOOLKITINITSTATUSMONITOR_H
#define KWETOOLKITINITSTATUSMONITOR_H

#include <QObject>

#include "KwEShowsToolkitInitStatus.h"

/// The toolkit initialiser's own progress display: the main window's
/// status bar.  Every call does nothing while there is no main window.
class KwEToolkitInitStatusMonitor : public QObject, public KwEShowsToolkitInitStatus
{
  Q_OBJECT
public:
  explicit KwEToolkitInitStatusMonitor(QObject *parent = nullptr);
  ~KwEToolkitInitStatusMonitor() override;

public slots:
  void handleStatusMessageChanged(const QString &text) override;
  void handleErrorMessageChanged(const QString &text) override;
  virtual void handleExitErrorCodeChanged();
  virtual void handleExitErrorCodeChanged(const QString &text);
  void reset() override;
  void clear() override;

private:
  void showMessage(const QString &text);
};

#endif // KWETOOLKITINITSTATUSMONITOR_H
