#include "erpdb/SessaoErp.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "erpdb/CaminhosErp.h"
#include "erpdb/ConversaoValores.h"
#include "erpdb/Dialeto.h"
#include "erpdb/ErroBanco.h"

namespace {
QAtomicInt g_sessoes;
}

TSessaoErp::TSessaoErp() = default;

TSessaoErp::~TSessaoErp()
{
    fecha();
}

QSqlDatabase TSessaoErp::bd() const
{
    return QSqlDatabase::database(m_conexao, false);
}

void TSessaoErp::abre(const QString &pastaUnidade)
{
    fecha();
    m_pastaUnidade = QDir::cleanPath(pastaUnidade);
    const QString controle = CaminhosErp::arquivoControleRede(m_pastaUnidade);
    m_conexao = QStringLiteral("lumexo_erp_%1").arg(g_sessoes.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexao);
        db.setDatabaseName(controle);
        // A writer held up by another station waits this long, then reports a lock conflict.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
        if (!db.open())
            throw ErroBanco::deSqlite(db.lastError(), QStringLiteral("abrir o controle de rede %1").arg(controle));
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")))
            throw ErroBanco::deSqlite(q.lastError(), QStringLiteral("abrir o controle de rede %1").arg(controle));
        for (const QString &alias : CatalogoEsquema::aliases()) {
            const QString arquivo = arquivoDoAlias(alias);
            if (!QFileInfo(arquivo).isFile()) {
                m_indisponivel.insert(alias, QStringLiteral("arquivo de dados do módulo %1 não encontrado: %2")
                                                 .arg(CatalogoEsquema::moduloDoAlias(alias), QDir::toNativeSeparators(arquivo)));
                continue;
            }
            QSqlQuery a(db);
            a.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(Dialeto::identificador(alias)));
            a.addBindValue(arquivo);
            bool ok = a.exec();
            QSqlError erro = a.lastError();
            if (ok) {
                QSqlQuery t(db);
                ok = t.exec(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(Dialeto::identificador(alias)));
                if (ok)
                    ok = t.exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(Dialeto::identificador(alias)));
                if (!ok) {
                    erro = t.lastError();
                    t.finish();
                    QSqlQuery d(db);
                    d.exec(QStringLiteral("DETACH DATABASE %1").arg(Dialeto::identificador(alias)));
                }
            }
            if (!ok) {
                const EDBEngineError e = ErroBanco::deSqlite(erro, QStringLiteral("abrir o arquivo de dados do módulo %1 (%2)")
                                                                       .arg(CatalogoEsquema::moduloDoAlias(alias), QDir::toNativeSeparators(arquivo)));
                m_indisponivel.insert(alias, e.Message());
            }
        }
    }
    try {
        m_travas.inicia(controle);
    } catch (...) {
        fecha();
        throw;
    }
    m_ativa = true;
    ++m_geracao;
}

std::shared_ptr<ComandoSqlite> TSessaoErp::prepara(const QString &sql)
{
    if (!m_ativa)
        throw EDBEngineError(QStringLiteral("Banco de dados do ERP indisponível: a sessão não foi aberta."), {CodigoErroBanco::NotOpen});
    auto c = std::make_shared<ComandoSqlite>(ComandoSqlite::conexao(bd()), sql);
    if (m_comandos.size() > 256) // forget the statements that are gone
        m_comandos.erase(std::remove_if(m_comandos.begin(), m_comandos.end(), [](const auto &w) { return w.expired(); }), m_comandos.end());
    m_comandos.push_back(c);
    return c;
}

void TSessaoErp::fecha()
{
    for (const auto &w : m_comandos)
        if (auto c = w.lock())
            c->finaliza();
    m_comandos.clear();
    m_travas.termina();
    if (!m_conexao.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_conexao);
        m_conexao.clear();
    }
    m_indisponivel.clear();
    m_estruturas.clear();
    m_senhas.clear();
    m_transacoes = 0;
    m_ativa = false;
    ++m_geracao;
}

void TSessaoErp::adicionaSenha(const QString &senha)
{
    if (!senha.isEmpty())
        m_senhas.append(senha);
}

QString TSessaoErp::arquivoDoAlias(const QString &alias) const
{
    const QString modulo = CatalogoEsquema::moduloDoAlias(alias);
    return CaminhosErp::arquivoDoModulo(CaminhosErp::pastaDoModulo(m_pastaUnidade, modulo));
}

bool TSessaoErp::aliasDisponivel(const QString &alias) const
{
    return m_ativa && !CatalogoEsquema::moduloDoAlias(alias).isEmpty() && !m_indisponivel.contains(alias.toUpper());
}

void TSessaoErp::exigeAlias(const QString &alias, const QString &tabela) const
{
    const QString alvo = tabela.isEmpty() ? alias : alias + QLatin1Char(':') + tabela;
    if (!m_ativa)
        throw EDBEngineError(QStringLiteral("Banco de dados do ERP indisponível (%1): a sessão não foi aberta.").arg(alvo),
                             {CodigoErroBanco::NotOpen});
    if (CatalogoEsquema::moduloDoAlias(alias).isEmpty())
        throw EDBEngineError(QStringLiteral("Alias não registrado: %1.").arg(alias), {CodigoErroBanco::NotOpen});
    const auto it = m_indisponivel.constFind(alias.toUpper());
    if (it != m_indisponivel.constEnd())
        throw EDBEngineError(QStringLiteral("Tabela %1 indisponível: %2").arg(alvo, it.value()), {CodigoErroBanco::NotOpen});
}

const TabelaEsquema *TSessaoErp::estruturaViva(const QString &alias, const QString &tabela)
{
    const QString chave = alias.toUpper() + QLatin1Char(':') + CatalogoEsquema::nomeNormalizado(tabela);
    const auto it = m_estruturas.constFind(chave);
    if (it != m_estruturas.constEnd())
        return it.value().get();
    if (!aliasDisponivel(alias))
        return nullptr;
    QString nome = tabela.trimmed();
    if (nome.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        nome.chop(3);
    QSqlQuery q(bd());
    if (!q.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(Dialeto::identificador(alias.toUpper()), Dialeto::identificador(nome))))
        throw ErroBanco::deSqlite(q.lastError(), QStringLiteral("ler a estrutura da tabela %1").arg(tabela));
    auto t = std::make_shared<TabelaEsquema>();
    t->alias = alias.toUpper();
    t->tabela = nome;
    QList<QPair<int, QString>> chaves;
    while (q.next()) {
        ColunaEsquema c;
        c.nome = q.value(1).toString();
        ConversaoValores::deTipoDeclarado(q.value(2).toString(), c.tipo, c.largura);
        if (c.tipo == 0) {
            c.tipo = 'A';
            c.largura = 255;
        }
        const int pk = q.value(5).toInt();
        c.chave = pk > 0;
        if (pk > 0)
            chaves.append({pk, c.nome});
        t->colunas.append(c);
    }
    if (t->colunas.isEmpty())
        return nullptr;
    std::sort(chaves.begin(), chaves.end());
    for (const auto &k : chaves)
        t->chave.append(k.second);
    m_estruturas.insert(chave, t);
    return t.get();
}
