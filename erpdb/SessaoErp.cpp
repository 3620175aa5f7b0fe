/*
 * Opens, closes and reopens the ERP database session on an embedded folder store or a PostgreSQL
 * server, and holds the state that belongs to one open backend: prepared statements, cached
 * layouts, registered cursors and the transaction depth with its savepoints. Every open path calls
 * fecha first, so a second open never keeps the previous backend, and each open or close bumps
 * m_geracao so cursors rebuild their statements and re-check their alias. Transactions nest as a
 * counter: depth 1 is the backend transaction and each deeper level maps to a savepoint named
 * after it, made lazily by criaSavepointsPendentes. A rollback at any level resets every
 * registered cursor.
 */
#include "erpdb/SessaoErp.h"

#include <QDir>

#include "core/Bibliot.h"
#include "erpdb/BackendPostgres.h"
#include "erpdb/BackendSqlite.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/TabelaErp.h"

TSessaoErp::TSessaoErp() = default;

TSessaoErp::~TSessaoErp()
{
    // Closing here rolls back an open transaction and finalizes the remaining statements before
    // the backend is destroyed.
    fecha();
}

ConexaoErp TSessaoErp::conexaoDaTabela(const QString &alias, const QString &tabela)
{
    return CatalogoEsquema::ehTabelaControle(alias, tabela) ? ConexaoErp::Controle : ConexaoErp::Dados;
}

QSqlDatabase TSessaoErp::bd(ConexaoErp conexao) const
{
    // Without a backend (never opened, failed open or closed) an invalid default database is
    // returned instead of dereferencing null.
    return m_backend ? m_backend->bd(conexao) : QSqlDatabase();
}

QString TSessaoErp::tabelaQualificada(const QString &alias, const QString &tabela) const
{
    // Falls back to the dialect's naming when no backend exists, so a qualified name can be built
    // before the session opens.
    return m_backend ? m_backend->tabelaQualificada(alias, tabela) : Dialeto::tabelaQualificada(alias, tabela);
}

void TSessaoErp::abre(const QString &pastaUnidade)
{
    // fecha runs first so a reopen starts from empty caches, no cursors and depth 0.
    fecha();
    m_pastaUnidade = QDir::cleanPath(pastaUnidade);
    m_backend = std::make_unique<BackendSqlite>(m_pastaUnidade, BackendSqlite::esperaPadrao());
    try {
        // The backend reports through m_indisponivel why the data store is unusable without
        // throwing; only what it throws aborts the open.
        m_backend->abre(m_indisponivel);
    } catch (...) {
        // A failed open leaves no backend and m_ativa false, so bd returns an invalid database and
        // prepara refuses.
        m_backend.reset();
        throw;
    }
    m_ativa = true;
    // A new generation tells cursors that their prepared statements and texts belong to an earlier
    // connection.
    ++m_geracao;
}

void TSessaoErp::abrePostgres(const QString &conexao)
{
    fecha();
    const ConexaoPostgres c = ConexaoPostgres::le(conexao);
    // For a server the folder field holds the connection's description instead of a path.
    m_pastaUnidade = c.descricao();
    m_backend = std::make_unique<BackendPostgres>(c, BackendSqlite::esperaPadrao());
    try {
        m_backend->abre(m_indisponivel);
    } catch (...) {
        m_backend.reset();
        throw;
    }
    // m_servidor is set only after a successful open, which is what conexaoPerdida relies on.
    m_servidor = true;
    m_ativa = true;
    ++m_geracao;
}

namespace {
// Function-local static: the command-line origin is process-wide, shared by every session, and
// built on first use.
TSessaoErp::OrigemErp &origem()
{
    static TSessaoErp::OrigemErp o;
    return o;
}
}

void TSessaoErp::defineOrigem(const OrigemErp &o)
{
    origem() = o;
}

// Precedence: an explicit Servidor or Embutida origin, then a non-blank LUMEXO_ERP_CONEXAO, then
// the [ERP] section; an empty result means the embedded store.
QString TSessaoErp::conexaoEscolhida()
{
    const OrigemErp &o = origem();
    if (o.tipo == OrigemErp::Tipo::Servidor)
        return o.conexao;
    if (o.tipo == OrigemErp::Tipo::Embutida)
        return {};
    QString c = qEnvironmentVariable("LUMEXO_ERP_CONEXAO");
    if (!c.trimmed().isEmpty())
        return c;
    // The INI given decides when it says which store; otherwise the program's INI does.
    const bool doDado = !o.arquivoIni.isEmpty() && !LeIni(QStringLiteral("ERP"), QStringLiteral("BANCO"), QString(), o.arquivoIni).trimmed().isEmpty();
    // Every key is read from the source doDado chose, so BANCO and CONEXAO never come from two
    // different INIs.
    const auto le = [&](const QString &chave) {
        return doDado ? LeIni(QStringLiteral("ERP"), chave, QString(), o.arquivoIni) : LeConfiguracao(QStringLiteral("ERP"), chave, QString());
    };
    // Any BANCO other than postgresql (compared without case), including an empty one, selects the
    // embedded store.
    if (le(QStringLiteral("BANCO")).trimmed().compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0)
        return {};
    c = le(QStringLiteral("CONEXAO"));
    if (c.trimmed().isEmpty())
        throw EDBEngineError(QStringLiteral("A configuração [ERP] pede BANCO=postgresql, mas não diz a CONEXAO (host=… dbname=… user=…)."),
                             {CodigoErroBanco::NotOpen});
    return c;
}

void TSessaoErp::abreConfigurado(const QString &pastaUnidade, const QString &conexao)
{
    // A non-blank conexao wins; otherwise conexaoEscolhida decides, and if it throws nothing has
    // been closed yet.
    const QString c = conexao.trimmed().isEmpty() ? conexaoEscolhida() : conexao;
    // Recorded before opening, so reabre repeats this same choice.
    m_origemPasta = pastaUnidade;
    m_origemConexao = c;
    if (c.trimmed().isEmpty())
        abre(pastaUnidade);
    else
        abrePostgres(c);
}

bool TSessaoErp::conexaoPerdida() const
{
    // Only a server session can lose its connection; an embedded one always reports false.
    return m_ativa && m_servidor && m_backend && m_backend->conexaoPerdida();
}

void TSessaoErp::reabre()
{
    // Reopening discards the backend transaction, so it is refused while any level is open instead
    // of losing uncommitted work.
    if (m_transacoes > 0)
        throw EDBEngineError(QStringLiteral("A conexão com o ERP não pode ser refeita no meio de uma transação."), {CodigoErroBanco::NotOpen});
    const QString pasta = m_origemPasta, c = m_origemConexao;
    // fecha, called by abre and abrePostgres, clears the passwords, so they are copied and
    // restored along with the origin.
    const QStringList senhas = m_senhas;
    if (c.trimmed().isEmpty())
        abre(pasta);
    else
        abrePostgres(c);
    m_origemPasta = pasta;
    m_origemConexao = c;
    m_senhas = senhas;
}

std::shared_ptr<ComandoBanco> TSessaoErp::prepara(ConexaoErp conexao, const QString &sql)
{
    // Checked before m_backend is used: an inactive session may have no backend at all.
    if (!m_ativa)
        throw EDBEngineError(QStringLiteral("Banco de dados do ERP indisponível: a sessão não foi aberta."), {CodigoErroBanco::NotOpen});
    auto c = m_backend->prepara(conexao, sql);
    // Only weak references are kept; once the list passes 256 entries the expired ones are pruned
    // so it does not hold every statement ever prepared.
    if (m_comandos.size() > 256) // forget the statements that are gone
        m_comandos.erase(std::remove_if(m_comandos.begin(), m_comandos.end(), [](const auto &w) { return w.expired(); }), m_comandos.end());
    m_comandos.push_back(c);
    return c;
}

void TSessaoErp::fecha()
{
    // Rollback errors are swallowed because closing must go on, and cursors are reset either way
    // so none keeps undone rows.
    if (m_backend && m_transacoes > 0) {
        try {
            m_backend->desfazTransacao();
        } catch (...) {
        }
        reiniciaCursores();
    }
    for (const auto &w : m_comandos)
        if (auto c = w.lock())
            c->finaliza();
    m_comandos.clear();
    if (m_backend) {
        m_backend->fecha();
        m_backend.reset();
    }
    m_indisponivel.clear();
    m_estruturas.clear();
    m_camposConsulta.clear();
    m_senhas.clear();
    // Cursors learn the session is gone and clear their registration and lock flags without
    // calling back into it.
    for (TTabelaErp *c : std::as_const(m_cursores))
        c->AoFecharSessao();
    m_cursores.clear();
    m_transacoes = 0;
    m_savepointsFeitos = 0;
    m_ativa = false;
    m_servidor = false;
    // The generation changes on close too, so a cursor's fast check in exigeSessaoValida fails
    // afterwards.
    ++m_geracao;
}

void TSessaoErp::adicionaSenha(const QString &senha)
{
    // Empty passwords are ignored, so quantidadeSenhas counts only given ones.
    if (!senha.isEmpty())
        m_senhas.append(senha);
}

bool TSessaoErp::aliasDisponivel(const QString &alias) const
{
    // An unavailable data store blocks every alias here, even one whose control tables exigeAlias
    // would still allow.
    return m_ativa && !CatalogoEsquema::moduloDoAlias(alias).isEmpty() && m_indisponivel.isEmpty();
}

void TSessaoErp::exigeAlias(const QString &alias, const QString &tabela) const
{
    const QString alvo = tabela.isEmpty() ? alias : alias + QLatin1Char(':') + tabela;
    if (!m_ativa)
        throw EDBEngineError(QStringLiteral("Banco de dados do ERP indisponível (%1): a sessão não foi aberta.").arg(alvo),
                             {CodigoErroBanco::NotOpen});
    if (CatalogoEsquema::moduloDoAlias(alias).isEmpty())
        throw EDBEngineError(QStringLiteral("Alias não registrado: %1.").arg(alias), {CodigoErroBanco::NotOpen});
    // Control-connection tables stay usable while only the data store is unavailable.
    if (!m_indisponivel.isEmpty() && conexaoDaTabela(alias, tabela) == ConexaoErp::Dados)
        throw EDBEngineError(QStringLiteral("Tabela %1 indisponível: %2").arg(alvo, m_indisponivel), {CodigoErroBanco::NotOpen});
}

const TabelaEsquema *TSessaoErp::estruturaViva(const QString &alias, const QString &tabela)
{
    // Upper-case alias plus normalised table name, so spellings of the same table share one cache
    // entry.
    const QString chave = alias.toUpper() + QLatin1Char(':') + CatalogoEsquema::nomeNormalizado(tabela);
    const auto it = m_estruturas.constFind(chave);
    // A hit skips the active check; fecha and esqueceEstruturas empty the map, so no entry
    // outlives a session.
    if (it != m_estruturas.constEnd())
        return it.value().get();
    if (!m_ativa || CatalogoEsquema::moduloDoAlias(alias).isEmpty())
        return nullptr;
    if (!m_indisponivel.isEmpty() && conexaoDaTabela(alias, tabela) == ConexaoErp::Dados)
        return nullptr;
    auto t = m_backend->estruturaViva(alias, tabela);
    // A missing table is not cached, so a table created later is found by the next call.
    if (!t)
        return nullptr;
    m_estruturas.insert(chave, t);
    // The pointer lives as long as the map entry; callers must not keep it past esqueceEstruturas
    // or fecha.
    return t.get();
}

QString TSessaoErp::nomeSavepoint(int nivel) const
{
    // Level n gives e.g. sp_lumexo_2; protegido uses the fixed name sp_lumexo_comando, which no
    // level number produces.
    return QStringLiteral("sp_lumexo_%1").arg(nivel);
}

void TSessaoErp::iniciaTransacao()
{
    if (!m_ativa)
        throw EDBEngineError(QStringLiteral("Banco de dados do ERP indisponível: a sessão não foi aberta."), {CodigoErroBanco::NotOpen});
    if (!m_indisponivel.isEmpty())
        throw EDBEngineError(QStringLiteral("Banco de dados do ERP indisponível: %1").arg(m_indisponivel), {CodigoErroBanco::NotOpen});
    // Only the outermost level starts a backend transaction and a new serial number, so
    // transacaoExclusiva changes per outer transaction, not per nested level.
    if (m_transacoes == 0) {
        m_backend->iniciaTransacao();
        ++m_serieTransacao;
        // Whether this write transaction excludes other writers decides if rows read inside it can
        // be trusted as stored.
        m_exclusiva = m_backend->transacaoExcluiEscritores();
        travas().aoIniciarTransacao();
    }
    // A deeper level's savepoint waits for its first write (antesDeGravar), except where a failed
    // read spoils the transaction too: there every level has its savepoint at once.
    ++m_transacoes;
    // Example: with a backend whose errors abort the transaction, entering depth 3 creates
    // sp_lumexo_1 and sp_lumexo_2 if missing; otherwise they wait for antesDeGravar.
    if (m_transacoes > 1 && m_backend->erroAbortaTransacao())
        criaSavepointsPendentes();
}

void TSessaoErp::confirmaTransacao()
{
    // A commit with no open level is ignored.
    if (m_transacoes <= 0)
        return;
    if (m_transacoes == 1) {
        // The backend commit runs inside the lock manager so the transaction's record locks are
        // released with it.
        travas().confirmaELibera([this] { m_backend->confirmaTransacao(); });
        m_transacoes = 0;
        m_savepointsFeitos = 0;
    } else {
        // The level's savepoint is released only if it was made; e.g. at depth 3 with 2 made,
        // sp_lumexo_2 is released and the count drops to 1.
        if (m_savepointsFeitos >= m_transacoes - 1) {
            m_backend->liberaSavepoint(nomeSavepoint(m_transacoes - 1));
            m_savepointsFeitos = m_transacoes - 2;
        }
        --m_transacoes;
    }
}

void TSessaoErp::desfazTransacao()
{
    if (m_transacoes <= 0)
        return;
    // nivel is the depth after leaving: 0 ends the outer transaction, n undoes savepoint n.
    const int nivel = --m_transacoes;
    ++m_serieTransacao; // rows read before the undone work may no longer be as read
    // Whatever the backend says, nothing of the undone work may stay in a cursor.
    struct Reinicia {
        TSessaoErp &s;
        bool externa;
        ~Reinicia()
        {
            try {
                s.reiniciaCursores();
                if (externa)
                    s.travas().liberaTransacao();
            } catch (...) {
            }
        }
    } reinicia{*this, nivel == 0};
    if (nivel == 0) {
        m_savepointsFeitos = 0;
        m_backend->desfazTransacao();
    } else if (m_savepointsFeitos >= nivel) {
        m_savepointsFeitos = nivel - 1;
        m_backend->desfazSavepoint(nomeSavepoint(nivel));
    } // else nothing was written under it: nothing to undo in the store
}

void TSessaoErp::criaSavepointsPendentes()
{
    // Savepoints are made in level order 1, 2, … so each nests inside the one before.
    while (m_savepointsFeitos < m_transacoes - 1) {
        m_backend->criaSavepoint(nomeSavepoint(m_savepointsFeitos + 1));
        ++m_savepointsFeitos;
    }
}

void TSessaoErp::reiniciaCursores()
{
    // Loops over a copy so the loop is unaffected if m_cursores changes during the callbacks.
    const QSet<TTabelaErp *> cursores = m_cursores;
    for (TTabelaErp *c : cursores)
        c->DescartaAposDesfazer();
}
