#ifndef KWETASKLISTPARAMSCHANGEDDIALOG_H
#define KWETASKLISTPARAMSCHANGEDDIALOG_H

#include <QDialog>

class QButtonGroup;
class QRadioButton;

/// Asks how the tasks of a map that use tasks whose parameters or classes
/// changed on the robot are to be resolved: mark only those with important
/// changes (0), mark all changed tasks invalid (1), or delete every
/// occurrence of them (2).  "Continue" accepts, "Cancel" rejects.
class KwETaskListParamsChangedDialog : public QDialog
{
  Q_OBJECT

public:
  KwETaskListParamsChangedDialog(const QString &caption, bool isParamsChanged,
                                 bool isClassesChanged, const QString &message,
                                 QWidget *parent = nullptr, const char *name = nullptr,
                                 bool isModal = true, Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwETaskListParamsChangedDialog() override;

  /// The first checked choice; 1 when none is checked.
  virtual int resolution() const;
  QRadioButton *choice(int index) const;
  /// The kind of change named in the texts ("parameter", "class" or
  /// "parameter and class").
  QString changeKind() const { return myKind; }
  bool isNoteShown() const { return myIsNoteShown; }

private:
  QButtonGroup *myGroup = nullptr;
  QRadioButton *myChoices[3] = {nullptr, nullptr, nullptr};
  QString myKind;
  bool myIsNoteShown = false;
};

#endif // KWETASKLISTPARAMSCHANGEDDIALOG_H
