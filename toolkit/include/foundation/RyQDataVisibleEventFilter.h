#ifndef RYQDATAVISIBLEEVENTFILTER_H
#define RYQDATAVISIBLEEVENTFILTER_H

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class RyQDataSubject;

/// Connects a widget to a data subject only while the widget is visible.
///
/// On the widget's Show event the subject's dataChanged() is connected to
/// the widget's slot and the subject is asked for a fresh notice, so the
/// widget shows current data at once; on its Hide event every connection
/// of dataChanged() to the widget is dropped.  A subject that manages its
/// producer by its listeners then pauses the producer (or blocks its
/// signals) while nobody watches.
///
/// The filter is a child of the widget (object name "VisibleEventFilter");
/// its owner installs it on the widget as an event filter.
class RyQDataVisibleEventFilter : public QObject
{
  Q_OBJECT

public:
  /// slotSignature is the widget's slot in SLOT() form, for example
  /// "1handleDataChanged()".
  RyQDataVisibleEventFilter(QWidget *widget, RyQDataSubject *dataSubject,
                            const QString &slotSignature);
  ~RyQDataVisibleEventFilter() override;

  /// Watches another subject (null allowed).  Giving the current subject
  /// changes nothing, not even the slot.
  void setDataSubject(RyQDataSubject *dataSubject, const QString &slotSignature);

  bool eventFilter(QObject *watched, QEvent *event) override;

protected:
  /// Connects the subject to the widget, once, and asks for a notice.
  void connectSubject();
  /// Drops every connection of the subject's dataChanged() to the widget.
  void disconnectSubject();
  QWidget *widget() const;

  bool myIsWidgetVisible;
  QPointer<RyQDataSubject> myDataSubject;
  QString mySlotSignature;
};

#endif // RYQDATAVISIBLEEVENTFILTER_H
