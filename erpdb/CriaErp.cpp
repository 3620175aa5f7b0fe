/*
 * Creates or completes the ERP's schema on either backend without ever dropping or rewriting
 * anything. For the embedded store, criar opens the network-control file and then the data file,
 * each through comArquivo, and criaTabelas works on each file inside one write transaction.
 * criarNoServidor does the same work on a PostgreSQL server in a single transaction. Both paths
 * read the columns a table already has, create a table that has none, add only the missing
 * columns, and create each entry of indices() whose name is not yet present. Every object they
 * create is recorded in Relatorio.criados.
 */
#include "erpdb/CriaErp.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/Erro.h"
#include "erpdb/BackendPostgres.h"
#include "erpdb/BackendSqlite.h"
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
    // Latin-1 names looked up with CatalogoEsquema::tabela; an entry whose table the catalogue
    // does not have is skipped on both backends.
    const char *alias;
    const char *tabela;
    // Column names as the catalogue spells them: their order is the index's column order, and the
    // same names build the index name.
    QStringList colunas;
};

// Built once, on the first call, as a function-local static; both backends create indexes from
// this same list.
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
        // The cash reversal finds an invoice's movements by document whatever account's company they carry.
        {"N_CTACOR", "MOVCONT", {QStringLiteral("Numero do Documento"), QStringLiteral("Tipo do Documento")}},
        {"N_CTAREC", "DUPLIC", {QStringLiteral("Codigo da Empresa"), QStringLiteral("Tipo Docto Gerador"), QStringLiteral("Numero Docto Gerador")}},
        {"N_CTAPAG", "TITULOS", {QStringLiteral("Codigo da Empresa"), QStringLiteral("Codigo do Documento"), QStringLiteral("Lancamento Gerador")}},
        // The reversal of receivables finds an invoice's duplicate by the invoice's number.
        {"N_VENDAS", "DUPNF", {QStringLiteral("Codigo da Empresa"), QStringLiteral("Numero da Nota"), QStringLiteral("Serie da Nota")}},
    };
    return lista;
}

// Turns a failed statement into the SQLite form of the engine error, so it is used only on the
// embedded paths.
void executa(QSqlQuery &q, const QString &sql, const QString &contexto)
{
    if (!q.exec(sql))
        throw ErroBanco::deSqlite(q.lastError(), contexto);
}

// Spaces become underscores and nothing else is changed: N_CTACOR, MOVCONT with {"Numero do
// Documento", "Tipo do Documento"} gives
// "ix_N_CTACOR_MOVCONT_Numero_do_Documento_Tipo_do_Documento". The loop takes each column by
// value, so replace never alters the caller's list.
QString nomeIndice(const TabelaEsquema &t, const QStringList &cols)
{
    QString n = QStringLiteral("ix_") + t.alias + QLatin1Char('_') + t.tabela;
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
        // A connection name of its own keeps this work apart from the connections the session
        // uses.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(arquivo);
        // When another station holds the file, SQLite waits up to esperaPadrao before it reports
        // the file as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BackendSqlite::esperaPadrao()));
        if (!db.open()) {
            const QSqlError erro = db.lastError();
            // The handle is released before removeDatabase, because Qt keeps a connection
            // registered while a QSqlDatabase copy of it is still alive.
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
    // This runs after the block has ended, because db must be out of scope before the connection
    // can be removed.
    QSqlDatabase::removeDatabase(conexao);
}

// Creates (or completes) the tables of the catalogue that live in one file: the data tables, or
// the network-control ones.
void criaTabelas(QSqlDatabase &db, bool controle, const QString &arquivo, Relatorio &rel)
{
    QSqlQuery q(db);
    const QString ctx = QStringLiteral("preparar o arquivo %1").arg(QDir::toNativeSeparators(arquivo));
    // IMMEDIATE takes the write lock at once, so no other writer can interleave, and all of this
    // file's tables, columns and indexes commit together or not at all.
    executa(q, QStringLiteral("BEGIN IMMEDIATE"), ctx);
    try {
        for (const TabelaEsquema &t : CatalogoEsquema::padrao().tabelas()) {
            // Only the tables whose control flag matches this file are handled; the other file
            // receives the rest.
            if (CatalogoEsquema::ehTabelaControle(t.alias, t.tabela) != controle)
                continue;
            const QString qualificada = Dialeto::tabelaQualificada(t.alias, t.tabela);
            QSqlQuery info(db);
            // table_info returns one row per column, with the name in column 1; no rows means the
            // table does not exist yet.
            executa(info, QStringLiteral("PRAGMA table_info(%1)").arg(qualificada), ctx);
            QStringList existentes;
            while (info.next())
                existentes << info.value(1).toString().toUpper();
            info.finish();
            if (existentes.isEmpty()) {
                executa(q, ddlTabela(t), ctx);
                rel.criados << t.alias + QLatin1Char(':') + t.tabela;
                continue;
            }
            ++rel.tabelasExistentes;
            // Existing columns are never altered, even when their declared type differs from the
            // catalogue's.
            for (const ColunaEsquema &c : t.colunas) {
                if (existentes.contains(c.nome.toUpper()))
                    continue;
                executa(q, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(qualificada, Dialeto::identificador(c.nome), ConversaoValores::tipoDeclarado(c)), ctx);
                rel.criados << t.alias + QLatin1Char(':') + t.tabela + QLatin1Char('.') + c.nome;
            }
        }
        for (const Indice &ix : indices()) {
            const TabelaEsquema *t = CatalogoEsquema::padrao().tabela(QLatin1String(ix.alias), QLatin1String(ix.tabela));
            if (!t || CatalogoEsquema::ehTabelaControle(t->alias, t->tabela) != controle)
                continue;
            QStringList cols;
            for (const QString &c : ix.colunas)
                cols << Dialeto::identificador(c);
            const QString nome = nomeIndice(*t, ix.colunas);
            QSqlQuery existe(db);
            // Existence is checked by name only: an index with the same columns under another name
            // is not detected, and an index that already has this name is kept whatever its
            // columns are.
            existe.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"));
            existe.addBindValue(nome);
            if (existe.exec() && existe.next())
                continue;
            existe.finish();
            executa(q, QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(Dialeto::identificador(nome), Dialeto::tabelaQualificada(t->alias, t->tabela), cols.join(QStringLiteral(", "))), ctx);
            rel.criados << QStringLiteral("índice ") + nome;
        }
        executa(q, QStringLiteral("COMMIT"), ctx);
    } catch (...) {
        // The ROLLBACK result is ignored so that the original error is the one that reaches the
        // caller.
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace

// The identity column comes first and has no PRIMARY KEY clause at the end; a table with a key
// gets "PRIMARY KEY (a, b)" after its columns, in catalogue order.
QString ddlTabela(const TabelaEsquema &tabela)
{
    QStringList defs;
    // A table the catalogue gives no key gets a hidden identity (the rowid itself on SQLite), so
    // every row is identified by a primary key.
    if (tabela.chave.isEmpty())
        defs << Dialeto::identificador(colunaIdentidade()) + QStringLiteral(" INTEGER PRIMARY KEY");
    for (const ColunaEsquema &c : tabela.colunas)
        defs << Dialeto::identificador(c.nome) + QLatin1Char(' ') + ConversaoValores::tipoDeclarado(c);
    if (!tabela.chave.isEmpty()) {
        QStringList k;
        for (const QString &c : tabela.chave)
            k << Dialeto::identificador(c);
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(k.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Dialeto::tabelaQualificada(tabela.alias, tabela.tabela), defs.join(QStringLiteral(", ")));
}

Relatorio criar(const QString &pastaUnidade)
{
    Relatorio rel;
    const QString raiz = QDir::cleanPath(pastaUnidade);
    const QString dados = CaminhosErp::arquivoDadosErp(raiz);
    const QString antigo = CaminhosErp::arquivoLayoutAntigo(raiz);
    // The old layout is refused only when the one-file data store is absent; a folder that holds
    // both goes on to be completed.
    if (!antigo.isEmpty() && !QFileInfo::exists(dados))
        throw ErroBanco::layoutAntigo(raiz, antigo);
    if (!QDir().mkpath(raiz))
        throw ELumexo(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(raiz)));
    const QString controle = CaminhosErp::arquivoControleRede(raiz);
    // The control file is prepared before the data file; if the control file fails, the data file
    // is never opened.
    comArquivo(QStringLiteral("lumexo_cria_controle"), controle,
               QStringLiteral("criar o controle de rede em %1").arg(QDir::toNativeSeparators(raiz)), [&](QSqlDatabase &db) {
        const QString ctx = QStringLiteral("preparar o arquivo %1").arg(QDir::toNativeSeparators(controle));
        BackendSqlite::preparaConexao(db, true, ctx);
        TravasRede::criaEstrutura(db);
        criaTabelas(db, true, controle, rel);
    });
    comArquivo(QStringLiteral("lumexo_cria_dados"), dados, QStringLiteral("criar o arquivo %1").arg(QDir::toNativeSeparators(dados)),
               [&](QSqlDatabase &db) {
        const QString ctx = QStringLiteral("preparar o arquivo %1").arg(QDir::toNativeSeparators(dados));
        QSqlQuery q(db);
        // A damaged file is reported, never written over.
        executa(q, QStringLiteral("SELECT count(*) FROM sqlite_master"), ctx);
        q.finish();
        BackendSqlite::preparaConexao(db, false, ctx);
        criaTabelas(db, false, dados, rel);
    });
    return rel;
}

// GENERATED BY DEFAULT still accepts explicit values in the identity column while numbering the
// rows that omit it.
QString ddlTabelaPostgres(const TabelaEsquema &tabela)
{
    QStringList defs;
    if (tabela.chave.isEmpty())
        defs << Dialeto::identificador(colunaIdentidade()) + QStringLiteral(" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    for (const ColunaEsquema &c : tabela.colunas)
        defs << Dialeto::identificador(c.nome) + QLatin1Char(' ') + BackendPostgres::tipoPostgres(c);
    if (!tabela.chave.isEmpty()) {
        QStringList k;
        for (const QString &c : tabela.chave)
            k << Dialeto::identificador(c);
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(k.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Dialeto::tabelaQualificadaPostgres(tabela.alias, tabela.tabela), defs.join(QStringLiteral(", ")));
}

Relatorio criarNoServidor(const QString &conexao)
{
    Relatorio rel;
    const ConexaoPostgres c = ConexaoPostgres::le(conexao);
    const QString nome = QStringLiteral("lumexo_cria_servidor");
    // The connection is registered under `nome`; every exit below closes it and removes it again.
    BackendPostgres::abreConexao(c, nome, BackendSqlite::esperaPadrao());
    const QString ctx = QStringLiteral("criar o ERP no %1").arg(c.descricao());
    try {
        // Fetches the connection that is already registered without opening it a second time.
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        QSqlQuery q(db);
        const auto roda = [&](const QString &sql) {
            if (!q.exec(sql))
                throw ErroBanco::dePostgres(q.lastError(), ctx);
        };
        // PostgreSQL runs DDL inside transactions, so a failure leaves no schema, table, column or
        // index half-created.
        roda(QStringLiteral("BEGIN"));
        try {
            // IF NOT EXISTS makes a second run harmless for schemas that already exist.
            for (const QString &alias : CatalogoEsquema::aliases())
                roda(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(Dialeto::identificador(BackendPostgres::esquemaDoAlias(alias))));
            // Boolean columns hold 0/1 as on the embedded backend; the domain keeps them known as Boolean.
            QSqlQuery dominio(db);
            // The domain is looked up by type name alone and created only when no type of that
            // name exists.
            dominio.exec(QStringLiteral("SELECT 1 FROM pg_type WHERE typname = 'lumexo_logico'"));
            if (!dominio.next())
                roda(QStringLiteral("CREATE DOMAIN public.lumexo_logico AS SMALLINT"));
            for (const TabelaEsquema &t : CatalogoEsquema::padrao().tabelas()) {
                QSqlQuery info(db);
                // attnum > 0 leaves out the system columns and attisdropped leaves out dropped
                // ones, so only live user columns count as existing.
                info.prepare(QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid"
                                            " JOIN pg_namespace n ON n.oid = c.relnamespace"
                                            " WHERE n.nspname = ? AND c.relname = ? AND a.attnum > 0 AND NOT a.attisdropped"));
                info.addBindValue(BackendPostgres::esquemaDoAlias(t.alias));
                // This name has to match the relation that ddlTabelaPostgres creates, or an
                // existing table would be seen as missing.
                info.addBindValue(CatalogoEsquema::nomeNormalizado(t.tabela));
                if (!info.exec())
                    throw ErroBanco::dePostgres(info.lastError(), ctx);
                QStringList existentes;
                while (info.next())
                    existentes << info.value(0).toString().toUpper();
                if (existentes.isEmpty()) {
                    roda(ddlTabelaPostgres(t));
                    rel.criados << t.alias + QLatin1Char(':') + t.tabela;
                    continue;
                }
                ++rel.tabelasExistentes;
                for (const ColunaEsquema &col : t.colunas) {
                    if (existentes.contains(col.nome.toUpper()))
                        continue;
                    roda(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                             .arg(Dialeto::tabelaQualificadaPostgres(t.alias, t.tabela), Dialeto::identificador(col.nome), BackendPostgres::tipoPostgres(col)));
                    rel.criados << t.alias + QLatin1Char(':') + t.tabela + QLatin1Char('.') + col.nome;
                }
            }
            for (const Indice &ix : indices()) {
                const TabelaEsquema *t = CatalogoEsquema::padrao().tabela(QLatin1String(ix.alias), QLatin1String(ix.tabela));
                // There is no control-file filter here, because every table, the control ones
                // included, lives in this one database.
                if (!t)
                    continue;
                QStringList cols;
                for (const QString &col : ix.colunas)
                    cols << Dialeto::identificador(col);
                const QString n = nomeIndice(*t, ix.colunas);
                QSqlQuery existe(db);
                existe.prepare(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = ? AND indexname = ?"));
                existe.addBindValue(BackendPostgres::esquemaDoAlias(t->alias));
                existe.addBindValue(n);
                if (existe.exec() && existe.next())
                    continue;
                roda(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                         .arg(Dialeto::identificador(n), Dialeto::tabelaQualificadaPostgres(t->alias, t->tabela), cols.join(QStringLiteral(", "))));
                rel.criados << QStringLiteral("índice ") + n;
            }
            roda(QStringLiteral("COMMIT"));
        } catch (...) {
            // Rolls back the open transaction before the outer handler drops the connection.
            q.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    } catch (...) {
        // Closes and unregisters the connection on any failure, including one from ROLLBACK, and
        // rethrows the error.
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
        throw;
    }
    QSqlDatabase::database(nome, false).close();
    QSqlDatabase::removeDatabase(nome);
    return rel;
}

} // namespace CriaErp
