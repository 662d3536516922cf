#ifndef KWEDIALOGRUNNER_H
#define KWEDIALOGRUNNER_H

#include <functional>

class QDialog;

/// Runs the builders' own modal dialogs.  Tests set a runner that fills a
/// dialog in and answers it, so that no test waits on a modal loop.
class KwEDialogRunner
{
public:
  using Runner = std::function<int(QDialog *dialog)>;

  /// The dialog's exec(), or the runner's answer when one is set.
  static int run(QDialog *dialog);
  /// An empty runner gives the dialogs back to the user.
  static void setRunner(const Runner &runner);

private:
  static Runner ourRunner;
};

#endif
