#ifndef QTCOMMAND_H
#define QTCOMMAND_H

#include <QObject>
#include <QString>

/// One entry of an undo history: a change that can be redone and undone,
/// or a marker that opens or closes a group of changes undone as one step.
/// The stack owns a command once it has been pushed; callers that must
/// reach it later hold it through a QPointer.
class QtCommand : public QObject
{
  Q_OBJECT
public:
  enum Type { Command, MacroBegin, MacroEnd };

  /// A plain command.
  explicit QtCommand(const QString &description = QString(), bool canMerge = true,
                     QObject *parent = nullptr);
  /// A command of the given type (markers are plain QtCommand objects).
  QtCommand(Type type, const QString &description, bool canMerge, QObject *parent = nullptr);
  ~QtCommand() override;

  Type type() const { return myType; }
  bool isMacroBegin() const { return myType == MacroBegin; }
  bool isMacroEnd() const { return myType == MacroEnd; }
  QString description() const { return myDescription; }
  void setDescription(const QString &description) { myDescription = description; }
  bool canMerge() const { return myCanMerge; }
  void setCanMerge(bool canMerge) { myCanMerge = canMerge; }

  /// Performs the change; runs when the command is pushed and on each redo.
  virtual void redo();
  /// Restores the state from before the change.
  virtual void undo();
  /// Offered the command pushed right after this one (of the same class,
  /// already executed); true means this command took the change over and
  /// the following one is dropped.
  virtual bool mergeFollowing(QtCommand *following);

private:
  Type myType;
  QString myDescription;
  bool myCanMerge;
};

#endif
