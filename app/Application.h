#pragma once
// The application object. It puts Qt's own texts into Chinese; every window it shows keeps
// inside its screen and has its editable boxes named for screen readers
// (kelvara::ui::InstallWindowHooks); the keyboard goes on to another of its windows when the
// one that had it closes. Any exception that reaches the event loop is handed to the
// default error report instead of ending the program; handlers guard themselves first, this is
// the second line of defence.
#include <QApplication>

class KelvaraApplication : public QApplication {
    Q_OBJECT
  public:
    KelvaraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
