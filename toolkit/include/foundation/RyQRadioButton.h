#ifndef RYQRADIOBUTTON_H
#define RYQRADIOBUTTON_H

#include <QRadioButton>
#include <memory>

class RyQRefreshablePixmapInfo;

/// The toolkit's radio button: a pixmap named by file name and folder below
/// the icon directory is loaded again when the icon directory changes.
class RyQRadioButton : public QRadioButton
{
  Q_OBJECT

public:
  explicit RyQRadioButton(QWidget *parent = nullptr, const char *name = nullptr);
  RyQRadioButton(const QString &text, QWidget *parent = nullptr,
              const char *name = nullptr);
  ~RyQRadioButton() override;

public slots:
  /// A ready pixmap, shown as the radio button's icon at its own size.
  virtual void setPixmap(const QPixmap &pixmap);
  virtual void setPixmap(const QString &fileName, const QString &relPathName);
  virtual void refreshPixmaps();

protected:
  std::unique_ptr<RyQRefreshablePixmapInfo> myPixmapInfo;
};

#endif // RYQRADIOBUTTON_H
