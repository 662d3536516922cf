#ifndef RYQTABLESLIDERITEM_H
#define RYQTABLESLIDERITEM_H

#include <QLabel>
#include <QObject>

#include "RyQTableEditItem.h"

#include "RyQSlider.h"

/// A table cell for a whole number within a range, always edited with a
/// slider: the cell keeps a small box with the number on the left and the
/// slider on the right.  Every move of the slider marks the cell modified
/// and makes the table announce the cell's change at once.  The cell's
/// value is the slider's, so the two never disagree.
class RyQTableSliderItem : public QObject, public RyQTableEditItem
{
  Q_OBJECT

public:
  RyQTableSliderItem(QTableWidget *table, int value, int minValue, int maxValue);
  ~RyQTableSliderItem() override;

  RyQSlider *slider() const { return qobject_cast<RyQSlider *>(mySlider.data()); }
  QLabel *valueLabel() const { return myValueLabel; }

  QWidget *createEditor() override;
  void setContentFromEditor(QWidget *widget) override;
  QString editorText() override;
  void editorReleased(QWidget *editor) override;
  /// The slider's value while the slider exists.
  QVariant data(int role) const override;
  /// A decimal number moves the slider (clamped to its range); another
  /// text is refused.
  void setText(const QString &text) override;
  QSize cellSizeHint(const QSize &standardHint) override;
  /// A press, a key or the focus in the slider makes the cell current.
  bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
  void handleValueChanged();

protected:
  void createEditorWidgets();

  QPointer<QWidget> myBox;
  /// Held as a plain widget so that the event filter can compare it
  /// safely while it is being destroyed.
  QPointer<QWidget> mySlider;
  QPointer<QLabel> myValueLabel;
  int myValue;
  int myMinValue;
  int myMaxValue;
};

#endif // RYQTABLESLIDERITEM_H
