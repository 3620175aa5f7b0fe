#pragma once
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

// A `lumexo` command run as a person runs it: a process of its own with the test's environment plus
// the variables given, standard output and error kept apart. A command that does not end within
// kLimiteMs is killed and fails the test, so that a hang cannot stall the run.
class ProcessoLumexo {
public:
    struct Opcoes {
        QString pasta;                  // working folder (empty: the test's)
        QMap<QString, QString> ambiente; // variables added to the environment
        QString prefixo;                // shell commands run before the program (limits, traps)
        QString programa;               // another copy of the program (empty: the build's)
    };
    struct Execucao {
        int status = -1; // the exit code; -1 when the process did not end normally
        QString saida, erros;
        QString tudo() const { return saida + erros; }
    };
    static constexpr int kLimiteMs = 600000;

    // The program the tests run.
    static QString programa();
    // Runs the command to its end.
    static Execucao roda(const QStringList &args, const Opcoes &opcoes = {});

    // Starts the command and returns at once (waitForStarted failing fails the test).
    explicit ProcessoLumexo(const QStringList &args, const Opcoes &opcoes = {});
    // Kills a command still running.
    ~ProcessoLumexo();
    ProcessoLumexo(const ProcessoLumexo &) = delete;
    ProcessoLumexo &operator=(const ProcessoLumexo &) = delete;

    // True when the command ended within `ms`.
    bool esperaFim(int ms);
    // Ends the command the way a crash or a power cut does.
    void mata();
    // Waits for the end (up to kLimiteMs) and gives what the command did.
    Execucao termina();

private:
    QProcess m_p;
    QString m_comando;
};
