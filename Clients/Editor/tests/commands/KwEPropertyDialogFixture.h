#ifndef KWEPROPERTYDIALOGFIXTURE_H
#define KWEPROPERTYDIALOGFIXTURE_H

// The property dialog of a map window, as the program has them: a main
// window, a map window on a map file of the test's own (its objects' values
// read and written as the program does), and a modeless property dialog on
// its view; the window's undo stack starts empty.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

#include "KwEEditBoxMapItem.h"
#include "KwEEditDialogMapItem.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwETestSupport.h"
#include "KwEUndoStack.h"
#include "RyConfigArg.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMapData.h"
#include "RyQMapView.h"

class KwEPropertyDialogFixture : public ::testing::Test
{
protected:
  /// The text of the map file the window opens.
  virtual const char *mapText() const = 0;

  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    myMode = RyQ::getCoordDisplay();
    RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
    myPath = myDir.filePath("objects.map");
    QFile file(myPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mapText());
    file.close();
    RyQInfoSectionFactories::registerAll();
    // The program's windows live under its main window.
    myMain = std::make_unique<KwEMainWindow>();
    myWindow = new KwEEditMapWindow(myPath, nullptr, nullptr, false);
    int reads = 0;
    QObject::connect(myWindow.data(), &KwEEditWindow::canDrawChanged, [&reads] { ++reads; });
    myWindow->resize(800, 600);
    myWindow->show();
    ASSERT_TRUE(kweWaitFor([&] { return reads > 0 || myWindow.isNull(); }));
    ASSERT_FALSE(myWindow.isNull());
    ASSERT_NE(myWindow->mapData(), nullptr);
    myDialog = new KwEEditDialogMapItem(QStringLiteral("Edit Item"), myWindow->mapView(),
                                        "Edit Item Dialog", false);
    myStack = KwEUndoStack::getIt();
    myStack->clear();
  }

  void TearDown() override
  {
    if (myStack != nullptr)
      myStack->clear();
    delete myDialog.data();
    delete myWindow.data();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    myMain.reset();
    RyQInfoSectionFactories::unregisterAll();
    RyQ::setCoordDisplay(myMode);
  }

  RyQCoordDataSubject *object(const char *name)
  {
    return myWindow->mapData()->findObject(QString::fromLatin1(name), true);
  }

  /// Opens the dialog on the object and returns its box.
  template <class Box> Box *open(RyQCoordDataSubject *subject)
  {
    myDialog->editItem(subject, QPointF(subject->getPoint(0)), true);
    QCoreApplication::sendPostedEvents();
    auto *box = qobject_cast<Box *>(myDialog->currentBox());
    EXPECT_NE(box, nullptr);
    EXPECT_EQ(box->subject(), subject);
    return box;
  }

  /// Replaces the field's text as the user does: select all, type.
  static void typeInto(QLineEdit *field, const QString &text)
  {
    field->setFocus();
    field->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &erase);
    for (const QChar c : text)
    {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(field, &press);
    }
  }

  /// The value of the object's integer parameter; -1 when it has none.
  static int intParam(RyQCoordDataSubject *subject, const char *name)
  {
    RyConfigArg param;
    if (!subject->findParam(QString::fromLatin1(name), RyConfigArg::INT, &param))
      return -1;
    return param.getInt();
  }

  static void deliver()
  {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  /// Saves the map over its file; true once the save has succeeded.
  bool save()
  {
    int saves = 0;
    bool isSaved = false;
    QObject context;
    QObject::connect(myWindow->mapData(), &RyQMapData::saveComplete, &context,
                     [&](bool ok, const QString &) {
                       ++saves;
                       isSaved = ok;
                     });
    myWindow->mapData()->save();
    return kweWaitFor([&] { return saves > 0; }) && isSaved;
  }

  QTemporaryDir myDir{QDir::tempPath() + "/propdialog-XXXXXX"};
  QString myPath;
  std::unique_ptr<KwEMainWindow> myMain;
  QPointer<KwEEditMapWindow> myWindow;
  QPointer<KwEEditDialogMapItem> myDialog;
  KwEUndoStack *myStack = nullptr;
  int myMode = 0;
};

#endif
