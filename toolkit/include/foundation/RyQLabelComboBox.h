#ifndef RYQLABELCOMBOBOX_H
#define RYQLABELCOMBOBOX_H

#include <QPixmap>
#include <QWidget>

class QLineEdit;
class RyQComboBox;
class RyQLabel;

/// A label and a combo box side by side (or one above the other) that
/// behave as one widget; the label's accelerator focuses the combo box.
class RyQLabelComboBox : public QWidget
{
  Q_OBJECT

public:
  /// A read-only combo box.
  RyQLabelComboBox(const QString &text, QWidget *parent = nullptr, const char *name = nullptr,
                   bool isHorizontal = true);
  RyQLabelComboBox(const QString &text, bool isReadWrite, QWidget *parent = nullptr,
                   const char *name = nullptr, bool isHorizontal = true);
  ~RyQLabelComboBox() override;

  virtual void insertIconItem(const QString &fileName, const QString &relPathName);
  virtual void insertIconItem(const QString &fileName, const QString &relPathName,
                              const QString &text);
  virtual void setCurrentItem(int index);
  virtual void setCurrentText(const QString &text);
  virtual void setLineEdit(QLineEdit *lineEdit);
  /// The width of a blank in the box's font.
  virtual int getSpacing();

  /// index -1 appends.
  void insertItem(const QString &text, int index = -1);
  void insertItem(const QPixmap &pixmap, int index = -1);
  void insertItem(const QPixmap &pixmap, const QString &text, int index = -1);
  void removeItem(int index);
  int currentItem() const;
  QString currentText() const;
  QString text(int index) const;
  QLineEdit *lineEdit() const;
  bool editable() const;
  void setEditable(bool isEditable);

  RyQLabel *label() const { return myLabel; }
  RyQComboBox *comboBox() const { return myComboBox; }

protected:
  void init(const QString &text, bool isReadWrite, bool isHorizontal);

  RyQLabel *myLabel;
  RyQComboBox *myComboBox;
};

#endif // RYQLABELCOMBOBOX_H
