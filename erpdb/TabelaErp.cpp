/*
 * Implements a dataset-like cursor over one catalogued ERP table that never holds a result set
 * open: each read is one prepared statement ordered by the identity columns with LIMIT 1, and
 * navigation (First, Next, Prior, Locate, FindKey) issues a fresh keyed query from the current
 * row. Editing moves between browse, edit and insert: Edit takes a record lock from the session's
 * TravasErp and re-reads the row under it, unless the row was read inside the current exclusive
 * transaction with no writes since; Post writes only changed columns and then frees or hands the
 * lock to the transaction. Statement texts and prepared statements are tied to the session
 * generation and rebuilt after the session reopens. After a rollback the session resets every
 * registered cursor through DescartaAposDesfazer.
 */
#include "erpdb/TabelaErp.h"

#include <QSqlError>

#include "core/Erro.h"
#include "erpdb/ConversaoValores.h"
#include "erpdb/Dialeto.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/SessaoErp.h"

namespace {
// Joins the parts of a composite key into one lock key string.
const QChar kSeparadorChave(0x1F);
}

TTabelaErp::TTabelaErp(TSessaoErp *sessao, QString nome, QString alias, QString tabela, bool autoRefresh)
    : m_sessao(sessao), m_nome(std::move(nome)), m_alias(std::move(alias)), m_tabela(std::move(tabela)), m_autoRefresh(autoRefresh)
{
    // The expected layout comes from the static catalogue; Open later checks it against the
    // installed table.
    m_esquema = CatalogoEsquema::padrao().tabela(m_alias, m_tabela);
    if (!m_esquema)
        throw ELumexo(QStringLiteral("A tabela %1 (%2) não consta do catálogo de tabelas.").arg(m_tabela, m_alias));
    m_conexao = TSessaoErp::conexaoDaTabela(m_esquema->alias, m_esquema->tabela);
    m_aliasTrava = m_alias.toUpper();
    m_tabelaTrava = CatalogoEsquema::nomeNormalizado(m_tabela);
    // Key columns in schema order; they form the identity, or, for a table with no declared key,
    // the single column colunaIdentidade gives.
    for (int i = 0; i < m_esquema->colunas.size(); ++i)
        if (m_esquema->colunas[i].chave)
            m_colunasChave.append(i);
    for (int i : m_colunasChave)
        m_identidade << Dialeto::identificador(m_esquema->colunas[i].nome);
    if (m_identidade.isEmpty())
        m_identidade << Dialeto::identificador(colunaIdentidade());
}

// Texts are rebuilt once per session generation because the qualified name and the insert text
// depend on the backend that is open.
void TTabelaErp::preparaTextos()
{
    if (m_geracaoTextos == m_sessao->geracao())
        return;
    m_qualificada = m_sessao->tabelaQualificada(m_esquema->alias, m_esquema->tabela);
    m_listaColunas = listaColunas();
    m_ordemAsc = ordemChave(false);
    m_ordemDesc = ordemChave(true);
    m_sqlSelect = QStringLiteral("SELECT %1 FROM %2").arg(m_listaColunas, m_qualificada);
    QStringList cols, sets, ids;
    for (const ColunaEsquema &c : m_esquema->colunas) {
        cols << Dialeto::identificador(c.nome);
        sets << Dialeto::identificador(c.nome) + QStringLiteral(" = ?");
    }
    for (const QString &id : m_identidade)
        ids << id + QStringLiteral(" = ?");
    const QString porIdentidade = ids.join(QStringLiteral(" AND "));
    m_condicaoIdentidade = porIdentidade;
    // The backend's insert text is told whether the table lacks a declared key; Post then takes
    // the generated identity from the statement's first result column or from ultimaIdentidade.
    m_sqlInsere = m_sessao->backend().textoInsercao(m_qualificada, cols, m_colunasChave.isEmpty());
    m_sqlAtualiza = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_qualificada, sets.join(QStringLiteral(", ")), porIdentidade);
    m_sqlExclui = QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_qualificada, porIdentidade);
    m_geracaoTextos = m_sessao->geracao();
}

TTabelaErp::~TTabelaErp()
{
    try {
        // Errors are swallowed because a destructor must not throw.
        Close();
    } catch (...) {
    }
}

QString TTabelaErp::nomeAlvo() const
{
    return m_tabela.toUpper();
}

void TTabelaErp::exigeSessaoValida() const
{
    // Fast path: the cursor was opened on this same generation of an active session, which
    // exigeAlias already approved then.
    if (m_sessao && m_sessao->ativa() && m_geracao == m_sessao->geracao())
        return; // checked when opened on this session
    if (!m_sessao)
        throw EDBEngineError(QStringLiteral("Tabela %1 sem sessão de banco de dados.").arg(m_tabela), {CodigoErroBanco::NotOpen});
    m_sessao->exigeAlias(m_alias, m_tabela);
}

void TTabelaErp::exigeAberta() const
{
    if (m_estado == TDataSetState::dsInactive)
        throw ELumexo(QStringLiteral("A tabela %1 (%2) está fechada.").arg(m_tabela, m_nome));
}

int TTabelaErp::colunaOuErro(const QString &nome) const
{
    // A small per-cursor cache keyed by the address of the name's characters: the top byte of a
    // multiplicative hash of that address picks a slot, so a caller passing the same string
    // repeatedly skips the name search; the name is compared again because another string may
    // reuse the address.
    const size_t vaga = size_t((quint64(reinterpret_cast<quintptr>(nome.constData())) * 0x9E3779B97F4A7C15ull) >> 56) % m_recentes.size();
    Recente &r = m_recentes[vaga];
    if (r.dados == nome.constData() && r.indice >= 0 && m_esquema->colunas.at(r.indice).nome == nome)
        return r.indice;
    const int i = m_esquema->indiceColuna(nome);
    // Only found names are cached; an unknown name is searched and throws every time.
    if (i >= 0)
        r = Recente{nome.constData(), i};
    if (i < 0)
        throw ELumexo(QStringLiteral("Campo \"%1\" não existe na tabela %2 (%3).").arg(nome, m_tabela, m_nome));
    return i;
}

template <typename F>
ComandoBanco &TTabelaErp::consulta(const QString &chave, F &&texto)
{
    // Prepared statements belong to one connection, so after the session reopens they are all
    // dropped.
    if (m_geracaoConsultas != m_sessao->geracao()) {
        m_consultas.clear(); // statements of a closed connection
        m_geracaoConsultas = m_sessao->geracao();
    }
    auto it = m_consultas.find(chave);
    if (it != m_consultas.end())
        return *it.value();
    // Past 256 distinct statements the whole map is cleared and statements are prepared again on
    // demand.
    if (m_consultas.size() > 256)
        m_consultas.clear();
    // texto runs only on a miss, so SQL is built only for statements not yet prepared.
    auto q = m_sessao->prepara(m_conexao, texto());
    m_consultas.insert(chave, q);
    return *q;
}

void TTabelaErp::esqueceConsultas()
{
    m_consultas.clear();
}

QString TTabelaErp::listaColunas() const
{
    QStringList cols;
    for (const ColunaEsquema &c : m_esquema->colunas)
        cols << Dialeto::identificador(c.nome);
    // Identity columns come after all schema columns, so le takes values from columns 0..n-1 and
    // the identity from n on; a key column is selected twice.
    cols << m_identidade;
    return cols.join(QStringLiteral(", "));
}

QString TTabelaErp::ordemChave(bool desc) const
{
    QStringList partes;
    for (const QString &id : m_identidade)
        partes << id + (desc ? QStringLiteral(" DESC") : QString());
    return partes.join(QStringLiteral(", "));
}

// A single identity column gives e.g. "id > ?"; a composite one gives the row comparison "(a, b) >
// (?, ?)", which orders like ORDER BY a, b, so Next and Prior step exactly one row from the
// current row's identity.
QString TTabelaErp::condicaoChave(const char *op, QVariantList &binds) const
{
    if (m_identidade.size() == 1) {
        binds << m_atual.chave.value(0);
        return QStringLiteral("%1 %2 ?").arg(m_identidade.first(), QLatin1String(op));
    }
    QStringList marcas;
    for (int k = 0; k < m_identidade.size(); ++k) {
        marcas << QStringLiteral("?");
        binds << m_atual.chave.value(k);
    }
    return QStringLiteral("(%1) %2 (%3)").arg(m_identidade.join(QStringLiteral(", ")), QLatin1String(op), marcas.join(QStringLiteral(", ")));
}

bool TTabelaErp::le(ComandoBanco &q)
{
    // No row: the statement is reset and m_atual stays as it was, so each caller decides what to
    // keep.
    if (!q.passo(QStringLiteral("ler a tabela %1").arg(m_tabela))) {
        q.reinicia();
        return false;
    }
    Linha l;
    const int n = m_esquema->colunas.size();
    l.valores.reserve(n);
    for (int i = 0; i < n; ++i)
        l.valores << ConversaoValores::deBanco(m_esquema->colunas[i], q.coluna(i));
    for (int k = 0; k < m_identidade.size(); ++k)
        l.chave << q.coluna(n + k);
    q.reinicia(); // never keep a read open: it would hold up the other stations' writers
    m_atual = std::move(l);
    // Only the data file is under the write transaction: the control tables are written by the
    // other stations at any time.
    m_lidaNaTransacao = m_conexao == ConexaoErp::Dados ? m_sessao->transacaoExclusiva() : 0;
    // The table's write count at read time; linhaAtualNaTransacao compares it later to tell
    // whether the table was written since.
    m_escritasAoLer = m_lidaNaTransacao ? m_sessao->escritas(m_esquema) : 0;
    // A one-row memo FindKey can return without a query while the same exclusive transaction and
    // write count hold.
    m_memo = m_atual;
    m_memoTransacao = m_lidaNaTransacao;
    m_memoEscritas = m_escritasAoLer;
    return true;
}

bool TTabelaErp::carregaPrimeira(const QString &where, const QVariantList &binds, bool desc)
{
    // Keyed by the condition alone: the column list and table are the same for every read.
    ComandoBanco &q = consulta(where + (desc ? QLatin1String("\x01<") : QLatin1String("\x01>")), [&] {
        QString sql = m_sqlSelect;
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        // LIMIT 1 with the identity order makes each read the first, or with desc the last, row
        // meeting the condition.
        return sql + QStringLiteral(" ORDER BY ") + (desc ? m_ordemDesc : m_ordemAsc) + QStringLiteral(" LIMIT 1");
    });
    for (int i = 0; i < binds.size(); ++i)
        q.liga(i, binds[i]);
    return le(q);
}

bool TTabelaErp::carregaPelaChave(const QVariantList &chave)
{
    // m_condicaoIdentidade has one placeholder per identity column, bound in order from chave.
    return carregaPrimeira(m_condicaoIdentidade, chave, false);
}

// Performs the first-row read Open deferred, leaving the cursor at the start with eof set only for
// an empty table.
void TTabelaErp::carregaPendente()
{
    m_primeiraPendente = false;
    m_temLinha = carregaPrimeira(QString(), {}, false);
    m_bof = true;
    m_eof = !m_temLinha;
}

bool TTabelaErp::linhaAtualNaTransacao() const
{
    // True only when the row was read in the exclusive transaction still running and no cursor of
    // this session wrote the table since, so the stored row cannot differ from it.
    return m_lidaNaTransacao != 0 && m_lidaNaTransacao == m_sessao->transacaoExclusiva()
        && m_escritasAoLer == m_sessao->escritas(m_esquema);
}

void TTabelaErp::posicionaNaChave(const QVariantList &chave)
{
    m_primeiraPendente = false;
    // When the row with that identity is gone, the cursor goes to the table's first row.
    if (!carregaPelaChave(chave)) {
        m_temLinha = false;
        First();
    }
}

void TTabelaErp::Open()
{
    // Opening an open cursor does nothing.
    if (m_estado != TDataSetState::dsInactive)
        return;
    exigeSessaoValida();
    const TabelaEsquema *viva = m_sessao->estruturaViva(m_alias, m_tabela);
    if (!viva)
        throw EDBEngineError(QStringLiteral("Tabela %1 não encontrada no módulo %2 (%3).")
                                 .arg(m_tabela, CatalogoEsquema::moduloDoAlias(m_alias), m_sessao->tabelaQualificada(m_alias, m_tabela)),
                             {CodigoErroBanco::NoSuchTable});
    // The session keeps the installed layout it read: checked once per layout, not per Open.
    if (viva != m_vivaVerificada || m_geracaoVerificada != m_sessao->versaoEstruturas()) {
        // Only presence is checked: each catalogue column must exist in the installed table; extra
        // installed columns are allowed.
        for (const ColunaEsquema &c : m_esquema->colunas)
            if (viva->indiceColuna(c.nome) < 0)
                throw EDBEngineError(QStringLiteral("A tabela %1 instalada não tem o campo \"%2\".").arg(m_tabela, c.nome),
                                     {CodigoErroBanco::Generico});
        m_vivaVerificada = viva;
        m_geracaoVerificada = m_sessao->versaoEstruturas();
    }
    // The prepared statements stay across Close and Open on the same session: a batch opens the
    // same tables for every file. They hold no read open (every read is reset at once).
    preparaTextos();
    // A new cursor id each Open, so locks taken by an earlier opening are not confused with this
    // one.
    m_id = m_sessao->novoIdCursor();
    m_geracao = m_sessao->geracao();
    // Registration lets a session rollback reset this cursor.
    m_sessao->registraCursor(this);
    m_registrado = true;
    m_estado = TDataSetState::dsBrowse;
    m_modoChave = false;
    // Positioned on the first row, read when something looks at it: most opens go to a key next.
    m_temLinha = false;
    m_eof = m_bof = true;
    m_lidaNaTransacao = 0;
    m_primeiraPendente = true;
}

void TTabelaErp::Close()
{
    if (m_estado == TDataSetState::dsInactive)
        return;
    m_estado = TDataSetState::dsInactive;
    // -1 never equals a session generation, so the fast path of exigeSessaoValida fails after
    // Close.
    m_geracao = -1;
    m_modoChave = false;
    m_primeiraPendente = false;
    m_temLinha = false;
    m_eof = m_bof = true;
    if (m_registrado) {
        m_registrado = false;
        m_sessao->esqueceCursor(this);
    }
    // Releases this cursor's record lock unless it belongs to the transaction.
    soltaTrava();
}

void TTabelaErp::soltaTrava()
{
    if (!m_temTrava)
        return;
    m_temTrava = false;
    const bool daTransacao = m_travaDaTransacao;
    m_travaDaTransacao = false;
    // A transaction's lock waits for the transaction to end, and nothing is released when the
    // session or its lock manager is inactive; the flags are cleared in every case.
    if (!daTransacao && m_sessao && m_sessao->ativa() && m_sessao->travas().ativa())
        m_sessao->travas().libera(m_aliasTrava, m_tabelaTrava, m_chaveTravada, m_id);
}

void TTabelaErp::DescartaAposDesfazer()
{
    if (m_estado == TDataSetState::dsInactive)
        return;
    // Any edit or insert in progress is dropped without Post, and the row is blanked to one null
    // per column so nothing undone can be read or written back.
    m_estado = TDataSetState::dsBrowse;
    m_modoChave = false;
    m_primeiraPendente = false;
    m_temLinha = false;
    m_temAnterior = false;
    m_eof = m_bof = true;
    m_atual = Linha();
    for (int i = 0; i < m_esquema->colunas.size(); ++i)
        m_atual.valores << QVariant();
    try {
        soltaTrava();
    } catch (...) {
        // The lock row goes with the session at the latest.
    }
}

void TTabelaErp::AoFecharSessao()
{
    // Only flags are cleared: the session is closing and its locks go with it, so nothing is
    // released here.
    m_registrado = false;
    m_temTrava = false;
    m_travaDaTransacao = false;
}

QList<TFieldDef> TTabelaErp::FieldDefs() const
{
    QList<TFieldDef> defs;
    for (const ColunaEsquema &c : m_esquema->colunas)
        defs.append({c.nome, ConversaoValores::tipoCampo(c.tipo), c.tipo == 'A' ? c.largura : 0});
    return defs;
}

int TTabelaErp::FieldIndex(const QString &name) const
{
    return m_esquema->indiceColuna(name);
}

QVariant TTabelaErp::Value(const QString &field) const
{
    exigeAberta();
    garantePrimeira();
    const int i = colunaOuErro(field);
    // Between SetKey and GotoKey, Value reads the key buffer, not the current row.
    if (m_modoChave)
        return m_bufferChave.value(i);
    // An empty browse position reads as null; in edit or insert the row being built is read.
    if (!m_temLinha && m_estado == TDataSetState::dsBrowse)
        return QVariant();
    return m_atual.valores.value(i);
}

QVariantList TTabelaErp::ValoresAtuais() const
{
    exigeAberta();
    garantePrimeira();
    const int n = int(m_esquema->colunas.size());
    // Always returns exactly one value per schema column: nulls on an empty position, otherwise
    // the row padded or cut to that count.
    if (!m_modoChave && !m_temLinha && m_estado == TDataSetState::dsBrowse)
        return QVariantList(n);
    QVariantList valores = m_modoChave ? m_bufferChave : m_atual.valores;
    if (valores.size() != n)
        valores.resize(n);
    return valores;
}

void TTabelaErp::SetValue(const QString &field, const QVariant &value)
{
    exigeAberta();
    const int i = colunaOuErro(field);
    const ColunaEsquema &col = m_esquema->colunas[i];
    // Outside key mode an over-long key text is refused instead of cut, since a cut key could name
    // another row.
    if (col.chave && col.tipo == 'A' && !m_modoChave) {
        const QVariant inteiro = ConversaoValores::paraBanco(col, value, false);
        if (!inteiro.isNull() && inteiro.toString().size() > col.largura)
            throw ErroBanco::chaveLonga(m_tabela.toUpper(), col.nome, inteiro.toString(), col.largura);
    }
    // The value goes to its stored form and back, so the buffer holds what would be stored; in key
    // mode it is converted the same way FindKey converts search values.
    const QVariant typed = ConversaoValores::deBanco(col, ConversaoValores::paraBanco(col, value, !m_modoChave));
    if (m_modoChave) {
        m_bufferChave[i] = typed;
        const int k = m_colunasChave.indexOf(i);
        // Marks the key part as set; GotoKey uses the last one set to decide how many leading key
        // columns to search on.
        if (k >= 0)
            m_chaveDefinida[k] = true;
        return;
    }
    if (m_estado != TDataSetState::dsEdit && m_estado != TDataSetState::dsInsert)
        throw ELumexo(QStringLiteral("A tabela %1 não está em modo de edição ou inclusão.").arg(m_tabela));
    m_atual.valores[i] = typed;
}

void TTabelaErp::checaNavegacao()
{
    exigeAberta();
    m_modoChave = false;
    // Moving away from an unsaved edit or insert posts it first.
    if (m_estado == TDataSetState::dsEdit || m_estado == TDataSetState::dsInsert)
        Post();
}

void TTabelaErp::First()
{
    checaNavegacao();
    m_temLinha = carregaPrimeira(QString(), {}, false);
    m_primeiraPendente = false;
    m_bof = true;
    m_eof = !m_temLinha;
}

void TTabelaErp::Last()
{
    checaNavegacao();
    // Last is the first row in descending identity order, so bof is set only when the table is
    // empty.
    m_temLinha = carregaPrimeira(QString(), {}, true);
    m_primeiraPendente = false;
    m_eof = true;
    m_bof = !m_temLinha;
}

void TTabelaErp::Next()
{
    checaNavegacao();
    garantePrimeira();
    if (!m_temLinha) {
        m_eof = true;
        return;
    }
    QVariantList binds;
    const QString cond = condicaoChave(">", binds);
    // Restored when there is no next row, so the cursor stays on the last row with eof set.
    const Linha guarda = m_atual;
    if (carregaPrimeira(cond, binds, false)) {
        m_bof = m_eof = false;
    } else {
        m_atual = guarda;
        m_eof = true;
    }
}

void TTabelaErp::Prior()
{
    checaNavegacao();
    garantePrimeira();
    if (!m_temLinha) {
        m_bof = true;
        return;
    }
    QVariantList binds;
    const QString cond = condicaoChave("<", binds);
    const Linha guarda = m_atual;
    if (carregaPrimeira(cond, binds, true)) {
        m_bof = m_eof = false;
    } else {
        m_atual = guarda;
        m_bof = true;
    }
}

bool TTabelaErp::IsEmpty() const
{
    if (m_estado == TDataSetState::dsInactive)
        return true;
    // A row being inserted counts as content even in an empty table.
    if (m_estado == TDataSetState::dsInsert)
        return false;
    garantePrimeira();
    return !m_temLinha;
}

QString TTabelaErp::ChaveTrava() const
{
    garantePrimeira();
    // A table with no declared key locks on "#" and its identity, e.g. "#42"; a keyed table joins
    // its key values.
    if (m_colunasChave.isEmpty())
        return QStringLiteral("#") + m_atual.chave.value(0).toString();
    QStringList partes;
    for (const QVariant &v : m_atual.chave)
        partes << v.toString();
    return partes.join(kSeparadorChave);
}

void TTabelaErp::trava()
{
    const QString chave = ChaveTrava();
    // The lock manager reports whether the transaction already holds this record; soltaTrava
    // leaves such a lock alone.
    const auto r = m_sessao->travas().trava(m_aliasTrava, m_tabelaTrava, chave, m_id);
    m_temTrava = true;
    m_travaDaTransacao = r == TravasErp::Resultado::DaTransacao;
    m_chaveTravada = chave;
}

void TTabelaErp::liberaTrava()
{
    if (!m_temTrava)
        return;
    // Inside a transaction the record stays locked until it ends: another station must not read
    // what this one wrote before it is committed, nor overwrite it.
    if (m_sessao->profundidadeTransacao() > 0) {
        if (!m_travaDaTransacao)
            m_sessao->travas().retem(m_aliasTrava, m_tabelaTrava, m_chaveTravada, m_id);
        m_temTrava = false;
        m_travaDaTransacao = false;
        return;
    }
    soltaTrava();
}

void TTabelaErp::Append()
{
    checaNavegacao();
    // Position, row presence and the deferred first read are saved so Cancel can put them back
    // exactly.
    m_pendenteAnterior = m_primeiraPendente;
    m_primeiraPendente = false;
    m_anterior = m_atual;
    m_temAnterior = m_temLinha;
    Linha nova;
    for (int i = 0; i < m_esquema->colunas.size(); ++i)
        nova.valores << QVariant();
    m_atual = nova;
    m_estado = TDataSetState::dsInsert;
}

void TTabelaErp::Edit()
{
    exigeAberta();
    m_modoChave = false;
    if (m_estado == TDataSetState::dsEdit || m_estado == TDataSetState::dsInsert)
        return;
    garantePrimeira();
    // Editing an empty table turns into an insert.
    if (!m_temLinha) {
        Append();
        return;
    }
    exigeSessaoValida();
    // Locking first and re-reading after gives the row as stored once this cursor holds the
    // record.
    trava();
    if (linhaAtualNaTransacao()) {
        // Read in this write transaction and not written since: it is the row as stored.
        m_anterior = m_atual;
        m_temAnterior = true;
        m_estado = TDataSetState::dsEdit;
        return;
    }
    // Re-read under the lock: the row as the other stations last saved it.
    const Linha guarda = m_atual;
    bool achou = false;
    try {
        achou = carregaPelaChave(guarda.chave);
    } catch (...) {
        // A failed re-read must not leave the record locked.
        soltaTrava();
        throw;
    }
    if (!achou) {
        soltaTrava();
        // The row was deleted elsewhere: the lock is dropped and the cursor keeps the values it
        // had.
        m_atual = guarda;
        throw EDBEngineError(QStringLiteral("O registro da tabela %1 foi excluído por outro usuário.").arg(m_tabela),
                             {CodigoErroBanco::RegistroExcluido});
    }
    m_anterior = m_atual;
    m_temAnterior = true;
    m_estado = TDataSetState::dsEdit;
}

QVariant TTabelaErp::brutoChave(int coluna, const QVariant &valor) const
{
    const ColunaEsquema &col = m_esquema->colunas[coluna];
    QVariant bruto = ConversaoValores::paraBanco(col, valor, true);
    if (!bruto.isNull())
        return bruto;
    // A key column is never stored empty: blank text and zero keep the keyed order whole.
    switch (col.tipo) {
    case 'A': return QVariant(QString(QLatin1String("")));
    case 'S':
    case 'I':
    case 'L': return QVariant(qint64(0));
    case 'N':
    case '$': return QVariant(0.0);
    default:
        throw EDBEngineError(QStringLiteral("O campo chave \"%1\" da tabela %2 precisa de um valor.").arg(col.nome, m_tabela),
                             {CodigoErroBanco::Generico});
    }
}

void TTabelaErp::Post()
{
    exigeAberta();
    m_modoChave = false;
    if (m_estado != TDataSetState::dsEdit && m_estado != TDataSetState::dsInsert)
        throw ELumexo(QStringLiteral("A tabela %1 não está em modo de edição ou inclusão.").arg(m_tabela));
    exigeSessaoValida();
    const int n = m_esquema->colunas.size();
    QVariantList brutos;
    QVariantList chave;
    brutos.reserve(n);
    // Key values are collected in schema order into chave, the identity the row will have after
    // Post.
    for (int i = 0; i < n; ++i) {
        const bool ehChave = m_esquema->colunas[i].chave;
        brutos << (ehChave ? brutoChave(i, m_atual.valores[i]) : ConversaoValores::paraBanco(m_esquema->colunas[i], m_atual.valores[i], true));
        if (ehChave)
            chave << brutos.last();
    }
    if (m_estado == TDataSetState::dsInsert) {
        // Pending savepoints of the open levels are made before this first write.
        m_sessao->antesDeGravar();
        ComandoBanco &q = consulta(QStringLiteral("\x02I"), [this] { return m_sqlInsere; });
        for (int i = 0; i < n; ++i)
            q.liga(i, brutos[i]);
        QVariant gerada;
        try {
            if (q.passo(QStringLiteral("gravar na tabela %1").arg(nomeAlvo())))
                gerada = q.coluna(0);
        } catch (...) {
            q.reinicia();
            throw;
        }
        q.reinicia();
        // A keyless table takes its identity from the insert; a keyed table already has it from
        // the key columns.
        if (m_colunasChave.isEmpty())
            chave = {gerada.isValid() ? gerada : QVariant(m_sessao->backend().ultimaIdentidade(m_conexao))};
    } else {
        // Only the columns that changed since Edit are written: a narrower statement, and a column
        // this cursor did not touch keeps what is stored.
        QList<int> mudadas;
        QString chaveSql(QStringLiteral("\x02U"));
        for (int i = 0; i < n; ++i) {
            // A column counts as changed when its value or its QVariant type differs, e.g. an int
            // 0 replaced by the text "0".
            const bool mudou = !m_temAnterior || i >= m_anterior.valores.size() || m_anterior.valores[i] != m_atual.valores[i]
                || m_anterior.valores[i].metaType() != m_atual.valores[i].metaType();
            if (mudou) {
                mudadas << i;
                // Each changed column adds one character to the statement key, so each set of
                // changed columns has its own cached UPDATE; e.g. changing columns 0 and 3 adds
                // the characters of codes 32 and 35.
                chaveSql += QChar(ushort(i + 32));
            }
        }
        // Nothing changed in a row read inside this write transaction: there is nothing to write
        // and the row cannot have gone meanwhile.
        const bool nadaAGravar = mudadas.isEmpty() && linhaAtualNaTransacao();
        if (!nadaAGravar) {
            // With nothing changed on a row that cannot be trusted, every column is rewritten so
            // the UPDATE still proves the row exists: zero rows affected means it was deleted.
            if (mudadas.isEmpty()) {
                for (int i = 0; i < n; ++i)
                    mudadas << i;
                chaveSql = QStringLiteral("\x02U*");
            }
            m_sessao->antesDeGravar();
            ComandoBanco &q = consulta(chaveSql, [&] {
                QStringList sets;
                for (int i : std::as_const(mudadas))
                    sets << Dialeto::identificador(m_esquema->colunas[i].nome) + QStringLiteral(" = ?");
                return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_qualificada, sets.join(QStringLiteral(", ")), m_condicaoIdentidade);
            });
            int b = 0;
            for (int i : std::as_const(mudadas))
                q.liga(b++, brutos[i]);
            // Identity binds follow the SET binds, matching the placeholders of the WHERE clause.
            for (int k = 0; k < m_atual.chave.size(); ++k)
                q.liga(b + k, m_atual.chave[k]);
            try {
                q.passo(QStringLiteral("gravar na tabela %1").arg(nomeAlvo()));
            } catch (...) {
                q.reinicia();
                throw;
            }
            const int afetadas = q.alteradas();
            q.reinicia();
            if (afetadas == 0)
                throw EDBEngineError(QStringLiteral("O registro da tabela %1 foi excluído por outro usuário.").arg(m_tabela),
                                     {CodigoErroBanco::RegistroExcluido});
        }
        // Edits free the lock or hand it to the open transaction; inserts took none.
        liberaTrava();
    }
    // Counting the write makes rows any cursor read earlier in this transaction count as possibly
    // stale.
    m_sessao->contaEscrita(m_esquema);
    m_lidaNaTransacao = 0; // as written, not as stored: the next Edit reads it back
    for (int i : m_colunasChave) // a blank key was stored as empty text or zero
        m_atual.valores[i] = ConversaoValores::deBanco(m_esquema->colunas[i], brutos[i]);
    // A keyless table keeps its identity on edit; it changes only by an insert.
    if (!m_colunasChave.isEmpty() || m_estado == TDataSetState::dsInsert)
        m_atual.chave = chave;
    m_estado = TDataSetState::dsBrowse;
    m_temLinha = true;
    m_bof = m_eof = false;
}

void TTabelaErp::Cancel()
{
    exigeAberta();
    m_modoChave = false;
    if (m_estado == TDataSetState::dsInsert) {
        // Cancelling an insert restores the position, row presence and deferred first read saved
        // by Append.
        m_atual = m_anterior;
        m_temLinha = m_temAnterior;
        m_primeiraPendente = m_pendenteAnterior;
    } else if (m_estado == TDataSetState::dsEdit) {
        m_atual = m_anterior;
        soltaTrava(); // nothing was written under this lock
    }
    m_estado = TDataSetState::dsBrowse;
}

void TTabelaErp::Delete()
{
    exigeAberta();
    m_modoChave = false;
    if (m_estado == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    garantePrimeira();
    if (!m_temLinha)
        throw ELumexo(QStringLiteral("A tabela %1 está vazia: não há registro para excluir.").arg(m_tabela));
    exigeSessaoValida();
    if (m_estado == TDataSetState::dsEdit)
        m_atual = m_anterior; // the lock is held already; pending changes are dropped
    else
        trava();
    m_sessao->antesDeGravar();
    ComandoBanco &q = consulta(QStringLiteral("\x02E"), [this] { return m_sqlExclui; });
    for (int k = 0; k < m_atual.chave.size(); ++k)
        q.liga(k, m_atual.chave[k]);
    try {
        q.passo(QStringLiteral("excluir da tabela %1").arg(nomeAlvo()));
    } catch (...) {
        q.reinicia();
        // On failure the cursor returns to browse and its lock is freed, so no lock outlives a
        // failed delete.
        m_estado = TDataSetState::dsBrowse;
        soltaTrava();
        throw;
    }
    q.reinicia();
    m_sessao->contaEscrita(m_esquema);
    m_estado = TDataSetState::dsBrowse;
    // Inside a transaction the lock is handed to it and kept until it ends.
    liberaTrava();
    // The row after the deleted one becomes current; the one before when it was the last.
    QVariantList binds;
    // The deleted row's identity is still in m_atual, so it anchors the search for its neighbours.
    const QString depois = condicaoChave(">", binds);
    if (carregaPrimeira(depois, binds, false)) {
        m_bof = m_eof = false;
        return;
    }
    binds.clear();
    const QString antes = condicaoChave("<", binds);
    if (carregaPrimeira(antes, binds, true)) {
        m_bof = false;
        m_eof = true;
        return;
    }
    // Nothing is left: m_atual still holds the deleted values, but m_temLinha hides them.
    m_temLinha = false;
    m_bof = m_eof = true;
}

QString TTabelaErp::condicaoIgual(int coluna, const QVariant &bruto, bool semCaixa, bool parcial, QVariantList &binds) const
{
    const ColunaEsquema &col = m_esquema->colunas[coluna];
    const QString id = Dialeto::identificador(col.nome);
    // A null search value matches null, and for text and memo columns the empty string as well.
    if (bruto.isNull()) {
        if (col.tipo == 'A' || col.tipo == 'M')
            return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(id);
        return QStringLiteral("%1 IS NULL").arg(id);
    }
    if (col.tipo == 'A' || col.tipo == 'M') {
        binds << bruto;
        // A partial match binds the value twice; comparaTexto supplies the condition text for it.
        if (parcial)
            binds << bruto;
        return m_sessao->backend().comparaTexto(id, semCaixa, parcial);
    }
    binds << bruto;
    return QStringLiteral("%1 = ?").arg(id);
}

QString TTabelaErp::montaBusca(const QString &fields, const QVariantList &values, int options, QVariantList &binds) const
{
    // Fields are separated by ';', e.g. "A;B" with two values; each name is trimmed and must
    // exist.
    const QStringList nomes = fields.split(QLatin1Char(';'));
    if (nomes.size() != values.size())
        throw ELumexo(QStringLiteral("Busca na tabela %1: %2 campos e %3 valores.").arg(m_tabela).arg(nomes.size()).arg(values.size()));
    const bool semCaixa = options & int(TLocateOption::loCaseInsensitive);
    const bool parcial = options & int(TLocateOption::loPartialKey);
    QStringList conds;
    for (int k = 0; k < nomes.size(); ++k) {
        const int i = colunaOuErro(nomes[k].trimmed());
        // Search values are converted uncut, as in FindKey, so an over-long value matches nothing.
        const QVariant bruto = ConversaoValores::paraBanco(m_esquema->colunas[i], values[k], false);
        conds << condicaoIgual(i, bruto, semCaixa, parcial, binds);
    }
    return conds.join(QStringLiteral(" AND "));
}

bool TTabelaErp::Locate(const QString &fields, const QVariantList &values, int options)
{
    checaNavegacao();
    exigeSessaoValida();
    QVariantList binds;
    const QString where = montaBusca(fields, values, options, binds);
    // On no match the row values are restored and the position flags kept.
    const Linha guarda = m_atual;
    if (carregaPrimeira(where, binds, false)) {
        m_temLinha = true;
        m_primeiraPendente = false;
        m_bof = m_eof = false;
        return true;
    }
    m_atual = guarda;
    return false;
}

QVariant TTabelaErp::Lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultField)
{
    exigeAberta();
    exigeSessaoValida();
    const int resultado = colunaOuErro(resultField);
    QVariantList binds;
    const QString where = montaBusca(keyFields, keyValues, 0, binds);
    // The cursor's row buffer is used for the read and its values restored afterwards.
    const Linha guarda = m_atual;
    QVariant valor;
    if (carregaPrimeira(where, binds, false))
        valor = m_atual.valores.value(resultado);
    m_atual = guarda;
    return valor;
}

bool TTabelaErp::FindKey(const QVariantList &valores)
{
    checaNavegacao();
    exigeSessaoValida();
    if (m_colunasChave.isEmpty())
        throw ELumexo(QStringLiteral("A tabela %1 não tem chave primária.").arg(m_tabela));
    // Fewer values than key columns search on a key prefix; more values, or none, is an error.
    if (valores.isEmpty() || valores.size() > m_colunasChave.size())
        throw ELumexo(QStringLiteral("FindKey na tabela %1: %2 valores para uma chave de %3 campos.")
                          .arg(m_tabela).arg(valores.size()).arg(m_colunasChave.size()));
    // Memo shortcut: a full key equal in value and type to the row last read in this exclusive
    // transaction, with no writes since, returns that row without a query.
    if (valores.size() == m_colunasChave.size() && m_memoTransacao != 0 && m_memoTransacao == m_sessao->transacaoExclusiva()
        && m_memoEscritas == m_sessao->escritas(m_esquema) && m_memo.chave.size() == valores.size()) {
        bool mesma = true;
        for (int k = 0; k < valores.size() && mesma; ++k) {
            const QVariant bruto = ConversaoValores::paraBanco(m_esquema->colunas[m_colunasChave[k]], valores[k], false);
            const QVariant &guardado = m_memo.chave[k];
            // A null value never matches the memo.
            mesma = !bruto.isNull() && bruto.metaType() == guardado.metaType() && bruto == guardado;
        }
        if (mesma) {
            m_atual = m_memo;
            m_lidaNaTransacao = m_memoTransacao;
            m_escritasAoLer = m_memoEscritas;
            m_temLinha = true;
            m_primeiraPendente = false;
            m_bof = m_eof = false;
            return true;
        }
    }
    QStringList conds;
    QVariantList binds;
    for (int k = 0; k < valores.size(); ++k) {
        const int i = m_colunasChave[k];
        // Uncut: a value longer than the key column names no stored row (cutting it would find another).
        conds << condicaoIgual(i, ConversaoValores::paraBanco(m_esquema->colunas[i], valores[k], false), false, false, binds);
    }
    const Linha guarda = m_atual;
    if (carregaPrimeira(conds.join(QStringLiteral(" AND ")), binds, false)) {
        m_temLinha = true;
        m_primeiraPendente = false;
        m_bof = m_eof = false;
        return true;
    }
    m_atual = guarda;
    return false;
}

void TTabelaErp::SetKey()
{
    checaNavegacao();
    // Key mode: SetValue fills m_bufferChave until GotoKey uses it.
    m_bufferChave.clear();
    for (int i = 0; i < m_esquema->colunas.size(); ++i)
        m_bufferChave << QVariant();
    m_chaveDefinida = QList<bool>(m_colunasChave.size(), false);
    m_modoChave = true;
}

bool TTabelaErp::GotoKey()
{
    exigeAberta();
    if (!m_modoChave)
        throw ELumexo(QStringLiteral("GotoKey na tabela %1 sem SetKey.").arg(m_tabela));
    m_modoChave = false;
    int usados = 0;
    // The last key part set decides the prefix length; e.g. only the second of three set gives 2,
    // and the unset first is searched as null; none set searches the full key of nulls.
    for (int k = 0; k < m_chaveDefinida.size(); ++k)
        if (m_chaveDefinida[k])
            usados = k + 1;
    if (usados == 0)
        usados = m_colunasChave.size();
    QVariantList valores;
    for (int k = 0; k < usados; ++k)
        valores << m_bufferChave.value(m_colunasChave[k]);
    return FindKey(valores);
}

int TTabelaErp::RecordCount() const
{
    exigeAberta();
    exigeSessaoValida();
    // Counts with a direct query on the connection rather than a cached statement.
    QSqlQuery q(m_sessao->bd(m_conexao));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(m_qualificada)))
        throw m_sessao->backend().erro(q.lastError(), QStringLiteral("contar os registros da tabela %1").arg(m_tabela));
    // count(*) always yields one row, so next needs no check.
    q.next();
    return q.value(0).toInt();
}

void TTabelaErp::Refresh()
{
    checaNavegacao();
    garantePrimeira();
    // Re-reads the current row by its identity; if it is gone, the cursor goes to the first row.
    if (m_temLinha)
        posicionaNaChave(m_atual.chave);
    else
        First();
}

QList<QVariantList> TTabelaErp::IdentidadesOnde(const QString &campos, const QVariantList &valores)
{
    checaNavegacao();
    exigeSessaoValida();
    QVariantList binds;
    const QString where = montaBusca(campos, valores, 0, binds);
    QStringList ordem;
    // Ordered by the search fields, then the identity, so the list comes back in a fixed order.
    for (const QString &nome : campos.split(QLatin1Char(';')))
        ordem << Dialeto::identificador(m_esquema->colunas[colunaOuErro(nome.trimmed())].nome);
    ordem << m_identidade;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                            .arg(m_identidade.join(QStringLiteral(", ")), m_qualificada, where, ordem.join(QStringLiteral(", ")));
    // The full SQL text serves as its own statement key.
    ComandoBanco &q = consulta(sql, [&] { return sql; });
    for (int i = 0; i < binds.size(); ++i)
        q.liga(i, binds[i]);
    QList<QVariantList> lista;
    try {
        // All matching identities are read before the statement is reset, so no read stays open.
        while (q.passo(QStringLiteral("ler a tabela %1").arg(m_tabela))) {
            QVariantList id;
            for (int k = 0; k < m_identidade.size(); ++k)
                id << q.coluna(k);
            lista << id;
        }
    } catch (...) {
        q.reinicia();
        throw;
    }
    q.reinicia();
    return lista;
}

bool TTabelaErp::IrParaIdentidade(const QVariantList &identidade)
{
    checaNavegacao();
    exigeSessaoValida();
    const Linha guarda = m_atual;
    // The values must follow m_identidade, as each entry from IdentidadesOnde does.
    if (carregaPelaChave(identidade)) {
        m_temLinha = true;
        m_primeiraPendente = false;
        m_bof = m_eof = false;
        return true;
    }
    m_atual = guarda;
    return false;
}
