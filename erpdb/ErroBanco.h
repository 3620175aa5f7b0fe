#pragma once
#include <QList>
#include <QSqlError>
#include <QString>

#include "core/Erro.h"

// Numeric codes of the database engine that the system tests.
namespace CodigoErroBanco {
constexpr int KeyViol = 0x2601;       // 9729: a row with this key exists
constexpr int LookupViol = 0x2608;    // 9736: field value outside its lookup table
constexpr int Locked = 0x2801;        // 10241: record locked by another user
constexpr int AlreadyLocked = 0x2807; // 10247: record already locked
constexpr int NoSuchTable = 0x2904;   // table not found
constexpr int NotOpen = 0x2A04;       // alias or data file not available
constexpr int ReadOnly = 0x3207;      // data file is read-only
constexpr int Corrupt = 0x2104;       // data file damaged or not a database
constexpr int DiskFull = 0x2105;      // no space left for the data file
constexpr int Generico = 0x3300;      // any other engine failure
constexpr int RegistroExcluido = 0x2204; // record deleted by another user
// The store is held by another station's write for longer than the wait allows (or the engine is
// momentarily unavailable): never a refusal of one record, so never in the 0x28 category.
constexpr int Ocupado = 0x3301;
// A key value longer than its column: cutting it would make two rows share a key.
constexpr int ChaveLonga = 0x3302;
constexpr int ConexaoPerdida = 0x3303;   // the connection to the database server was lost
constexpr int SemCampo = 0x2905;         // a column the statement names does not exist
// The lock-conflict category: the high byte of the code.
constexpr int CategoriaTrava = 0x28;
}

// An error raised by the database layer: the Portuguese message and the engine's list of codes
// (most carry one code). Derives from the program's one exception type.
class EDBEngineError : public ELumexo {
public:
    EDBEngineError(QString mensagem, QList<int> codigos) : ELumexo(std::move(mensagem)), m_codigos(std::move(codigos)) {}
    const QList<int> &Errors() const { return m_codigos; }
    int ErrorCode() const { return m_codigos.isEmpty() ? 0 : m_codigos.first(); }
    bool Tem(int codigo) const { return m_codigos.contains(codigo); }
    // True when any code is in the lock-conflict category (0x28xx).
    bool EhConflitoDeTrava() const;

private:
    QList<int> m_codigos;
};

// The one place where the backend's errors become engine codes and Portuguese messages.
namespace ErroBanco {
// The engine code of a SQLite error (extended or primary result code in QSqlError::nativeErrorCode).
int codigoDeSqlite(const QSqlError &erro);
// The engine code of a SQLite result code and message.
int codigoDeSqliteNativo(int nativo, const QString &texto);
// The error for a failed SQLite call given its result code and message.
EDBEngineError deSqliteNativo(int nativo, const QString &texto, const QString &contexto);
// Builds the error for a failed statement: `contexto` says what was being done ("gravar NOTAC").
EDBEngineError deSqlite(const QSqlError &erro, const QString &contexto);
// The engine code of a PostgreSQL error (its SQLSTATE in QSqlError::nativeErrorCode).
int codigoDePostgres(const QString &sqlstate, const QString &texto);
EDBEngineError dePostgres(const QSqlError &erro, const QString &contexto);
// The connection to the server was lost while doing `contexto`.
EDBEngineError conexaoPerdida(const QString &contexto);
// The server refused for want of a privilege: names the role and the grants it needs.
EDBEngineError semPrivilegio(const QString &detalhe, const QString &papel, const QString &contexto);
// Another station's write outlasted the wait.
EDBEngineError ocupado(const QString &contexto);
// A drive folder holding an ERP in the old layout (one file per module), which is not opened.
EDBEngineError layoutAntigo(const QString &pasta, const QString &arquivoAntigo);
// A key value that does not fit its column.
EDBEngineError chaveLonga(const QString &tabela, const QString &coluna, const QString &valor, int largura);
// Lock refused because another station (or another cursor) holds the record.
EDBEngineError travaRecusada(const QString &tabela, bool pelaPropriaSessao);
}
