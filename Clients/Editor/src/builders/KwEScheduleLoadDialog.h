#ifndef KWESCHEDULELOADDIALOG_H
#define KWESCHEDULELOADDIALOG_H

#include <QDialog>

class RyQLabel;
class RyQListBox;
class RyQMapData;
class RyQPushButton;
class RyQTaskListData;

/// Picks one saved schedule whose items are to be loaded into the shown
/// schedule.  It only reports the chosen name; the schedule view copies.
/// Each run opens with the keyboard in the list.
class KwEScheduleLoadDialog : public QDialog
{
  Q_OBJECT
public:
  KwEScheduleLoadDialog(const QString &caption, QWidget *parent = nullptr,
                        const char *name = nullptr, bool isModal = true,
                        Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwEScheduleLoadDialog() override;

  virtual void setMapData(RyQMapData *mapData);
  virtual void setTargetName(const QString &name);
  /// Lists the list's schedules in the locale's order, the first current.
  virtual void setSourceList(RyQTaskListData *list);
  /// The current entry's text, or an empty text.
  virtual QString selectedName();

  RyQListBox *listBox() const { return myListBox; }
  RyQLabel *promptLabel() const { return myPromptLabel; }
  RyQPushButton *okButton() const { return myOkButton; }
  RyQPushButton *cancelButton() const { return myCancelButton; }

public slots:
  void accept() override;
  virtual void handleSourceHighlighted(const QString &text);

protected:
  void showEvent(QShowEvent *event) override;

  RyQTaskListData *mySourceList = nullptr;
  RyQMapData *myMapData = nullptr;
  QString myTargetName;
  RyQLabel *myPromptLabel;
  RyQLabel *myListLabel;
  RyQListBox *myListBox;
  RyQPushButton *myOkButton;
  RyQPushButton *myCancelButton;
};

#endif
