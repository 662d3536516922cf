/*
 * Sends modal dialogs through one replaceable static runner, falling back to exec(); a null dialog
 * counts as rejected.
 */
#include "KwEDialogRunner.h"

#include <QDialog>

KwEDialogRunner::Runner KwEDialogRunner::ourRunner;

int KwEDialogRunner::run(QDialog *dialog)
{
  if (dialog == nullptr)
    return QDialog::Rejected;
  return ourRunner ? ourRunner(dialog) : dialog->exec();
}

void KwEDialogRunner::setRunner(const Runner &runner) { ourRunner = runner; }
