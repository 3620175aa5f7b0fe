#pragma once
#include <QApplication>

// The application object of the desktop program. Every exception that escapes a slot or an event
// handler ends here and becomes an error line of the activity log: never a dialog, never a crash.
class TAplicacaoLumexo : public QApplication {
    Q_OBJECT
public:
    TAplicacaoLumexo(int &argc, char **argv);

    bool notify(QObject *receptor, QEvent *evento) override;

    // Writes the message of an exception that reached the event loop as an error line.
    static void RegistraExcecao(const QString &mensagem);
};
