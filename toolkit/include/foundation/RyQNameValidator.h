#ifndef RYQNAMEVALIDATOR_H
#define RYQNAMEVALIDATOR_H

#include <QString>
#include <QValidator>

/// The validator of a field whose text goes into a map file as a quoted
/// word (an object's or a task's name, a description), so that what is
/// typed reads back from the file exactly as typed.  '#', ';', '%', a
/// double quote, control characters and letters outside Latin-1 cannot be
/// typed there; nor can a blank at the beginning, a second blank in a row,
/// a blank after a backslash or more characters than the field's line
/// holds (setMaxLength).  A blank at the end is taken while typing, since
/// a word may follow, and refused when the text is taken (isAcceptable,
/// at OK).  A refused key or paste is not dropped silently: a tip under
/// the field says what the field cannot hold.  What the field already
/// held (a text read from a file) can be edited: only a change that adds
/// to what is refused is refused.  A field may also be given the most
/// words its line holds for it (setMaxWords): a blank that would begin a
/// word past them is refused.  Its parent is the line edit it belongs
/// to.
class RyQNameValidator : public QValidator
{
  Q_OBJECT

public:
  explicit RyQNameValidator(QObject *parent);
  /// Tells a refusal with the given text in place of the name's.
  RyQNameValidator(const QString &refusal, QObject *parent);
  ~RyQNameValidator() override;

  /// Invalid (and the tip shown) when the change adds something the file
  /// cannot keep; Acceptable otherwise.
  State validate(QString &input, int &position) const override;

  /// What the tip says: "A name cannot hold #, ;, %, a double quote, a
  /// line break or a letter outside Latin-1, begin or end with a blank, or
  /// hold two blanks in a row or a backslash before a blank.", and the
  /// length the field takes when it has one.
  QString refusal() const;
  /// The longest text the field takes (-1: no limit) and the sentence that
  /// says so, with "%1" for the number ("It can be at most %1 characters
  /// long." when none is given).
  void setMaxLength(int maxLength, const QString &lengthWords = QString());
  int maxLength() const { return myMaxLength; }
  /// The most words the field takes (-1: no limit), words as a map
  /// file's reader splits the text (wordsOf), and the sentence that says
  /// so, with "%1" for the number ("It can hold at most %1 words." when
  /// none is given).
  void setMaxWords(int maxWords, const QString &wordsSentence = QString());
  int maxWords() const { return myMaxWords; }
  /// The words the text gives a map file's line between quotes: those a
  /// reader splits it into, and one for an empty text (the word "").
  static int wordsOf(const QString &text);
  /// Whether the text can be taken as the field's text: no refused
  /// character and kept by the map file (RyQMapFileText) within the
  /// field's length and words.
  bool isAcceptable(const QString &text) const;
  /// Shows the tip under the field and emits refused(), as for a refused
  /// key (a text refused when it is taken).
  void showRefusal() const;

  /// Whether the text holds a character the field refuses: '#', ';', '%',
  /// a double quote, a control character or a letter outside Latin-1.
  static bool hasRefusedCharacter(const QString &text);
  /// Whether the field refuses this one character (hasRefusedCharacter).
  static bool isRefusedCharacter(QChar c);

signals:
  /// A text was refused; the tip with the text is up.
  void refused(const QString &refusal);

private:
  QString myRefusal;
  int myMaxLength = -1;
  QString myLengthWords;
  int myMaxWords = -1;
  QString myWordsSentence;
  /// The field's text before the change being validated.
  QString myTakenText;
};

#endif // RYQNAMEVALIDATOR_H
