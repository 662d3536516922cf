#ifndef RYQLINEEDIT_H
#define RYQLINEEDIT_H

#include <QLineEdit>

class QMenu;
class RyQPopupMenu;

/// A line edit that can fix its width to a number of characters and can
/// show its owner's popup menu instead of the standard edit menu, or no
/// menu at all.
class RyQLineEdit : public QLineEdit
{
  Q_OBJECT

public:
  /// widthInChars below 1 leaves the width to the layout.
  explicit RyQLineEdit(QWidget *parent = nullptr, const char *name = nullptr,
                       int widthInChars = 0);
  RyQLineEdit(const QString &contents, QWidget *parent = nullptr,
              const char *name = nullptr, int widthInChars = 0);
  ~RyQLineEdit() override;

  /// No popup menu at all from now on; any owner's menu is forgotten.
  virtual void disablePopupMenu();
  /// The owner's menu, shown instead of the standard one; not owned.
  virtual void setPopupMenu(RyQPopupMenu *menu);

  /// The menu a context-menu request shows: the owner's menu (told that
  /// this line edit is its widget), none when disabled, or a new standard
  /// edit menu that the caller deletes.
  virtual QMenu *createPopupMenu();

  int getWidthInChars() const { return myWidthInChars; }

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;
  /// A new font or style changes the character width and the frame.
  void changeEvent(QEvent *event) override;

  /// Fixes the width to widthInChars characters, the wider of "A" and "0",
  /// plus half a character and the frame on both sides.
  void updateWidth();
  /// The frame's width on one side, 0 without a frame.
  int frameWidth() const;

  bool myIsPopupMenuDisabled;
  int myWidthInChars;
  RyQPopupMenu *myPopupMenu;
};

#endif // RYQLINEEDIT_H
