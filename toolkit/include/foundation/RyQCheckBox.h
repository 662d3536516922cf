#ifndef RYQCHECKBOX_H
#define RYQCHECKBOX_H

#include <QCheckBox>
#include <memory>

class RyQRefreshablePixmapInfo;

/// The toolkit's check box: a pixmap named by file name and folder below
/// the icon directory is loaded again when the icon directory changes.
class RyQCheckBox : public QCheckBox
{
  Q_OBJECT

public:
  explicit RyQCheckBox(QWidget *parent = nullptr, const char *name = nullptr);
  RyQCheckBox(const QString &text, QWidget *parent = nullptr,
              const char *name = nullptr);
  ~RyQCheckBox() override;

public slots:
  /// A ready pixmap, shown as the check box's icon at its own size.
  virtual void setPixmap(const QPixmap &pixmap);
  virtual void setPixmap(const QString &fileName, const QString &relPathName);
  virtual void refreshPixmaps();

protected:
  std::unique_ptr<RyQRefreshablePixmapInfo> myPixmapInfo;
};

#endif // RYQCHECKBOX_H
