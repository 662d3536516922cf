#ifndef RYQNAMEVALIDATOR_H
#define RYQNAMEVALIDATOR_H

#include <QString>
#include <QValidator>

/// The validator of a field whose text goes into a map file as a quoted
/// word (an object's or a task's name, a description): '#', ';', '%', a
/// double quote and control characters cannot be typed there, since the
/// file could not read them back.  A refused key or paste is not dropped
/// silently: a tip under the field says which characters the field cannot
/// hold.  Its parent is the line edit it belongs to.
class RyQNameValidator : public QValidator
{
  Q_OBJECT

public:
  explicit RyQNameValidator(QObject *parent);
  /// Tells a refusal with the given text in place of the name's.
  RyQNameValidator(const QString &refusal, QObject *parent);
  ~RyQNameValidator() override;

  /// Invalid (and the tip shown) when the text holds a character the
  /// file cannot hold; Acceptable otherwise.
  State validate(QString &input, int &position) const override;

  /// What the tip says: "A name cannot hold #, ;, %, a double quote or a
  /// line break.".
  QString refusal() const { return myRefusal; }
  /// Whether the text holds a character the file cannot hold.
  static bool hasRefusedCharacter(const QString &text);

signals:
  /// A text was refused; the tip with the text is up.
  void refused(const QString &refusal);

private:
  QString myRefusal;
};

#endif // RYQNAMEVALIDATOR_H
