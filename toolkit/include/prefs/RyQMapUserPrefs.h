#ifndef RYQMAPUSERPREFS_H
#define RYQMAPUSERPREFS_H

#include <QColor>
#include <QString>

#include "RyQUserPrefs.h"

/// The colours of a whole map: its background and its grid.  Each map
/// makes one for itself, under the group "/MapPrefs" by default.  The
/// colours live in memory only: the set stores nothing even when saved.
///
/// A change is announced by backgroundColorChanged() or gridColorChanged(),
/// never by prefsChanged().
class RyQMapUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  /// An empty group becomes "/MapPrefs".
  RyQMapUserPrefs(const QString &group, bool isPersistent, QObject *parent = nullptr,
                  const char *name = nullptr);
  ~RyQMapUserPrefs() override;

  virtual QColor getBackgroundColor();
  virtual QColor getGridColor();

  /// Takes the group and both colours; emits nothing.
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  /// A different colour is stored and announced; an equal one does nothing.
  virtual void setBackgroundColor(const QColor &color);
  virtual void setGridColor(const QColor &color);

signals:
  void backgroundColorChanged(const QColor &color);
  void gridColorChanged(const QColor &color);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  QString myGroup;
  QColor myBackgroundColor;
  QColor myGridColor;
};

#endif // RYQMAPUSERPREFS_H
