#include "erpdb/TabelaErp.h"

#include <QSqlError>

#include "core/Erro.h"
#include "erpdb/ConversaoValores.h"
#include "erpdb/Dialeto.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/SessaoErp.h"

namespace {
const QChar kSeparadorChave(0x1F);
}

TTabelaErp::TTabelaErp(TSessaoErp *sessao, QString nome, QString alias, QString tabela, bool autoRefresh)
    : m_sessao(sessao), m_nome(std::move(nome)), m_alias(std::move(alias)), m_tabela(std::move(tabela)), m_autoRefresh(autoRefresh)
{
    m_esquema = CatalogoEsquema::padrao().tabela(m_alias, m_tabela);
    if (!m_esquema)
        throw ELumexo(QStringLiteral("A tabela %1 (%2) não consta do catálogo de tabelas.").arg(m_tabela, m_alias));
    m_qualificada = Dialeto::tabelaQualificada(m_esquema->alias, m_esquema->tabela);
    for (int i = 0; i < m_esquema->colunas.size(); ++i)
        if (m_esquema->colunas[i].chave)
            m_colunasChave.append(i);
    m_listaColunas = listaColunas();
    m_ordemAsc = ordemChave(false);
    m_ordemDesc = ordemChave(true);
    m_sqlSelect = QStringLiteral("SELECT %1 FROM %2").arg(m_listaColunas, m_qualificada);
    QStringList cols, marcas, sets;
    for (const ColunaEsquema &c : m_esquema->colunas) {
        cols << Dialeto::identificador(c.nome);
        marcas << QStringLiteral("?");
        sets << Dialeto::identificador(c.nome) + QStringLiteral(" = ?");
    }
    m_sqlInsere = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_qualificada, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    m_sqlAtualiza = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_qualificada, sets.join(QStringLiteral(", ")));
    m_sqlExclui = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_qualificada);
}

TTabelaErp::~TTabelaErp()
{
    try {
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
    const int i = m_esquema->indiceColuna(nome);
    if (i < 0)
        throw ELumexo(QStringLiteral("Campo \"%1\" não existe na tabela %2 (%3).").arg(nome, m_tabela, m_nome));
    return i;
}

ComandoSqlite &TTabelaErp::consulta(const QString &sql)
{
    if (m_geracaoConsultas != m_sessao->geracao()) {
        m_consultas.clear(); // statements of a closed connection
        m_geracaoConsultas = m_sessao->geracao();
    }
    auto it = m_consultas.find(sql);
    if (it != m_consultas.end())
        return *it.value();
    if (m_consultas.size() > 64)
        m_consultas.clear();
    auto q = m_sessao->prepara(sql);
    m_consultas.insert(sql, q);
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
    cols << QStringLiteral("rowid");
    return cols.join(QStringLiteral(", "));
}

QString TTabelaErp::ordemChave(bool desc) const
{
    if (m_colunasChave.isEmpty())
        return desc ? QStringLiteral("rowid DESC") : QStringLiteral("rowid");
    QStringList partes;
    for (int i : m_colunasChave)
        partes << Dialeto::identificador(m_esquema->colunas[i].nome) + (desc ? QStringLiteral(" DESC") : QString());
    return partes.join(QStringLiteral(", "));
}

QString TTabelaErp::condicaoChave(const char *op, QVariantList &binds) const
{
    if (m_colunasChave.isEmpty()) {
        binds << m_atual.rowid;
        return QStringLiteral("rowid %1 ?").arg(QLatin1String(op));
    }
    QStringList cols, marcas;
    for (int k = 0; k < m_colunasChave.size(); ++k) {
        cols << Dialeto::identificador(m_esquema->colunas[m_colunasChave[k]].nome);
        marcas << QStringLiteral("?");
        binds << m_atual.chave.value(k);
    }
    return QStringLiteral("(%1) %2 (%3)").arg(cols.join(QStringLiteral(", ")), QLatin1String(op), marcas.join(QStringLiteral(", ")));
}

bool TTabelaErp::le(ComandoSqlite &q)
{
    if (!q.passo(QStringLiteral("ler a tabela %1").arg(m_tabela))) {
        q.reinicia();
        return false;
    }
    Linha l;
    const int n = m_esquema->colunas.size();
    l.valores.reserve(n);
    for (int i = 0; i < n; ++i)
        l.valores << ConversaoValores::deBanco(m_esquema->colunas[i], q.coluna(i));
    for (int i : m_colunasChave)
        l.chave << q.coluna(i);
    l.rowid = q.coluna(n).toLongLong();
    q.reinicia(); // never keep a read open: it would hold up the other stations' writers
    m_atual = std::move(l);
    return true;
}

bool TTabelaErp::carregaPrimeira(const QString &where, const QVariantList &binds, const QString &ordem)
{
    QString sql = m_sqlSelect;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + ordem + QStringLiteral(" LIMIT 1");
    ComandoSqlite &q = consulta(sql);
    for (int i = 0; i < binds.size(); ++i)
        q.liga(i, binds[i]);
    return le(q);
}

void TTabelaErp::posicionaNoRowid(qint64 rowid)
{
    if (!carregaPrimeira(QStringLiteral("rowid = ?"), {rowid}, QStringLiteral("rowid"))) {
        m_temLinha = false;
        First();
    }
}

void TTabelaErp::Open()
{
    if (m_estado != TDataSetState::dsInactive)
        return;
    exigeSessaoValida();
    const TabelaEsquema *viva = m_sessao->estruturaViva(m_alias, m_tabela);
    if (!viva)
        throw EDBEngineError(QStringLiteral("Tabela %1 não encontrada no módulo %2 (%3).")
                                 .arg(m_tabela, CatalogoEsquema::moduloDoAlias(m_alias), m_sessao->arquivoDoAlias(m_alias)),
                             {CodigoErroBanco::NoSuchTable});
    for (const ColunaEsquema &c : m_esquema->colunas)
        if (viva->indiceColuna(c.nome) < 0)
            throw EDBEngineError(QStringLiteral("A tabela %1 instalada não tem o campo \"%2\".").arg(m_tabela, c.nome),
                                 {CodigoErroBanco::Generico});
    esqueceConsultas();
    m_id = m_sessao->novoIdCursor();
    m_geracao = m_sessao->geracao();
    m_estado = TDataSetState::dsBrowse;
    m_modoChave = false;
    try {
        First();
    } catch (...) {
        m_estado = TDataSetState::dsInactive;
        throw;
    }
}

void TTabelaErp::Close()
{
    if (m_estado == TDataSetState::dsInactive)
        return;
    m_estado = TDataSetState::dsInactive;
    m_geracao = -1;
    m_modoChave = false;
    m_temLinha = false;
    m_eof = m_bof = true;
    esqueceConsultas();
    if (m_temTrava) {
        m_temTrava = false;
        if (m_sessao && m_sessao->travas().ativa())
            m_sessao->travas().libera(m_alias.toUpper(), CatalogoEsquema::nomeNormalizado(m_tabela), m_chaveTravada, m_id);
    }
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
    const int i = colunaOuErro(field);
    if (m_modoChave)
        return m_bufferChave.value(i);
    if (!m_temLinha && m_estado == TDataSetState::dsBrowse)
        return QVariant();
    return m_atual.valores.value(i);
}

void TTabelaErp::SetValue(const QString &field, const QVariant &value)
{
    exigeAberta();
    const int i = colunaOuErro(field);
    const ColunaEsquema &col = m_esquema->colunas[i];
    const QVariant typed = ConversaoValores::deBanco(col, ConversaoValores::paraBanco(col, value, true));
    if (m_modoChave) {
        m_bufferChave[i] = typed;
        const int k = m_colunasChave.indexOf(i);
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
    if (m_estado == TDataSetState::dsEdit || m_estado == TDataSetState::dsInsert)
        Post();
}

void TTabelaErp::First()
{
    checaNavegacao();
    m_temLinha = carregaPrimeira(QString(), {}, m_ordemAsc);
    m_bof = true;
    m_eof = !m_temLinha;
}

void TTabelaErp::Last()
{
    checaNavegacao();
    m_temLinha = carregaPrimeira(QString(), {}, m_ordemDesc);
    m_eof = true;
    m_bof = !m_temLinha;
}

void TTabelaErp::Next()
{
    checaNavegacao();
    if (!m_temLinha) {
        m_eof = true;
        return;
    }
    QVariantList binds;
    const QString cond = condicaoChave(">", binds);
    const Linha guarda = m_atual;
    if (carregaPrimeira(cond, binds, m_ordemAsc)) {
        m_bof = m_eof = false;
    } else {
        m_atual = guarda;
        m_eof = true;
    }
}

void TTabelaErp::Prior()
{
    checaNavegacao();
    if (!m_temLinha) {
        m_bof = true;
        return;
    }
    QVariantList binds;
    const QString cond = condicaoChave("<", binds);
    const Linha guarda = m_atual;
    if (carregaPrimeira(cond, binds, m_ordemDesc)) {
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
    if (m_estado == TDataSetState::dsInsert)
        return false;
    return !m_temLinha;
}

QString TTabelaErp::ChaveTrava() const
{
    if (m_colunasChave.isEmpty())
        return QStringLiteral("#") + QString::number(m_atual.rowid);
    QStringList partes;
    for (const QVariant &v : m_atual.chave)
        partes << v.toString();
    return partes.join(kSeparadorChave);
}

void TTabelaErp::trava()
{
    const QString chave = ChaveTrava();
    m_sessao->travas().trava(m_alias.toUpper(), CatalogoEsquema::nomeNormalizado(m_tabela), chave, m_id);
    m_temTrava = true;
    m_chaveTravada = chave;
}

void TTabelaErp::liberaTrava()
{
    if (!m_temTrava)
        return;
    m_temTrava = false;
    m_sessao->travas().libera(m_alias.toUpper(), CatalogoEsquema::nomeNormalizado(m_tabela), m_chaveTravada, m_id);
}

void TTabelaErp::Append()
{
    checaNavegacao();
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
    if (!m_temLinha) {
        Append();
        return;
    }
    exigeSessaoValida();
    trava();
    // Re-read under the lock: the row as the other stations last saved it.
    const Linha guarda = m_atual;
    bool achou = false;
    try {
        achou = carregaPrimeira(QStringLiteral("rowid = ?"), {guarda.rowid}, QStringLiteral("rowid"));
    } catch (...) {
        liberaTrava();
        throw;
    }
    if (!achou) {
        liberaTrava();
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
    for (int i = 0; i < n; ++i) {
        const bool ehChave = m_esquema->colunas[i].chave;
        brutos << (ehChave ? brutoChave(i, m_atual.valores[i]) : ConversaoValores::paraBanco(m_esquema->colunas[i], m_atual.valores[i], true));
        if (ehChave)
            chave << brutos.last();
    }
    if (m_estado == TDataSetState::dsInsert) {
        ComandoSqlite &q = consulta(m_sqlInsere);
        for (int i = 0; i < n; ++i)
            q.liga(i, brutos[i]);
        try {
            q.passo(QStringLiteral("gravar na tabela %1").arg(nomeAlvo()));
        } catch (...) {
            q.reinicia();
            throw;
        }
        m_atual.rowid = q.ultimoRowid();
        q.reinicia();
    } else {
        ComandoSqlite &q = consulta(m_sqlAtualiza);
        for (int i = 0; i < n; ++i)
            q.liga(i, brutos[i]);
        q.liga(n, m_atual.rowid);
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
        liberaTrava();
    }
    for (int i : m_colunasChave) // a blank key was stored as empty text or zero
        m_atual.valores[i] = ConversaoValores::deBanco(m_esquema->colunas[i], brutos[i]);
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
        m_atual = m_anterior;
        m_temLinha = m_temAnterior;
    } else if (m_estado == TDataSetState::dsEdit) {
        m_atual = m_anterior;
        liberaTrava();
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
    if (!m_temLinha)
        throw ELumexo(QStringLiteral("A tabela %1 está vazia: não há registro para excluir.").arg(m_tabela));
    exigeSessaoValida();
    if (m_estado == TDataSetState::dsEdit)
        m_atual = m_anterior; // the lock is held already; pending changes are dropped
    else
        trava();
    ComandoSqlite &q = consulta(m_sqlExclui);
    q.liga(0, m_atual.rowid);
    try {
        q.passo(QStringLiteral("excluir da tabela %1").arg(nomeAlvo()));
    } catch (...) {
        q.reinicia();
        m_estado = TDataSetState::dsBrowse;
        liberaTrava();
        throw;
    }
    q.reinicia();
    m_estado = TDataSetState::dsBrowse;
    liberaTrava();
    // The row after the deleted one becomes current; the one before when it was the last.
    QVariantList binds;
    const QString depois = condicaoChave(">", binds);
    if (carregaPrimeira(depois, binds, m_ordemAsc)) {
        m_bof = m_eof = false;
        return;
    }
    binds.clear();
    const QString antes = condicaoChave("<", binds);
    if (carregaPrimeira(antes, binds, m_ordemDesc)) {
        m_bof = false;
        m_eof = true;
        return;
    }
    m_temLinha = false;
    m_bof = m_eof = true;
}

QString TTabelaErp::condicaoIgual(int coluna, const QVariant &bruto, bool semCaixa, bool parcial, QVariantList &binds) const
{
    const ColunaEsquema &col = m_esquema->colunas[coluna];
    const QString id = Dialeto::identificador(col.nome);
    if (bruto.isNull()) {
        if (col.tipo == 'A' || col.tipo == 'M')
            return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(id);
        return QStringLiteral("%1 IS NULL").arg(id);
    }
    if (parcial && (col.tipo == 'A' || col.tipo == 'M')) {
        binds << bruto << bruto;
        return semCaixa ? QStringLiteral("substr(%1, 1, length(?)) = ? COLLATE NOCASE").arg(id)
                        : QStringLiteral("substr(%1, 1, length(?)) = ?").arg(id);
    }
    binds << bruto;
    if (semCaixa && (col.tipo == 'A' || col.tipo == 'M'))
        return QStringLiteral("%1 = ? COLLATE NOCASE").arg(id);
    return QStringLiteral("%1 = ?").arg(id);
}

QString TTabelaErp::montaBusca(const QString &fields, const QVariantList &values, int options, QVariantList &binds) const
{
    const QStringList nomes = fields.split(QLatin1Char(';'));
    if (nomes.size() != values.size())
        throw ELumexo(QStringLiteral("Busca na tabela %1: %2 campos e %3 valores.").arg(m_tabela).arg(nomes.size()).arg(values.size()));
    const bool semCaixa = options & int(TLocateOption::loCaseInsensitive);
    const bool parcial = options & int(TLocateOption::loPartialKey);
    QStringList conds;
    for (int k = 0; k < nomes.size(); ++k) {
        const int i = colunaOuErro(nomes[k].trimmed());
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
    const Linha guarda = m_atual;
    if (carregaPrimeira(where, binds, m_ordemAsc)) {
        m_temLinha = true;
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
    const Linha guarda = m_atual;
    QVariant valor;
    if (carregaPrimeira(where, binds, m_ordemAsc))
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
    if (valores.isEmpty() || valores.size() > m_colunasChave.size())
        throw ELumexo(QStringLiteral("FindKey na tabela %1: %2 valores para uma chave de %3 campos.")
                          .arg(m_tabela).arg(valores.size()).arg(m_colunasChave.size()));
    QStringList conds;
    QVariantList binds;
    for (int k = 0; k < valores.size(); ++k) {
        const int i = m_colunasChave[k];
        conds << condicaoIgual(i, ConversaoValores::paraBanco(m_esquema->colunas[i], valores[k], true), false, false, binds);
    }
    const Linha guarda = m_atual;
    if (carregaPrimeira(conds.join(QStringLiteral(" AND ")), binds, m_ordemAsc)) {
        m_temLinha = true;
        m_bof = m_eof = false;
        return true;
    }
    m_atual = guarda;
    return false;
}

void TTabelaErp::SetKey()
{
    checaNavegacao();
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
    QSqlQuery q(m_sessao->bd());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(m_qualificada)))
        throw ErroBanco::deSqlite(q.lastError(), QStringLiteral("contar os registros da tabela %1").arg(m_tabela));
    q.next();
    return q.value(0).toInt();
}

void TTabelaErp::Refresh()
{
    checaNavegacao();
    if (m_temLinha)
        posicionaNoRowid(m_atual.rowid);
    else
        First();
}
