#include "PreparacaoTeste.h"
#include "tests/nfe/NFeXmlTeste.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <functional>

#include "core/Erro.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/QueryErp.h"
#include "erpdb/TransacaoErp.h"
#include "staging/CarregaArquivos.h"

// The three load commands through the scripted UI port, with real files and a real ERP: the file
// dialog, the first loadable file of the folder, and the batch run.
namespace {

using namespace NFeXmlTeste;

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}


// Records what the batch run reports, and lets a test act between files.
struct Registro final : TObservadorLote {
    QStringList iniciados;
    QList<QPair<QString, TResultadoArquivo>> concluidos;
    QList<int> itensCarregados;
    std::function<void(int)> aoIniciar;
    void ArquivoIniciado(int k, int n, const QString &caminho) override
    {
        iniciados << QString("%1/%2 %3").arg(k).arg(n).arg(QFileInfo(caminho).fileName());
        if (aoIniciar)
            aoIniciar(k);
    }
    void ArquivoCarregado(const QString &, const TPreparacao &p) override
    {
        itensCarregados << (p.Datasets.Controlador("NotaI") ? p.Datasets.NotaI().RecordCount() : -1);
    }
    void ArquivoConcluido(const QString &caminho, const TResultadoArquivo &r) override
    {
        concluidos.append({QFileInfo(caminho).fileName(), r});
    }
    QList<TSituacaoArquivo> situacoes() const
    {
        QList<TSituacaoArquivo> s;
        for (const auto &c : concluidos)
            s << c.second.Situacao;
        return s;
    }
};

class CarregaArquivos : public PreparacaoTeste {
protected:
    TImportadorPendente importador;
    TCarregaArquivos comandos{prep, importador};
    QString arquivoTrabalho() const { return pasta.path() + "/C/tarvo/Lumexo/resto.txt"; }
};

TEST_F(CarregaArquivos, ArquivoUnicoEscolhidoNoDialogo)
{
    // "Não" to "Carregar Lote XML ?" is the single-file mode; a cancelled dialog loads nothing.
    erp.ui.proximaResposta(ResultadoModal::mrNo);
    erp.ui.proximoArquivo(QString());
    comandos.dxbtnCarregaxmlClick();
    EXPECT_TRUE(prep.Estado.EscolheArquivo);
    ASSERT_EQ(erp.ui.mensagens().size(), 1);
    EXPECT_EQ(erp.ui.mensagens()[0].texto, "Carregar Lote XML ?");
    ASSERT_EQ(erp.ui.escolhas().size(), 1);
    EXPECT_EQ(erp.ui.escolhas()[0].titulo, "Selecione o XML NF-e");
    EXPECT_EQ(erp.ui.escolhas()[0].filtro, "Arquivos XML (*.XML)|*.XML|Arquivos NFE (*-nfe.XML)|*-nfe.XML|");
    EXPECT_TRUE(erp.linhasLog().isEmpty());
    EXPECT_EQ(erp.ui.habilitacoes(), (QList<QPair<QString, bool>>{{"dxbtnCarregaLote", false}, {"dxbtnCarregaLote", true}}));

    // A chosen file is staged.
    erp.ui.proximoArquivo(grava("Nota Fiscal Nº 1.xml", NfeProcNumerada(1)));
    comandos.actCarregaXMLExecute();
    EXPECT_EQ(notaC().RecordCount(), 1);
    EXPECT_EQ(prep.Estado.ArquivoXML, u8("Nota Fiscal Nº 1.xml"));
    EXPECT_EQ(prep.Estado.PastaXML, pastaNFe() + "/");
    EXPECT_EQ(linhasCom(u8("Carregando arquivo NF-e !")).size(), 1);
    EXPECT_FALSE(erp.ui.ocupadoHistorico().last());

    // Another extension is refused before anything is touched: the staged invoice stays.
    erp.ui.proximoArquivo(grava("nota.txt", NfeProcNumerada(2)));
    try {
        comandos.actCarregaXMLExecute();
        ADD_FAILURE() << "sem erro";
    } catch (const ELumexo &e) {
        EXPECT_EQ(e.Message(), u8("Arquivo inválido, não carregado !"));
    }
    EXPECT_EQ(cab("Numero_do_Documento").toString(), "000001");
    EXPECT_FALSE(erp.ui.ocupadoHistorico().last());

    // A refusal in this mode is raised, the window enabled first.
    erp.ui.proximoArquivo(grava("texto.xml", QByteArray("sem nota")));
    EXPECT_THROW(comandos.actCarregaXMLExecute(), ELumexo);
    EXPECT_FALSE(erp.ui.ocupadoHistorico().last());
}

TEST_F(CarregaArquivos, PastaFicaComOPrimeiroArquivoQueCarrega)
{
    configura("DIRETORIONFE", pastaNFe());
    grava("a.xml", QByteArray("nada"));
    grava("b.XML", QByteArray("<nfe>incompleta"));
    grava("c.xml", NfeProcNumerada(7));
    grava("d.xml", NfeProcNumerada(8));
    grava("e.txt", NfeProcNumerada(9)); // not offered: only ".xml" names
    prep.Estado.EscolheArquivo = false;
    comandos.actCarregaXMLExecute();

    EXPECT_EQ(linhasCom("Carregando XML  - ").size(), 3) << log();
    EXPECT_EQ(linhasCom("Erro   : ").size(), 2) << log();
    EXPECT_EQ(prep.Estado.ArquivoXML, "c.xml");
    EXPECT_EQ(cab("Numero_do_Documento").toString(), "000007");
    EXPECT_TRUE(QDir(pastaNFe() + "/Importado").exists());
    EXPECT_TRUE(erp.ui.mensagens().isEmpty());

    // When no file loads, every one is tried, nothing stays staged and no box is shown.
    QFile::remove(pastaNFe() + "/c.xml");
    QFile::remove(pastaNFe() + "/d.xml");
    erp.log.Clear();
    comandos.actCarregaXMLExecute();
    EXPECT_EQ(linhasCom("Carregando XML  - ").size(), 2);
    EXPECT_TRUE(notaC().IsEmpty());
    EXPECT_TRUE(erp.ui.mensagens().isEmpty());
}

TEST_F(CarregaArquivos, PastaPedidaNoDialogoQuandoNaoConfigurada)
{
    // Cancelled: nothing logged, the key stays empty.
    erp.ui.proximaPasta(QString());
    prep.Estado.EscolheArquivo = false;
    comandos.actCarregaXMLExecute();
    EXPECT_TRUE(erp.linhasLog().isEmpty());
    EXPECT_EQ(prep.Estado.LeConfiguracao("CONFIG", "DIRETORIONFE", "?"), "");
    ASSERT_EQ(erp.ui.escolhas().size(), 1);
    EXPECT_EQ(erp.ui.escolhas()[0].titulo, u8("Selecione a pasta com os arquivos para importaçäo"));

    // Chosen: written back; an empty folder gives the warning naming it.
    erp.ui.proximaPasta(pastaNFe());
    comandos.actCarregaXMLExecute();
    EXPECT_EQ(prep.Estado.LeConfiguracao("CONFIG", "DIRETORIONFE"), pastaNFe());
    ASSERT_EQ(erp.ui.mensagens().size(), 1);
    EXPECT_EQ(erp.ui.mensagens()[0].texto, u8("Näo existem XMLs para importar na pasta ") + pastaNFe() + "/");
    EXPECT_EQ(erp.ui.mensagens()[0].tipo, TTipoMensagem::MsAtencao);
}

TEST_F(CarregaArquivos, LoteSegueDepoisDeUmaNotaRecusada)
{
    configura("DIRETORIONFE", pastaNFe());
    for (int n = 1; n <= 5; ++n)
        grava(QString("nota%1.xml").arg(n), NfeProcNumerada(n));
    erp.insere("N_VENDAS", "NOTAC", {{"Codigo da Empresa", "0001"}, {"Numero do Documento", "000003"}, {"Serie do Documento", "1"},
                                     {"Chave_Acesso_NFe", "35190512345678000195550010000000031000001233"}});
    QFile::copy(pastaNFe() + "/nota1.xml", arquivoTrabalho());
    Registro r;
    comandos.ExecutaLote(TOpcoesLote(), &r);

    EXPECT_TRUE(prep.Estado.ProcessandoLote);
    EXPECT_EQ(r.situacoes(), (QList<TSituacaoArquivo>{TSituacaoArquivo::Preparado, TSituacaoArquivo::Preparado,
                                                       TSituacaoArquivo::Recusado, TSituacaoArquivo::Preparado,
                                                       TSituacaoArquivo::Preparado}));
    EXPECT_EQ(r.concluidos[0].second.Motivo, u8("lançamento ainda não disponível"));
    EXPECT_TRUE(r.concluidos[2].second.Motivo.contains(u8("Nota já existe no sistema")));
    const QStringList linhas = erp.linhasLog();
    EXPECT_TRUE(linhas.value(2).contains("Importando Lote NF-e !")) << log();
    EXPECT_TRUE(linhas.filter("Fim do processamento de Lote NF-e !").size() == 1) << log();
    EXPECT_EQ(linhas.filter("Importando 3 de 5").size(), 1);
    EXPECT_EQ(linhas.filter("XML  - nota3.xml").size(), 1);
    EXPECT_TRUE(linhasCom("Arquivo carregado !").isEmpty()); // not during a batch run
    EXPECT_EQ(erp.ui.progressoMaximoAtual(), 5);
    EXPECT_EQ(erp.ui.progressoPosicaoAtual(), 5);
    EXPECT_FALSE(erp.ui.progressoEstaVisivel());
    EXPECT_EQ(QDir(pasta.path() + "/Logs").entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(QFile::exists(arquivoTrabalho())); // the working folder was cleaned
    EXPECT_TRUE(erp.ui.paginas().isEmpty() || !erp.ui.paginaVisivel("pcItens")); // no pages revealed in a batch
}

// A bad file never stops the batch: each gets its refusal or error and the next file is read.
TEST_F(CarregaArquivos, ArquivosRuinsNaoParamOLote)
{
    grava("0-vazio.xml", QByteArray());
    QString truncado = NfeProcNumerada(1);
    grava("1-truncado.xml", truncado.left(truncado.size() / 2));
    grava("2-txt quebrado.xml", QByteArray("NOTAFISCAL|1|\nA|4.00|NFe35190512345678000195550010000000021000000020|\n"
                                           "B|35|00000002|VENDA|55|1|2|2019-05-02T10:20:30-03:00||1|1|3550308|1|1|4|2|1|1|1|0|1.0|||\n"
                                           "C|EMITENTE LTDA|EMITENTE|111222333444||||3|\nC02|12345678000195|\n"
                                           "H|1||\nI|71288||PERFUME|33030020||5102|UN|muitos|10.00|10.00||UN|1.0000|10.00|||||1||||\n"));
    QFile::link(pastaNFe() + "/nao-existe", pastaNFe() + "/3-ilegivel.xml");
    grava(u8("4-ação çedilha.xml"), NfeProcNumerada(4));
    grava("5-nota.xml", NfeProcNumerada(5));
    grava("6-nota.xml", NfeProcNumerada(6));
    Registro r;
    // The folder vanishes while the batch runs.
    r.aoIniciar = [this](int k) {
        if (k == 7)
            QDir(pastaNFe()).removeRecursively();
    };
    comandos.ExecutaLote({pastaNFe(), {}, false}, &r);

    ASSERT_EQ(r.concluidos.size(), 7) << log();
    const QList<QPair<TSituacaoArquivo, QString>> esperado = {
        {TSituacaoArquivo::Recusado, u8("Arquivo näo carregado ! Näo é um XML de NF-e válido ! ")},
        {TSituacaoArquivo::Recusado, u8("Arquivo não carregado, Nota sem Itens ! ")},
        {TSituacaoArquivo::Recusado, u8("Arquivo inválido, não carregado ! Erro ao ler o campo qCom. Conteúdo inválido = UN")},
        {TSituacaoArquivo::Erro, QString()},
        {TSituacaoArquivo::Preparado, u8("lançamento ainda não disponível")},
        {TSituacaoArquivo::Preparado, u8("lançamento ainda não disponível")},
        {TSituacaoArquivo::Erro, QString()},
    };
    for (int i = 0; i < esperado.size(); ++i) {
        SCOPED_TRACE(r.concluidos[i].first.toStdString());
        EXPECT_EQ(r.concluidos[i].second.Situacao, esperado[i].first);
        if (!esperado[i].second.isEmpty())
            EXPECT_EQ(r.concluidos[i].second.Motivo, esperado[i].second);
        else
            EXPECT_FALSE(r.concluidos[i].second.Motivo.isEmpty());
    }
    EXPECT_EQ(r.concluidos[4].first, u8("4-ação çedilha.xml"));
    EXPECT_EQ(linhasCom("Fim do processamento de Lote").size(), 1);
}

// An unexpected error (here a table the load needs is gone) ends the batch with the closing header
// and the saved log, and reaches the caller.
TEST_F(CarregaArquivos, ErroInesperadoEncerraOLote)
{
    grava("a.xml", NfeProcNumerada(1));
    grava("b.xml", NfeProcNumerada(2));
    QSqlQuery q(erp.dm->Sessao().bd());
    ASSERT_TRUE(q.exec("DROP TABLE " + erp.dm->Sessao().tabelaQualificada("N_CADASTRO", "TPOPERAC")));
    erp.dm->Sessao().esqueceEstruturas();
    Registro r;
    EXPECT_THROW(comandos.ExecutaLote({pastaNFe(), {}, false}, &r), ELumexo);
    ASSERT_EQ(r.concluidos.size(), 1);
    EXPECT_EQ(r.concluidos[0].second.Situacao, TSituacaoArquivo::Erro);
    EXPECT_EQ(linhasCom("Fim do processamento de Lote NF-e !").size(), 1);
    EXPECT_EQ(QDir(pasta.path() + "/Logs").entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(erp.ui.ocupadoHistorico().last());
}

// A dry run stages every file against the ERP as it stood before the run: what a file registers
// is undone after it, and no folder or file is created, moved or changed.
TEST_F(CarregaArquivos, LoteSecoNaoDeixaNadaNoErpNemNaPasta)
{
    grava("a.xml", NfeProcNumerada(1));
    grava("b.xml", NfeProcNumerada(2));
    const QStringList antes = QDir(pastaNFe()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Registro r;
    comandos.ExecutaLote({pastaNFe(), {}, true}, &r);

    EXPECT_EQ(r.situacoes(), (QList<TSituacaoArquivo>{TSituacaoArquivo::Preparado, TSituacaoArquivo::Preparado}));
    EXPECT_EQ(r.concluidos[0].second.Motivo, QString());
    EXPECT_EQ(r.itensCarregados, (QList<int>{2, 2}));
    // Both files registered the same new customer, each inside its own rolled-back transaction.
    EXPECT_EQ(linhasCom("Emitente cadastrado FULANO DE TAL").size(), 2) << log();
    // The NCM both items of each file carry: looked up once per file, and again by the next file.
    EXPECT_EQ(linhasCom(u8("NCM 61091000 não cadastrado no sistema")).size(), 2) << log();
    for (const char *tabela : {"DESTINAT", "CIDADES", "PAISES"})
        EXPECT_EQ(erp.contaLinhas("N_CADASTRO", tabela), 0) << tabela;
    EXPECT_EQ(erp.contaLinhas("N_VENDAS", "ESTADOS"), 0);
    EXPECT_EQ(erp.contaLinhas("N_ESTOQUE", "NCM"), 0);
    EXPECT_EQ(QDir(pastaNFe()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
}

// Files named on the command line are taken exactly, in the order given.
TEST_F(CarregaArquivos, ArquivosDadosNaOrdemDada)
{
    const QString b = grava("b.xml", NfeProcNumerada(2));
    const QString a = grava("a.xml", NfeProcNumerada(1));
    Registro r;
    comandos.ExecutaLote({QString(), {b, a, pastaNFe() + "/sumiu.xml"}, true}, &r);
    EXPECT_EQ(r.iniciados, (QStringList{"1/3 b.xml", "2/3 a.xml", "3/3 sumiu.xml"}));
    EXPECT_EQ(r.situacoes(), (QList<TSituacaoArquivo>{TSituacaoArquivo::Preparado, TSituacaoArquivo::Preparado,
                                                       TSituacaoArquivo::Erro}));
}

// An import that does what the posting does inside a batch's group: one NOTAC row in a savepoint of
// its own, undone alone when it fails; the file is moved (here: noted) only once the group commits.
// What it does with each file is scripted by the file's number.
struct ImportadorRoteirizado final : TImportadorNota {
    enum Acao { Grava, Recusa, Falha, FalhaDoBanco, GravaEPara };
    TDM_BDE *dm = nullptr;
    TCarregaArquivos *comandos = nullptr;
    QList<Acao> roteiro;
    QStringList movidos;
    QList<int> profundidades; // the session's transaction depth at each call
    int chamada = 0;
    TResultadoArquivo Importa(TPreparacao &, bool) override
    {
        const int n = ++chamada;
        profundidades << dm->Sessao().profundidadeTransacao();
        const Acao acao = roteiro.value(n - 1, Grava);
        if (acao == Recusa)
            return {TSituacaoArquivo::Recusado, "recusada"};
        TTransacaoErp ponto(dm->Sessao());
        TQueryErp q(&dm->Sessao(), "N_VENDAS");
        q.SetSQL("insert into \":N_VENDAS:NOTAC\" (\"Codigo da Empresa\", \"Numero do Documento\", \"Serie do Documento\") "
                 "values ('0009', :n, '1')");
        q.SetParam("n", QString("9%1").arg(n, 5, 10, QChar('0')));
        q.ExecSQL();
        if (acao == Falha)
            throw ELumexo("a nota falhou");
        if (acao == FalhaDoBanco)
            throw EDBEngineError("disco cheio", {CodigoErroBanco::NotOpen});
        ponto.commit();
        if (acao == GravaEPara)
            comandos->PedeParada();
        TResultadoArquivo r{TSituacaoArquivo::Importado, QString()};
        const QString nome = QString("nota%1.xml").arg(n);
        r.ArquivaAposConfirmar = [this, nome] {
            movidos << nome;
            return true;
        };
        return r;
    }
};

class LoteEmGrupo : public PreparacaoTeste {
protected:
    ImportadorRoteirizado importador;
    TCarregaArquivos comandos{prep, importador};
};

// Groups of invoices per transaction: a refused invoice leaves its group alone; an invoice's own
// failure ends the batch after the group's earlier invoices commit; an error of the store ends it
// with the whole group undone, its files left and reported as not imported; a stop asked for
// commits the group. A file is reported imported only once its group committed.
TEST_F(LoteEmGrupo, ConfirmaMoveERelataPorGrupo)
{
    using A = ImportadorRoteirizado::Acao;
    using S = TSituacaoArquivo;
    struct Caso {
        const char *nome;
        int grupo;
        QList<A> roteiro;
        bool encerraComErro;
        QList<S> situacoes; // by file, in the batch's order
        QStringList movidos;
        int notas; // NOTAC rows in the ERP afterwards
    };
    const Caso casos[] = {
        {"uma recusada no grupo", 2, {A::Grava, A::Recusa, A::Grava, A::Grava, A::Grava}, false,
         {S::Importado, S::Recusado, S::Importado, S::Importado, S::Importado}, {"nota1.xml", "nota3.xml", "nota4.xml", "nota5.xml"}, 4},
        {"falha da nota no meio do grupo", 3, {A::Grava, A::Grava, A::Falha}, true, {S::Importado, S::Importado, S::Erro},
         {"nota1.xml", "nota2.xml"}, 2},
        {"erro do banco no meio do grupo", 3, {A::Grava, A::Grava, A::FalhaDoBanco}, true, {S::Erro, S::Erro, S::Erro}, {}, 0},
        {"parada pedida", 5, {A::Grava, A::GravaEPara}, false, {S::Importado, S::Importado}, {"nota1.xml", "nota2.xml"}, 2},
        {"uma transação por nota", 1, {A::Grava, A::Grava, A::FalhaDoBanco}, true, {S::Importado, S::Importado, S::Erro},
         {"nota1.xml", "nota2.xml"}, 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(pastaNFe()).removeRecursively();
        QDir().mkpath(pastaNFe());
        for (int n = 1; n <= 5; ++n)
            grava(QString("nota%1.xml").arg(n), NfeProcNumerada(n));
        QSqlQuery(erp.dm->Sessao().bd()).exec("delete from " + erp.dm->Sessao().tabelaQualificada("N_VENDAS", "NOTAC"));
        importador.movidos.clear();
        importador.profundidades.clear();
        importador.chamada = 0;
        importador.dm = erp.dm.get();
        importador.comandos = &comandos;
        importador.roteiro = c.roteiro;
        // Whenever a file is reported imported its group is committed and its file moved.
        struct Observa final : TObservadorLote {
            ImportadorRoteirizado *imp;
            QMap<QString, S> situacoes;
            QStringList problemas;
            void ArquivoConcluido(const QString &caminho, const TResultadoArquivo &r) override
            {
                const QString nome = QFileInfo(caminho).fileName();
                situacoes.insert(nome, r.Situacao);
                if (r.Situacao == S::Importado && (imp->dm->Sessao().profundidadeTransacao() != 0 || !imp->movidos.contains(nome)))
                    problemas << nome + " relatada importada antes da confirmação";
                if (r.Situacao == S::Erro && imp->movidos.contains(nome))
                    problemas << nome + " movida e relatada com erro";
            }
        } o;
        o.imp = &importador;
        if (c.encerraComErro)
            EXPECT_THROW(comandos.ExecutaLote({pastaNFe(), {}, false, c.grupo}, &o), ELumexo);
        else
            comandos.ExecutaLote({pastaNFe(), {}, false, c.grupo}, &o);
        EXPECT_TRUE(o.problemas.isEmpty()) << o.problemas.join("; ").toStdString();
        EXPECT_EQ(o.situacoes.values(), c.situacoes);
        EXPECT_EQ(importador.movidos, c.movidos);
        EXPECT_EQ(erp.contaLinhas("N_VENDAS", "NOTAC"), c.notas);
        EXPECT_EQ(erp.dm->Sessao().profundidadeTransacao(), 0);
        EXPECT_FALSE(prep.Estado.ImportandoEmGrupo);
        for (int p : importador.profundidades)
            EXPECT_EQ(p, c.grupo > 1 ? 1 : 0);
    }
}

// The register lookups of a batch are prepared once and kept, yet every file reads the register as it
// is then: a product another station registers or changes between two files of a dry run is seen by
// the next file.
TEST_F(CarregaArquivos, CadastroAlteradoEntreArquivosDoLoteEVisto)
{
    const auto nota = [](int numero) {
        QString xml = NfeProcNumerada(numero);
        xml.replace("<cProd>A1</cProd><cEAN>SEM GTIN</cEAN>", "<cProd>A1</cProd><cEAN>7891000000011</cEAN>");
        return xml;
    };
    for (int n = 1; n <= 4; ++n)
        grava(QString("%1.xml").arg(n), nota(n));
    struct Descricoes final : TObservadorLote {
        QStringList descricoes;
        std::function<void(int)> aoIniciar;
        void ArquivoIniciado(int k, int, const QString &) override { aoIniciar(k); }
        void ArquivoCarregado(const QString &, const TPreparacao &p) override
        {
            TDataSetMemoria &itens = p.Datasets.NotaI();
            ASSERT_TRUE(itens.Locate("Item_do_Documento", {1}));
            descricoes << itens.Value("Descricao_do_Item").toString();
        }
        void ArquivoConcluido(const QString &, const TResultadoArquivo &) override {}
    } r;
    const QString itens = "update \":N_ESTOQUE:ITENS\" set ";
    r.aoIniciar = [&](int k) {
        if (k == 2)
            erp.insere("N_ESTOQUE", "ITENS", {{"Codigo do Item", "P0001"}, {"Tipo do Item", "P"}, {"Descricao do Item", "CAMISA"},
                                              {"Codigo de Barras", "7891000000011"}, {"NCM", "61091000"}, {"Inativo", "N"}});
        else if (k == 3)
            erp.executa("N_ESTOQUE", itens + "\"Descricao do Item\" = 'CAMISA NOVA'");
        else if (k == 4)
            erp.executa("N_ESTOQUE", itens + "\"Inativo\" = 'S'");
    };
    comandos.ExecutaLote({pastaNFe(), {}, true}, &r);
    ASSERT_EQ(r.descricoes.size(), 4) << log();
    EXPECT_NE(r.descricoes[0], "CAMISA");
    EXPECT_EQ(r.descricoes[1], "CAMISA");
    EXPECT_EQ(r.descricoes[2], "CAMISA NOVA");
    EXPECT_NE(r.descricoes[3], "CAMISA NOVA"); // inactive: nothing of the product is copied
}

} // namespace
