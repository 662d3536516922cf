#ifndef KWESHOWSTOOLKITINITSTATUS_H
#define KWESHOWSTOOLKITINITSTATUS_H

#include <QString>

/// A display of the progress of robot connections: the toolkit
/// initialiser shows its own texts only through displays that implement
/// this.
class KwEShowsToolkitInitStatus
{
public:
  virtual ~KwEShowsToolkitInitStatus();

  /// Shows a progress text.
  virtual void handleStatusMessageChanged(const QString &text) = 0;
  /// Shows an error text.
  virtual void handleErrorMessageChanged(const QString &text) = 0;
  /// Returns the display to its starting state.
  virtual void reset() = 0;
  /// Removes what is shown.
  virtual void clear() = 0;
};

#endif // KWESHOWSTOOLKITINITSTATUS_H
