#ifndef RYQAPPLICATION_H
#define RYQAPPLICATION_H

#include <QApplication>
#include <QPointer>
#include <QWidget>

/// The toolkit's application object: a QApplication that keeps the
/// application's main widget and announces a new one with mainWidgetSet().
///
/// Objects that may be made before the main window exists connect to
/// mainWidgetSet() to learn when it is there.  The program's entry point
/// makes exactly one, before anything else of the toolkit.
class RyQApplication : public QApplication
{
  Q_OBJECT

public:
  RyQApplication(int &argc, char **argv);
  ~RyQApplication() override;

  /// Makes the widget the main widget; emits mainWidgetSet() when it is
  /// not null and differs from the main widget before the call.
  virtual void setMainWidget(QWidget *widget);
  /// The main widget, or null (also once it was deleted).
  QWidget *mainWidget() const;

  /// The running application object when it is an RyQApplication, else
  /// null.
  static RyQApplication *getIt();

signals:
  void mainWidgetSet();

private:
  QPointer<QWidget> myMainWidget;
};

#endif // RYQAPPLICATION_H
