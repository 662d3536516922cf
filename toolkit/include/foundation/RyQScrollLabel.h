#ifndef RYQSCROLLLABEL_H
#define RYQSCROLLLABEL_H

#include <QTextEdit>

/// A read-only, frameless text area for messages that may need scrolling,
/// at most 45 pixels high.  It shows two empty lines until text is set.
///
/// Messages often come from outside (a robot server), so its text is
/// always shown as plain text, never read as rich text.
class RyQScrollLabel : public QTextEdit
{
  Q_OBJECT

public:
  explicit RyQScrollLabel(QWidget *parent = nullptr);
  ~RyQScrollLabel() override;

  /// 150 x 50.
  QSize sizeHint() const override;

public slots:
  /// Shows the text as plain text.
  void setText(const QString &text);
};

#endif // RYQSCROLLLABEL_H
