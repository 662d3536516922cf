#include "KwEMainWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include "KwEEditWindow.h"

KwEMainWindow *KwEMainWindow::ourIt = nullptr;

KwEMainWindow::KwEMainWindow(QWidget *parent) : QMainWindow(parent)
{
  myWorkspace = new QMdiArea(this);
  setCentralWidget(myWorkspace);
  if (ourIt == nullptr)
    ourIt = this;
}

KwEMainWindow::~KwEMainWindow()
{
  if (ourIt == this)
    ourIt = nullptr;
}

KwEMainWindow *KwEMainWindow::getIt()
{
  return ourIt;
}

void KwEMainWindow::addEditWindow(KwEEditWindow *window)
{
  if (window == nullptr)
    return;
  QMdiSubWindow *sub = myWorkspace->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  myWorkspace->setActiveSubWindow(sub);
}

KwEEditWindow *KwEMainWindow::activeEditWindow() const
{
  QMdiSubWindow *sub = myWorkspace->currentSubWindow();
  if (sub == nullptr)
    return nullptr;
  return qobject_cast<KwEEditWindow *>(sub->widget());
}

void KwEMainWindow::setRemoteFile(const QString &localPath, const QString &robotName,
                                  const QString &remotePath)
{
  myRemoteFiles.insert(localPath, RemoteFile{robotName, remotePath});
}

bool KwEMainWindow::isRemoteFile(const QString &localPath) const
{
  return myRemoteFiles.contains(localPath);
}

QString KwEMainWindow::getRobotName(const QString &localPath) const
{
  return myRemoteFiles.value(localPath).robotName;
}

QString KwEMainWindow::getRemoteFilePath(const QString &localPath) const
{
  return myRemoteFiles.value(localPath).remotePath;
}

QString KwEMainWindow::stripNameSuffix(const QString &fileName)
{
  // New maps are named "<base>#<n>"; the number only keeps them apart.
  static const QRegularExpression suffix(QStringLiteral("#\\d+$"));
  QString name = fileName;
  name.remove(suffix);
  return name;
}

void KwEMainWindow::notifyActiveWindowObservers()
{
  emit editWindowActivated(activeEditWindow());
}

void KwEMainWindow::customEvent(QEvent *event)
{
  QMainWindow::customEvent(event);
}
