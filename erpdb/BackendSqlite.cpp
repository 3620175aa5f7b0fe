/*
 * Runs the embedded ERP store on SQLite. abre opens the control connection first, which carries
 * the locks and sessions and is handed to TravasRede, and then the data file, which is checked by
 * size and header before SQLite touches it. A failure on the data side only fills the
 * unavailability message. Each connection gets a busy handler whose Espera state lives in this
 * object, so defineEspera changes how long open connections wait. bd hands out the three
 * connections by name and opens the read-only one at first use. prepara and the savepoint calls go
 * through ComandoSqlite with a shared reserve, which fecha empties before it closes the
 * connections.
 */
#include "erpdb/BackendSqlite.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>
#include <sqlite3.h>

#include "core/Log.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/ComandoSqlite.h"
#include "erpdb/ConversaoValores.h"

namespace {

// Process-wide counter that gives every registered Qt connection a distinct name, so several
// backends in one process never share a connection.
QAtomicInt g_conexoes;

QString novoNome(const char *prefixo)
{
    // Example: the first call of the process with prefix lumexo_controle gives lumexo_controle_0.
    // The counter is shared by all prefixes, so the next name ends in _1 whatever its prefix.
    return QStringLiteral("%1_%2").arg(QLatin1String(prefixo)).arg(g_conexoes.fetchAndAddRelaxed(1));
}

// Waits for another station's write, in short naps, up to the connection's limit; says so in the
// log once a second has gone by.
int aoEncontrarOcupado(void *contexto, int vezes)
{
    // Registered through sqlite3_busy_handler: SQLite calls it with the number of tries so far,
    // retries while it returns 1 and gives up with a busy error once it returns 0.
    auto *e = static_cast<BackendSqlite::Espera *>(contexto);
    // The first try of each wait restarts the clock and the warning, so the limit covers one wait
    // and not the connection's whole life.
    if (vezes == 0) {
        e->relogio.start();
        e->avisado = false;
    }
    const qint64 passados = e->relogio.elapsed();
    // With limiteMs at 0 the first call already gives up, so a write fails at once while another
    // station holds the file.
    if (passados >= e->limiteMs)
        return 0;
    if (!e->avisado && passados >= 1000) {
        e->avisado = true;
        Log().Texto().Atencao(QStringLiteral("banco de dados do ERP em uso: aguardando outra estação (até %1 s)...")
                                  .arg(e->limiteMs / 1000));
    }
    // Naps grow with the tries: 1 ms for the first ten, 5 ms up to the fiftieth and 20 ms after
    // that, so short waits stay quick and long ones stay light.
    sqlite3_sleep(vezes < 10 ? 1 : (vezes < 50 ? 5 : 20));
    return 1;
}

void instalaEspera(QSqlDatabase db, BackendSqlite::Espera *espera)
{
    // Without a native handle, as with another driver or a closed connection, no handler is
    // installed.
    if (sqlite3 *h = ComandoSqlite::conexao(db))
        sqlite3_busy_handler(h, aoEncontrarOcupado, espera);
}

bool ehOcupado(const QSqlError &e)
{
    return ErroBanco::codigoDeSqlite(e) == CodigoErroBanco::Ocupado;
}

// Why a data file cannot be an ERP store, judged from its size and header before SQLite opens
// it; empty when it looks sound.
QString defeitoArquivoDados(const QString &arquivo)
{
    const QString nome = QDir::toNativeSeparators(arquivo);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("o arquivo de dados do ERP %1 não pode ser lido: %2").arg(nome, f.errorString());
    const qint64 tamanho = f.size();
    if (tamanho == 0)
        return QStringLiteral("o arquivo de dados do ERP %1 está vazio (0 bytes); restaure a cópia de segurança.").arg(nome);
    // The SQLite header is 100 bytes long and starts with a 16-byte magic text that includes its
    // terminating zero; a shorter file, or one that starts otherwise, is not a database.
    const QByteArray cabecalho = f.read(100);
    if (cabecalho.size() < 100 || !cabecalho.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return QStringLiteral("o arquivo de dados do ERP %1 está danificado: não é um banco de dados SQLite (%2 bytes); "
                              "restaure a cópia de segurança.").arg(nome).arg(tamanho);
    const auto u32 = [&](int i) {
        return (quint32(quint8(cabecalho[i])) << 24) | (quint32(quint8(cabecalho[i + 1])) << 16) | (quint32(quint8(cabecalho[i + 2])) << 8)
            | quint32(quint8(cabecalho[i + 3]));
    };
    // The page size is stored big-endian at offset 16. The stored value 1 stands for 65536, which
    // two bytes cannot hold.
    quint32 pagina = (quint32(quint8(cabecalho[16])) << 8) | quint32(quint8(cabecalho[17]));
    if (pagina == 1)
        pagina = 65536;
    // The page count in the header is valid when its change counter matches (SQLite 3.7 on). With
    // frames in the write-ahead log the file may be shorter than that and still sound: a checkpoint cut
    // by a full disk wrote the first page but not the last ones, which the log still holds.
    const quint32 paginas = u32(28);
    // A WAL file larger than its 32-byte header holds frames.
    const bool logComQuadros = QFileInfo(arquivo + QStringLiteral("-wal")).size() > 32;
    // Offsets 24 and 92 hold the change counter and the version-valid-for number, and the page
    // count at 28 is trusted only when they match. Example: 4096-byte pages and a count of 10 need
    // 40960 bytes, so a 32768-byte file with no frames in its log is reported as truncated.
    if (!logComQuadros && u32(24) == u32(92) && paginas > 0 && qint64(paginas) * pagina > tamanho)
        return QStringLiteral("o arquivo de dados do ERP %1 está truncado: tem %2 bytes, o cabeçalho diz %3; restaure a cópia de segurança.")
            .arg(nome)
            .arg(tamanho)
            .arg(qint64(paginas) * pagina);
    return {};
}

} // namespace

BackendSqlite::BackendSqlite(QString pastaUnidade, int esperaMs) : m_pasta(std::move(pastaUnidade)), m_esperaMs(esperaMs) {}

BackendSqlite::~BackendSqlite()
{
    // Closing here removes the registered Qt connections, which would otherwise outlive the object
    // under their names.
    fecha();
}

int BackendSqlite::esperaPadrao()
{
    bool ok = false;
    // ok is false when the variable is unset or not a number. Example: 5000 gives 5000, 0 gives no
    // waiting at all, and -1 or text gives 60000.
    const int ms = qEnvironmentVariableIntValue("LUMEXO_ERP_ESPERA_MS", &ok);
    return ok && ms >= 0 ? ms : 60000;
}

void BackendSqlite::preparaConexao(QSqlDatabase db, bool controle, const QString &contexto)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        throw ErroBanco::deSqlite(q.lastError(), contexto);
    const QString modo = q.next() ? q.value(0).toString().toLower() : QString();
    q.finish();
    if (modo != QLatin1String("wal"))
        throw EDBEngineError(QStringLiteral("Não foi possível %1: o arquivo não aceitou o modo WAL (%2).").arg(contexto, modo),
                             {CodigoErroBanco::NotOpen});
    // The data file: every commit reaches the disk before it is reported. The control file holds
    // nothing a crash must keep (locks and sessions of processes that died with it).
    if (!q.exec(controle ? QStringLiteral("PRAGMA synchronous=NORMAL") : QStringLiteral("PRAGMA synchronous=FULL")))
        throw ErroBanco::deSqlite(q.lastError(), contexto);
}

void BackendSqlite::abre(QString &indisponivel)
{
    // Reopening first drops every earlier connection and the locks, so abre can be called again on
    // the same object.
    fecha();
    const QString controle = CaminhosErp::arquivoControleRede(m_pasta);
    const QString dados = CaminhosErp::arquivoDadosErp(m_pasta);
    const QString antigo = CaminhosErp::arquivoLayoutAntigo(m_pasta);
    // The old layout is refused only while the new data file is absent; a folder that already has
    // the data file opens normally.
    if (!antigo.isEmpty() && !QFileInfo::exists(dados))
        throw ErroBanco::layoutAntigo(m_pasta, antigo);
    // A folder without an ERP stays as it was: nothing is created in a folder that is not an ERP's.
    if (!QFileInfo::exists(dados) && !QFileInfo::exists(controle)) {
        indisponivel = QStringLiteral("arquivo de dados do ERP não encontrado: %1").arg(QDir::toNativeSeparators(dados));
        return;
    }

    // The control side comes up before the data file is examined, so locks are served even when
    // the data file turns out to be unavailable. Errors on this side are thrown, not reported
    // through indisponivel.
    m_esperaControle = std::make_unique<Espera>();
    m_esperaControle->limiteMs = m_esperaMs;
    m_conexaoControle = novoNome("lumexo_controle");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexaoControle);
        db.setDatabaseName(controle);
        const QString ctx = QStringLiteral("abrir o controle de rede %1").arg(QDir::toNativeSeparators(controle));
        if (!db.open())
            throw ErroBanco::deSqlite(db.lastError(), ctx);
        instalaEspera(db, m_esperaControle.get());
        preparaConexao(db, true, ctx);
        // When only the data file exists, opening here creates the control file.
        TravasRede::criaEstrutura(db);
    }
    m_travas.inicia(m_conexaoControle, controle);

    m_esperaDados = std::make_unique<Espera>();
    m_esperaDados->limiteMs = m_esperaMs;
    // The data file can be missing while a control file exists; then only the control side stays
    // open.
    if (!QFileInfo(dados).isFile()) {
        indisponivel = QStringLiteral("arquivo de dados do ERP não encontrado: %1").arg(QDir::toNativeSeparators(dados));
        return;
    }
    // An empty file would silently become an empty database on the first write.
    if (const QString defeito = defeitoArquivoDados(dados); !defeito.isEmpty()) {
        indisponivel = defeito;
        return;
    }
    m_conexaoDados = novoNome("lumexo_dados");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexaoDados);
    db.setDatabaseName(dados);
    const QString ctx = QStringLiteral("abrir o arquivo de dados do ERP (%1)").arg(QDir::toNativeSeparators(dados));
    // From here on every failure becomes the unavailability message instead of an exception. The
    // registered connection stays behind, and fecha removes it later.
    try {
        if (!db.open())
            throw ErroBanco::deSqlite(db.lastError(), ctx);
        instalaEspera(db, m_esperaDados.get());
        QSqlQuery q(db);
        // A file that passed the header check can still hold no tables; counting the sqlite_master
        // entries catches that case.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            throw ErroBanco::deSqlite(q.lastError(), ctx);
        const int tabelas = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        if (tabelas == 0)
            throw EDBEngineError(QStringLiteral("o arquivo de dados do ERP %1 não contém tabelas (não é um ERP criado por 'lumexo erp criar', "
                                                "ou perdeu o conteúdo); restaure a cópia de segurança.")
                                     .arg(QDir::toNativeSeparators(dados)),
                                 {CodigoErroBanco::NotOpen});
        preparaConexao(db, false, ctx);
        // Only this flag lets bd open the read connection and lets a transaction start.
        m_dadosAbertos = true;
    } catch (const EDBEngineError &e) {
        indisponivel = e.Message();
    }
}

void BackendSqlite::fecha()
{
    // Kept statements go before the connections they belong to.
    m_reserva->esvazia();
    m_travas.termina();
    // The read connection closes before the data and control ones. Names left empty by a partial
    // abre are skipped.
    for (QString *nome : {&m_conexaoLeitura, &m_conexaoDados, &m_conexaoControle}) {
        if (nome->isEmpty())
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(*nome, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(*nome);
        nome->clear();
    }
    m_dadosAbertos = false;
}

void BackendSqlite::defineEspera(int ms)
{
    m_esperaMs = ms;
    // The installed busy handlers read these structs, so the new limit applies to open connections
    // at their next wait. The read connection shares the data connection's struct.
    for (Espera *e : {m_esperaDados.get(), m_esperaControle.get()})
        if (e)
            e->limiteMs = ms;
}

QSqlDatabase BackendSqlite::bd(ConexaoErp conexao) const
{
    // The read connection is offered only once the data file has opened. Otherwise, and for Dados,
    // the data connection's name is used; that name can be empty and then yields an invalid
    // handle.
    if (conexao == ConexaoErp::Leitura && m_dadosAbertos) {
        if (m_conexaoLeitura.isEmpty()) {
            // Opened at first use: most sessions read through the cursors only.
            m_conexaoLeitura = novoNome("lumexo_leitura");
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexaoLeitura);
            db.setDatabaseName(QSqlDatabase::database(m_conexaoDados, false).databaseName());
            // It is read-only on the same file path. In WAL mode its readers do not block the
            // writer on the data connection.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                instalaEspera(db, m_esperaDados.get());
            } else {
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(m_conexaoLeitura);
                m_conexaoLeitura.clear();
            }
        }
        if (!m_conexaoLeitura.isEmpty())
            return QSqlDatabase::database(m_conexaoLeitura, false);
    }
    return QSqlDatabase::database(conexao == ConexaoErp::Controle ? m_conexaoControle : m_conexaoDados, false);
}

std::shared_ptr<ComandoBanco> BackendSqlite::prepara(ConexaoErp conexao, const QString &sql)
{
    // The command receives the raw sqlite3 handle and the shared reserve that fecha empties before
    // the connections close.
    return std::make_shared<ComandoSqlite>(ComandoSqlite::conexao(bd(conexao)), sql, m_reserva);
}

SqlTraduzido BackendSqlite::traduz(const QString &sql, const QString &aliasPadrao) const
{
    return Dialeto::paraSqlite(sql, aliasPadrao);
}

QString BackendSqlite::tabelaQualificada(const QString &alias, const QString &tabela) const
{
    return Dialeto::tabelaQualificada(alias, tabela);
}

QString BackendSqlite::textoInsercao(const QString &qualificada, const QStringList &colunas, bool) const
{
    // The identity flag is ignored, because ultimaIdentidade reads the new row id afterwards.
    // Example: columns A and B give INSERT INTO t (A, B) VALUES (?, ?).
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(qualificada, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

qint64 BackendSqlite::ultimaIdentidade(ConexaoErp conexao) const
{
    sqlite3 *h = ComandoSqlite::conexao(bd(conexao));
    // This is the rowid of the connection's last insert, or 0 when the connection has no native
    // handle.
    return h ? sqlite3_last_insert_rowid(h) : 0;
}

void BackendSqlite::executa(ConexaoErp conexao, const QString &sql, const QString &contexto)
{
    QSqlQuery q(bd(conexao));
    if (!q.exec(sql))
        throw ErroBanco::deSqlite(q.lastError(), contexto);
}

void BackendSqlite::iniciaTransacao()
{
    // Refused with NotOpen, the same code abre uses for an unusable file, while the data file is
    // not open.
    if (!m_dadosAbertos)
        throw EDBEngineError(QStringLiteral("Banco de dados do ERP indisponível: o arquivo de dados não foi aberto."), {CodigoErroBanco::NotOpen});
    // Reserves the data file for writing at once (waiting for another station's posting), so
    // no statement of the transaction can meet a busy file half-way.
    executa(ConexaoErp::Dados, QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("iniciar a transação"));
}

void BackendSqlite::confirmaTransacao()
{
    // The busy handler already waits inside each COMMIT. This loop adds further tries, 10 ms
    // apart, until m_esperaMs has passed since the first try; any error other than busy is thrown
    // at once.
    QElapsedTimer relogio;
    relogio.start();
    while (true) {
        QSqlQuery q(bd(ConexaoErp::Dados));
        if (q.exec(QStringLiteral("COMMIT")))
            return;
        // SQLite keeps the transaction open after a busy COMMIT precisely so it can be retried.
        if (!ehOcupado(q.lastError()) || relogio.elapsed() > m_esperaMs)
            throw ErroBanco::deSqlite(q.lastError(), QStringLiteral("confirmar a transação"));
        QThread::msleep(10);
    }
}

void BackendSqlite::desfazTransacao()
{
    executa(ConexaoErp::Dados, QStringLiteral("ROLLBACK"), QStringLiteral("desfazer a transação"));
}

void BackendSqlite::executaGuardado(const QString &sql, const QString &contexto)
{
    // Savepoints surround every record a posting saves: their few texts stay prepared.
    ComandoSqlite(ComandoSqlite::conexao(bd(ConexaoErp::Dados)), sql, m_reserva).passo(contexto);
}

void BackendSqlite::criaSavepoint(const QString &nome)
{
    // The name is joined into the text, so each distinct savepoint name is a distinct kept
    // statement.
    executaGuardado(QStringLiteral("SAVEPOINT ") + nome, QStringLiteral("iniciar a transação"));
}

void BackendSqlite::liberaSavepoint(const QString &nome)
{
    executaGuardado(QStringLiteral("RELEASE SAVEPOINT ") + nome, QStringLiteral("confirmar a transação"));
}

void BackendSqlite::desfazSavepoint(const QString &nome)
{
    // ROLLBACK TO undoes the record's changes but leaves the savepoint on the stack. The RELEASE
    // after it drops the savepoint and leaves the outer transaction open.
    executaGuardado(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nome, QStringLiteral("desfazer a transação"));
    executaGuardado(QStringLiteral("RELEASE SAVEPOINT ") + nome, QStringLiteral("desfazer a transação"));
}

EDBEngineError BackendSqlite::erro(const QSqlError &e, const QString &contexto) const
{
    return ErroBanco::deSqlite(e, contexto);
}

QString BackendSqlite::tipoDeclarado(const ColunaEsquema &col) const
{
    return ConversaoValores::tipoDeclarado(col);
}

std::shared_ptr<TabelaEsquema> BackendSqlite::estruturaViva(const QString &alias, const QString &tabela)
{
    // LOGNET of N_CADASTRO lives in the control file; every other table lives in the data file.
    const ConexaoErp conexao = CatalogoEsquema::ehTabelaControle(alias, tabela) ? ConexaoErp::Controle : ConexaoErp::Dados;
    QString nome = tabela.trimmed();
    // A trailing .DB in any case is dropped, so CLIENTES.DB and CLIENTES read the same table.
    if (nome.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        nome.chop(3);
    QSqlQuery q(bd(conexao));
    // Each table_info row carries the name at 1, the declared type at 2 and the place in the
    // primary key at 5, which is 0 outside the key.
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabelaQualificada(alias, nome))))
        throw ErroBanco::deSqlite(q.lastError(), QStringLiteral("ler a estrutura da tabela %1").arg(tabela));
    EstruturaLida lida(alias, nome);
    while (q.next()) {
        ColunaEsquema c;
        c.nome = q.value(1).toString();
        if (c.nome == colunaIdentidade())
            continue;
        ConversaoValores::deTipoDeclarado(q.value(2).toString(), c.tipo, c.largura);
        // A declared type the converter does not recognise leaves tipo at 0 and is read as text of
        // width 255.
        if (c.tipo == 0) {
            c.tipo = 'A';
            c.largura = 255;
        }
        lida.adiciona(c, q.value(5).toInt());
    }
    return lida.conclui();
}

QString BackendSqlite::comparaTexto(const QString &coluna, bool semCaixa, bool parcial) const
{
    // A partial comparison cuts the column to the parameter's length, so the caller binds the same
    // value to both markers. Example: parcial and semCaixa give substr(NOME, 1, length(?)) = ?
    // COLLATE NOCASE, and NOCASE folds ASCII letters only.
    const QString alvo = parcial ? QStringLiteral("substr(%1, 1, length(?))").arg(coluna) : coluna;
    return semCaixa ? QStringLiteral("%1 = ? COLLATE NOCASE").arg(alvo) : QStringLiteral("%1 = ?").arg(alvo);
}
