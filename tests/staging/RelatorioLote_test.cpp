// The batch report kept on disk file by file gives the same entries, totals and JSON as the one kept
// in memory, while memory holds only the file under way.
#include "staging/Preparacao.h"
#include "staging/RelatorioLote.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct Arquivo {
    const char *caminho;
    TSituacaoArquivo situacao;
    const char *motivo;
    bool arquivado;
};

const Arquivo kArquivos[] = {
    {"/pasta/a.xml", TSituacaoArquivo::Importado, "", true},
    {"/pasta/b.xml", TSituacaoArquivo::Recusado, "Arquivo não carregado\r\nNota já existe no sistema \"aspas\"", false},
    {"/pasta/ç.xml", TSituacaoArquivo::Importado, "", false},
    {"/pasta/d.xml", TSituacaoArquivo::Erro, "Falhou: \\ e \t", false},
    {"/pasta/e.xml", TSituacaoArquivo::Preparado, "", false},
};

// Runs the files through the report as a batch does; `ate` files, the last one left under way
// (started and loaded, not concluded) when `inacabado`.
void Executa(TRelatorioLote &r, int ate, bool inacabado)
{
    TPreparacao preparacao(nullptr); // no staging datasets: key values stay empty
    for (int i = 0; i < ate; ++i) {
        const Arquivo &a = kArquivos[i];
        r.ArquivoIniciado(i + 1, ate, QString::fromUtf8(a.caminho));
        r.ArquivoCarregado(QString::fromUtf8(a.caminho), preparacao);
        if (!(inacabado && i == ate - 1))
            r.ArquivoConcluido(QString::fromUtf8(a.caminho), {a.situacao, QString::fromUtf8(a.motivo), a.arquivado});
    }
}

} // namespace

TEST(RelatorioLote, GuardadoEmArquivoIgualAoGuardadoNaMemoria)
{
    struct Caso {
        const char *nome;
        int arquivos;
        bool inacabado; // a failure stopped the batch in the middle of the last file
    };
    const Caso casos[] = {{"nenhum arquivo", 0, false}, {"um", 1, false}, {"todos", 5, false}, {"parou no quarto", 4, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TRelatorioLote memoria, disco;
        ASSERT_TRUE(disco.GuardaEmArquivo());
        Executa(memoria, c.arquivos, c.inacabado);
        Executa(disco, c.arquivos, c.inacabado);

        EXPECT_LE(disco.Entradas().size(), 1) << "entries of finished files stayed in memory";
        EXPECT_EQ(disco.Json(), memoria.Json());
        QJsonParseError erro;
        const QJsonDocument doc = QJsonDocument::fromJson(disco.Json(), &erro);
        ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
        EXPECT_EQ(doc.object()["resumo"].toObject()["total"].toInt(), c.arquivos);

        QStringList nomes, motivos;
        disco.ParaCada([&](const TRelatorioLote::Entrada &e) {
            nomes << e.Arquivo;
            motivos << e.Motivo;
        });
        QStringList esperados, motivosEsperados;
        for (const TRelatorioLote::Entrada &e : memoria.Entradas()) {
            esperados << e.Arquivo;
            motivosEsperados << e.Motivo;
        }
        EXPECT_EQ(nomes, esperados);
        EXPECT_EQ(motivos, motivosEsperados);
        const TRelatorioLote::Resumo a = disco.Totais(), b = memoria.Totais();
        EXPECT_EQ(std::tie(a.Total, a.Importados, a.Preparados, a.Recusados, a.Erros, a.NaoArquivados),
                  std::tie(b.Total, b.Importados, b.Preparados, b.Recusados, b.Erros, b.NaoArquivados));
    }
}

// With group commit a posted file's situation is known only when its group commits, after later
// files of the group were started and concluded. Those entries wait in memory and get their final
// situation; the order of the report is the batch's, also for a file listed twice.
TEST(RelatorioLote, EntradasDoGrupoEsperamAConfirmacao)
{
    TPreparacao preparacao(nullptr);
    const QString a = "/pasta/a.xml", b = "/pasta/b.xml", c = "/pasta/c.xml", d = "/pasta/d.xml";
    for (const bool emArquivo : {false, true}) {
        SCOPED_TRACE(emArquivo ? "em arquivo" : "na memória");
        TRelatorioLote r;
        if (emArquivo)
            ASSERT_TRUE(r.GuardaEmArquivo());
        const auto inicia = [&](const QString &caminho) {
            r.ArquivoIniciado(0, 0, caminho);
            r.ArquivoCarregado(caminho, preparacao);
        };
        // Group of a, b, a again, c: b refused at once, the second a refused as already posted.
        inicia(a);
        inicia(b);
        r.ArquivoConcluido(b, {TSituacaoArquivo::Recusado, "validação", false});
        inicia(a);
        r.ArquivoConcluido(a, {TSituacaoArquivo::Recusado, "Nota já existe no sistema", false});
        inicia(c);
        EXPECT_EQ(r.Entradas().size(), 4) << "a file waiting for its group left memory";
        // The group commits; c could not be moved.
        r.ArquivoConcluido(a, {TSituacaoArquivo::Importado, "", true});
        r.ArquivoConcluido(c, {TSituacaoArquivo::Importado, "não movido", false});
        // The next group: d's group rolled back.
        inicia(d);
        if (emArquivo)
            EXPECT_EQ(r.Entradas().size(), 1) << "the finished group stayed in memory";
        r.ArquivoConcluido(d, {TSituacaoArquivo::Erro, "o lote parou", false});

        QStringList linhas;
        r.ParaCada([&](const TRelatorioLote::Entrada &e) {
            linhas << e.Arquivo + ' ' + TRelatorioLote::NomeSituacao(e.Situacao) + ' ' + e.Motivo + (e.Arquivado ? " arquivado" : "");
        });
        EXPECT_EQ(linhas, QStringList({"a.xml importado  arquivado", "b.xml recusado validação", "a.xml recusado Nota já existe no sistema",
                                       "c.xml importado não movido", "d.xml erro o lote parou"}));
        const TRelatorioLote::Resumo t = r.Totais();
        EXPECT_EQ(std::tie(t.Total, t.Importados, t.Recusados, t.Erros, t.NaoArquivados), std::make_tuple(5, 2, 2, 1, 1));
    }
}
