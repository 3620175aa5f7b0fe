// `lumexo erp demo` as a user runs it: a process, its exit status, its messages and its files.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryDir>

#include "ProcessoLumexo.h"
#include "app/cli/demo/DigitosVerificadores.h"
#include "app/cli/demo/GeradorDemo.h"
#include "nfe/CarregaArquivoNFe.h"

namespace {

using Execucao = ProcessoLumexo::Execucao;

// Runs with the default options: the build's program, the test's working folder and no added
// variables.
Execucao lumexo(const QStringList &args)
{
    return ProcessoLumexo::roda(args);
}

// Every file below the folder, by relative name, with its bytes.
QMap<QString, QByteArray> arquivos(const QString &pasta)
{
    QMap<QString, QByteArray> r;
    // Hidden files are included so that nothing the command writes escapes the comparison.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        r.insert(caminho.mid(pasta.size() + 1), f.readAll());
    }
    return r;
}

} // namespace

// A folder that already holds a file is refused with status 2. Nothing is printed on standard
// output, that file is left byte for byte, and nothing is added beside it. A path to a file is
// refused the same way.
TEST(ComandoErpDemo, PastaComConteudoRecusada)
{
    QTemporaryDir dir;
    const QString pasta = dir.path() + QStringLiteral("/erp");
    QDir().mkpath(pasta);
    QFile f(pasta + QStringLiteral("/notas.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("dados de alguém\n");
    f.close();

    const Execucao e = lumexo({QStringLiteral("erp"), QStringLiteral("demo"), pasta});
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(e.erros.contains(QStringLiteral("não está vazia"))) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.isEmpty());
    const auto depois = arquivos(pasta);
    ASSERT_EQ(depois.size(), 1);
    EXPECT_EQ(depois.value(QStringLiteral("notas.txt")), QByteArray("dados de alguém\n"));

    // f still names the file inside the folder, so this time the argument is a file, not a folder.
    const Execucao arquivo = lumexo({QStringLiteral("erp"), QStringLiteral("demo"), f.fileName()});
    EXPECT_EQ(arquivo.status, 2);
    EXPECT_TRUE(arquivo.erros.contains(QStringLiteral("não uma pasta"))) << arquivo.erros.toStdString();
}

// A folder that cannot be made is an error of the run (status 1), told in Portuguese.
TEST(ComandoErpDemo, PastaQueNaoPodeSerCriada)
{
    QTemporaryDir dir;
    QFile f(dir.path() + QStringLiteral("/arquivo"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The path lies below a regular file, so the folder cannot be created: that is status 1, not
    // the usage status 2.
    const Execucao e = lumexo({QStringLiteral("erp"), QStringLiteral("demo"), f.fileName() + QStringLiteral("/erp")});
    EXPECT_EQ(e.status, 1);
    EXPECT_TRUE(e.erros.contains(QStringLiteral("Não foi possível criar"))) << e.erros.toStdString();
    // The file must not have been replaced by a folder.
    EXPECT_FALSE(QFileInfo(f.fileName()).isDir());
}

TEST(ComandoErpDemo, OpcoesInvalidas)
{
    struct Caso {
        const char *opcao;
        const char *valor;
        const char *mensagem;
    };
    // A null value puts the option last with nothing after it, so that the missing value is what
    // gets reported.
    const Caso casos[] = {
        {"--notas", "0", "--notas"},
        {"--notas", "muitas", "--notas"},
        {"--itens", "991", "--itens"},
        {"--produtos", "10", "--produtos"},
        {"--clientes", "7", "--clientes"},
        {"--mes", "2025-13", "--mes"},
        {"--mes", "maio", "--mes"},
        {"--semente", "-1", "--semente"},
        {"--cores", "2", "Opção desconhecida"},
        {"--notas", nullptr, "Falta o valor"},
    };
    QTemporaryDir dir;
    const QString pasta = dir.path() + QStringLiteral("/erp");
    // All cases share one folder path, so each case must leave it uncreated; the options are
    // checked before anything is written.
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.opcao) + " " + (c.valor ? c.valor : ""));
        QStringList args = {QStringLiteral("erp"), QStringLiteral("demo"), pasta, QLatin1String(c.opcao)};
        if (c.valor)
            args << QString::fromUtf8(c.valor);
        const Execucao e = lumexo(args);
        EXPECT_EQ(e.status, 2);
        EXPECT_TRUE(e.erros.contains(QString::fromUtf8(c.mensagem))) << e.erros.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pasta));
    }
}

// The same options give the same files, byte for byte; another seed gives other invoices over the
// same registers. An existing empty folder is taken like a new one.
TEST(ComandoErpDemo, MesmaSementeMesmosArquivos)
{
    QTemporaryDir dir;
    const QString a = dir.path() + QStringLiteral("/a"), b = dir.path() + QStringLiteral("/b"), c = dir.path() + QStringLiteral("/c");
    // Only b exists, and it is empty, before the commands run; a and c do not exist.
    QDir().mkpath(b);
    const Execucao ea = lumexo({QStringLiteral("erp"), QStringLiteral("demo"), a});
    const Execucao eb = lumexo({QStringLiteral("erp"), QStringLiteral("demo"), b});
    const Execucao ec = lumexo({QStringLiteral("erp"), QStringLiteral("demo"), c, QStringLiteral("--semente"), QStringLiteral("2")});
    ASSERT_EQ(ea.status, 0) << ea.erros.toStdString();
    ASSERT_EQ(eb.status, 0) << eb.erros.toStdString();
    ASSERT_EQ(ec.status, 0) << ec.erros.toStdString();
    // The message tells the user which command to run next.
    EXPECT_TRUE(ea.saida.contains(QStringLiteral("lumexo lote --drive"))) << ea.saida.toStdString();

    const auto na = arquivos(a + QStringLiteral("/NFe")), nb = arquivos(b + QStringLiteral("/NFe")),
               nc = arquivos(c + QStringLiteral("/NFe"));
    EXPECT_EQ(na.size(), 16);
    // a and b must hold the same names; the loop then compares each file's bytes by name.
    EXPECT_EQ(na.keys(), nb.keys());
    for (auto it = na.cbegin(); it != na.cend(); ++it)
        EXPECT_EQ(it.value(), nb.value(it.key())) << it.key().toStdString();
    // Seed 2 changes the set of file names, not just their contents.
    EXPECT_NE(na.keys(), nc.keys());
    for (const char *arquivo : {"LEIA-ME.txt", "TarvoLumexoVenda.ini", "TarvoLumexoVenda-Entrada.ini"})
        EXPECT_TRUE(QFileInfo::exists(a + QLatin1Char('/') + QLatin1String(arquivo))) << arquivo;
}

// The measuring mode: N invoices of M items, each company numbering its own in order.
TEST(GeradorDemo, NotasParaMedicao)
{
    QTemporaryDir dir;
    GeradorDemo::Opcoes o;
    o.pasta = dir.path() + QStringLiteral("/erp");
    o.notas = 7;
    o.itens = 4;
    o.produtos = 60;
    o.clientes = 12;
    // Calls the generator inside the test's own process rather than through the command.
    const GeradorDemo::Resultado r = GeradorDemo::Gera(o);
    ASSERT_EQ(r.arquivos.size(), 7);
    // In this mode no entry configuration file is made.
    EXPECT_TRUE(r.iniEntrada.isEmpty());
    QMap<QString, QList<int>> numeros;
    for (const QString &nome : r.arquivos) {
        SCOPED_TRACE(nome.toStdString());
        TNotasFiscais notas;
        ASSERT_TRUE(CarregaArquivoNFe(notas, r.pastaNFe + QLatin1Char('/') + nome));
        const TNFe &n = notas[0].NFe;
        EXPECT_EQ(n.Det.Count(), 4);
        EXPECT_TRUE(DigitosVerificadores::ChaveValida(n.procNFe.chNFe));
        // The invoice total must equal the sum of its payments.
        EXPECT_EQ(n.Total.ICMSTot.vNF, [&] {
            Currency soma;
            for (int k = 0; k < n.pag.Count(); ++k)
                soma += n.pag[k].vPag;
            return soma;
        }());
        // Numbers are grouped by issuer, so each company's sequence is checked on its own.
        numeros[n.Emit.CNPJCPF] << n.Ide.nNF;
    }
    ASSERT_EQ(numeros.size(), 2);
    for (QList<int> &lista : numeros) {
        // Sorting makes the order of the files irrelevant: numbers 3, 1, 2 become 1, 2, 3 and
        // pass, while 1, 3 would fail.
        std::sort(lista.begin(), lista.end());
        for (int k = 1; k < lista.size(); ++k)
            EXPECT_EQ(lista[k], lista[k - 1] + 1);
    }
}
