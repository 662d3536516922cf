/*
 * Builds a login form from the fields named in a bit mask: user name, password, its repetition,
 * server and Connect button. Fields that weren't asked for stay null, which the methods check, so
 * the text getters then return empty strings. The two preference objects fill the combo boxes with
 * earlier entries. Changes of the combo box text go through handleTextChanged() to
 * setConnectable(), which switches the button and tells listeners. The server text is parsed anew
 * at each query for a host, a port or a count.
 */
#include "RyQLoginInfoBox.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "RyQComboBox.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQLineEdit.h"
#include "RyQPushButton.h"
#include "RyQRobotServerInfo.h"
#include "RyQStringHistoryUserPrefs.h"

namespace {
// Limits the passwords as well as the user name.
constexpr int NAME_LENGTH = 30;
constexpr int SERVER_LENGTH = 255;
constexpr int DEFAULT_PORT = 7272;

// The parent owns the validator. The pattern needs no anchors, because QRegularExpressionValidator
// matches against the whole text.
QValidator *makeValidator(const char *pattern, QObject *parent)
{
  return new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), parent);
}
} // namespace

RyQLoginInfoBox::RyQLoginInfoBox(RyQStringHistoryUserPrefs *userNamePrefs,
                                 RyQStringHistoryUserPrefs *serverPrefs, QWidget *parent,
                                 const char *name, Qt::WindowFlags flags, int labelAlignment,
                                 int fields, bool isSingleServer)
  : QWidget(parent, flags),
    myUserNamePrefsPtr(userNamePrefs),
    myServerPrefsPtr(serverPrefs),
    myUserNameBox(nullptr),
    myPasswordEdit(nullptr),
    myVerifyPasswordEdit(nullptr),
    myServerBox(nullptr),
    myConnectButton(nullptr),
    myIsConnectable(false),
    myIsSingleServer(isSingleServer)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(10);
  grid->setColumnStretch(1, 3);
  const Qt::Alignment alignment = Qt::Alignment(labelAlignment);
  int row = 0;
  // The row counter is shared and moves on just when a field is added, so omitted fields leave no
  // gap: password and server alone take rows 0 and 1.
  auto addRow = [&](const QString &labelText, QWidget *field) {
    auto *label = new RyQLabel(labelText, this);
    label->adjustSize();
    grid->addWidget(label, row, 0, alignment);
    grid->addWidget(field, row, 1);
    ++row;
  };
  auto makeCombo = [&](const char *objectName, const char *pattern, int length) {
    auto *box = new RyQComboBox(true, this, objectName);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setValidator(makeValidator(pattern, box));
    box->lineEdit()->setMaxLength(length);
    // Connected before userNameChanged and serverNameChanged, so the connectable state is already
    // up to date when those run.
    connect(box, &QComboBox::editTextChanged, this, &RyQLoginInfoBox::handleTextChanged);
    return box;
  };
  auto makePassword = [&](const char *objectName) {
    auto *edit = new RyQLineEdit(this, objectName);
    edit->setMinimumWidth(100);
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    edit->setEchoMode(QLineEdit::Password);
    edit->setValidator(makeValidator("[\\w\\.]*", edit));
    edit->setMaxLength(NAME_LENGTH);
    // Return in a password field leads to the same connectButtonClicked as the button, also in a
    // form without one.
    connect(edit, &QLineEdit::returnPressed, this, &RyQLoginInfoBox::connectButtonClicked);
    return edit;
  };

  if ((fields & FIELD_USER_NAME) != 0)
  {
    myUserNameBox = makeCombo("userNameBox", "[\\w\\.]*", NAME_LENGTH);
    connect(myUserNameBox, &QComboBox::editTextChanged, this, &RyQLoginInfoBox::userNameChanged);
    addRow(tr("User Name:"), myUserNameBox);
  }
  if ((fields & FIELD_PASSWORD) != 0)
  {
    myPasswordEdit = makePassword("passwordEdit");
    addRow(tr("Password:"), myPasswordEdit);
  }
  if ((fields & FIELD_VERIFY_PASSWORD) != 0)
  {
    myVerifyPasswordEdit = makePassword("verifyPasswordEdit");
    addRow(tr("Verify Password:"), myVerifyPasswordEdit);
  }
  if ((fields & FIELD_ROBOT_SERVER) != 0)
  {
    // Commas and white space are accepted just for several servers; the colon is allowed in both
    // cases.
    myServerBox = isSingleServer ? makeCombo("serverBox", "[\\w\\.\\-\\:]*", SERVER_LENGTH)
                                 : makeCombo("serverBox", "[\\w\\.\\-\\:\\,\\s]*", SERVER_LENGTH);
    if (!isSingleServer)
      myServerBox->setToolTip(tr("Separate multiple robots with commas"));
    connect(myServerBox, &QComboBox::editTextChanged, this, &RyQLoginInfoBox::serverNameChanged);
    addRow(isSingleServer ? tr("Robot Server:") : tr("Robot Servers:"), myServerBox);
  }
  if ((fields & FIELD_CONNECT_BUTTON) != 0)
  {
    grid->addItem(new QSpacerItem(1, 10), row++, 0);
    myConnectButton = new RyQPushButton(tr("&Connect"), this, "connectButton");
    myConnectButton->setEnabled(false);
    connect(myConnectButton, &QPushButton::clicked, this, &RyQLoginInfoBox::connectButtonClicked);
    grid->addWidget(myConnectButton, row++, 0, 1, 2, Qt::AlignHCenter);
  }
  // The first row after the fields takes the spare height and keeps them together at the top.
  grid->setRowStretch(row, 3);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

  // Done after the fields are made, since the setters fill the boxes and would otherwise store no
  // more than the pointer.
  if (userNamePrefs != nullptr)
    setUserNameHistory(userNamePrefs);
  if (serverPrefs != nullptr)
    setServerHistory(serverPrefs);
  // Item 0 is the current user name, which may be empty. If it is known, the password is what
  // remains to be typed, so that field gets the focus.
  if (myUserNameBox != nullptr && myUserNameBox->count() > 0 &&
      !myUserNameBox->itemText(0).isEmpty() && myPasswordEdit != nullptr)
    myPasswordEdit->setFocus();
  else if (myUserNameBox != nullptr)
    myUserNameBox->setFocus();
  else if (myServerBox != nullptr)
    myServerBox->setFocus();
}

RyQLoginInfoBox::~RyQLoginInfoBox() = default;

QString RyQLoginInfoBox::getUserName()
{
  return myUserNameBox != nullptr ? myUserNameBox->currentText() : QString();
}

QString RyQLoginInfoBox::getPassword()
{
  return myPasswordEdit != nullptr ? myPasswordEdit->text() : QString();
}

QString RyQLoginInfoBox::getServerText()
{
  return myServerBox != nullptr ? myServerBox->currentText() : QString();
}

QStringList RyQLoginInfoBox::serverParts() { return RyQ::splitCommaList(getServerText()); }

// In single server mode the count is 1 even while the text is empty.
int RyQLoginInfoBox::getServerCount()
{
  return myIsSingleServer ? 1 : static_cast<int>(serverParts().count());
}

// The index matters just for several servers: with two entered, index 1 gives the second host and
// index 2 an empty string. getServerPort() answers the same index 2 with DEFAULT_PORT.
QString RyQLoginInfoBox::getServerHostName(int index)
{
  if (myIsSingleServer)
    return RyQ::parseHostName(getServerText());
  const QStringList parts = serverParts();
  if (index < 0 || index >= parts.count())
    return QString();
  return RyQ::parseHostName(parts.at(index));
}

int RyQLoginInfoBox::getServerPort(int index)
{
  if (myIsSingleServer)
    return RyQ::parsePort(getServerText());
  const QStringList parts = serverParts();
  if (index < 0 || index >= parts.count())
    return DEFAULT_PORT;
  return RyQ::parsePort(parts.at(index));
}

// Two empty fields are equal but don't count as verified, and neither does a form that lacks one
// of them.
bool RyQLoginInfoBox::isPasswordVerified()
{
  return myPasswordEdit != nullptr && myVerifyPasswordEdit != nullptr &&
         !myPasswordEdit->text().isEmpty() &&
         myPasswordEdit->text() == myVerifyPasswordEdit->text();
}

bool RyQLoginInfoBox::isConnectable() { return myIsConnectable; }

void RyQLoginInfoBox::setServerHistory(RyQStringHistoryUserPrefs *prefs)
{
  myServerPrefsPtr = prefs;
  if (myServerBox == nullptr)
    return;
  // clear() keeps the typed text of an editable box: a server typed and
  // then cancelled would still show, and be saved by the next OK.
  myServerBox->clear();
  myServerBox->clearEditText();
  if (prefs == nullptr)
    return;
  // The current server comes first, followed by the history in its own order; empty entries are
  // left out.
  if (!prefs->getCurrent().isEmpty())
    myServerBox->addItem(prefs->getCurrent());
  for (const QString &text : prefs->getHistory())
  {
    if (!text.isEmpty())
      myServerBox->addItem(text);
  }
  adjustComboWidth(myServerBox);
}

void RyQLoginInfoBox::setUserNameHistory(RyQStringHistoryUserPrefs *prefs)
{
  myUserNamePrefsPtr = prefs;
  if (myUserNameBox == nullptr)
    return;
  myUserNameBox->clear();
  if (prefs == nullptr)
    return;
  // Added even when empty, so that item 0 stands for the current name, as the constructor's choice
  // of focus expects.
  myUserNameBox->addItem(prefs->getCurrent());
  const QStringList history = prefs->getHistory();
  // Read from the end: a history of a, b, c is listed as c, b, a.
  for (auto it = history.crbegin(); it != history.crend(); ++it)
  {
    if (!it->isEmpty())
      myUserNameBox->addItem(*it);
  }
  adjustComboWidth(myUserNameBox);
}

// A server already in the list is selected; an unknown one is shown as typed text without joining
// the list.
void RyQLoginInfoBox::setCurrentServer(const QString &server)
{
  if (myServerBox == nullptr)
    return;
  const int index = myServerBox->findText(server);
  if (index >= 0)
    myServerBox->setCurrentIndex(index);
  else
    myServerBox->setEditText(server);
}

void RyQLoginInfoBox::adjustComboWidth(RyQComboBox *box)
{
  if (box == nullptr)
    return;
  // Measured by the size it asks for, not by resizing it: a box in a
  // layout that is resized outside it keeps that size until the next
  // layout, so a refilled box shrank to its text and cut it off.
  if (box->minimumWidth() > 0)
    return;
  // A size hint of 140 caps the box at 150. With a hint of 100 and a server box asking for 110,
  // the box gets at least 130. A narrow box in a form without a server box keeps its limits.
  if (box->sizeHint().width() >= 130)
    box->setMaximumWidth(150);
  else if (myServerBox != nullptr)
    box->setMinimumWidth(myServerBox->sizeHint().width() + 20);
  box->updateGeometry();
}

void RyQLoginInfoBox::handleTextChanged(const QString &)
{
  // The server text alone counts, whichever box changed. Without a server box, a change of the
  // user name is enough to make the form connectable.
  setConnectable(myServerBox == nullptr || !myServerBox->currentText().isEmpty());
}

void RyQLoginInfoBox::setConnectable(bool isConnectable)
{
  // Listeners hear of real changes alone, not of each typed letter.
  if (isConnectable == myIsConnectable)
    return;
  myIsConnectable = isConnectable;
  if (myConnectButton != nullptr)
    myConnectButton->setEnabled(isConnectable);
  emit connectableChanged(isConnectable);
}

void RyQLoginInfoBox::clear()
{
  if (myUserNameBox != nullptr)
    myUserNameBox->clear();
  clearPassword();
  if (myServerBox != nullptr)
    myServerBox->clear();
  // Comes last, because emptying the boxes can run handleTextChanged(), which turns the state on
  // in a form without a server box.
  setConnectable(false);
}

void RyQLoginInfoBox::clearPassword()
{
  if (myPasswordEdit != nullptr)
    myPasswordEdit->clear();
  if (myVerifyPasswordEdit != nullptr)
    myVerifyPasswordEdit->clear();
}
