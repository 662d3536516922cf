#ifndef RYQMAPITEMEDITORUSERPREFS_H
#define RYQMAPITEMEDITORUSERPREFS_H

#include "RyQMapItemUserPrefs.h"

/// The style of a map item while a mouse handler edits it: three states,
/// each a complete item style that starts as a copy of the item's normal
/// style.  The style getters and setters act on the current state's
/// style, whose own prefsChanged() announces a change; the font is the
/// editor set's own.  Nothing is stored.
class RyQMapItemEditorUserPrefs : public RyQMapItemUserPrefs
{
  Q_OBJECT

public:
  static constexpr int STATE_COUNT = 3;

  /// Each state starts as a copy of normalPrefs; later changes of
  /// normalPrefs do not reach the states.  The first state is current.
  RyQMapItemEditorUserPrefs(RyQMapItemUserPrefs *normalPrefs, bool isPersistent,
                            QObject *parent = nullptr, const char *name = nullptr);
  ~RyQMapItemEditorUserPrefs() override;

  virtual int getCurrentState();
  /// Selects the state (0 to 2) whose style answers; emits prefsChanged()
  /// on every call.
  virtual void setCurrentState(int state);
  /// The state's style, which the caller may change directly; null for a
  /// state outside 0 to 2.
  virtual RyQMapItemUserPrefs *getItemPrefs(int state);

  const QColor &getColor(ColorId id) override;
  Qt::BrushStyle getBrushStyle() override;
  Qt::PenStyle getPenStyle() override;
  int getDimension() override;

  /// Copies each state's style from the other editor set; the current
  /// state stays.  Emits prefsChanged().
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  /// Every state a copy of this set's first state.
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  void setColor(RyQMapItemUserPrefs::ColorId id, const QColor &color) override;
  void setBrushStyle(Qt::BrushStyle style) override;
  void setPenStyle(Qt::PenStyle style) override;
  void setDimension(int dim) override;

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  /// The current state's style, reported when missing.
  RyQMapItemUserPrefs *currentPrefs();

  RyQMapItemUserPrefs *myItemPrefsArray[STATE_COUNT];
  int myCurrentState;
};

#endif // RYQMAPITEMEDITORUSERPREFS_H
