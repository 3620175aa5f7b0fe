/*
 * Posts one staged invoice into the ERP and, once the data is committed, moves its XML file into
 * the month's archive folder. actImportaExecute validates the invoice, asks for confirmation when
 * a single file was chosen and checks the transaction depth. Inside one transaction it runs
 * verificaDuplicata and posta: reversal of an earlier posting, header, items with stock,
 * references, installments, then reversal and re-creation of cash, receivable and payable entries,
 * and the client record. Refusals become a result, and other errors are rethrown; both first close
 * the written tables and empty the staged rows. m_p and the flags in m_estado are shared by every
 * step.
 */
#include "posting/Importacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QSet>
#include <optional>

#include "core/Bibliot.h"
#include "core/Erro.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/UiPort.h"
#include "data/RotinasDataSet.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/QueryErp.h"
#include "erpdb/TransacaoErp.h"
#include "erpdb/VarreduraErp.h"
#include "model/Espera.h"
#include "posting/ContasPagar.h"
#include "posting/ContasReceber.h"
#include "posting/EstoqueItem.h"
#include "posting/MovimentoCaixa.h"
#include "posting/PerfilPostagem.h"
#include "posting/RegistrosNota.h"
#include "posting/RegrasLancamento.h"
#include "posting/ValidaImportacao.h"
#include "staging/DiarioLote.h"

using ValoresPostagem::texto;

namespace {
// The pause after creating the month's archive folder.
constexpr int kEsperaPastaMes = 5000;

const char *const kJaExiste = "Arquivo não carregado\r\nNota já existe no sistema\r\nFaça a exclusão antes de importar novamente";

// An invoice found in the ERP once the posting holds the store's write lock: another station
// posted it (or another invoice with its number) after this file was loaded.
class ENotaExistente : public ELumexo {
public:
    using ELumexo::ELumexo;
};

// Does nothing for a null or closed set. Otherwise it cancels any pending edit and then deletes
// the first row until the set is empty.
void esvazia(TDataSet *ds)
{
    if (!ds || !ds->Active())
        return;
    if (ds->State() != TDataSetState::dsBrowse)
        ds->Cancel();
    while (!ds->IsEmpty()) {
        ds->First();
        ds->Delete();
    }
}
}

TImportacao::TImportacao(TDM_BDE &dm, TEstadoUnidade &estado, const TNotaPreparada &nota)
    : m_dm(dm), m_estado(estado), m_p(dm, nota)
{
}

void TImportacao::habilitaComandos(bool incluiConsulta)
{
    // Re-enables the commands and hides the progress bar; the item query and tax buttons come back
    // only when incluiConsulta is set.
    UiPort &ui = UiPort::atual();
    for (const QString &c : {ControlesImportacao::Fechar, ControlesImportacao::Atualizar, ControlesImportacao::CarregaXML,
                             ControlesImportacao::CarregaLote, ControlesImportacao::BotaoLote})
        ui.habilita(c, true);
    if (incluiConsulta) {
        ui.habilita(ControlesImportacao::ConsultaItens, true);
        ui.habilita(ControlesImportacao::BotaoImpostos, true);
    }
    ui.progressoPosicao(0);
    ui.progressoVisivel(false);
    ui.processaMensagens();
    ui.ocupado(false);
}

TResultadoImportacao TImportacao::actImportaExecute()
{
    TResultadoImportacao r;
    UiPort &ui = UiPort::atual();
    TValidaImportacao valida(m_p);
    // The measurement is held in an optional so that reset ends it right after validation instead
    // of at the end of the function.
    std::optional<PerfilPostagem::Medida> validacao(std::in_place, PerfilPostagem::Validacao);
    const bool validada = valida.Valida_Importacao();
    validacao.reset();
    if (!validada) {
        r.situacao = TResultadoImportacao::Situacao::Recusado;
        r.erros = valida.Erros();
        return r;
    }
    if (m_estado.EscolheArquivo) {
        const QString t = AlinhaTexto(m_p.C(QStringLiteral("Numero_do_Documento")) + QStringLiteral(" ?"), 6, QStringLiteral("N"));
        // Declining re-enables the commands and returns r as default-built, before any transaction
        // is opened.
        if (!TMensagens::MSG_Conf_Geral(QStringLiteral("Confirma Importar ") + m_estado.DescricaoDocumento + u' ' + t)) {
            habilitaComandos(false);
            return r;
        }
    }
    // In a batch's group the invoice posts inside the group's transaction, in a savepoint of its own.
    const bool emGrupo = m_estado.ProcessandoLote && m_estado.ImportandoEmGrupo && !m_estado.EscolheArquivo;
    // In a group the group's transaction must be the only one open (depth 1); otherwise none may
    // be open. Any other depth throws before the UI is touched.
    if (TSessaoErp &s = m_dm.Sessao(); s.profundidadeTransacao() != (emGrupo ? 1 : 0))
        throw ELumexo(QStringLiteral("A importação não pode começar dentro de outra transação do ERP."));

    ui.ocupado(true);
    if (m_estado.EscolheArquivo)
        Log().Cabecalho(QStringLiteral("Importando dados ") + m_estado.DescricaoDocumento, false);
    // Step 21, whatever happens from here on.
    struct Restaura {
        // The destructor runs on every exit after this point, whether by return or by exception.
        TImportacao *i;
        ~Restaura() { i->habilitaComandos(false); }
    } restaura{this};

    // A header row left pending by an earlier failure is dropped, never written.
    if (m_dm.NotaC.Active() && m_dm.NotaC.State() != TDataSetState::dsBrowse)
        m_dm.NotaC.Cancel();
    for (const QString &c : {ControlesImportacao::ConsultaItens, ControlesImportacao::Fechar, ControlesImportacao::CarregaXML,
                             ControlesImportacao::CarregaLote, ControlesImportacao::Atualizar, ControlesImportacao::BotaoImpostos})
        ui.habilita(c, false);
    m_estado.FImportando = true;
    // These key fields are copied now because limpa empties the staged rows that m_p reads, and
    // destinoArquivo needs them afterwards.
    m_numero = m_p.C(QStringLiteral("Numero_do_Documento"));
    // The invoice, for the journal of its move: the staged rows are emptied before the move.
    m_chave = m_p.C(QStringLiteral("Chave_Acesso_NFe")).trimmed();
    m_empresa = m_p.C(QStringLiteral("Codigo_da_Empresa"));
    m_serie = m_p.C(QStringLiteral("Serie_do_Documento"));
    m_emissao = m_p.CData(QStringLiteral("Data_de_Emissao"));

    std::exception_ptr falha;
    std::optional<TResultadoImportacao::Situacao> desistencia;
    QString motivo;
    bool confirmando = false;
    // A batch's invoice in a transaction of its own: its move is journalled before the commit, as a
    // group's are, so that a kill between the commit and the move leaves it to the next batch.
    TDiarioLote diario;
    try {
        TTransacaoErp transacao(m_dm.Sessao());
        try {
            verificaDuplicata();
            posta();
            PerfilPostagem::Medida medida(PerfilPostagem::Confirmacao);
            // Only outside a group does commit end the whole transaction, so only then can a lost
            // connection leave the outcome unknown.
            confirmando = !emGrupo; // in a group this only releases the savepoint
            // Only a batch invoice with its own transaction writes the journal here; in a group
            // the move is left to the caller through arquivoPendente.
            if (confirmando && m_estado.ProcessandoLote && !m_estado.EscolheArquivo) {
                const TArquivoImportado a = destinoArquivo(r);
                const QString origem = CaminhosErp::caminhoLocal(a.pastaXML + a.arquivo);
                const QString erro = diario.Escreve(QFileInfo(origem).absolutePath(),
                                                    {{origem, CaminhosErp::caminhoLocal(a.pastaMes), a.chave, a.empresa, a.numero, a.serie}});
                // A journal that cannot be written only logs a warning and does not stop the
                // commit.
                if (!erro.isEmpty())
                    Log().Texto().Atencao(QStringLiteral("Não foi possível registrar na pasta o arquivo a mover depois da confirmação (%1).").arg(erro));
            }
            transacao.commit();
        } catch (...) {
            // The rest of the group commits after this: the savepoint must be undone for certain. An
            // undo that fails raises its own error, which ends the batch and rolls back the group.
            if (emGrupo)
                transacao.rollback();
            throw;
        }
    } catch (const ENotaExistente &e) {
        // A duplicate found under the lock is a refusal: the batch goes on and the file stays in
        // place.
        desistencia = TResultadoImportacao::Situacao::Recusado;
        motivo = e.Message();
    } catch (const ERegistroBloqueado &e) {
        // A locked record is reported as an error result rather than rethrown.
        desistencia = TResultadoImportacao::Situacao::Erro;
        motivo = e.Message();
    } catch (const EDBEngineError &e) {
        // A row another station holds, met outside the steps that wait for it: the same outcome.
        if (e.Tem(CodigoErroBanco::Locked)) {
            desistencia = TResultadoImportacao::Situacao::Erro;
            motivo = e.Message() + QStringLiteral(" A nota não foi importada, nada dela foi gravado e o arquivo continua na pasta.");
        } else if (e.Tem(CodigoErroBanco::ConexaoPerdida)) {
            // The server undoes an open transaction whose connection dropped; only a drop during the
            // commit leaves its outcome unknown.
            falha = std::make_exception_ptr(EDBEngineError(
                confirmando ? QStringLiteral("Conexão com o servidor perdida durante a confirmação da nota %1: não é possível saber se ela "
                                             "foi gravada. Rode o lote de novo quando o servidor voltar: se a nota foi gravada, ela será "
                                             "recusada como já existente no sistema; se não, será importada.")
                                  .arg(m_numero)
                            : QStringLiteral("Conexão com o servidor perdida: a nota %1 não foi gravada (nada dela ficou no ERP) e o "
                                             "arquivo continua na pasta.")
                                  .arg(m_numero),
                {CodigoErroBanco::ConexaoPerdida}));
        } else {
            // Any other database error is kept and rethrown after cleanup.
            falha = std::current_exception();
        }
    } catch (...) {
        falha = std::current_exception();
    }
    // Cleanup runs before any rethrow. Failures inside limpa are swallowed so that they cannot
    // hide the original error or refusal.
    if (falha || desistencia) {
        fechaTabelasGravadas();
        try {
            limpa();
        } catch (...) {
        }
        if (falha)
            std::rethrow_exception(falha);
        // Rolled back as a whole: the file stays where it is and the batch goes on.
        Log().Texto().Erro(motivo);
        if (m_estado.ProcessandoLote) {
            try {
                // In a batch the log is saved after each refused invoice; a failure to save is
                // ignored.
                salvaLog();
            } catch (...) {
            }
        }
        r.situacao = *desistencia;
        r.erros = QStringList{motivo};
        return r;
    }
    {
        PerfilPostagem::Medida medida(PerfilPostagem::Limpeza);
        limpa();
    }
    PerfilPostagem::contaPostagem();
    r.situacao = TResultadoImportacao::Situacao::Importado;
    // The result names the first ERP entry the posting recorded, or the document number when it
    // recorded none.
    r.lancamento = m_p.Lancamentos.isEmpty() ? m_numero : m_p.Lancamentos.first();
    // In a group the file is not moved and the journal stays untouched, since this path never
    // wrote it.
    if (emGrupo) {
        // Committed with the group, and only then moved: until that the file stays where it is.
        r.arquivoPendente = destinoArquivo(r);
        return r;
    }
    PerfilPostagem::Medida medida(PerfilPostagem::Arquivo);
    arquiva(r);
    // The journal entry is deleted only after a successful move; otherwise it stays for the next
    // batch to finish the move.
    if (r.arquivado)
        diario.Apaga();
    return r;
}

TArquivoImportado TImportacao::destinoArquivo(const TResultadoImportacao &r) const
{
    TArquivoImportado a;
    // PastaMes is set in posta from the emission date, so this is valid only after posting.
    a.pastaMes = m_estado.PastaImportado + m_p.PastaMes;
    a.pastaXML = m_estado.PastaXML;
    a.arquivo = m_estado.ArquivoXML;
    a.descricao = m_estado.DescricaoDocumento;
    a.lancamento = r.lancamento;
    a.chave = m_chave;
    a.empresa = m_empresa;
    a.numero = m_numero;
    a.serie = m_serie;
    return a;
}

void TImportacao::verificaDuplicata()
{
    const QString chave = m_p.C(QStringLiteral("Chave_Acesso_NFe")).trimmed();
    // A file without an access key skips this first check and is judged by company, number and
    // series alone.
    if (!chave.isEmpty()) {
        // Through the header table's cursor: its statement is prepared once for the whole batch.
        if (!m_dm.NotaC.Active())
            m_dm.NotaC.Open();
        // Any NOTAC row carrying the same access key refuses the invoice, whatever its number.
        if (!m_dm.NotaC.IdentidadesOnde(QStringLiteral("Chave_Acesso_NFe"), {chave}).isEmpty())
            throw ENotaExistente(QString::fromUtf8(kJaExiste));
    }
    // The same company, number and series under another key: posting would overwrite that invoice.
    // A header without a key (typed into the ERP) is replaced as before.
    const TRegistro existente = m_p.LeNotaC();
    // NOTAC is closed after the header lookup; posta opens it again later.
    m_dm.NotaC.Close();
    const QString outra = existente.vazio() ? QString() : existente.texto(QStringLiteral("Chave_Acesso_NFe")).trimmed();
    // A refusal needs a stored key that differs from this one: a stored header without a key goes
    // on, and a file without a key meets any keyed header as a conflict.
    if (!outra.isEmpty() && outra != chave)
        throw ENotaExistente(QStringLiteral("Nota já existe no sistema: a empresa %1 já tem a nota %2 série %3 com a chave de acesso %4; "
                                            "este arquivo tem a chave %5.\r\nFaça a exclusão antes de importar novamente")
                                 .arg(m_p.C(QStringLiteral("Codigo_da_Empresa")), m_p.C(QStringLiteral("Numero_do_Documento")),
                                      m_p.C(QStringLiteral("Serie_do_Documento")), outra,
                                      chave.isEmpty() ? QStringLiteral("(sem chave)") : chave));
}

void TImportacao::posta()
{
    const QDate saida = m_p.CData(QStringLiteral("Data_de_Saida"));
    // The check covers an exit date before the emission date or a missing exit date. It only logs
    // the problem, and posting goes on.
    if (m_emissao.isValid() && (!saida.isValid() || m_emissao > saida))
        Log().Texto().Erro(QStringLiteral("Data da Saída está menor que a Data da Emissão. Verificar! "));

    TRegistrosNota registros(m_p);
    // Each emplace ends the running measurement and starts the next one, so the profile splits
    // posting into phases.
    std::optional<PerfilPostagem::Medida> medida(std::in_place, PerfilPostagem::Estorno);
    estornaPostagemAnterior();
    medida.emplace(PerfilPostagem::Cabecalho);
    // A failed header write is only logged, and the items are still posted.
    if (m_p.EmPontoDeSalvamento([&] { return registros.GravaNotaC(); }))
        Log().Texto().Ok(QStringLiteral("NotaC gravada "));
    else
        Log().Texto().Atencao(QStringLiteral("Erro ao gravar NotaC. Liberar conflitos com outros usuários ! "));
    // The month folder is the emission date formatted as year, dot and two-digit month, followed
    // by a backslash; an invalid date gives an empty name.
    m_p.PastaMes = m_emissao.toString(QStringLiteral("yyyy.MM")) + u'\\';

    medida.emplace(PerfilPostagem::Itens);
    gravaItens();
    medida.emplace(PerfilPostagem::Referenciados);
    gravaReferenciados();
    medida.emplace(PerfilPostagem::Parcelas);
    gravaParcelas();
    medida.emplace(PerfilPostagem::Estorno);

    for (TTabelaErp *t : {&m_dm.NotaC, &m_dm.NotaV, &m_dm.P_Duplic, &m_dm.MovCont, &m_dm.P_Titulo, &m_dm.Duplic, &m_dm.SaldCont,
                          &m_dm.EstqPrm, &m_dm.Represen, &m_dm.FichaCli})
        TPostagem::Abre(*t);
    // A value set on the staged invoice wins over the destination's "Gera Duplicata" column.
    m_p.GeraDuplicata = m_p.nota.GeraDuplicata.has_value()
        ? *m_p.nota.GeraDuplicata
        : texto(m_p.Busca(m_dm.Destin, {m_p.C(QStringLiteral("Codigo_da_Destinacao"))}, QStringLiteral("Gera Duplicata")));
    // The old cash, receivable and payable entries are reversed before atualiza creates the new
    // ones.
    estorna();
    medida.emplace(PerfilPostagem::Lancamentos);
    atualiza();
    medida.emplace(PerfilPostagem::FichaCliente);
    if (!RegrasLancamento::pulaFichaCliente(m_p.Instalacao(), m_p.C(QStringLiteral("Descricao_da_Destinacao"))))
        registros.AtualizaFichaCli();
}

void TImportacao::estornaPostagemAnterior()
{
    const QString empresa = m_p.C(QStringLiteral("Codigo_da_Empresa"));
    const QString numero = m_p.C(QStringLiteral("Numero_do_Documento"));
    const QString serie = m_p.C(QStringLiteral("Serie_do_Documento"));
    // The items of an earlier posting of this invoice are edited in place below and move their
    // stock again: what they moved before is put back first, so stock reflects one posting.
    if (const std::optional<QString> item = TEstoqueItem(m_p).EstornaEstoqueNota(empresa, numero, serie, m_p.LeNotaC()))
        throw ELumexo(QStringLiteral("Estoque do Item ") + *item
                      + QStringLiteral(" não foi estornado. Liberar conflitos com outros usuários ! "));
    // Rows of the earlier posting that this one does not write again would stay behind it.
    auto chave = [](const QVariant &v, bool numerica) { return numerica ? QString::number(ValoresPostagem::inteiro(v)) : texto(v); };
    auto chaves = [&](TDataSet &ds, const QString &campo, bool numerica) {
        QSet<QString> valores;
        for (ds.First(); !ds.Eof(); ds.Next())
            valores.insert(chave(ds.Value(campo), numerica));
        return valores;
    };
    const struct {
        TTabelaErp &tabela;
        QString coluna;
        bool numerica;
        QSet<QString> mantidas;
    } detalhes[] = {{m_dm.NotaI, QStringLiteral("Item do Documento"), true, chaves(*m_p.nota.NotaI, QStringLiteral("Item_do_Documento"), true)},
                    {m_dm.NotaR, QStringLiteral("Sequencia"), true, chaves(*m_p.nota.NotaR, QStringLiteral("Sequencia"), true)},
                    {m_dm.NotaV, QStringLiteral("Sequencia"), false, chaves(*m_p.nota.NotaV, QStringLiteral("Sequencia"), false)}};
    // ERP detail rows whose key is absent from the staged set are deleted. A refused deletion
    // throws, which ends the whole invoice.
    for (const auto &d : detalhes) {
        TPostagem::Abre(d.tabela);
        TVarreduraErp linhas(d.tabela, QStringLiteral("Codigo da Empresa;Numero do Documento;Serie do Documento"), {empresa, numero, serie});
        while (linhas.Proxima())
            if (!d.mantidas.contains(chave(d.tabela.Value(d.coluna), d.numerica)) && !m_p.Exclui(d.tabela))
                throw ELumexo(QStringLiteral("Não foi possível excluir a linha anterior ") + texto(d.tabela.Value(d.coluna))
                              + QStringLiteral(" da tabela ") + d.tabela.TableName()
                              + QStringLiteral(". Liberar conflitos com outros usuários ! "));
    }
}

void TImportacao::gravaItens()
{
    UiPort &ui = UiPort::atual();
    Log().Texto().Simples(QStringLiteral("Aguarde gravando complemento de itens ! "));
    Log().Texto().Simples(QStringLiteral("Aguarde gravando Itens ! "));
    TDataSet &itens = *m_p.nota.NotaI;
    TRegistrosNota registros(m_p);
    TEstoqueItem estoque(m_p);
    // The first pass only counts rows, to size the progress bar.
    ControlesSuspensos suspensos(itens);
    int contagem = 0;
    for (itens.First(); !itens.Eof(); itens.Next())
        ++contagem;
    ui.progressoMaximo(contagem);
    ui.progressoPosicao(0);
    ui.progressoVisivel(true);
    int posicao = 0;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        registros.PreparaItem();
        // No savepoint around either step: a refused item row writes nothing (its one statement
        // is undone alone), and any failure of the stock update ends the whole invoice.
        if (!registros.GravaNotaI())
            Log().Texto().Erro(QStringLiteral("Item ") + texto(itens.Value(QStringLiteral("Codigo_do_Item"))) + QStringLiteral(" não foi salvo na NotaI "));
        if (m_dm.NotaI.Active() && m_dm.NotaI.State() != TDataSetState::dsBrowse)
            m_dm.NotaI.Cancel(); // the refused row is dropped, and its lock freed
        // The stock update runs for every staged item, including one whose NOTAI row was refused.
        estoque.Atualiza_Estoque_Item();
        ui.progressoPosicao(++posicao);
        ui.processaMensagens();
    }
}

void TImportacao::gravaReferenciados()
{
    UiPort &ui = UiPort::atual();
    TDataSet &refs = *m_p.nota.NotaR;
    // Without references the method returns before touching the progress bar.
    if (refs.IsEmpty())
        return;
    TRegistrosNota registros(m_p);
    int contagem = 0;
    for (refs.First(); !refs.Eof(); refs.Next())
        ++contagem;
    ui.progressoMaximo(contagem);
    ui.progressoPosicao(0);
    int posicao = 0;
    for (refs.First(); !refs.Eof(); refs.Next()) {
        // Each reference gets its own savepoint: a failure is logged and the loop goes on to the
        // next row.
        if (!m_p.EmPontoDeSalvamento([&] { return registros.GravaNotaR(); }))
            Log().Texto().Erro(QStringLiteral("Não foi possível importar o Documento Referenciado ") + texto(refs.Value(QStringLiteral("Numero_Documento")))
                               + QStringLiteral("\r\nVerificar lançamentos."));
        ui.progressoPosicao(++posicao);
        ui.processaMensagens();
    }
}

void TImportacao::gravaParcelas()
{
    UiPort &ui = UiPort::atual();
    TDataSet &parcelas = *m_p.nota.NotaV;
    if (parcelas.IsEmpty())
        return;
    TRegistrosNota registros(m_p);
    int contagem = 0;
    for (parcelas.First(); !parcelas.Eof(); parcelas.Next())
        ++contagem;
    ui.progressoMaximo(contagem);
    int posicao = 0;
    for (parcelas.First(); !parcelas.Eof(); parcelas.Next()) {
        const QString sequencia = texto(parcelas.Value(QStringLiteral("Sequencia")));
        const QString numero = texto(parcelas.Value(QStringLiteral("Numero_do_Documento")));
        // As with references, one failed installment is logged and does not stop the others.
        if (m_p.EmPontoDeSalvamento([&] { return registros.GravaNotaV(); }))
            Log().Texto().Ok(QStringLiteral("CR ") + numero + QStringLiteral(" - ") + sequencia + QStringLiteral(" cadastrado"));
        else
            Log().Texto().Atencao(QStringLiteral("CP ") + numero + QStringLiteral(" - ") + sequencia + QStringLiteral(" não cadastrado "));
        ui.progressoPosicao(++posicao);
        ui.processaMensagens();
    }
}

void TImportacao::estorna()
{
    // The reversal pass follows the billing parameters as they stand at posting time.
    const bool vista = m_p.Parametro(QStringLiteral("Gera_VendasVista_Automat"));
    const bool prazo = m_p.Parametro(QStringLiteral("Gera_VendasPrazo_Automat"));
    const bool duplicatasAVista = m_p.Parametro(QStringLiteral("Gera_Duplicatas_AVista"));
    m_p.ModoLancamento = QStringLiteral("ESTORNAR");
    // Both flags are set before the reversal. atualiza creates receivables and payables only while
    // they are still true afterwards.
    m_p.ReceberEstornado = true;
    m_p.PagarEstornado = true;
    TMovimentoCaixa caixa(m_p);
    // Only the sale movement is wrapped in a savepoint. With both parameters and
    // Gera_Duplicatas_AVista set, it runs twice, and so does the purchase movement below.
    auto venda = [&] { m_p.EmPontoDeSalvamento([&] { return caixa.GeraMovimentoVenda(); }); };
    if (vista)
        venda();
    if (prazo) {
        if (duplicatasAVista)
            venda();
        TContasReceber(m_p).GeraContasReceber();
    }
    if (vista)
        caixa.GeraMovimentoCompra();
    if (prazo) {
        if (duplicatasAVista)
            caixa.GeraMovimentoCompra();
        TContasPagar(m_p).GeraContasPagar();
    }
}

void TImportacao::atualiza()
{
    m_p.ModoLancamento = QStringLiteral("ATUALIZAR");
    const QString tme = m_p.C(QStringLiteral("Tipo_Movimento_Estoque"));
    const bool debitoCredito = m_p.CMoeda(QStringLiteral("Valor_DebitoCredito")) > Currency();
    const bool pagamentoOutros = m_p.C(QStringLiteral("Tipo_de_Pagamento")) == QLatin1String("O");
    const bool vista = m_p.Parametro(QStringLiteral("Gera_VendasVista_Automat"));
    const bool prazo = m_p.Parametro(QStringLiteral("Gera_VendasPrazo_Automat"));
    TMovimentoCaixa caixa(m_p);
    TValidaImportacao valida(m_p);
    // An outgoing movement without a debit/credit value posts as a sale. An incoming one, or an
    // outgoing one with such a value, posts as a purchase. Any other movement type posts nothing.
    if (tme == QLatin1String("S") && !debitoCredito) {
        // Payment type "O" skips only the cash sale here, while it skips the whole purchase branch
        // below.
        if (!pagamentoOutros && vista) {
            m_p.ValorAVista = valorAVista(true);
            if (m_p.ValorAVista > Currency() && valida.Valida_Conta_Caixa())
                m_p.EmPontoDeSalvamento([&] { return caixa.GeraMovimentoVenda(); });
        }
        if (prazo && m_p.ReceberEstornado)
            TContasReceber(m_p).GeraContasReceber();
    } else if ((tme == QLatin1String("E") || (tme == QLatin1String("S") && debitoCredito)) && !pagamentoOutros) {
        if (vista) {
            m_p.ValorAVista = valorAVista(false);
            if (m_p.ValorAVista > Currency() && valida.Valida_Conta_Caixa())
                caixa.GeraMovimentoCompra();
        }
        if (prazo && m_p.PagarEstornado)
            TContasPagar(m_p).GeraContasPagar();
    }
}

Currency TImportacao::valorAVista(bool venda) const
{
    TDataSet &parcelas = *m_p.nota.NotaV;
    const QString empresa = m_p.C(QStringLiteral("Codigo_da_Empresa"));
    const QString numero = m_p.C(QStringLiteral("Numero_do_Documento"));
    const QString serie = m_p.C(QStringLiteral("Serie_do_Documento"));
    Currency total;
    // Without a staged installment for this invoice the cash total is zero.
    if (parcelas.IsEmpty() || !parcelas.Locate(QStringLiteral("Codigo_da_Empresa;Numero_do_Documento;Serie_do_Documento"), {empresa, numero, serie}))
        return total;
    const RegrasLancamento::TipoCaixa tipo = venda ? RegrasLancamento::TipoCaixa::Venda : RegrasLancamento::TipoCaixa::Compra;
    // The sum runs over consecutive rows with the same key and stops at the first other invoice,
    // so it depends on the set's order. Example: 100 due on the emission date plus 100 due later
    // gives 100, if contaNoCaixa accepts the payment form.
    for (; !parcelas.Eof(); parcelas.Next()) {
        if (texto(parcelas.Value(QStringLiteral("Codigo_da_Empresa"))) != empresa || texto(parcelas.Value(QStringLiteral("Numero_do_Documento"))) != numero
            || texto(parcelas.Value(QStringLiteral("Serie_do_Documento"))) != serie)
            break;
        const QDate vencimento = ValoresPostagem::data(parcelas.Value(QStringLiteral("Data")));
        // An installment without a due date counts as due; an invalid emission date makes every
        // installment count as not due.
        const bool venceAteEmissao = m_emissao.isValid() && (!vencimento.isValid() || m_emissao >= vencimento);
        if (venceAteEmissao && RegrasLancamento::contaNoCaixa(tipo, texto(parcelas.Value(QStringLiteral("Forma_de_Pagamento"))), m_p.Instalacao()))
            total += ValoresPostagem::moeda(parcelas.Value(QStringLiteral("Valor")));
    }
    return total;
}

void TImportacao::fechaTabelasGravadas()
{
    for (TTabelaErp *t : {&m_dm.NotaC, &m_dm.NotaI, &m_dm.NotaR, &m_dm.NotaV, &m_dm.SdEstq, &m_dm.EstqPrm, &m_dm.MovCont, &m_dm.SaldCont,
                          &m_dm.Duplic, &m_dm.DupC, &m_dm.DupNF, &m_dm.DupI, &m_dm.NumeroDP, &m_dm.Titulos, &m_dm.FichaCli}) {
        // Each Close has its own guard, so one failing table does not leave the later ones open.
        try {
            t->Close();
        } catch (...) {
        }
    }
}

void TImportacao::limpa()
{
    esvazia(m_p.nota.NotaI);
    esvazia(m_p.nota.NotaV);
    esvazia(m_p.nota.NotaC);
    // The lookup tables are closed after the staged rows have been emptied.
    for (TTabelaErp *t : {&m_dm.Destinat, &m_dm.Estados, &m_dm.Paises, &m_dm.Cidades, &m_dm.Itens, &m_dm.Empresas, &m_dm.CFO, &m_dm.TbPrCab,
                          &m_dm.Iten_Com, &m_dm.Conta, &m_dm.NCM, &m_dm.CEST, &m_dm.TpLanc, &m_dm.TpDoctos, &m_dm.cadTpPagto,
                          &m_dm.estTpPagto, &m_dm.PlContas, &m_dm.Titulos, &m_dm.Historic, &m_dm.TpOperac, &m_dm.SdEstq,
                          &m_dm.ContFrTc, &m_dm.Iten_Bar, &m_dm.P_Fatura})
        t->Close();
    // A file chosen by hand saves its log here; batch runs save from actImportaExecute and
    // arquiva.
    if (m_estado.EscolheArquivo)
        salvaLog();
    m_estado.FImportando = false;
    UiPort::atual().mostraPagina(QStringLiteral("Panel1"), false);
    UiPort::atual().mostraAbasDetalhe(false);
}

void TImportacao::salvaLog()
{
    // A batch saves after every invoice: one file that grows instead of the whole log each time.
    if (m_estado.ProcessandoLote)
        Log().SalvarContinuando(m_estado.PastaBaseLogs);
    else
        Log().Salvar(m_estado.PastaBaseLogs);
}

// The month folder was just created: the move waits until it can be seen (a network share may
// take a moment), at most kEsperaPastaMes, and the window keeps repainting meanwhile.
void TImportacao::esperaPastaMes(const QString &pasta)
{
    UiPort &ui = UiPort::atual();
    QElapsedTimer relogio;
    relogio.start();
    ui.processaMensagens();
    // Polls every 20 ms and processes UI messages between checks; after 5000 ms it gives up
    // silently and the move is tried anyway.
    while (!QDir(pasta).exists() && relogio.elapsed() < kEsperaPastaMes) {
        QThread::msleep(20);
        ui.processaMensagens();
    }
}

void TImportacao::arquiva(TResultadoImportacao &r)
{
    // A file chosen by hand is only logged and is never moved.
    if (m_estado.EscolheArquivo) {
        Log().Texto().Ok(QStringLiteral("Lançamento ") + r.lancamento + QStringLiteral(" - Documento ") + m_estado.DescricaoDocumento
                         + QStringLiteral(" Importado"));
        return;
    }
    r.arquivado = Arquiva(destinoArquivo(r));
    if (m_estado.ProcessandoLote) {
        salvaLog();
    } else if (TMensagens::MSG_Conf_Geral(QStringLiteral("Carregar próximo XML ") + m_estado.DescricaoDocumento + QStringLiteral("  ?"))) {
        m_estado.EscolheArquivo = false;
        m_estado.DescricaoDocumento = QStringLiteral("NF-e");
        Log().Clear();
        if (CarregaProximoXml)
            CarregaProximoXml();
    } else {
        salvaLog();
    }
}

bool TImportacao::Arquiva(const TArquivoImportado &a)
{
    const QString local = CaminhosErp::caminhoLocal(a.pastaMes);
    // The wait happens only when this call created the folder.
    if (!QDir(local).exists() && QDir().mkpath(local))
        esperaPastaMes(local);
    const QString origem = CaminhosErp::caminhoLocal(a.pastaXML + a.arquivo);
    const QString destino = QDir(local).filePath(a.arquivo);
    bool movido = false;
    // A missing source is logged and returns false, which leaves the batch journal in place.
    if (!QFile::exists(origem)) {
        Log().Texto().Erro(QStringLiteral("O arquivo ") + a.arquivo
                           + QStringLiteral(" já não está na pasta (outro processo o moveu ou apagou); não foi arquivado por esta importação."));
    } else {
        // The destination is removed first because QFile::rename does not overwrite an existing
        // file.
        QFile::remove(destino);
        // A rename moves the file at once; across file systems it is a copy, then the delete.
        movido = QFile::rename(origem, destino);
        if (!movido && QFile::copy(origem, destino)) {
            movido = true;
            QFile::remove(origem);
        }
    }
    if (movido) {
        // The folder as this machine writes it: one kind of separator in the line.
        Log().Texto().Simples(QStringLiteral("XML movido para a pasta ") + QDir::toNativeSeparators(QDir::cleanPath(local)));
    } else {
        Log().Texto().Erro(QStringLiteral("Näo foi possível mover o arquivo para a pasta ") + QDir::toNativeSeparators(QDir::cleanPath(local)));
    }
    // The "Importado" line is logged whether or not the move succeeded, because the data is
    // already committed.
    Log().Texto().Ok(QStringLiteral("Lançamento ") + a.lancamento + QStringLiteral(" - Documento ") + a.descricao + QStringLiteral(" Importado"));
    return movido;
}
