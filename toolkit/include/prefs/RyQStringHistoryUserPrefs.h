#ifndef RYQSTRINGHISTORYUSERPREFS_H
#define RYQSTRINGHISTORYUSERPREFS_H

#include <QString>
#include <QStringList>

#include "RyQUserPrefs.h"

/// One current text and a bounded list of the texts that were current
/// before it, most recent first: the entries an entry field offers again
/// (robot servers, user names, recent files).
///
/// The history never holds an empty text, the same text twice or the
/// current text, and holds at most getMaxHistoryCount() texts once the
/// next text is made current.  Texts are compared exactly and kept as Qt
/// texts, so every character survives a save and a read.
///
/// Store layout inside the group: "/current"; in "/History" the entries
/// "/count", "/maxCount" and "/history_0", "/history_1" ..., most recent
/// first.
class RyQStringHistoryUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  /// A persistent set reads its group at once and saves it when the
  /// application is about to quit.
  RyQStringHistoryUserPrefs(const QString &group, bool isPersistent,
                            QObject *parent = nullptr, const char *name = nullptr);
  ~RyQStringHistoryUserPrefs() override;

  virtual QString getCurrent();
  virtual int getMaxHistoryCount();
  /// A copy of the history, most recent first.
  virtual QStringList getHistory();

  /// Takes the current text, the bound and the history of another string
  /// history; emits nothing.
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  /// Makes the text current; the text that was current goes to the front
  /// of the history, the oldest texts beyond the bound are dropped, and
  /// prefsChanged() is emitted.  The current text itself does nothing.
  virtual void setCurrent(const QString &text);
  /// A new bound; the oldest texts beyond it are dropped at once.  A
  /// negative bound is refused.
  virtual void setMaxHistoryCount(int maxCount);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  /// Number of "/history_N" entries worth looking at for a stored count:
  /// never more than the subgroup "/History" can hold, so that a damaged
  /// count does not make the reader loop for ever.  Called with the set's
  /// group entered.
  int boundedHistoryCount(QSettings *settings, int storedCount);

  QString myGroup;
  QString myCurrent;
  int myMaxHistoryCount;
  QStringList myHistory;
};

#endif // RYQSTRINGHISTORYUSERPREFS_H
