// Everything the loaders take from the public files, the demo samples and the inputs that once broke
// them, compared with a reference dump written by an earlier reader: a change to how documents are
// read must keep every field of every document (and every refusal message) as it was.
// Besides each file as it stands, the XML files are read cut short at a few points, where the
// reader's leniency towards missing closing tags decides what is kept.
//
// After a deliberate change of what is read, rewrite the references with
//   LUMEXO_GRAVA_REFERENCIA=1 build/tests/nfe/tests_nfe --gtest_filter='LeituraReferencia*'
// and review the difference.
#include "core/Erro.h"
#include "nfe/CarregaArquivoNFe.h"
#include "nfe/NFeJson.h"
#include "nfe/NotasFiscais.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString PastaReferencia = QStringLiteral(LUMEXO_TEST_DATA_DIR "/referencia");

struct Entrada {
    QString nome;    // reference file name
    QString caminho; // the input
};

std::vector<Entrada> Entradas()
{
    std::vector<Entrada> r;
    const auto pasta = [&r](const QString &dir, const QString &prefixo, const QStringList &filtros) {
        for (const QString &n : QDir(dir).entryList(filtros, QDir::Files, QDir::Name))
            r.push_back({prefixo + n, dir + u'/' + n});
    };
    pasta(QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public/xml"), QStringLiteral("publico_xml__"), {QStringLiteral("*.xml")});
    pasta(QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public/txt"), QStringLiteral("publico_txt__"), {QStringLiteral("*.txt")});
    pasta(QStringLiteral(LUMEXO_TEST_DATA_DIR), QStringLiteral("dados__"), {QStringLiteral("crash-*")});
    pasta(QStringLiteral(LUMEXO_TEST_DATA_DIR "/reforma"), QStringLiteral("reforma__"), {QStringLiteral("*")});
    pasta(QStringLiteral(LUMEXO_TEST_DATA_DIR "/amostras"), QStringLiteral("amostra__"), {QStringLiteral("*")});
    return r;
}

// What loading the file gives: one JSON line per document, or the refusal.
QByteArray Leitura(const QString &caminho)
{
    TNotasFiscais notas;
    QByteArray r;
    try {
        if (!CarregaArquivoNFe(notas, caminho))
            r += "nada carregado\n";
    } catch (const ELumexo &e) {
        r += "recusado: " + e.Message().toUtf8() + '\n';
    }
    for (int i = 0; i < notas.Count(); ++i)
        r += NFeParaJson(notas[i].NFe) + '\n';
    return r;
}

QByteArray LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The dump of a file and, for XML, of the file cut at a quarter, half and three quarters.
QByteArray Dump(const Entrada &e, const QString &pastaTemporaria)
{
    QByteArray r = "== inteiro\n" + Leitura(e.caminho);
    const QByteArray bytes = LeArquivo(e.caminho);
    if (!bytes.contains("<"))
        return r;
    for (int quartos : {1, 2, 3}) {
        const qsizetype corte = bytes.size() * quartos / 4;
        const QString parte = pastaTemporaria + u'/' + QString::number(quartos) + QStringLiteral("_") + QFileInfo(e.caminho).fileName();
        QFile f(parte);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes.left(corte)) != corte)
            ADD_FAILURE() << "não gravou " << parte.toStdString();
        f.close();
        r += "== cortado em " + QByteArray::number(corte) + "\n" + Leitura(parte);
    }
    return r;
}

} // namespace

TEST(LeituraReferencia, CadaCampoComoAntes)
{
    const std::vector<Entrada> entradas = Entradas();
    // The public files live beside the repository: a clone elsewhere still checks the repository's own
    // inputs, as the other tests of the public files skip without them.
    const bool publicos = QDir(QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public")).exists();
    ASSERT_GT(entradas.size(), publicos ? size_t(30) : size_t(20)) << "faltam os arquivos públicos ou as amostras";
    const bool grava = qEnvironmentVariableIsSet("LUMEXO_GRAVA_REFERENCIA");
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    for (const Entrada &e : entradas) {
        SCOPED_TRACE(e.caminho.toStdString());
        const QByteArray atual = Dump(e, tmp.path());
        const QString referencia = PastaReferencia + u'/' + e.nome + QStringLiteral(".txt");
        if (grava) {
            QDir().mkpath(PastaReferencia);
            QFile f(referencia);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(atual);
            continue;
        }
        const QByteArray esperado = LeArquivo(referencia);
        ASSERT_FALSE(esperado.isEmpty()) << "sem referência: " << referencia.toStdString();
        if (atual == esperado)
            continue;
        // The first line that differs, not megabytes of JSON.
        const QList<QByteArray> a = atual.split('\n'), b = esperado.split('\n');
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
            const QByteArray la = a.value(i), lb = b.value(i);
            if (la == lb)
                continue;
            qsizetype k = 0;
            while (k < la.size() && k < lb.size() && la[k] == lb[k])
                ++k;
            ADD_FAILURE() << "linha " << i + 1 << " difere na coluna " << k << ":\n  lido:       "
                          << la.mid(std::max<qsizetype>(0, k - 80), 200).toStdString() << "\n  referência: "
                          << lb.mid(std::max<qsizetype>(0, k - 80), 200).toStdString();
            break;
        }
    }
}
