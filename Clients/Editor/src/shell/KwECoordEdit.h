#ifndef KWECOORDEDIT_H
#define KWECOORDEDIT_H

#include "RyQLineEdit.h"

/// A one-line field for a coordinate or a length in millimetres, shown and
/// typed in the user's coordinate display mode (millimetres, metres, or
/// feet and inches).  It keeps the last valid value, converts the text
/// only after the user edited it, and shows its value again in the new
/// mode when the mode changes.
class KwECoordEdit : public RyQLineEdit
{
  Q_OBJECT

public:
  explicit KwECoordEdit(QWidget *parent = nullptr, const char *name = nullptr,
                        int widthInChars = 0);
  ~KwECoordEdit() override;

  /// The value in millimetres: the last one set while the text is not
  /// edited, else the edited text converted (which then becomes the
  /// value).  *ok is false for an empty or unconvertible text, and the
  /// value kept is then unchanged.
  virtual int coord(bool *ok = nullptr);
  /// Whether the text was edited since a value was last set: typed by
  /// the user, not shown by the program (a change of mode keeps it so).
  bool isTyped() const { return myIsTyped; }

public slots:
  /// Shows the value in the current mode.
  virtual void setCoord(int mm);
  virtual void handleTextChanged(const QString &text);
  /// Takes over a valid edited text, then shows the value in the new mode
  /// with the new mode's validator.
  virtual void handleCoordDisplayChanged();

protected:
  virtual void updateValidator();

  int myCoord;
  bool myIsTextEdited;
  bool myIsSettingText;
  bool myIsTyped = false;
};

#endif // KWECOORDEDIT_H
