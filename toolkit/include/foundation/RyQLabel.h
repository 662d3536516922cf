#ifndef RYQLABEL_H
#define RYQLABEL_H

#include <QLabel>

/// The toolkit's label: a pixmap named by file name and folder below the
/// icon directory is loaded again when the icon directory changes.
class RyQLabel : public QLabel
{
  Q_OBJECT

public:
  explicit RyQLabel(QWidget *parent = nullptr, const char *name = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());
  RyQLabel(const QString &text, QWidget *parent = nullptr,
           const char *name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  RyQLabel(QWidget *buddy, const QString &text, QWidget *parent = nullptr,
           const char *name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~RyQLabel() override;

  QString getPixmapFileName() const { return myFileName; }
  QString getPixmapPath() const { return myRelPathName; }

public slots:
  virtual void setPixmap(const QPixmap &pixmap);
  virtual void setPixmap(const QString &fileName, const QString &relPathName);
  /// Loads the named pixmap again; nothing when none was named.
  virtual void refreshPixmaps();

protected:
  bool myIsRefreshConnected;
  QString myFileName;
  QString myRelPathName;

private:
  void init(const char *name);
};

#endif // RYQLABEL_H
