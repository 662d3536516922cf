/*
 * Shows the toolkit's start-up messages in the main window's status bar; all slots end in
 * showMessage, so status, error and exit texts share one place and the latest replaces the one
 * before.
 */
#include "KwEToolkitInitStatusMonitor.h"

#include <QStatusBar>

#include "KwEMainWindow.h"

KwEToolkitInitStatusMonitor::KwEToolkitInitStatusMonitor(QObject *parent) : QObject(parent)
{
  setObjectName(QStringLiteral("toolkitInitStatusMonitor"));
}

KwEToolkitInitStatusMonitor::~KwEToolkitInitStatusMonitor() = default;

void KwEToolkitInitStatusMonitor::showMessage(const QString &text)
{
  // Only looks for the main window: a connection made before it exists, or
  // after it is gone, shows nothing.
  KwEMainWindow *window = KwEMainWindow::peekIt();
  if (window == nullptr)
    return;
  QStatusBar *bar = window->statusBar();
  if (bar == nullptr)
    return;
  // A text is shown without a time-out, so it stays until another replaces it or an empty one
  // clears it.
  if (text.isEmpty())
    bar->clearMessage();
  else
    bar->showMessage(text);
}

void KwEToolkitInitStatusMonitor::handleStatusMessageChanged(const QString &text)
{
  showMessage(text);
}

void KwEToolkitInitStatusMonitor::handleErrorMessageChanged(const QString &text)
{
  showMessage(text);
}

// Without a text there is nothing to report, so this clears the bar just as reset and clear do.
void KwEToolkitInitStatusMonitor::handleExitErrorCodeChanged() { showMessage(QString()); }

void KwEToolkitInitStatusMonitor::handleExitErrorCodeChanged(const QString &text)
{
  showMessage(text);
}

void KwEToolkitInitStatusMonitor::reset() { showMessage(QString()); }

void KwEToolkitInitStatusMonitor::clear() { showMessage(QString()); }
