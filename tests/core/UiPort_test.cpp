/*
 * Tests the two UI ports the core talks to. UiPortRoteirizada answers questions and file or folder
 * choices from queues the test fills, and records every call so later checks can read what was
 * shown. UiPortTerminal answers confirmations by a fixed rule and writes each message as one line.
 * TMensagens goes through the process port, so tests that use it install one with PortaDoProcesso
 * for their own scope.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "core/Erro.h"
#include "core/Mensagens.h"
#include "core/UiPortRoteirizada.h"
#include "core/UiPortTerminal.h"

namespace {

using B = TBotoesMensagem;
namespace R = ResultadoModal;

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Installs a port for one test and restores the silent one afterwards.
class PortaDoProcesso {
public:
    explicit PortaDoProcesso(UiPort *p) { UiPort::define(p); }
    // As a destructor, the reset also runs when an ASSERT leaves the test early, so no later test
    // reaches a port that no longer exists.
    ~PortaDoProcesso() { UiPort::define(nullptr); }
};

// Rewinds so the whole file is read from its start, in 512-byte chunks until fread returns 0; the
// position is left at the end.
QByteArray conteudo(FILE *f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray r;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        r.append(buf, qsizetype(n));
    return r;
}

} // namespace

TEST(UiPortRoteirizada, PerguntasUsamAFilaEAvisosNao)
{
    UiPortRoteirizada ui;
    PortaDoProcesso porta(&ui);
    ui.proximaResposta(R::mrYes);
    ui.proximaResposta(R::mrNo);

    TMensagens::MSG_Atencao("Arquivo sem itens"); // a notice does not take the queued "Sim"
    // Takes the first queued answer, mrYes, so the confirmation returns true; the next call takes
    // mrNo and returns false.
    EXPECT_TRUE(TMensagens::MSG_Conf_Geral("Carregar Lote XML ?"));
    EXPECT_FALSE(TMensagens::MSG_Conf_Geral("Confirma Importar NF-e 000123 ?", 7));
    // Both queued answers were used up by the two questions, none by the notice, and no question
    // went unanswered.
    EXPECT_EQ(ui.respostasPendentes(), 0);
    EXPECT_EQ(ui.naoRespondidas(), 0);

    // Queue empty: the cautious answer, recorded as unanswered.
    EXPECT_FALSE(TMensagens::MSG_Conf_Geral("Apagar tudo ?"));
    // With Ok and Cancelar the cautious answer is mrCancel; this and the previous question make
    // the two unanswered calls.
    EXPECT_EQ(TMensagens::Mostra("Gravar?", TTipoMensagem::MsConfirmacao, {B::BtOk, B::BtCancelar}), R::mrCancel);
    EXPECT_EQ(ui.naoRespondidas(), 2);

    // Notices are recorded too: the notice, three confirmations and the Mostra call make five, and
    // index 2 is the one with help context 7.
    ASSERT_EQ(ui.mensagens().size(), 5);
    const auto &conf = ui.mensagens()[2];
    EXPECT_EQ(conf.texto, "Confirma Importar NF-e 000123 ?");
    EXPECT_EQ(conf.tipo, TTipoMensagem::MsConfirmacao);
    EXPECT_EQ(conf.botoes, (TMsgBotoes{B::BtSim, B::BtNao}));
    EXPECT_EQ(conf.ajuda, 7);
    EXPECT_EQ(conf.resposta, R::mrNo);
    EXPECT_TRUE(conf.respondida);
    EXPECT_EQ(ui.mensagens()[0].tipo, TTipoMensagem::MsAtencao);
    // Index 3 is "Apagar tudo ?", asked after the queue ran out.
    EXPECT_FALSE(ui.mensagens()[3].respondida);
    EXPECT_EQ(ui.textosMensagens().first(), "Arquivo sem itens");
}

TEST(UiPortRoteirizada, ArquivosEPastasVemDaFilaOuSaoCancelados)
{
    UiPortRoteirizada ui;
    ui.proximoArquivo("/tmp/nota.xml");
    ui.proximaPasta("/tmp/notas");
    EXPECT_EQ(ui.respostasPendentes(), 2);
    // Answers are taken by kind, not by the order they were queued: the folder is asked for first
    // and still gets the folder.
    EXPECT_EQ(ui.escolhePasta("Pasta", "/"), "/tmp/notas");
    EXPECT_EQ(ui.escolheArquivo("Abrir", "/tmp", "*.xml"), "/tmp/nota.xml");
    // No file answer is left, so the choice is cancelled, returned as an empty string and counted
    // as unanswered.
    EXPECT_EQ(ui.escolheArquivo("Abrir", "/tmp", "*.xml"), QString());
    ASSERT_EQ(ui.escolhas().size(), 3);
    EXPECT_TRUE(ui.escolhas()[0].pasta);
    EXPECT_EQ(ui.escolhas()[1].filtro, "*.xml");
    EXPECT_FALSE(ui.escolhas()[2].respondida);
    EXPECT_EQ(ui.naoRespondidas(), 1);
}

TEST(UiPortRoteirizada, RegistraTudoQueFoiMostrado)
{
    UiPortRoteirizada ui;
    ui.progressoVisivel(true);
    ui.progressoMaximo(11);
    ui.progressoPosicao(3);
    ui.processaMensagens();
    ui.ocupado(true);
    ui.mostraPagina("pcItens", true);
    ui.mostraPagina("Panel1", false);
    ui.mostraPagina("pcItens", false);
    ui.mostraAbasDetalhe(true);
    ui.marcaInvalido("cbEmpresa", u8("Empresa obrigatória"));
    ui.marcaInvalido("grdItens", "Item sem código");
    ui.marcaInvalido("cbEmpresa", "");
    ui.observacao("obs");
    ui.progressoVisivel(false);

    using P = UiPortRoteirizada::Progresso;
    // Visibility is logged as 1 or 0, so the whole sequence of progress calls is kept in call
    // order.
    const QList<UiPortRoteirizada::EventoProgresso> esperado{
        {P::Visivel, 1}, {P::Maximo, 11}, {P::Posicao, 3}, {P::Visivel, 0}};
    EXPECT_EQ(ui.progresso(), esperado);
    EXPECT_FALSE(ui.progressoEstaVisivel());
    // The last position survives hiding the bar.
    EXPECT_EQ(ui.progressoPosicaoAtual(), 3);
    EXPECT_EQ(ui.processamentos(), 1);
    EXPECT_EQ(ui.ocupadoHistorico(), QList<bool>{true});
    EXPECT_FALSE(ui.paginaVisivel("pcItens"));
    EXPECT_EQ(ui.paginas().size(), 3);
    EXPECT_EQ(ui.abasDetalhe(), QList<bool>{true});
    // An empty text clears that control's mark, so only grdItens remains, while the history keeps
    // all three calls.
    EXPECT_EQ(ui.marcas().size(), 1);
    EXPECT_EQ(ui.marcas().value("grdItens"), u8("Item sem código"));
    EXPECT_EQ(ui.historicoMarcas().size(), 3);
    EXPECT_EQ(ui.observacoes(), QStringList{"obs"});
}

TEST(UiPortRoteirizada, NomeDesconhecidoDePaginaOuControleFalha)
{
    UiPortRoteirizada ui;
    // Pages by caption or object name, controls by object name: all of the window's own names.
    ui.mostraPagina(u8("Cobrança"), false);
    ui.habilita("tsCobranca", true);
    // Names are matched exactly: below, "Dados do item" differs only in case and fails, as does
    // "Cobranca" without the cedilla.
    ui.paginaAtiva(u8("Dados do Item"));
    ui.defineTexto("lbArquivo", "nota.xml");
    ui.marcaInvalido("cbEmpresa", "Informe a Empresa destino");
    EXPECT_EQ(ui.texto("lbArquivo"), "nota.xml");
    EXPECT_EQ(ui.paginasAtivas(), QStringList{u8("Dados do Item")});

    // A misspelt name is an error, whatever the call.
    const std::function<void()> chamadas[] = {
        [&] { ui.mostraPagina("Cobranca", true); },
        [&] { ui.habilita("dxbtnCarregaLotes", false); },
        [&] { ui.paginaAtiva("Dados do item"); },
        [&] { ui.defineTexto("lblArquivo", "x"); },
        [&] { ui.marcaInvalido("edtEmpresa", "x"); },
    };
    // Each call gets its own EXPECT_THROW, so one misspelt name that is accepted does not hide the
    // others.
    for (const auto &chamada : chamadas)
        EXPECT_THROW(chamada(), ELumexo);
    // A test's own control can be made known.
    ui.conheceNome("edtExtra");
    EXPECT_NO_THROW(ui.marcaInvalido("edtExtra", "x"));
}

TEST(UiPortTerminal, RespondePelaRegra)
{
    using RC = UiPortTerminal::RespostaConfirmacao;
    // The expected answer for one set of buttons under each rule: comSim with
    // RespostaConfirmacao::Sim, comNao with Nao.
    struct Caso {
        TMsgBotoes botoes;
        int comSim;
        int comNao;
    };
    const Caso casos[] = {
        {{B::BtSim, B::BtNao}, R::mrYes, R::mrNo},
        {{B::BtOk}, R::mrNone, R::mrNone},
        {{B::BtOk, B::BtAjuda}, R::mrNone, R::mrNone},
        {{B::BtOk, B::BtCancelar}, R::mrCancel, R::mrCancel},
        {{B::BtAborte, B::BtRepetir, B::BtIgnorar}, R::mrAbort, R::mrAbort},
        {{B::BtSim, B::BtNao, B::BtTudoSim, B::BtTudoNao}, R::mrYes, R::mrNo},
        {{B::BtTudoSim, B::BtTudoNao}, R::mrYesToAll, R::mrNoToAll},
        {{B::BtTudo, B::BtCancelar}, R::mrAll, R::mrCancel},
    };
    // The rule changes the answer only where the set has Sim/Nao, the two 'to all' buttons or
    // Tudo. A lone Ok gives mrNone, and Cancelar or Aborte gives that button whatever the rule.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.botoes.size());
        EXPECT_EQ(UiPortTerminal::responde(RC::Sim, c.botoes), c.comSim);
        EXPECT_EQ(UiPortTerminal::responde(RC::Nao, c.botoes), c.comNao);
    }
}

TEST(UiPortTerminal, EscreveMensagensEResposta)
{
    FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    {
        UiPortTerminal ui(UiPortTerminal::RespostaConfirmacao::Sim, f);
        // Declared after ui, so it is destroyed first and the process port is reset before the UI
        // port it points to ends.
        PortaDoProcesso porta(&ui);
        TMensagens::MSG_Atencao(u8("Arquivo inválido"));
        TMensagens::MSG_Erro("Falha");
        TMensagens::MSG_Informacao("Pronto");
        EXPECT_TRUE(TMensagens::MSG_Conf_Geral("Carregar Lote XML ?"));
        // Not a terminal: the progress bar draws nothing.
        ui.progressoVisivel(true);
        ui.progressoMaximo(10);
        ui.progressoPosicao(5);
        ui.progressoVisivel(false);
        // The terminal cannot offer a folder choice: it returns an empty string and writes a line
        // saying the choice was cancelled.
        EXPECT_EQ(ui.escolhePasta("Selecione a pasta", "/"), QString());
        ui.marcaInvalido("cbEmpresa", "");
    }
    // Only the messages, the automatic answer and the cancelled choice reach the file; the
    // progress calls and the empty invalid mark write nothing.
    EXPECT_EQ(QString::fromUtf8(conteudo(f)),
              u8("Atenção: Arquivo inválido\n"
                 "Erro: Falha\n"
                 "Informação: Pronto\n"
                 "Confirmação: Carregar Lote XML ? -> Sim (resposta automática)\n"
                 "Selecione a pasta: escolha de pasta indisponível no terminal (cancelada)\n"));
    std::fclose(f);
}
