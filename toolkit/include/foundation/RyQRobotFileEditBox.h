#ifndef RYQROBOTFILEEDITBOX_H
#define RYQROBOTFILEEDITBOX_H

#include <QPointer>
#include <QString>

#include "RyQFileEditBox.h"

class RyQDirDialog;

/// A file path on a robot, edited as text with a "..." button that lists
/// the robot's folders over its connection.  The path it takes from the
/// chooser is relative to the robot's file area (no leading slash).  With
/// robot id 0 it browses the local disk like RyQFileEditBox.
///
/// The button is disabled when, at construction, the robot has no toolkit
/// or its connection offers no file transfer; the text stays editable.
class RyQRobotFileEditBox : public RyQFileEditBox
{
  Q_OBJECT

public:
  RyQRobotFileEditBox(int robotId, const QString &filePathName, const QString &defaultPath,
                      const QString &filters, const QString &selectedFilter, int mode,
                      const QString &caption, QWidget *parent = nullptr,
                      const char *name = nullptr, int widthInChars = 0);
  ~RyQRobotFileEditBox() override;

  int robotId() const { return myRobotId; }
  /// The robot's chooser while it is open, else null.
  RyQDirDialog *dirDialog() const;

public slots:
  void handleChooseButtonClicked() override;

protected:
  int myRobotId;
  QString mySelectedFilter;
  QPointer<RyQDirDialog> myDirDialog;
};

#endif // RYQROBOTFILEEDITBOX_H
