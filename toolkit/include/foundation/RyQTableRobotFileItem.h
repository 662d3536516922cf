#ifndef RYQTABLEROBOTFILEITEM_H
#define RYQTABLEROBOTFILEITEM_H

#include <QString>

#include "RyQTableEditItem.h"

class RyQRobotFileEditBox;

/// A table cell holding the name of a file on a robot (robot id 0: on the
/// local disk), edited through a RyQRobotFileEditBox whose "..." button
/// lists the robot's folders.
class RyQTableRobotFileItem : public RyQTableEditItem
{
public:
  RyQTableRobotFileItem(QTableWidget *table, EditType editType, int robotId,
                        const QString &filePathName, const QString &defaultPath,
                        const QString &filters, const QString &selectedFilter);
  ~RyQTableRobotFileItem() override;

  int robotId() const { return myRobotId; }
  /// The open editor, or null.
  RyQRobotFileEditBox *fileEditBox() const;

  QWidget *createEditor() override;
  void setContentFromEditor(QWidget *widget) override;
  QString editorText() override;

protected:
  int myRobotId;
  QString myStartDir;
  QString myFilters;
  QString mySelectedFilter;
};

#endif // RYQTABLEROBOTFILEITEM_H
