/*
 * A file edit box whose choose button browses the files of a robot. With NULL_ROBOT_ID it leaves
 * the choice to the base class; otherwise it looks up the robot's toolkit, points its directory
 * data at the folder of the current path and runs a modal dialog. An accepted choice goes back
 * through setFilePathName, while cancelling leaves the path as it was.
 */
#include "RyQRobotFileEditBox.h"

#include <QPointer>
#include <memory>

#include "RyQDirData.h"
#include "RyQDirDialog.h"
#include "RyQEnv.h"
#include "RyQFileTransferMgr.h"
#include "RyQGlobal.h"
#include "RyQPushButton.h"
#include "RyQRobotToolkit.h"

RyQRobotFileEditBox::RyQRobotFileEditBox(int robotId, const QString &filePathName,
                                         const QString &defaultPath, const QString &filters,
                                         const QString &selectedFilter, int mode,
                                         const QString &caption, QWidget *parent,
                                         const char *name, int widthInChars)
  : RyQFileEditBox(filePathName, defaultPath, filters, mode, caption, parent, name, widthInChars),
    myRobotId(robotId), mySelectedFilter(selectedFilter)
{
  if (myRobotId != RyQ::NULL_ROBOT_ID)
  {
    // Without file transfer the robot cannot list its folders for us.
    RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
    if (toolkit == nullptr || toolkit->getFileTransferMgr() == nullptr)
      myChooseButton->setEnabled(false);
  }
}

RyQRobotFileEditBox::~RyQRobotFileEditBox() = default;

RyQDirDialog *RyQRobotFileEditBox::dirDialog() const { return myDirDialog.data(); }

void RyQRobotFileEditBox::handleChooseButtonClicked()
{
  if (myRobotId == RyQ::NULL_ROBOT_ID)
  {
    RyQFileEditBox::handleChooseButtonClicked();
    return;
  }
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  if (!RYQ_ASSERT(RyQRobotToolkit::getIt(myRobotId) != NULL))
    return;
  QPointer<RyQFileTransferMgr> transferMgrPtr = toolkit->getFileTransferMgr();
  QPointer<RyQDirData> dirDataPtr = toolkit->getDirData();
  if (!RYQ_ASSERT(transferMgrPtr && dirDataPtr))
    return;
  QString dirPath;
  QString fileName;
  splitPath(getFilePathName(), &dirPath, &fileName);
  dirDataPtr->setPath(dirPath);

  std::unique_ptr<RyQDirDialog> dialog(new RyQDirDialog(
    tr("%1 - Open File on Robot (%2)")
      .arg(RyQEnv::getIt()->getAppName(), toolkit->getRobotName()),
    myRobotId, tr("&Open"), QString(), this, nullptr, false));
  // Lets dirDialog() reach the dialog while exec() runs its event loop; the unique_ptr stays the
  // owner.
  myDirDialog = dialog.get();
  dialog->setModal(true);
  dialog->setMode(RyQDirDialog::OPEN_MODE);
  dialog->setFileName(fileName);
  if (!myFilters.isEmpty())
  {
    dialog->setFilters(myFilters, filterPatterns(myFilters));
    // Filters are joined by ;; and without a preselected one the first is taken: "A (*.a);;B
    // (*.b)" gives "A (*.a)".
    const QString selected = mySelectedFilter.isEmpty()
                               ? myFilters.section(QStringLiteral(";;"), 0, 0)
                               : mySelectedFilter;
    // A preselected filter that does not equal one of the entries exactly is ignored.
    if (myFilters.split(QStringLiteral(";;")).contains(selected))
      dialog->setSelectedFilter(selected);
  }
  dialog->setHeaderText(QString());
  if (dialog->exec() == QDialog::Accepted)
  {
    // Robot paths stay relative to the robot's file area.
    QString chosen = dialog->getSelectedFile();
    // Only one leading separator is removed: /jobs/a.txt becomes jobs/a.txt.
    if (chosen.startsWith(QLatin1Char('/')) || chosen.startsWith(QLatin1Char('\\')))
      chosen.remove(0, 1);
    setFilePathName(chosen);
  }
  // Cleared while the dialog still exists; the unique_ptr deletes it at the end of the method.
  myDirDialog = nullptr;
}
