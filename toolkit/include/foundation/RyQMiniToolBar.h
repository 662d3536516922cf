#ifndef RYQMINITOOLBAR_H
#define RYQMINITOOLBAR_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "RyQHasToolButtons.h"

class QObject;
class QToolButton;
class RyQTool;
class RyQToolBarUserPrefs;

/// A small row (or column) of flat buttons that a widget places inside
/// itself.  Like the main window's tool bars, the user and the application
/// can hide buttons independently and the user's choice is kept under the
/// row's settings group.  A created button's name in the saved state is
/// the text given for it, kept as its object name.
class RyQMiniToolBar : public QWidget, public RyQHasToolButtons
{
  Q_OBJECT

public:
  RyQMiniToolBar(const QString &settingsGroup, Qt::Orientation orientation, QWidget *parent,
                 const char *name = nullptr);
  ~RyQMiniToolBar() override;

  virtual Qt::Orientation getOrientation();
  virtual void setOrientation(Qt::Orientation orientation);
  virtual void addSeparator();
  virtual bool isSavedVisible();
  int getButtonCount() override;
  bool isButtonVisible(int index) override;
  bool isButtonHiddenByUser(int index) override;
  bool isButtonHiddenByApp(int index) override;
  virtual bool isButtonEnabled(int index);
  bool isButtonCustomizable(int index) override;
  void setButtonCustomizable(int index, bool isCustomizable) override;
  virtual int indexOfButton(QWidget *button);
  QPixmap getButtonPixmap(int index) override;
  QString getButtonText(int index) override;
  virtual QToolButton *addButton(const QString &iconFileName, const QString &relIconPath,
                                 const QString &text, const QString &toolTip,
                                 QObject *receiver, const char *member);
  virtual QToolButton *addToggleButton(const QString &iconFileName,
                                       const QString &relIconPath, const QString &text,
                                       const QString &toolTip, QObject *receiver,
                                       const char *member);
  virtual void addButton(QToolButton *btn);
  virtual void addTool(RyQTool *tool);
  void updateSeparators() override;
  virtual QString getSettingsGroup();

public slots:
  void setButtonVisible(int index, bool isVisible) override;
  void setButtonHiddenByUser(int index, bool isHidden) override;
  void setButtonHiddenByApp(int index, bool isHidden) override;
  virtual void setButtonEnabled(int index, bool isEnabled);
  void saveState() override;
  void readState() override;

signals:
  void orientationChanged(Qt::Orientation orientation);
  void layoutChanged();

private:
  bool isValidIndex(int index);
  void appendButton(QWidget *widget);
  QToolButton *makeButton(const QString &iconFileName, const QString &relIconPath,
                          const QString &text, const QString &toolTip, bool isToggle);

  Qt::Orientation myOrientation;
  QString mySettingsGroup;
  RyQToolBarUserPrefs *myUserPrefs;
  QList<QPointer<QWidget>> myButtons;
  QList<bool> myIsHiddenByUser;
  QList<bool> myIsHiddenByApp;
  QList<bool> myIsCustomizable;
  bool myIsSavedVisible;
};

#endif // RYQMINITOOLBAR_H
