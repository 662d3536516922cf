#ifndef KWEINCHESVALIDATOR_H
#define KWEINCHESVALIDATOR_H

#include <QValidator>

/// Refuses keystrokes that cannot lead to a feet-and-inches text
/// (such as -2' 11-1/2", 2' 11.5", 2.5' or 11"); beeps on each refusal,
/// and after the fourth in a row explains the rule with examples.
class KwEInchesValidator : public QValidator
{
public:
  explicit KwEInchesValidator(QObject *parent = nullptr, const char *name = nullptr);
  ~KwEInchesValidator() override;

  State validate(QString &input, int &position) const override;
  void fixup(QString &input) const override;
  /// Beeps, counts the refusal and, at the fourth in a row, shows the
  /// message with examples of valid input.
  virtual void showError(const QString &message) const;

  int errorCount() const { return myErrorCount; }

protected:
  mutable int myErrorCount;
};

#endif // KWEINCHESVALIDATOR_H
