/*
 * Connects on construction and appends one argument list per emission received, so size() counts
 * them.
 */
#ifndef RYQSIGNALSPY_H
#define RYQSIGNALSPY_H

// Records every emission of one signal with its arguments, for tests.

#include <QList>
#include <QObject>
#include <QVariant>
#include <type_traits>

class RyQSignalSpy : public QObject
{
public:
  template <typename Sender, typename Owner, typename... Args>
  RyQSignalSpy(Sender *sender, void (Owner::*signal)(Args...))
  {
    // With the spy as context object, destroying it ends the connection.
    QObject::connect(sender, signal, this, [this](Args... args) {
      // Decaying the types stores copies, so an entry outlives the references a signal may pass.
      myCalls.append(QVariantList{QVariant::fromValue(std::decay_t<Args>(args))...});
    });
  }

  int size() const { return static_cast<int>(myCalls.size()); }
  const QVariantList &operator[](int index) const { return myCalls.at(index); }

  QList<QVariantList> myCalls;
};

#endif // RYQSIGNALSPY_H
