#ifndef RYQCOMBOBOX_H
#define RYQCOMBOBOX_H

#include <QComboBox>
#include <memory>

struct RyQComboBoxPrivate;

/// The toolkit's combo box: items whose icon is named by file name and
/// folder below the environment's icon directory are loaded again when the
/// icon directory changes.  A named item is remembered under the index it
/// got when it was appended; other changes to the list do not renumber it.
class RyQComboBox : public QComboBox
{
  Q_OBJECT

public:
  explicit RyQComboBox(QWidget *parent = nullptr, const char *name = nullptr);
  /// isReadWrite makes the combo box editable.
  RyQComboBox(bool isReadWrite, QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQComboBox() override;

  /// Appends an item showing the named pixmap only.
  virtual void insertIconItem(const QString &fileName, const QString &relPathName);
  /// Appends an item showing the named pixmap and the text.
  virtual void insertIconItem(const QString &fileName, const QString &relPathName,
                              const QString &text);

public slots:
  /// Loads the pixmap of every remembered item again.
  virtual void refreshPixmaps();

protected:
  virtual void addIconItem(const QString &fileName, const QString &relPathName,
                           bool hasText, const QString &text);
  /// Shows the pixmap at the item's index, growing the icon size to fit.
  void showIconItem(int index, const QPixmap &pixmap, bool hasText,
                    const QString &text);

  std::unique_ptr<RyQComboBoxPrivate> myImpl;

private:
  void init(const char *name);
};

#endif // RYQCOMBOBOX_H
