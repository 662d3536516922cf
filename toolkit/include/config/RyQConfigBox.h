#ifndef RYQCONFIGBOX_H
#define RYQCONFIGBOX_H

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "RyQListBoxPixmap.h"

class QGridLayout;
class QLabel;
class QMessageBox;
class RyConfigSection;
class RyQArgTable;
class RyQComboBox;
class RyQConfigData;
class RyQConfigUserPrefs;
class RyQLabel;
class RyQListBox;
class RyQScrollLabel;

/// One line of the configuration box's section list: a section with its
/// comment and the lowest and highest priority level of its parameters.
/// The first section of each priority group carries the group's icon, and
/// a line above it unless it is the list's first.
class RyQListBoxSection : public RyQListBoxPixmap
{
public:
  RyQListBoxSection(const QPixmap &pixmap, const QString &text, const QString &sectionName,
                    const QString &comment, int minPriority, int maxPriority);
  RyQListBoxSection(QListWidget *listBox, const QPixmap &pixmap, const QString &text,
                    const QString &sectionName, const QString &comment, int minPriority,
                    int maxPriority);
  ~RyQListBoxSection() override;

  QString getSectionName() const { return mySectionName; }
  QString getComment() const { return myComment; }
  int getMinPriority() const { return myMinPriority; }
  int getMaxPriority() const { return myMaxPriority; }
  virtual bool isGroupStart() const { return myIsGroupStart; }
  virtual void setGroupStart(bool isGroupStart);

  void paint(QPainter *painter) override;

protected:
  QString mySectionName;
  QString myComment;
  int myMinPriority;
  int myMaxPriority;
  bool myIsGroupStart;
};

/// The widget in which the user browses and edits a robot's configuration:
/// the sections, a priority choice that limits how advanced the shown
/// parameters are, the parameter table of the chosen section, the
/// descriptions of the section and the parameter, and a status line.  It
/// shows the user copy of a configuration subject, writes the edits back
/// into it on request (updateConfigFromTable), and points the user at the
/// parameter a robot server refused.
class RyQConfigBox : public QWidget
{
  Q_OBJECT

public:
  /// The data is not kept: the owner sets it with setConfigData.
  RyQConfigBox(RyQConfigData *configData, RyQConfigUserPrefs *prefs, QWidget *parent = nullptr,
               const char *name = nullptr);
  ~RyQConfigBox() override;

  virtual RyQConfigData *getConfigData();
  virtual void setConfigData(RyQConfigData *configData);
  virtual QString getSectionName();
  virtual int getPriority();
  virtual QString getParamName();
  /// Writes the table's modified rows into the user copy; false when a
  /// value was refused (the table has shown its warning), and then nothing
  /// after that row is written.
  virtual bool updateConfigFromTable();
  virtual bool isConfigModified();
  /// Every section's name, in list order (shown or not).
  virtual QStringList getSectionNames();
  /// The sections that begin a priority group.
  virtual QStringList getGroupStartSectionNames();

  RyQArgTable *getTable() const { return myTable; }
  RyQComboBox *getPriorityCombo() const { return myPriorityCombo; }
  RyQListBox *getSectionListBox() const { return mySectionListBox; }
  RyQLabel *getStatusLabel() const { return myStatusLabel; }
  QLabel *getParamNameLabel() const { return myParamNameLabel; }
  RyQScrollLabel *getParamDescText() const { return myParamDescText; }
  RyQScrollLabel *getSectionDescText() const { return mySectionDescText; }
  /// The save-failure box; null until the first failure.
  QMessageBox *getMessageBox() const { return myMessageBox; }
  /// The shown section items, in list order.
  QList<RyQListBoxSection *> shownSections();

public slots:
  virtual void setEditable(bool isEditable);
  virtual void setStatus(const QString &text);
  virtual void clearStatus();
  virtual void setConfigModified();
  virtual void resetConfigModified();
  virtual void handleInitialized();
  virtual void handleConfigChanged(int type);
  virtual void handleSaveFailure(const QString &paramName, const QString &errorText);
  virtual void handlePriorityActivated(int index);
  virtual void handleSectionHighlighted(int index);
  virtual void handleArgSelected(const QString &name, const QString &description,
                                 const QString &type, const QString &priority,
                                 const QString &section);
  virtual void handleArgSelectionCleared();

signals:
  void modificationChanged(bool isModified);

protected:
  virtual bool updateConfigFromTable(bool *isChanged);
  virtual void updateEnabledSections();
  virtual void createTable();
  virtual void refreshTable();
  virtual void updateDefaults();
  /// Adds the section's list item; returns its lowest priority level.
  virtual int addSection(RyConfigSection *section);
  virtual void sortSections();
  virtual void fillPriorityCombo();
  /// The list text of a section name ("<Unnamed>" for an empty one).
  QString listText(const QString &sectionName) const;
  /// The shown list item whose text is the section's, letter case
  /// ignored; -1 when none.
  int findListIndex(const QString &sectionName);
  void clearSections();
  /// Takes every item out of the list box (they stay in mySections).
  void takeListItems();
  bool isShownVisible() const;

  QString myUnnamedSectionText;
  QPointer<RyQConfigData> myConfigDataPtr;
  QPointer<RyQConfigUserPrefs> myPrefs;
  QString mySectionName;
  int myPriority;
  QGridLayout *myLayout;
  QLabel *mySectionDescLabel;
  QPixmap myPriorityPixmaps[5];
  RyQComboBox *myPriorityCombo;
  RyQListBox *mySectionListBox;
  QList<RyQListBoxSection *> mySections;
  bool myIsUpdatingSections;
  RyQScrollLabel *mySectionDescText;
  RyQArgTable *myTable;
  QLabel *myParamNameLabel;
  RyQScrollLabel *myParamDescText;
  RyQLabel *myStatusLabel;
  QMessageBox *myMessageBox;
};

#endif // RYQCONFIGBOX_H
