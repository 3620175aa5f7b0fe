/*
 * Starts the lumexo program as a child process with extra environment variables and an optional
 * working folder, either directly or through bash after a shell prefix. It then collects the exit
 * status and both outputs. A process still running when the object is destroyed is killed.
 */
#include "ProcessoLumexo.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

QString ProcessoLumexo::programa()
{
    return QStringLiteral(LUMEXO_EXE);
}

ProcessoLumexo::ProcessoLumexo(const QStringList &args, const Opcoes &opcoes)
{
    // Used only as the command's text in failure messages.
    m_comando = QStringLiteral("lumexo ") + args.join(u' ');
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    for (auto it = opcoes.ambiente.constBegin(); it != opcoes.ambiente.constEnd(); ++it)
        amb.insert(it.key(), it.value());
    m_p.setProcessEnvironment(amb);
    if (!opcoes.pasta.isEmpty())
        m_p.setWorkingDirectory(opcoes.pasta);
    const QString exe = opcoes.programa.isEmpty() ? programa() : opcoes.programa;
    if (opcoes.prefixo.isEmpty()) {
        m_p.start(exe, args);
    } else {
        // The arguments reach the program as they are: each one quoted for the shell.
        QStringList citados;
        // Each ' becomes '\'' to close the quote, add an escaped quote and reopen it, e.g. it's
        // becomes 'it'\''s'. The exec makes the program replace the shell.
        for (QString a : args)
            citados << u'\'' + a.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
        m_p.start(QStringLiteral("bash"), {QStringLiteral("-c"), opcoes.prefixo + QStringLiteral("; exec '") + exe
                                                                     + QStringLiteral("' ") + citados.join(u' ')});
    }
    EXPECT_TRUE(m_p.waitForStarted()) << m_comando.toStdString() << ": " << m_p.errorString().toStdString();
}

ProcessoLumexo::~ProcessoLumexo()
{
    if (m_p.state() != QProcess::NotRunning)
        mata();
}

bool ProcessoLumexo::esperaFim(int ms)
{
    return m_p.state() == QProcess::NotRunning || m_p.waitForFinished(ms);
}

void ProcessoLumexo::mata()
{
    m_p.kill();
    // Waits up to ten seconds for the killed process to end.
    m_p.waitForFinished(10000);
}

ProcessoLumexo::Execucao ProcessoLumexo::termina()
{
    Execucao e;
    // A run longer than kLimiteMs fails the test and is killed, but its output is still read.
    if (!esperaFim(kLimiteMs)) {
        ADD_FAILURE() << m_comando.toStdString() << ": não terminou em " << kLimiteMs / 1000 << " s";
        mata();
    }
    // -1 for a crash, a kill or a program that never started; otherwise the program's exit code.
    e.status = m_p.exitStatus() == QProcess::NormalExit && m_p.error() != QProcess::FailedToStart ? m_p.exitCode() : -1;
    e.saida = QString::fromUtf8(m_p.readAllStandardOutput());
    e.erros = QString::fromUtf8(m_p.readAllStandardError());
    return e;
}

ProcessoLumexo::Execucao ProcessoLumexo::roda(const QStringList &args, const Opcoes &opcoes)
{
    ProcessoLumexo p(args, opcoes);
    return p.termina();
}
