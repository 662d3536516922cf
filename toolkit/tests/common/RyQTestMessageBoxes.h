#ifndef RYQTESTMESSAGEBOXES_H
#define RYQTESTMESSAGEBOXES_H

// The message boxes a test has made the program show, and the end of the
// two seconds in which a box closed by its server shows the reason.

#include <QApplication>
#include <QList>
#include <QTimer>
#include <QWidget>

#include "RyQMessageBox.h"

/// Every message box of the program.
inline QList<RyQMessageBox *> ryqMessageBoxes()
{
  QList<RyQMessageBox *> boxes;
  for (QWidget *widget : QApplication::allWidgets())
    if (auto *box = qobject_cast<RyQMessageBox *>(widget))
      boxes << box;
  return boxes;
}

/// The closing boxes' two seconds are over: they close (and are deleted
/// with the next deferred deletions).
inline void ryqEndClosingBoxes()
{
  for (RyQMessageBox *box : ryqMessageBoxes())
    if (box->closeTimer() != nullptr && box->closeTimer()->isActive())
      box->handleCloseTimeout();
}

#endif // RYQTESTMESSAGEBOXES_H
