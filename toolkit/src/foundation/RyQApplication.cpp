/*
 * Application object that remembers the main widget and emits mainWidgetSet() when a different,
 * non-null one is set.
 */
#include "RyQApplication.h"

RyQApplication::RyQApplication(int &argc, char **argv) : QApplication(argc, argv) {}

RyQApplication::~RyQApplication() = default;

void RyQApplication::setMainWidget(QWidget *widget)
{
  QWidget *previous = myMainWidget.data();
  myMainWidget = widget;
  if (widget != nullptr && widget != previous)
    emit mainWidgetSet();
}

QWidget *RyQApplication::mainWidget() const { return myMainWidget.data(); }

RyQApplication *RyQApplication::getIt()
{
  // Null if the running application is of another class.
  return qobject_cast<RyQApplication *>(QCoreApplication::instance());
}
