#ifndef RYQACTIONSET_H
#define RYQACTIONSET_H

#include <QIcon>
#include <QObject>
#include <QString>

class RyQAction;
class RyQActionPlusInt;
class RyQActionPlusString;

/// Base of every action set: a Qt object that makes its actions on
/// demand and holds the slots that do their work.
///
/// The factories make an action in one fixed way: the icon (with its
/// active, disabled and, for toggles and value actions, on images), the
/// menu text, the tool tip, the key (also the object name) and the
/// connection of the action's signal to a slot of this set.  Actions get
/// the set's own parent as their parent, so that they stay in menus and
/// tool bars for as long as that parent lives, even when the set goes.
///
/// A slot is given in SLOT() form (for example SLOT(handleCascade())) or
/// null for no connection.
class RyQActionSet : public QObject
{
  Q_OBJECT

public:
  explicit RyQActionSet(QObject *parent);
  ~RyQActionSet() override;

  /// The icon of the file in the folder under the environment's icon path;
  /// an icon without picture when both are empty or there is no
  /// environment.
  static QIcon loadIconSet(const QString &iconFileName, const QString &iconFolder,
                           bool withOnState);

protected:
  /// A plain action; triggered() reaches the slot.
  RyQAction *createAction(const QString &iconFileName, const QString &iconFolder,
                          const QString &menuText, const QString &toolTip, const char *slot,
                          const QString &key);
  /// A plain action with a text value; activated(const QString &) reaches
  /// the slot.
  RyQActionPlusString *createActionPlusString(const QString &value,
                                              const QString &iconFileName,
                                              const QString &iconFolder,
                                              const QString &menuText, const QString &toolTip,
                                              const char *slot, const QString &key);
  /// A toggle action; toggled(bool) reaches the slot.
  RyQAction *createToggleAction(const QString &iconFileName, const QString &iconFolder,
                                const QString &menuText, const QString &toolTip,
                                const char *slot, const QString &key);
  /// A toggle action with a text value; toggled(bool, const QString &)
  /// reaches the slot.
  RyQActionPlusString *createToggleActionPlusString(const QString &value,
                                                    const QString &iconFileName,
                                                    const QString &iconFolder,
                                                    const QString &menuText,
                                                    const QString &toolTip, const char *slot,
                                                    const QString &key);
  /// A toggle action with an int value; toggled(bool, int) reaches the
  /// slot.
  RyQActionPlusInt *createToggleActionPlusInt(int value, const QString &iconFileName,
                                              const QString &iconFolder,
                                              const QString &menuText, const QString &toolTip,
                                              const char *slot, const QString &key);

private:
  /// Sets the tool tip, the toggle state and the key, and connects the
  /// signal to the slot when one is given.
  void finishAction(RyQAction *action, bool isToggle, const QString &toolTip, const char *signal,
                    const char *slot, const QString &key);
};

#endif // RYQACTIONSET_H
