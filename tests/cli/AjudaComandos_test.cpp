// `--help` as a user types it: after the program or after any command, in any position among the
// command's arguments, it prints the usage, exits 0 and creates or changes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Execucao {
    int status = -1;
    QString saida, erros;
};

// Runs the built program in the given folder and waits up to 60 seconds; the output is read only
// after the end, and a crash gives status -1, so it can never pass a check for 0 or 2.
Execucao lumexo(const QStringList &args, const QString &pasta)
{
    QProcess p;
    p.setWorkingDirectory(pasta);
    p.start(QStringLiteral(LUMEXO_EXE), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    Execucao e;
    e.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.saida = QString::fromUtf8(p.readAllStandardOutput());
    e.erros = QString::fromUtf8(p.readAllStandardError());
    return e;
}

} // namespace

// Each case puts the help request somewhere else: alone after a command, after an option and its
// value, or after a command group. Each must still print that command's usage.
TEST(AjudaComandos, AjudaDeCadaComandoSemEfeitos)
{
    struct Caso {
        QStringList args;
        const char *uso; // what the usage printed must contain
    };
    const Caso casos[] = {
        {{"erp", "demo", "--help"}, "lumexo erp demo PASTA"},
        {{"erp", "demo", "-h"}, "lumexo erp demo PASTA"},
        {{"erp", "demo", "nova", "--notas", "3", "--help"}, "lumexo erp demo PASTA"},
        {{"erp", "criar", "--help"}, "lumexo erp criar DIR"},
        {{"erp", "--help"}, "lumexo erp criar DIR"},
        {{"lote", "--help"}, "Uso: lumexo lote"},
        {{"lote", "--pasta", "x", "--help"}, "Uso: lumexo lote"},
        {{"ler", "--help"}, "Uso: lumexo ler ARQUIVO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // A fresh folder for each case, so the emptiness check below sees only what this one
        // command left.
        QTemporaryDir dir;
        const Execucao e = lumexo(c.args, dir.path());
        EXPECT_EQ(e.status, 0) << e.erros.toStdString();
        EXPECT_TRUE(e.saida.contains(QString::fromUtf8(c.uso))) << e.saida.toStdString();
        // The help word must be taken as a request and never reported as an unknown option.
        EXPECT_FALSE(e.erros.contains(QStringLiteral("desconhecida"))) << e.erros.toStdString();
        // No folder named after an option or a value, nothing at all in the working folder.
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }
}

TEST(AjudaComandos, AjudaGeralListaComandosEOpcoes)
{
    QTemporaryDir dir;
    // Both spellings must give the general usage, with every command and option in the list below.
    for (const char *pedido : {"--help", "-h"}) {
        SCOPED_TRACE(pedido);
        const Execucao e = lumexo({QString::fromLatin1(pedido)}, dir.path());
        EXPECT_EQ(e.status, 0);
        for (const char *esperado : {"ler ARQUIVO", "erp criar", "erp copiar", "erp demo", "--notas", "--semente", "--mes",
                                     "lote [", "--conexao", "--ini", "--pasta", "--json", "--seco", "--resumo", "--version"})
            EXPECT_TRUE(e.saida.contains(QString::fromUtf8(esperado))) << esperado;
    }
}

TEST(AjudaComandos, OpcaoNoLugarDaPastaDoDemoRecusada)
{
    QTemporaryDir dir;
    // The option stands where the folder is expected, so the command must refuse it with status 2
    // rather than make a folder named after the option.
    const Execucao e = lumexo({QStringLiteral("erp"), QStringLiteral("demo"), QStringLiteral("--notas"), QStringLiteral("3")}, dir.path());
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(e.erros.contains(QStringLiteral("falta a PASTA"))) << e.erros.toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
