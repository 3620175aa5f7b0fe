/*
 * Runs dialect SQL on an ERP session and exposes the result as a read-only dataset that moves
 * forward by streaming. SetSQL and AddSQL keep the text's lines and parameter names. Open and
 * ExecSQL go through executa, which translates the text, picks a connection, prepares the
 * statement, binds the parameters by position and runs it. montaCampos then builds the field list
 * from the ERP schema or from the driver's types. Rows are fetched one at a time into m_linha. Any
 * move backwards re-runs the statement through recomeca, so m_pos, m_total, m_eof and m_bof must
 * stay consistent with the live query.
 */
#include "erpdb/QueryErp.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include "core/Erro.h"
#include "erpdb/ConversaoValores.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/Dialeto.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/SessaoErp.h"

// The session may be null; executa falls back to the data module's session when the query runs.
TQueryErp::TQueryErp(TSessaoErp *sessao, QString databaseName) : m_sessao(sessao), m_alias(std::move(databaseName)) {}

TQueryErp::~TQueryErp() = default;

// Closes first, so an old result is never read against the new text. Parameter values are dropped;
// the names are recomputed from the joined text, and empty text leaves no lines.
void TQueryErp::SetSQL(const QString &texto)
{
    Close();
    m_linhas = texto.isEmpty() ? QStringList() : QStringList{texto};
    m_params.clear();
    m_nomesParams = Dialeto::parametros(SQL());
}

// Unlike SetSQL, this keeps the parameter values already set; only the names are recomputed over
// the whole text.
void TQueryErp::AddSQL(const QString &linha)
{
    Close();
    m_linhas.append(linha);
    m_nomesParams = Dialeto::parametros(SQL());
}

// Duplicates are dropped case-insensitively and the first spelling is kept: ":cod … :COD" yields
// just "cod".
QStringList TQueryErp::Params() const
{
    QStringList unicos;
    for (const QString &p : m_nomesParams)
        if (!unicos.contains(p, Qt::CaseInsensitive))
            unicos << p;
    return unicos;
}

// The name must occur in the current text, so values can only be set after SetSQL or AddSQL.
// Values are stored under the upper-cased name, so "Cod" and "COD" share one slot.
void TQueryErp::SetParam(const QString &nome, const QVariant &valor)
{
    if (!m_nomesParams.contains(nome, Qt::CaseInsensitive))
        throw ELumexo(QStringLiteral("Parâmetro \"%1\" não existe no comando SQL.").arg(nome));
    m_params.insert(nome.toUpper(), valor);
}

QVariant TQueryErp::Param(const QString &nome) const
{
    return m_params.value(nome.toUpper());
}

// finish releases the driver's result before the query is destroyed. A closed query reads as
// empty, with Bof and Eof both true.
void TQueryErp::Close()
{
    if (m_q)
        m_q->finish();
    m_q.reset();
    m_linha.clear();
    m_pos = -1;
    m_total = -1;
    m_aberta = false;
    m_vazia = true;
    m_eof = m_bof = true;
}

void TQueryErp::executa(bool comResultado)
{
    Close();
    if (!m_sessao && DM_BDE)
        m_sessao = &DM_BDE->Sessao(); // a query made without a session runs on the data module's
    if (!m_sessao)
        throw EDBEngineError(QStringLiteral("Banco de dados do ERP indisponível: a consulta não tem sessão."), {CodigoErroBanco::NotOpen});
    m_sessao->exigeAlias(m_alias);
    const struct SqlTraduzido t = m_sessao->backend().traduz(SQL(), m_alias);
    // A text on the network-control tables only (LOGNET) runs on the control connection.
    ConexaoErp conexao = t.tabelas.isEmpty() ? ConexaoErp::Dados : ConexaoErp::Controle;
    for (const auto &tab : t.tabelas) {
        m_sessao->exigeAlias(tab.first, tab.second);
        if (TSessaoErp::conexaoDaTabela(tab.first, tab.second) == ConexaoErp::Dados)
            conexao = ConexaoErp::Dados;
    }
    // Outside a transaction a result is read on the read connection: it may stay open while this
    // station begins a posting, and never holds the writer's snapshot.
    if (comResultado && conexao == ConexaoErp::Dados && m_sessao->profundidadeTransacao() == 0)
        conexao = ConexaoErp::Leitura;
    m_sqlTraduzido = t.sql;
    m_conexao = conexao;
    // The query is bound to the connection chosen above. m_conexao records that connection.
    m_q = std::make_unique<QSqlQuery>(m_sessao->bd(conexao));
    // Rows stream where the backend allows it: a whole register is never held in memory.
    m_q->setForwardOnly(m_sessao->backend().resultadosEmFluxo());
    if (!m_q->prepare(t.sql)) {
        const QSqlError e = m_q->lastError();
        // The query is dropped before throwing, so a failed prepare or exec leaves the state Close
        // set.
        m_q.reset();
        throw m_sessao->backend().erro(e, QStringLiteral("preparar a consulta"));
    }
    // Binding is by position over the translated list, where a name may repeat. A name used twice
    // is bound at both positions with the same value. A name never set passes a default QVariant
    // to ConversaoValores::parametro.
    for (int i = 0; i < t.parametros.size(); ++i)
        m_q->bindValue(i, ConversaoValores::parametro(m_params.value(t.parametros[i].toUpper())));
    if (!m_q->exec()) {
        const QSqlError e = m_q->lastError();
        m_q.reset();
        throw m_sessao->backend().erro(e, comResultado ? QStringLiteral("abrir a consulta") : QStringLiteral("executar o comando"));
    }
    if (comResultado)
        montaCampos(t.tabelas);
}

// m_indices maps each field to its result column, skipping the backend's row identity, so field i
// reads column m_indices[i]. A column is looked up in the tables in the order the text names them,
// and the first match wins. A column found nowhere takes its type from the driver: integers become
// 'I', doubles 'N', anything else 'A' with width 255.
void TQueryErp::montaCampos(const QList<QPair<QString, QString>> &tabelas)
{
    m_campos.clear();
    m_colunas.clear();
    m_tipado.clear();
    m_indices.clear();
    const QSqlRecord rec = m_q->record();
    QList<const TabelaEsquema *> estruturas;
    for (const auto &tab : tabelas)
        if (const TabelaEsquema *e = m_sessao->estruturaViva(tab.first, tab.second))
            estruturas << e;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        if (f.name() == colunaIdentidade())
            continue; // the backend's row identity is not a field of the ERP
        m_indices << i;
        const ColunaEsquema *achada = nullptr;
        for (const TabelaEsquema *e : estruturas)
            if ((achada = e->coluna(f.name())))
                break;
        ColunaEsquema col;
        if (achada) {
            col = *achada;
            col.nome = f.name();
        } else {
            col.nome = f.name();
            switch (f.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::LongLong: col.tipo = 'I'; break;
            case QMetaType::Double: col.tipo = 'N'; break;
            default: col.tipo = 'A'; col.largura = 255; break;
            }
        }
        m_colunas << col;
        m_tipado << (achada != nullptr);
        m_campos.append({col.nome, ConversaoValores::tipoCampo(col.tipo), col.tipo == 'A' ? col.largura : 0});
    }
}

// Only the mapped columns are copied, so m_linha's indices match field indices.
bool TQueryErp::buscaProxima()
{
    if (!m_q->next())
        return false;
    m_linha.resize(m_indices.size());
    for (int i = 0; i < m_indices.size(); ++i)
        m_linha[i] = m_q->value(m_indices[i]);
    return true;
}

// After this call, m_pos is 0, or -1 when the result has no rows; m_vazia is refreshed.
void TQueryErp::recomeca()
{
    // A forward-only result cannot go back: run the text again and read from its first row.
    m_q->finish();
    if (!m_q->exec())
        throw m_sessao->backend().erro(m_q->lastError(), QStringLiteral("abrir a consulta"));
    m_pos = -1;
    m_vazia = !buscaProxima();
    if (!m_vazia)
        m_pos = 0;
}

// The statement is re-run when the target lies behind the current row or no row is current;
// otherwise rows are only fetched forward. From row 5, vaiPara(3) re-runs and fetches up to row 3.
// If the result ends early, m_pos stays at the last row.
void TQueryErp::vaiPara(int posicao)
{
    if (posicao < m_pos || m_pos < 0)
        recomeca();
    while (m_pos < posicao && buscaProxima())
        ++m_pos;
}

// The cursor stands on the first row with Bof set. Eof is set only when there are no rows.
void TQueryErp::Open()
{
    executa(true);
    m_aberta = true;
    m_pos = -1;
    m_total = -1;
    m_vazia = !buscaProxima();
    if (!m_vazia)
        m_pos = 0;
    m_bof = true;
    m_eof = m_vazia;
}

int TQueryErp::ExecSQL()
{
    if (m_sessao)
        m_sessao->antesDeGravar();
    executa(false);
    // The count is read before Close discards the query.
    const int n = m_q->numRowsAffected();
    Close();
    return n;
}

// Walks to the end, stores m_total = m_pos + 1, then returns to the saved row and restores the
// flags. From row 2 of 10 it reads up to row 9, records 10, then re-runs and fetches up to row 2.
// When already on the last row, no re-run is needed.
int TQueryErp::RecordCount()
{
    if (!m_aberta || m_vazia)
        return 0;
    if (m_total < 0) {
        const int atual = m_pos;
        const bool eof = m_eof, bof = m_bof;
        while (buscaProxima())
            ++m_pos;
        m_total = m_pos + 1;
        vaiPara(atual);
        m_eof = eof;
        m_bof = bof;
    }
    return m_total;
}

int TQueryErp::FieldIndex(const QString &name) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The checks run in this order: a closed query throws, an out-of-range index throws, and an empty
// result gives a null value. Columns of unknown type return the raw value, with any null made a
// default QVariant; typed columns go through ConversaoValores::deBanco.
QVariant TQueryErp::ValueAt(int indice) const
{
    if (!m_aberta)
        throw ELumexo(QStringLiteral("A consulta está fechada."));
    if (indice < 0 || indice >= m_colunas.size())
        throw ELumexo(QStringLiteral("Campo %1 não existe na consulta.").arg(indice));
    if (m_vazia || indice >= m_linha.size())
        return QVariant();
    const QVariant &bruto = m_linha[indice];
    if (!m_tipado[indice]) {
        if (bruto.isNull())
            return QVariant();
        return bruto;
    }
    return ConversaoValores::deBanco(m_colunas[indice], bruto);
}

QVariant TQueryErp::Value(const QString &field) const
{
    const int i = FieldIndex(field);
    if (i < 0)
        throw ELumexo(QStringLiteral("Campo \"%1\" não existe na consulta.").arg(field));
    return ValueAt(i);
}

void TQueryErp::First()
{
    if (!m_aberta)
        throw ELumexo(QStringLiteral("A consulta está fechada."));
    // The statement is re-run only when the cursor is not already on row 0.
    if (m_pos != 0)
        recomeca();
    m_bof = true;
    m_eof = m_vazia;
}

void TQueryErp::Next()
{
    if (!m_aberta)
        throw ELumexo(QStringLiteral("A consulta está fechada."));
    if (m_vazia) {
        m_eof = true;
        return;
    }
    // Once Eof is set, no further fetch is tried. Reaching the end fixes m_total, so RecordCount
    // then needs no extra walk.
    if (!m_eof && buscaProxima()) {
        ++m_pos;
        m_bof = m_eof = false;
    } else {
        m_eof = true; // the last row stays current
        m_total = m_pos + 1;
    }
}

void TQueryErp::Prior()
{
    if (!m_aberta)
        throw ELumexo(QStringLiteral("A consulta está fechada."));
    // On the first row, only Bof is set and the cursor does not move. Any other step back re-runs
    // the statement and walks forward to m_pos - 1.
    if (m_vazia || m_pos <= 0) {
        m_bof = true;
        return;
    }
    vaiPara(m_pos - 1);
    m_bof = m_eof = false;
}

void TQueryErp::Last()
{
    if (!m_aberta)
        throw ELumexo(QStringLiteral("A consulta está fechada."));
    // Reading the remaining rows leaves the last row current. Bof stays true only for an empty
    // result.
    if (!m_vazia) {
        while (buscaProxima())
            ++m_pos;
        m_total = m_pos + 1;
    }
    m_eof = true;
    m_bof = m_vazia;
}

void TQueryErp::somenteLeitura() const
{
    throw ELumexo(QStringLiteral("O resultado de uma consulta é somente leitura."));
}

void TQueryErp::SetValue(const QString &, const QVariant &) { somenteLeitura(); }
void TQueryErp::Append() { somenteLeitura(); }
void TQueryErp::Edit() { somenteLeitura(); }
void TQueryErp::Post() { somenteLeitura(); }
// Cancel does nothing, since a read-only result has no pending change to drop; every writing
// method throws instead.
void TQueryErp::Cancel() {}
void TQueryErp::Delete() { somenteLeitura(); }

// Field names are separated by ';' and trimmed. The search always starts again from the first row,
// whatever row is current. If either side is a string, values are compared as text, by prefix when
// loPartialKey is set; otherwise QVariant equality is used. Example: ("CODIGO;NOME", {10, "ab"},
// loPartialKey) matches a row with CODIGO 10 whose NOME begins with "ab", case-sensitively unless
// loCaseInsensitive is set.
bool TQueryErp::Locate(const QString &fields, const QVariantList &values, int options)
{
    if (!m_aberta || m_vazia)
        return false;
    const QStringList nomes = fields.split(QLatin1Char(';'));
    if (nomes.size() != values.size())
        throw ELumexo(QStringLiteral("Locate na consulta: %1 campos e %2 valores.").arg(nomes.size()).arg(values.size()));
    QList<int> idx;
    for (const QString &n : nomes) {
        const int i = FieldIndex(n.trimmed());
        if (i < 0)
            throw ELumexo(QStringLiteral("Campo \"%1\" não existe na consulta.").arg(n));
        idx << i;
    }
    const bool semCaixa = options & int(TLocateOption::loCaseInsensitive);
    const bool parcial = options & int(TLocateOption::loPartialKey);
    const int atual = m_pos;
    recomeca();
    // The comma expression adds to m_pos only after a successful fetch, so m_pos stays equal to
    // the row whose values are being tested.
    for (bool ok = !m_vazia; ok; ok = buscaProxima() && (++m_pos, true)) {
        bool igual = true;
        for (int k = 0; k < idx.size() && igual; ++k) {
            const QVariant v = ValueAt(idx[k]);
            const QVariant &alvo = values[k];
            if (v.metaType().id() == QMetaType::QString || alvo.metaType().id() == QMetaType::QString) {
                const QString a = v.toString(), b = alvo.toString();
                const Qt::CaseSensitivity cs = semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
                igual = parcial ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
            } else {
                igual = v == alvo;
            }
        }
        if (igual) {
            m_bof = m_eof = false;
            return true;
        }
    }
    // When nothing matches, the cursor returns to the row that was current before the search,
    // which re-runs the statement.
    vaiPara(atual);
    return false;
}
