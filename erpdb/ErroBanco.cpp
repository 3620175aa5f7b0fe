/*
 * Turns SQLite and PostgreSQL failures into the engine's numeric codes and Portuguese messages
 * carried by EDBEngineError. SQLite errors are sorted first by the low byte of their result code
 * and then by message text. PostgreSQL errors are sorted by SQLSTATE, with failures while
 * connecting handled apart. Most builders pass a code through monta, which joins the context, a
 * fixed cause for that code and the trimmed backend detail; the rest write their own message and
 * code. Callers pass the context as a phrase that follows "Não foi possível".
 */
#include "erpdb/ErroBanco.h"

#include <QDir>
#include <QRegularExpression>

#include "erpdb/Catalogo.h"

// A code's category is its high byte. Locked 0x2801 >> 8 is 0x28 and counts; Ocupado 0x3301 >> 8
// is 0x33 and does not, so a store busy with another station's write is never taken for a refused
// record.
bool EDBEngineError::EhConflitoDeTrava() const
{
    for (int c : m_codigos)
        if ((c >> 8) == CodigoErroBanco::CategoriaTrava)
            return true;
    return false;
}

namespace ErroBanco {

int codigoDeSqlite(const QSqlError &erro)
{
    // An empty or non-numeric native code becomes -1, which leaves the classification to the
    // message text alone.
    bool ok = false;
    const int nativo = erro.nativeErrorCode().toInt(&ok);
    return codigoDeSqliteNativo(ok ? nativo : -1, erro.databaseText());
}

int codigoDeSqliteNativo(int nativo, const QString &texto)
{
    // An extended code keeps its primary code in the low byte: 787 & 0xFF is 19, so it reaches the
    // constraint case. A negative code matches no case.
    const int primario = nativo >= 0 ? (nativo & 0xFF) : -1;
    switch (primario) {
    case 19: // SQLITE_CONSTRAINT
        // In the constraint case the full code is tested before the text. A constraint that is
        // neither foreign-key nor unique falls to Generico.
        if (nativo == 787 || texto.contains(QLatin1String("FOREIGN KEY")))
            return CodigoErroBanco::LookupViol;
        if (nativo == 1555 || nativo == 2067 || texto.contains(QLatin1String("UNIQUE")))
            return CodigoErroBanco::KeyViol;
        return CodigoErroBanco::Generico;
    case 5:  // SQLITE_BUSY: another station holds the file for writing longer than the wait
    case 6:  // SQLITE_LOCKED
        return CodigoErroBanco::Ocupado;
    case 8:  // SQLITE_READONLY
        return CodigoErroBanco::ReadOnly;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return CodigoErroBanco::Corrupt;
    case 13: // SQLITE_FULL
        return CodigoErroBanco::DiskFull;
    case 14: // SQLITE_CANTOPEN
        return CodigoErroBanco::NotOpen;
    default:
        break;
    }
    // Only codes without a case of their own reach these tests, including -1. The texts are
    // matched case-sensitively in this order, so a message naming both a missing table and a
    // missing column reports NoSuchTable.
    if (texto.contains(QLatin1String("no such table")))
        return CodigoErroBanco::NoSuchTable;
    if (texto.contains(QLatin1String("no such column")) || texto.contains(QLatin1String("has no column named")))
        return CodigoErroBanco::SemCampo;
    if (texto.contains(QLatin1String("database is locked")))
        return CodigoErroBanco::Ocupado;
    return CodigoErroBanco::Generico;
}

namespace {

// Codes without a case here, such as AlreadyLocked or ChaveLonga, get the generic cause. Example:
// context "gravar NOTAC", code KeyViol and detail "UNIQUE failed" give "Não foi possível gravar
// NOTAC. Violação de chave: já existe um registro com esta chave. (UNIQUE failed)". An empty
// detail leaves out the parentheses.
EDBEngineError monta(int codigo, QString detalhe, const QString &contexto)
{
    QString causa;
    switch (codigo) {
    case CodigoErroBanco::KeyViol: causa = QStringLiteral("Violação de chave: já existe um registro com esta chave."); break;
    case CodigoErroBanco::LookupViol: causa = QStringLiteral("Valor do campo fora da tabela de referência."); break;
    case CodigoErroBanco::Locked: causa = QStringLiteral("Registro bloqueado por outro usuário."); break;
    case CodigoErroBanco::ReadOnly: causa = QStringLiteral("O arquivo de dados é somente leitura."); break;
    case CodigoErroBanco::Corrupt: causa = QStringLiteral("O arquivo de dados está danificado ou não é um banco de dados."); break;
    case CodigoErroBanco::DiskFull: causa = QStringLiteral("Disco cheio: não há espaço para gravar os dados."); break;
    case CodigoErroBanco::NotOpen: causa = QStringLiteral("Não foi possível abrir o banco de dados."); break;
    case CodigoErroBanco::NoSuchTable: causa = QStringLiteral("Tabela não encontrada."); break;
    case CodigoErroBanco::SemCampo: causa = QStringLiteral("Campo não encontrado na tabela."); break;
    case CodigoErroBanco::ConexaoPerdida:
        causa = QStringLiteral("A conexão com o servidor do banco de dados foi perdida; nada da operação em curso foi gravado.");
        break;
    case CodigoErroBanco::Ocupado:
        causa = QStringLiteral("O banco de dados do ERP está em uso por outra estação há mais tempo do que a espera permite; tente de novo.");
        break;
    default: causa = QStringLiteral("Erro do banco de dados."); break;
    }
    detalhe = detalhe.trimmed();
    QString msg = QStringLiteral("Não foi possível %1. %2").arg(contexto, causa);
    if (!detalhe.isEmpty())
        msg += QStringLiteral(" (%1)").arg(detalhe);
    return EDBEngineError(msg, {codigo});
}

} // namespace

EDBEngineError deSqlite(const QSqlError &erro, const QString &contexto)
{
    // The database's own text is preferred; the driver's text is used only when the database text
    // is empty.
    QString detalhe = erro.databaseText().trimmed();
    if (detalhe.isEmpty())
        detalhe = erro.driverText().trimmed();
    return monta(codigoDeSqlite(erro), detalhe, contexto);
}

int codigoDePostgres(const QString &sqlstate, const QString &texto)
{
    // Blanks and case are removed before comparing, so " 55p03" matches "55P03".
    const QString c = sqlstate.trimmed().toUpper();
    if (c == u"23505")
        return CodigoErroBanco::KeyViol;
    if (c == u"23503")
        return CodigoErroBanco::LookupViol;
    if (c == u"55P03" || c == u"40001" || c == u"40P01") // lock not available, serialization failure, deadlock
        return CodigoErroBanco::Locked;
    if (c == u"42P01" || c == u"3F000")
        return CodigoErroBanco::NoSuchTable;
    if (c == u"42703")
        return CodigoErroBanco::SemCampo;
    if (c == u"25006" || c == u"42501")
        return CodigoErroBanco::ReadOnly;
    if (c == u"53100")
        return CodigoErroBanco::DiskFull;
    if (c == u"XX001" || c == u"XX002")
        return CodigoErroBanco::Corrupt;
    // Classes "08" and "28" are matched by prefix; every other SQLSTATE is matched in full.
    if (c.startsWith(QLatin1String("08")) || c == u"57P01" || c == u"57P02" || c == u"57P03")
        return CodigoErroBanco::ConexaoPerdida;
    if (c.startsWith(QLatin1String("28")) || c == u"3D000")
        return CodigoErroBanco::NotOpen;
    // The text is consulted only when no SQLSTATE came at all. An unrecognised SQLSTATE gives
    // Generico whatever the text says.
    if (c.isEmpty() && (texto.contains(QLatin1String("server closed the connection")) || texto.contains(QLatin1String("no connection"))
                        || texto.contains(QLatin1String("could not connect"))))
        return CodigoErroBanco::ConexaoPerdida;
    return CodigoErroBanco::Generico;
}

EDBEngineError dePostgres(const QSqlError &erro, const QString &contexto)
{
    QString detalhe = erro.databaseText().trimmed();
    if (detalhe.isEmpty())
        detalhe = erro.driverText().trimmed();
    // The server's first line only ("ERROR:  ..."), without the position marks.
    detalhe = detalhe.section(u'\n', 0, 0).remove(QStringLiteral("ERROR:")).trimmed();
    // A refused connection's text quotes what was typed (a parameter's value, a user name): never
    // repeated, the parameters' names are enough to find it.
    if (contexto.startsWith(QLatin1String("conectar")))
        detalhe.replace(QRegularExpression(QStringLiteral("\"[^\"]*\"")), QStringLiteral("\"…\""));
    // The masking above runs first, so neither connection message repeats a quoted value. The SSL
    // test must come before the general refusal, because both branches take the same "conectar"
    // contexts.
    if (contexto.startsWith(QLatin1String("conectar")) && detalhe.contains(QLatin1String("SSL"), Qt::CaseInsensitive))
        return EDBEngineError(QStringLiteral("Não foi possível %1: a conexão segura (SSL) pedida em sslmode não foi aceita; o servidor "
                                             "não oferece SSL ou o certificado não confere. Use sslmode=prefer, ou habilite ssl no "
                                             "servidor (ssl = on no postgresql.conf). (%2)")
                                  .arg(contexto, detalhe),
                              {CodigoErroBanco::NotOpen});
    // Every other failure while connecting becomes NotOpen without looking at the SQLSTATE, so a
    // connect context never reaches codigoDePostgres.
    if (contexto.startsWith(QLatin1String("conectar")))
        return EDBEngineError(QStringLiteral("Não foi possível %1: o servidor recusou a conexão ou não respondeu (confira endereço, "
                                             "porta, banco e usuário na configuração, e a senha em PGPASSWORD ou ~/.pgpass). (%2)")
                                  .arg(contexto, detalhe),
                              {CodigoErroBanco::NotOpen});
    // The SQLSTATE comes from nativeErrorCode. The cleaned first line serves both as the fallback
    // text and as the message's detail.
    return monta(codigoDePostgres(erro.nativeErrorCode(), detalhe), detalhe, contexto);
}

EDBEngineError conexaoPerdida(const QString &contexto)
{
    // With no detail, the message ends at the fixed cause.
    return monta(CodigoErroBanco::ConexaoPerdida, QString(), contexto);
}

EDBEngineError semPrivilegio(const QString &detalhe, const QString &papel, const QString &contexto)
{
    // The schema names are the catalogue's aliases in lower case, the form the PostgreSQL
    // translation gives them. The joined list is put into each of the three suggested GRANT
    // statements.
    QStringList esquemas;
    for (const QString &alias : CatalogoEsquema::aliases())
        esquemas << alias.toLower();
    const QString lista = esquemas.join(QStringLiteral(", "));
    // When no role name is given, the phrase "da conexão" is used in its place.
    const QString quem = papel.isEmpty() ? QStringLiteral("da conexão") : papel;
    // The detail is cut to its first line and stripped of "ERROR:", as in dePostgres. The error
    // carries ReadOnly.
    return EDBEngineError(QStringLiteral("Não foi possível %1: o papel %2 do servidor PostgreSQL não tem permissão (%3). Como dono do "
                                         "banco do ERP, conceda: GRANT USAGE ON SCHEMA %4 TO %2; GRANT SELECT, INSERT, UPDATE, DELETE "
                                         "ON ALL TABLES IN SCHEMA %4 TO %2; GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %4 TO %2;")
                              .arg(contexto, quem, detalhe.section(u'\n', 0, 0).remove(QStringLiteral("ERROR:")).trimmed(), lista),
                          {CodigoErroBanco::ReadOnly});
}

EDBEngineError ocupado(const QString &contexto)
{
    return monta(CodigoErroBanco::Ocupado, QString(), contexto);
}

EDBEngineError deSqliteNativo(int nativo, const QString &texto, const QString &contexto)
{
    // The same text both chooses the code and becomes the detail in parentheses.
    return monta(codigoDeSqliteNativo(nativo, texto), texto, contexto);
}

EDBEngineError layoutAntigo(const QString &pasta, const QString &arquivoAntigo)
{
    // Both paths are shown with the platform's native separators.
    return EDBEngineError(QStringLiteral("A pasta do ERP %1 está no formato antigo, com um arquivo por módulo (%2), que esta versão "
                                         "não abre nem altera. Crie o ERP de novo em uma pasta vazia com \"lumexo erp criar\".")
                              .arg(QDir::toNativeSeparators(pasta), QDir::toNativeSeparators(arquivoAntigo)),
                          {CodigoErroBanco::NotOpen});
}

EDBEngineError chaveLonga(const QString &tabela, const QString &coluna, const QString &valor, int largura)
{
    // The first arg fills %1 to %3; the second fills %4 with the width.
    return EDBEngineError(QStringLiteral("O valor \"%1\" não cabe no campo chave \"%2\" da tabela %3 (no máximo %4 caracteres): "
                                         "o registro não foi gravado.")
                              .arg(valor, coluna, tabela)
                              .arg(largura),
                          {CodigoErroBanco::ChaveLonga});
}

EDBEngineError travaRecusada(const QString &tabela, bool pelaPropriaSessao)
{
    // Both outcomes fall in category 0x28 (0x2807 >> 8 and 0x2801 >> 8), so EhConflitoDeTrava is
    // true for either; only Tem or ErrorCode tells them apart.
    if (pelaPropriaSessao)
        return EDBEngineError(QStringLiteral("Registro da tabela %1 já está bloqueado por esta sessão.").arg(tabela),
                              {CodigoErroBanco::AlreadyLocked});
    return EDBEngineError(QStringLiteral("Registro da tabela %1 bloqueado por outro usuário.").arg(tabela),
                          {CodigoErroBanco::Locked});
}

} // namespace ErroBanco
