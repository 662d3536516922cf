#ifndef KWEACTIONSET_H
#define KWEACTIONSET_H

#include <QObject>

/// A plain Qt object kept for the editor's action sets; the sets derive
/// from the toolkit's RyQActionSet instead.
class KwEActionSet : public QObject
{
  Q_OBJECT
public:
  explicit KwEActionSet(QObject *parent = nullptr);
  ~KwEActionSet() override;
};

#endif
