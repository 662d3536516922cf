/*
 * A read-only, frameless text box that serves as a label and can scroll when its text exceeds the
 * height limit.
 */
#include "RyQScrollLabel.h"

#include <QPalette>

RyQScrollLabel::RyQScrollLabel(QWidget *parent) : QTextEdit(parent)
{
  setPlainText(QStringLiteral("\n\n"));
  setMaximumHeight(45);
  setFrameShape(QFrame::NoFrame);
  setReadOnly(true);
  if (parent != nullptr)
  {
    QPalette pal = palette();
    const QColor background = parent->palette().color(QPalette::Window);
    // The text area takes the parent's window colour, so the box blends in.
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
  }
}

RyQScrollLabel::~RyQScrollLabel() = default;

QSize RyQScrollLabel::sizeHint() const { return QSize(150, 50); }

void RyQScrollLabel::setText(const QString &text) { setPlainText(text); }
