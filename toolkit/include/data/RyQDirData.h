#ifndef RYQDIRDATA_H
#define RYQDIRDATA_H

#include <QList>
#include <QString>

#include "RyQDataSubject.h"

class RyQFileData;

/// The data subject of one directory and its entries, on a robot server or
/// on the local disk: the browsers work only through this interface.
///
/// The directory data owns the entries it hands out: they live until the
/// listing is discarded (by navigation, a refresh or the data's end), so
/// views hold them through guarded pointers and pass clones on.
class RyQDirData : public RyQDataSubject
{
  Q_OBJECT

public:
  RyQDirData(QObject *parent = nullptr, const char *name = nullptr);
  ~RyQDirData() override;

  /// The current directory.
  virtual QString path() = 0;
  /// The current directory's entries, directories and files.
  virtual QList<RyQFileData *> fileList() = 0;
  /// Whether the current directory has an entry of that name.
  virtual bool contains(const QString &name, bool caseSensitive = true) = 0;
  /// Whether the directory (the current one for null) is the top of the
  /// tree.
  virtual bool isRoot(const char *path = nullptr) = 0;
  /// The top-level entries ("drives").
  virtual QList<RyQFileData *> rootList() = 0;

  /// Whether the text is a bare file name that may be made into a local
  /// path: not empty, not "." or "..", without separators or control
  /// characters.  Names that come from a robot are checked with it.
  static bool isBareName(const QString &name);

  /// Lists the current directory again and waits (running the event loop)
  /// until the new listing is in, the data goes, or timeoutMs have passed;
  /// true when the listing came.  A listing may be old by the time it is
  /// used: whoever decides from it what to replace asks for it anew.
  bool refreshAndWait(int timeoutMs);
  /// Whether a listing asked for earlier is still on its way (its end not
  /// yet told); false for data that lists at once.
  virtual bool isListingUnderway();
  /// Why the listing told by the last cdComplete or refreshComplete failed
  /// on this side (the robot sent more than is kept), as a sentence for
  /// the user; empty when it did not fail so.  A listing refused by the
  /// server has its own message in the views.
  virtual QString listingError();

public slots:
  virtual void setPath(const QString &path) = 0;
  virtual void cd(const QString &name) = 0;
  virtual void cdUp() = 0;
  virtual void refresh() = 0;

signals:
  void cdComplete(bool success);
  void refreshComplete();
};

#endif // RYQDIRDATA_H
