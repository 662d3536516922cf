/*
 * Connects a widget to a data subject only while the widget is shown, so that hidden widgets do no
 * update work. Show and hide events of the parent widget drive connectSubject and
 * disconnectSubject.
 */
#include "RyQDataVisibleEventFilter.h"

#include <QEvent>
#include <QWidget>

#include "RyQDataSubject.h"

// The filter becomes a child of the widget but does not install itself; its creator has to call
// installEventFilter.
RyQDataVisibleEventFilter::RyQDataVisibleEventFilter(QWidget *widget,
                                                     RyQDataSubject *dataSubject,
                                                     const QString &slotSignature)
  : QObject(widget), myIsWidgetVisible(false)
{
  setObjectName(QStringLiteral("VisibleEventFilter"));
  setDataSubject(dataSubject, slotSignature);
}

RyQDataVisibleEventFilter::~RyQDataVisibleEventFilter() = default;

QWidget *RyQDataVisibleEventFilter::widget() const
{
  return qobject_cast<QWidget *>(parent());
}

void RyQDataVisibleEventFilter::setDataSubject(RyQDataSubject *dataSubject,
                                               const QString &slotSignature)
{
  if (dataSubject == myDataSubject.data())
    return;
  // Must come before the new subject is stored, as it works on myDataSubject.
  disconnectSubject();
  myDataSubject = dataSubject;
  mySlotSignature = slotSignature;
  if (myIsWidgetVisible)
    connectSubject();
}

bool RyQDataVisibleEventFilter::eventFilter(QObject *watched, QEvent *event)
{
  if (event == nullptr || watched == nullptr || watched != parent())
    return false;
  if (event->type() == QEvent::Show)
  {
    myIsWidgetVisible = true;
    connectSubject();
  }
  else if (event->type() == QEvent::Hide)
  {
    myIsWidgetVisible = false;
    disconnectSubject();
  }
  return false;
}

void RyQDataVisibleEventFilter::connectSubject()
{
  QWidget *target = widget();
  if (myDataSubject.isNull() || target == nullptr)
    return;
  // Keeps a repeated show event from connecting twice. It cuts every dataChanged connection from
  // this subject to the widget.
  QObject::disconnect(myDataSubject.data(), SIGNAL(dataChanged()), target, nullptr);
  QObject::connect(myDataSubject.data(), SIGNAL(dataChanged()), target,
                   mySlotSignature.toLatin1().constData());
  // Lets the widget catch up on changes made while it was hidden.
  myDataSubject->emitDataChanged();
}

void RyQDataVisibleEventFilter::disconnectSubject()
{
  QWidget *target = widget();
  if (myDataSubject.isNull() || target == nullptr)
    return;
  QObject::disconnect(myDataSubject.data(), SIGNAL(dataChanged()), target, nullptr);
}
