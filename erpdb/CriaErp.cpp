#include "erpdb/CriaErp.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/Erro.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/Catalogo.h"
#include "erpdb/ConversaoValores.h"
#include "erpdb/Dialeto.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/TravasRede.h"

namespace CriaErp {

namespace {

// Columns the system searches by besides the primary key (locate over a non-key column).
struct Indice {
    const char *alias;
    const char *tabela;
    QStringList colunas;
};

const QList<Indice> &indices()
{
    static const QList<Indice> lista = {
        {"N_ESTOQUE", "ITENS", {QStringLiteral("Codigo de Barras")}},
        {"N_ESTOQUE", "ITENS", {QStringLiteral("Referencia")}},
        {"N_CADASTRO", "DESTINAT", {QStringLiteral("CGC")}},
        {"N_CADASTRO", "DESTINAT", {QStringLiteral("Conta Contabil")}},
        {"N_CADASTRO", "EMPRESAS", {QStringLiteral("CGC Empresa")}},
        {"N_CADASTRO", "CIDADES", {QStringLiteral("Codigo_Cidade")}},
        {"N_VENDAS", "ESTADOS", {QStringLiteral("Codigo_UF")}},
        {"N_VENDAS", "NOTAC", {QStringLiteral("Chave_Acesso_NFe")}},
        {"N_CTACOR", "MOVCONT", {QStringLiteral("Codigo da Empresa"), QStringLiteral("Tipo do Documento"), QStringLiteral("Numero do Documento")}},
        {"N_CTAREC", "DUPLIC", {QStringLiteral("Codigo da Empresa"), QStringLiteral("Tipo Docto Gerador"), QStringLiteral("Numero Docto Gerador")}},
        {"N_CTAPAG", "TITULOS", {QStringLiteral("Codigo da Empresa"), QStringLiteral("Codigo do Documento"), QStringLiteral("Lancamento Gerador")}},
    };
    return lista;
}

void executa(QSqlQuery &q, const QString &sql, const QString &contexto)
{
    if (!q.exec(sql))
        throw ErroBanco::deSqlite(q.lastError(), contexto);
}

QString nomeIndice(const TabelaEsquema &t, const QStringList &cols)
{
    QString n = QStringLiteral("ix_") + t.tabela;
    for (QString c : cols)
        n += QLatin1Char('_') + c.replace(QLatin1Char(' '), QLatin1Char('_'));
    return n;
}

// Opens the SQLite file under its own connection name, runs `trabalho` on it, and closes and
// removes the connection whatever happens.
template <typename F>
void comArquivo(const QString &conexao, const QString &arquivo, const QString &ctxAbrir, F trabalho)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(arquivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open()) {
            const QSqlError erro = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(conexao);
            throw ErroBanco::deSqlite(erro, ctxAbrir);
        }
        try {
            trabalho(db);
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(conexao);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
}

void criaModulo(const QString &alias, const QString &arquivo, Relatorio &rel)
{
    comArquivo(QStringLiteral("lumexo_cria_%1").arg(alias), arquivo,
               QStringLiteral("criar o arquivo %1").arg(QDir::toNativeSeparators(arquivo)), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        const QString ctx = QStringLiteral("preparar o arquivo %1").arg(QDir::toNativeSeparators(arquivo));
        executa(q, QStringLiteral("PRAGMA journal_mode=DELETE"), ctx);
        executa(q, QStringLiteral("BEGIN IMMEDIATE"), ctx);
        try {
            for (const TabelaEsquema &t : CatalogoEsquema::padrao().tabelas()) {
                if (t.alias != alias)
                    continue;
                QSqlQuery info(db);
                executa(info, QStringLiteral("PRAGMA table_info(%1)").arg(Dialeto::identificador(t.tabela)), ctx);
                QStringList existentes;
                while (info.next())
                    existentes << info.value(1).toString().toUpper();
                info.finish();
                if (existentes.isEmpty()) {
                    executa(q, ddlTabela(t), ctx);
                    rel.criados << alias + QLatin1Char(':') + t.tabela;
                } else {
                    ++rel.tabelasExistentes;
                    for (const ColunaEsquema &c : t.colunas) {
                        if (existentes.contains(c.nome.toUpper()))
                            continue;
                        executa(q, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                       .arg(Dialeto::identificador(t.tabela), Dialeto::identificador(c.nome), ConversaoValores::tipoDeclarado(c)),
                                ctx);
                        rel.criados << alias + QLatin1Char(':') + t.tabela + QLatin1Char('.') + c.nome;
                    }
                }
            }
            for (const Indice &ix : indices()) {
                if (QLatin1String(ix.alias) != alias)
                    continue;
                const TabelaEsquema *t = CatalogoEsquema::padrao().tabela(alias, QLatin1String(ix.tabela));
                if (!t)
                    continue;
                QStringList cols;
                for (const QString &c : ix.colunas)
                    cols << Dialeto::identificador(c);
                const QString nome = nomeIndice(*t, ix.colunas);
                QSqlQuery existe(db);
                existe.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"));
                existe.addBindValue(nome);
                if (existe.exec() && existe.next())
                    continue;
                existe.finish();
                executa(q, QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(Dialeto::identificador(nome), Dialeto::identificador(t->tabela), cols.join(QStringLiteral(", "))), ctx);
                rel.criados << QStringLiteral("índice ") + nome;
            }
            executa(q, QStringLiteral("COMMIT"), ctx);
        } catch (...) {
            q.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    });
}

} // namespace

QString ddlTabela(const TabelaEsquema &tabela)
{
    QStringList defs;
    for (const ColunaEsquema &c : tabela.colunas)
        defs << Dialeto::identificador(c.nome) + QLatin1Char(' ') + ConversaoValores::tipoDeclarado(c);
    if (!tabela.chave.isEmpty()) {
        QStringList k;
        for (const QString &c : tabela.chave)
            k << Dialeto::identificador(c);
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(k.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Dialeto::identificador(tabela.tabela), defs.join(QStringLiteral(", ")));
}

Relatorio criar(const QString &pastaUnidade)
{
    Relatorio rel;
    const QString raiz = QDir::cleanPath(pastaUnidade);
    if (!QDir().mkpath(raiz))
        throw ELumexo(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(raiz)));
    // The network-control database: created with its tables by the first session; make it now.
    comArquivo(QStringLiteral("lumexo_cria_controle"), CaminhosErp::arquivoControleRede(raiz),
               QStringLiteral("criar o controle de rede em %1").arg(QDir::toNativeSeparators(raiz)),
               [](QSqlDatabase &db) { TravasRede::criaEstrutura(db); });
    for (const QString &alias : CatalogoEsquema::aliases()) {
        const QString pasta = CaminhosErp::pastaDoModulo(raiz, CatalogoEsquema::moduloDoAlias(alias));
        if (!QDir().mkpath(pasta))
            throw ELumexo(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pasta)));
        criaModulo(alias, CaminhosErp::arquivoDoModulo(pasta), rel);
    }
    return rel;
}

} // namespace CriaErp
