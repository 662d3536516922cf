/*
 * Lets a table cell hold a file path for a robot, edited through a file edit box. createEditor()
 * starts the box from the cell's text and wires its path signal to the table; the path comes back
 * through setContentFromEditor() or editorText().
 */
#include "RyQTableRobotFileItem.h"

#include "RyQEnv.h"
#include "RyQRobotFileEditBox.h"

RyQTableRobotFileItem::RyQTableRobotFileItem(QTableWidget *table, EditType editType,
                                             int robotId, const QString &filePathName,
                                             const QString &defaultPath, const QString &filters,
                                             const QString &selectedFilter)
  : RyQTableEditItem(table, editType, filePathName), myRobotId(robotId),
    myStartDir(defaultPath), myFilters(filters), mySelectedFilter(selectedFilter)
{
}

RyQTableRobotFileItem::~RyQTableRobotFileItem() = default;

RyQRobotFileEditBox *RyQTableRobotFileItem::fileEditBox() const
{
  return editorAs<RyQRobotFileEditBox>();
}

QWidget *RyQTableRobotFileItem::createEditor()
{
  auto *box = new RyQRobotFileEditBox(myRobotId, text(), myStartDir, myFilters,
                                      mySelectedFilter, RyQRobotFileEditBox::OPEN_MODE,
                                      RyQEnv::getIt()->getAppName(), editorParent());
  myEditor = box;
  connectToTable(box, SIGNAL(filePathNameChanged(QString)));
  return box;
}

void RyQTableRobotFileItem::setContentFromEditor(QWidget *widget)
{
  auto *box = qobject_cast<RyQRobotFileEditBox *>(widget);
  // The cast gives null for a null widget and for one of another type; both are left to the base
  // class.
  if (box == nullptr)
  {
    RyQTableEditItem::setContentFromEditor(widget);
    return;
  }
  takeEditorValue(box->getFilePathName());
}

QString RyQTableRobotFileItem::editorText()
{
  RyQRobotFileEditBox *box = fileEditBox();
  // With no box to ask, the cell's own text is returned.
  return box != nullptr ? box->getFilePathName() : text();
}
