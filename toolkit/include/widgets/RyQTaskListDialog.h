#ifndef RYQTASKLISTDIALOG_H
#define RYQTASKLISTDIALOG_H

#include <QDialog>

class RyQPushButton;
class RyQTaskListBox;
class RyQTaskListData;

/// A resizable dialog (at least 600 by 400) that shows one task list in a
/// task list box, with an OK button that hides it.  Without a list it says
/// that the robot offers none.
class RyQTaskListDialog : public QDialog
{
  Q_OBJECT

public:
  RyQTaskListDialog(const QString &caption, RyQTaskListData *taskList, QWidget *parent = nullptr,
                    const char *name = nullptr, bool isModal = false,
                    Qt::WindowFlags flags = Qt::WindowFlags());
  ~RyQTaskListDialog() override;

  RyQTaskListBox *taskListBox() const { return myTaskListBox; }
  RyQPushButton *okButton() const { return myOKButton; }

private:
  RyQTaskListData *myTaskListData;
  RyQTaskListBox *myTaskListBox = nullptr;
  RyQPushButton *myOKButton = nullptr;
};

#endif // RYQTASKLISTDIALOG_H
