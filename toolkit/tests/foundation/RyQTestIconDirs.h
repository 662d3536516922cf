#ifndef RYQTESTICONDIRS_H
#define RYQTESTICONDIRS_H

// Two icon directories for tests of named icons: the same file names, in
// a folder "test/", hold images of different sizes in each, so that a
// widget shows which directory it loaded from.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

class RyQTestIconDirs
{
public:
  RyQTestIconDirs()
    : myDir(QDir::tempPath() + QStringLiteral("/ryq-icons-XXXXXX"))
  {
    write(QStringLiteral("first"), 1);
    write(QStringLiteral("second"), 2);
  }

  /// The icon directory, with a trailing separator; index 1 or 2.
  QString path(int index) const
  {
    return myDir.path() + (index == 1 ? QStringLiteral("/first/") : QStringLiteral("/second/"));
  }

  /// The side of the square image "name" of folder "test/" in directory
  /// index: a.png is 4 and 8 pixels, b.png 5 and 10, the variants of
  /// c.png 6 and 12.
  static int side(const char *name, int index)
  {
    const int base = (name[0] == 'a') ? 4 : (name[0] == 'b') ? 5 : 6;
    return base * index;
  }

private:
  void write(const QString &sub, int index)
  {
    QDir root(myDir.path());
    for (const char *folder : {"test", "test/active", "test/disabled", "test/on"})
      root.mkpath(sub + QLatin1Char('/') + QLatin1String(folder));
    save(sub + QStringLiteral("/test/a.png"), side("a", index));
    save(sub + QStringLiteral("/test/b.png"), side("b", index));
    save(sub + QStringLiteral("/test/c.png"), side("c", index));
    save(sub + QStringLiteral("/test/on/on_c.png"), side("c", index));
  }

  void save(const QString &relative, int side)
  {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    image.save(myDir.path() + QLatin1Char('/') + relative, "PNG");
  }

  QTemporaryDir myDir;
};

#endif // RYQTESTICONDIRS_H
