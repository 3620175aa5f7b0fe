/*
 * Copies the legacy tables found under the origin's Sistemas folder into an ERP store, one
 * catalogue table at a time. leOrigem maps each known module folder to its .db files.
 * Migracao::executa then either reads every table for the report alone (dry run), or prepares a
 * folder or server destination, requires it to be empty and runs every table inside one
 * transaction. migraTabela wraps each table in an optional savepoint, and copia matches legacy
 * fields to catalogue columns, converts each value, inserts the row and checks the row count
 * afterwards. Everything observed lands in a Relatorio, which texto and json render.
 */
#include "migracao/MigracaoErp.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <optional>

#include "erpdb/BackendPostgres.h"
#include "erpdb/Catalogo.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/CopiaErp.h"
#include "erpdb/CriaErp.h"
#include "erpdb/Dialeto.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/TransacaoErp.h"
#include "migracao/ConversaoMigracao.h"
#include "migracao/TabelaParadox.h"
#include "model/Tipos.h"

namespace MigracaoErp {

namespace {

// The entry of a folder with this name, found without regard to case; empty when absent.
QString entradaSemCaixa(const QString &pasta, const QString &nome, QDir::Filters filtro)
{
    // Hidden entries count too, and the first name in entryList order that matches wins. With both
    // "Sistemas" and "SISTEMAS" present, only one of them is used.
    const QDir d(pasta);
    for (const QString &e : d.entryList(filtro | QDir::NoDotAndDotDot | QDir::Hidden))
        if (e.compare(nome, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    return {};
}

// The legacy tables of the origin: module word ("VENDAS") -> table name upper-cased -> file.
struct Origem {
    // Absolute origin path; every relative path in the report is computed against it.
    QString raiz;
    QString sistemas;
    QHash<QString, QString> modulos;              // "VENDAS" -> folder
    // Module word -> key from CatalogoEsquema::nomeNormalizado of the file name -> full path.
    // migraTabela looks tables up with the same normalisation of the catalogue name, so both sides
    // meet on one key.
    QHash<QString, QHash<QString, QString>> arquivos;
    // Subfolders of Sistemas whose upper-cased name is no module of the catalogue; they are only
    // listed in the report, never read.
    QStringList pastasDesconhecidas;
};

// Throws ELumexo when the origin is not a folder or has no Sistemas folder. An origin with
// Sistemas but no module folder is accepted and yields no files, so every catalogue table is later
// reported as absent.
Origem leOrigem(const QString &raiz)
{
    Origem o;
    o.raiz = QDir(raiz).absolutePath();
    if (!QFileInfo(o.raiz).isDir())
        throw ELumexo(QStringLiteral("A pasta de origem %1 não existe.").arg(QDir::toNativeSeparators(o.raiz)));
    o.sistemas = entradaSemCaixa(o.raiz, QStringLiteral("Sistemas"), QDir::Dirs);
    if (o.sistemas.isEmpty())
        throw ELumexo(QStringLiteral("A pasta de origem %1 não tem a pasta Sistemas do ERP (com VENDAS, CADASTRO, ...).").arg(QDir::toNativeSeparators(o.raiz)));
    // The module words come from the catalogue aliases, so a folder is read only if some alias
    // maps to its module.
    QStringList modulos;
    for (const QString &a : CatalogoEsquema::aliases())
        modulos << CatalogoEsquema::moduloDoAlias(a);
    const QDir s(o.sistemas);
    for (const QString &e : s.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        // Folder names are matched upper-cased, so "vendas" and "Vendas" both count as VENDAS. If
        // both exist, o.modulos keeps the later one in name order while arquivos collects the
        // files of both.
        const QString modulo = e.toUpper();
        if (!modulos.contains(modulo)) {
            o.pastasDesconhecidas << e;
            continue;
        }
        const QString pasta = s.filePath(e);
        o.modulos.insert(modulo, pasta);
        auto &tabelas = o.arquivos[modulo];
        // Only files ending in ".db" (any case) are taken; memo files are found later beside their
        // .db. A later file that normalises to an existing key replaces the earlier one.
        for (const QString &f : QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            if (f.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
                tabelas.insert(CatalogoEsquema::nomeNormalizado(f), QDir(pasta).filePath(f));
    }
    return o;
}

bool dentroDe(const QString &caminho, const QString &pasta)
{
    // Both paths are made absolute and cleaned before comparing. The added '/' keeps "/dados/erp2"
    // from counting as inside "/dados/erp". The comparison is case-sensitive.
    const QString c = QDir::cleanPath(QFileInfo(caminho).absoluteFilePath()), p = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    return c == p || c.startsWith(p + QLatin1Char('/'));
}

// Counts the rows of a catalogue table in the open store. It is used both to require an empty
// destination and to check each table after it was written. A failed query becomes the backend's
// error with a context text.
qint64 conta(TSessaoErp &s, const TabelaEsquema &t)
{
    QSqlQuery q(s.bd());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(s.tabelaQualificada(t.alias, t.tabela))) || !q.next())
        throw s.backend().erro(q.lastError(), QStringLiteral("contar as linhas da tabela %1:%2").arg(t.alias, t.tabela));
    return q.value(0).toLongLong();
}

// The embedded destination: created (or completed) in its folder; on failure whatever this run
// added to the folder is removed again, so the folder is as it was.
class DestinoPasta {
public:
    // Records, before anything is written, whether the folder existed and which entries it held.
    // An existing non-empty folder is accepted only if it already holds the ERP data file, and a
    // path that names a file is refused.
    explicit DestinoPasta(const QString &pasta) : m_pasta(QDir(pasta).absolutePath())
    {
        const QFileInfo info(m_pasta);
        if (info.exists() && !info.isDir())
            throw ELumexo(QStringLiteral("O destino %1 não é uma pasta.").arg(QDir::toNativeSeparators(m_pasta)));
        m_existia = info.exists();
        if (m_existia) {
            m_antes = QDir(m_pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            if (!m_antes.isEmpty() && !QFileInfo::exists(CaminhosErp::arquivoDadosErp(m_pasta)))
                throw ELumexo(QStringLiteral("A pasta de destino %1 não está vazia e não contém um ERP: indique uma pasta vazia.")
                                  .arg(QDir::toNativeSeparators(m_pasta)));
        }
    }
    // Removes only what this run added: the whole folder when it did not exist, otherwise every
    // entry whose name was not in m_antes. Entries that were listed before are left untouched.
    void desfaz()
    {
        if (!m_existia) {
            QDir(m_pasta).removeRecursively();
            return;
        }
        QDir d(m_pasta);
        for (const QString &e : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (!m_antes.contains(e)) {
                const QString c = d.filePath(e);
                if (QFileInfo(c).isDir())
                    QDir(c).removeRecursively();
                else
                    QFile::remove(c);
            }
    }
    const QString &pasta() const { return m_pasta; }

private:
    QString m_pasta;
    bool m_existia = false;
    QStringList m_antes;
};

// One migration run over the options it reads and the report it fills; executa is its only entry
// point and throws on any failure that ends the run.
class Migracao {
public:
    Migracao(const Opcoes &o, Relatorio &r) : m_o(o), m_r(r) {}

    // The origin is read and the unlisted legacy files recorded before any destination is touched,
    // so a bad origin fails with nothing created.
    void executa()
    {
        const Origem origem = leOrigem(m_o.origem);
        m_r.origem = origem.raiz;
        m_r.seco = m_o.seco;
        listaForaDoCatalogo(origem);
        QList<const TabelaEsquema *> tabelas;
        // tabelas holds pointers into this list, so the list is kept static and outlives every
        // pointer taken here. Control tables of the catalogue are never migrated.
        static const QList<TabelaEsquema> todas = CatalogoEsquema::padrao().tabelas();
        for (const TabelaEsquema &t : todas)
            if (!CatalogoEsquema::ehTabelaControle(t.alias, t.tabela))
                tabelas << &t;
        // Dry run: each table is read and converted with a null session, so nothing on the
        // destination side is opened, created or checked.
        if (m_o.seco) {
            for (int k = 0; k < tabelas.size(); ++k)
                migraTabela(origem, *tabelas[k], k + 1, int(tabelas.size()), nullptr);
            return;
        }
        if (m_o.destino.isEmpty())
            throw ELumexo(QStringLiteral("Falta o destino da migração (uma pasta vazia ou --conexao)."));
        // Decides whether destino is a server connection or a folder; only a folder gets the
        // overlap check and the undo guard.
        const bool servidor = CopiaErp::ehServidor(m_o.destino);
        std::optional<DestinoPasta> pasta;
        if (!servidor) {
            // Checked in both directions, so the new store can neither land inside the legacy
            // folders nor contain them. The folder guard is built only after this check passes.
            if (dentroDe(m_o.destino, origem.raiz) || dentroDe(origem.raiz, m_o.destino))
                throw ELumexo(QStringLiteral("O destino não pode ficar dentro da pasta do ERP antigo (nem contê-la): as pastas de origem só são lidas."));
            // Building DestinoPasta takes the snapshot of existing entries, so it must happen
            // before CriaErp::criar writes anything.
            pasta.emplace(m_o.destino);
            m_r.destino = pasta->pasta();
        } else {
            m_r.destino = ConexaoPostgres::le(m_o.destino).descricao();
        }
        try {
            TSessaoErp sessao;
            if (servidor) {
                CriaErp::criarNoServidor(m_o.destino);
                sessao.abrePostgres(m_o.destino);
            } else {
                CriaErp::criar(pasta->pasta());
                sessao.abre(pasta->pasta());
            }
            // Requires the N_VENDAS:NOTAC table in the opened store before any row is read.
            sessao.exigeAlias(QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"));
            if (!servidor) {
                // A large register and its indexes outgrow the default page cache long before the commit.
                QSqlQuery cache(sessao.bd());
                // In SQLite a negative cache_size is a size in KiB, so this asks for 262144 KiB
                // (256 MiB) of page cache. The result of exec is not checked.
                cache.exec(QStringLiteral("PRAGMA cache_size = -262144"));
            }
            // Every table to be migrated must be empty. For example, a second run into the same
            // store stops here at the first table with rows, before the transaction starts.
            for (const TabelaEsquema *t : tabelas)
                if (const qint64 n = conta(sessao, *t); n > 0)
                    throw ELumexo(QStringLiteral("O ERP de destino não está vazio (a tabela %1:%2 tem %3 linhas): migre para um ERP novo.")
                                      .arg(t->alias, t->tabela)
                                      .arg(n));
            // One transaction spans all tables and is committed only after the last one was copied
            // and its count checked.
            TTransacaoErp transacao(sessao);
            for (int k = 0; k < tabelas.size(); ++k)
                migraTabela(origem, *tabelas[k], k + 1, int(tabelas.size()), &sessao);
            transacao.commit();
        } catch (...) {
            if (pasta)
                pasta->desfaz();
            throw;
        }
    }

private:
    // Fills foraDoCatalogo: first the unknown module folders, then, per alias, every legacy file
    // of its module (sorted by key) that is not a migrated catalogue table. Control tables get
    // their own reason. A file the ERP's directory lookup knows (ProcuraDiretorioPorAlias and
    // ProcuraTabela) but the catalogue lacks is reported as unused. Anything else is reported as
    // outside the catalogue.
    void listaForaDoCatalogo(const Origem &o)
    {
        const QDir raiz(o.raiz);
        for (const QString &p : o.pastasDesconhecidas)
            m_r.foraDoCatalogo << QStringLiteral("%1: pasta que não é de um módulo do ERP, não lida").arg(QDir::toNativeSeparators(raiz.relativeFilePath(QDir(o.sistemas).filePath(p))));
        for (const QString &alias : CatalogoEsquema::aliases()) {
            const QString modulo = CatalogoEsquema::moduloDoAlias(alias);
            const auto arquivos = o.arquivos.value(modulo);
            QStringList nomes = arquivos.keys();
            nomes.sort();
            for (const QString &nome : nomes) {
                if (CatalogoEsquema::padrao().tabela(alias, nome) && !CatalogoEsquema::ehTabelaControle(alias, nome))
                    continue;
                const QString rel = QDir::toNativeSeparators(raiz.relativeFilePath(arquivos.value(nome)));
                TDiretorios dir;
                TTabelas tab;
                QString motivo;
                if (CatalogoEsquema::ehTabelaControle(alias, nome))
                    motivo = QStringLiteral("registro de conexões das estações, não é copiado");
                else if (ProcuraDiretorioPorAlias(alias, dir) && ProcuraTabela(dir, nome, tab))
                    motivo = QStringLiteral("tabela do ERP que este programa não usa, não copiada");
                else
                    motivo = QStringLiteral("fora do catálogo, não copiada");
                m_r.foraDoCatalogo << QStringLiteral("%1: %2").arg(rel, motivo);
            }
        }
    }

    // Keeps at most kOcorrenciasGuardadas occurrences per table and only counts the rest. A table
    // with 1000 occurrences stores 200 and reports 800 omitted.
    void ocorrencia(RelatorioTabela &rt, qint64 registro, const QString &coluna, const QString &descricao, bool recusada)
    {
        if (rt.ocorrencias.size() < kOcorrenciasGuardadas)
            rt.ocorrencias.append({registro, coluna, descricao, recusada});
        else
            ++rt.ocorrenciasOmitidas;
    }

    // k and n are the 1-based position and total for the progress callback, which gets a first
    // call with 0 rows before the file is looked up. sessao is null in a dry run.
    void migraTabela(const Origem &o, const TabelaEsquema &t, int k, int n, TSessaoErp *sessao)
    {
        RelatorioTabela rt;
        rt.alias = t.alias;
        rt.tabela = t.tabela;
        const QString modulo = CatalogoEsquema::moduloDoAlias(t.alias);
        // An empty path means no file of the module normalises to this table's name.
        const QString arquivo = o.arquivos.value(modulo).value(CatalogoEsquema::nomeNormalizado(t.tabela));
        const QString nome = QStringLiteral("%1:%2").arg(t.alias, t.tabela);
        if (m_o.progresso)
            m_o.progresso(k, n, nome, 0);
        // A catalogue table with no file is recorded as absent, with all its columns listed as
        // absent; nothing is written for it.
        if (arquivo.isEmpty()) {
            rt.situacao = RelatorioTabela::Situacao::AusenteNaOrigem;
            for (const ColunaEsquema &c : t.colunas)
                rt.colunasAusentes << c.nome;
            m_r.tabelas.append(rt);
            return;
        }
        rt.arquivo = QDir::toNativeSeparators(QDir(o.raiz).relativeFilePath(arquivo));
        // A savepoint per table, so that a damaged table can be dropped alone.
        std::optional<TTransacaoErp> pontoSalvo;
        // The savepoint exists only when writing and skipping damaged tables. Without it, a
        // damaged table's exception is rethrown below and ends the whole run.
        if (sessao && m_o.ignorarDanificadas)
            pontoSalvo.emplace(*sessao);
        try {
            copia(t, arquivo, rt, k, n, nome, sessao);
            if (pontoSalvo)
                pontoSalvo->commit();
        } catch (const EParadoxDanificado &e) {
            if (!m_o.ignorarDanificadas)
                throw;
            if (pontoSalvo)
                pontoSalvo->rollback();
            rt.situacao = RelatorioTabela::Situacao::Danificada;
            rt.erro = e.Message();
            rt.escritas = 0;
            rt.recusadas = 0;
            rt.cortados = 0;
            rt.ocorrencias.clear();
            rt.ocorrenciasOmitidas = 0;
        }
        m_r.tabelas.append(rt);
    }

    // Fills rt while reading the legacy table once. With a session, each accepted record is
    // inserted through one prepared statement; without one, only conversion and counting happen.
    void copia(const TabelaEsquema &t, const QString &arquivo, RelatorioTabela &rt, int k, int n, const QString &nome, TSessaoErp *sessao)
    {
        auto tabela = TabelaParadox::abre(arquivo, m_o.paginaCodigo);
        const CabecalhoParadox &cab = tabela->cabecalho();
        // Header facts are stored right after opening, so a table that fails later still reports
        // its code page. One that fails inside abre keeps paginaCodigo 0.
        rt.paginaCodigo = cab.paginaCodigo;
        rt.origemPagina = cab.origemPagina;
        rt.criptografada = cab.criptografada;
        // Source field -> destination column, by name without regard to case.
        QList<int> origemDe;       // per bound column: the source field
        QList<const ColunaEsquema *> destinos;
        QList<bool> coberta(t.colunas.size(), false);
        // The first legacy field that maps to a destination column claims it. A later field with
        // the same column, or one the catalogue does not know, is listed as ignored. origemDe and
        // destinos are parallel, and their index j is also the parameter position in the insert.
        for (int i = 0; i < cab.campos.size(); ++i) {
            const int d = t.indiceColuna(cab.campos[i].nome);
            if (d < 0 || coberta[d]) {
                rt.colunasIgnoradas << cab.campos[i].nome;
                continue;
            }
            coberta[d] = true;
            origemDe << i;
            destinos << &t.colunas[d];
        }
        // Catalogue columns that no legacy field matched are not part of the insert and are
        // reported as absent.
        for (int d = 0; d < t.colunas.size(); ++d)
            if (!coberta[d])
                rt.colunasAusentes << t.colunas[d].nome;
        std::shared_ptr<ComandoBanco> escrita;
        const QString ctx = QStringLiteral("migrar a tabela %1").arg(nome);
        // The insert is prepared only when writing and when at least one column is bound. Its
        // column list follows destinos, so liga(j, …) lands on the matching column.
        if (sessao && !origemDe.isEmpty()) {
            QStringList cols;
            for (const ColunaEsquema *c : destinos)
                cols << Dialeto::identificador(c->nome);
            escrita = sessao->prepara(ConexaoErp::Dados, sessao->backend().textoInsercao(sessao->tabelaQualificada(t.alias, t.tabela), cols, false));
        }
        QVariant valor;
        QString problema;
        tabela->percorre([&](qint64 numero, const QList<ValorParadox> &valores) {
            ++rt.lidas;
            // The mask 0x3FFF fires the callback every 16384 rows (16384, 32768, …). A final call
            // after the loop reports the exact total.
            if (m_o.progresso && (rt.lidas & 0x3FFF) == 0)
                m_o.progresso(k, n, nome, rt.lidas);
            // With no bound column, every record is refused with one occurrence each; the rows are
            // counted, but none is written.
            if (origemDe.isEmpty()) {
                ++rt.recusadas;
                ocorrencia(rt, numero, {}, QStringLiteral("registro recusado: nenhuma coluna da tabela antiga existe no destino"), true);
                return true;
            }
            bool recusado = false;
            for (int j = 0; j < origemDe.size() && !recusado; ++j) {
                const ColunaEsquema &c = *destinos[j];
                ConversaoMigracao::converte(c, valores[origemDe[j]], valor, problema);
                // A key column refuses the whole record when its conversion reported a problem or
                // gave null. Any other column with a problem still goes in with the converted
                // value and counts as cut. The loop stops at the first refusing key column.
                if (c.chave && (!problema.isEmpty() || valor.isNull())) {
                    recusado = true;
                    ocorrencia(rt, numero, c.nome, QStringLiteral("registro recusado: chave %1").arg(problema.isEmpty() ? QStringLiteral("vazia") : problema), true);
                    break;
                }
                if (!problema.isEmpty()) {
                    ++rt.cortados;
                    ocorrencia(rt, numero, c.nome, problema, false);
                }
                if (escrita)
                    escrita->liga(j, valor);
            }
            if (recusado) {
                ++rt.recusadas;
                return true;
            }
            // Dry run: a record that passed conversion counts as one that would be written.
            if (!escrita) {
                ++rt.escritas;
                return true;
            }
            try {
                // reinicia runs on success and on failure, so the statement can take the next
                // record. Only a key violation refuses the record, including a key repeated within
                // the legacy data itself; any other store error ends the run.
                sessao->protegido([&] { escrita->passo(ctx); });
                escrita->reinicia();
                ++rt.escritas;
            } catch (const EDBEngineError &e) {
                escrita->reinicia();
                if (!e.Tem(CodigoErroBanco::KeyViol))
                    throw;
                ++rt.recusadas;
                ocorrencia(rt, numero, t.chave.join(QStringLiteral(", ")), QStringLiteral("registro recusado: chave repetida"), true);
            }
            return true;
        });
        if (m_o.progresso)
            m_o.progresso(k, n, nome, rt.lidas);
        // After the last row, the statement is finalised and the table's row count must equal
        // rt.escritas. A difference throws ELumexo, which migraTabela does not turn into a skipped
        // table.
        if (sessao) {
            if (escrita)
                escrita->finaliza();
            if (const qint64 gravadas = conta(*sessao, t); gravadas != rt.escritas)
                throw ELumexo(QStringLiteral("A migração da tabela %1 não confere: %2 linhas escritas, %3 no destino.").arg(nome).arg(rt.escritas).arg(gravadas));
        }
    }

    const Opcoes &m_o;
    Relatorio &m_r;
};

// The words used for situacao in the JSON report; a value outside the enum gives an empty string.
QString situacaoTexto(RelatorioTabela::Situacao s)
{
    switch (s) {
    case RelatorioTabela::Situacao::Migrada: return QStringLiteral("migrada");
    case RelatorioTabela::Situacao::AusenteNaOrigem: return QStringLiteral("ausente na origem");
    case RelatorioTabela::Situacao::Danificada: return QStringLiteral("danificada");
    }
    return {};
}

} // namespace

// Each of these totals sums one per-table counter over the report; danificadas counts the tables
// whose situation is Danificada.
qint64 Relatorio::lidas() const
{
    qint64 n = 0;
    for (const auto &t : tabelas)
        n += t.lidas;
    return n;
}

qint64 Relatorio::escritas() const
{
    qint64 n = 0;
    for (const auto &t : tabelas)
        n += t.escritas;
    return n;
}

qint64 Relatorio::recusadas() const
{
    qint64 n = 0;
    for (const auto &t : tabelas)
        n += t.recusadas;
    return n;
}

int Relatorio::danificadas() const
{
    int n = 0;
    for (const auto &t : tabelas)
        n += t.situacao == RelatorioTabela::Situacao::Danificada;
    return n;
}

// Returns the report only when the run ends without an exception.
Relatorio migra(const Opcoes &opcoes)
{
    Relatorio r;
    Migracao(opcoes, r).executa();
    return r;
}

// Absent tables are gathered into one line after the per-table lines, and a damaged table shows
// only its error. In a dry run, the written counts read as "a escrever" and absent tables as ones
// that would be created.
QString texto(const Relatorio &r)
{
    QString s;
    s += r.seco ? QStringLiteral("Migração a seco (nada foi escrito) de %1\n").arg(QDir::toNativeSeparators(r.origem))
                : QStringLiteral("Migração de %1 para %2\n").arg(QDir::toNativeSeparators(r.origem), r.destino);
    QStringList ausentes;
    for (const RelatorioTabela &t : r.tabelas) {
        const QString nome = QStringLiteral("%1:%2").arg(t.alias, t.tabela);
        if (t.situacao == RelatorioTabela::Situacao::AusenteNaOrigem) {
            ausentes << nome;
            continue;
        }
        s += QStringLiteral("  %1 (%2): ").arg(nome, t.arquivo);
        if (t.situacao == RelatorioTabela::Situacao::Danificada) {
            s += QStringLiteral("DANIFICADA, não migrada: %1\n").arg(t.erro);
            continue;
        }
        // The code page's origin fills %7 and the password note %8. For example, page 437 taken
        // from the header gives "página de código 437 (cabeçalho)".
        s += QStringLiteral("%1 lidas, %2 %3, %4 recusadas, %5 valores cortados; página de código %6 (%7)%8\n")
                 .arg(t.lidas)
                 .arg(t.escritas)
                 .arg(r.seco ? QStringLiteral("a escrever") : QStringLiteral("escritas"))
                 .arg(t.recusadas)
                 .arg(t.cortados)
                 .arg(t.paginaCodigo)
                 .arg(t.origemPagina, t.criptografada ? QStringLiteral("; protegida por senha") : QString());
        if (!t.colunasAusentes.isEmpty())
            s += QStringLiteral("    colunas ausentes na tabela antiga (ficam vazias): %1\n").arg(t.colunasAusentes.join(QStringLiteral(", ")));
        if (!t.colunasIgnoradas.isEmpty())
            s += QStringLiteral("    colunas desconhecidas do catálogo (não copiadas): %1\n").arg(t.colunasIgnoradas.join(QStringLiteral(", ")));
        for (const Ocorrencia &o : t.ocorrencias)
            s += QStringLiteral("    registro %1%2: %3\n").arg(o.registro).arg(o.coluna.isEmpty() ? QString() : QStringLiteral(", coluna \"%1\"").arg(o.coluna), o.descricao);
        if (t.ocorrenciasOmitidas)
            s += QStringLiteral("    ... e mais %1 ocorrências\n").arg(t.ocorrenciasOmitidas);
    }
    if (!ausentes.isEmpty())
        s += QStringLiteral("Tabelas do catálogo ausentes na origem (%1, %2): %3\n")
                 .arg(ausentes.size())
                 .arg(r.seco ? QStringLiteral("seriam criadas vazias") : QStringLiteral("criadas vazias"))
                 .arg(ausentes.join(QStringLiteral(", ")));
    if (!r.foraDoCatalogo.isEmpty()) {
        s += QStringLiteral("Encontradas e não copiadas:\n");
        for (const QString &f : r.foraDoCatalogo)
            s += QStringLiteral("  %1\n").arg(f);
    }
    s += QStringLiteral("Total: %1 registros lidos, %2 %3, %4 recusados; %5 tabelas danificadas.\n")
             .arg(r.lidas())
             .arg(r.escritas())
             .arg(r.seco ? QStringLiteral("a escrever") : QStringLiteral("escritos"))
             .arg(r.recusadas())
             .arg(r.danificadas());
    return s;
}

// Carries the same facts as texto, as an indented JSON document. arquivo is null for an absent
// table, erro appears only when set, and the code page keys appear only when paginaCodigo is
// non-zero; a table that failed while opening has none.
QByteArray json(const Relatorio &r)
{
    QJsonObject o;
    o.insert(QStringLiteral("origem"), QDir::toNativeSeparators(r.origem));
    o.insert(QStringLiteral("destino"), r.destino);
    o.insert(QStringLiteral("seco"), r.seco);
    o.insert(QStringLiteral("lidas"), r.lidas());
    o.insert(QStringLiteral("escritas"), r.escritas());
    o.insert(QStringLiteral("recusadas"), r.recusadas());
    o.insert(QStringLiteral("danificadas"), r.danificadas());
    o.insert(QStringLiteral("completa"), r.completo());
    QJsonArray tabelas;
    for (const RelatorioTabela &t : r.tabelas) {
        QJsonObject j;
        j.insert(QStringLiteral("alias"), t.alias);
        j.insert(QStringLiteral("tabela"), t.tabela);
        j.insert(QStringLiteral("situacao"), situacaoTexto(t.situacao));
        j.insert(QStringLiteral("arquivo"), t.arquivo.isEmpty() ? QJsonValue() : QJsonValue(t.arquivo));
        if (!t.erro.isEmpty())
            j.insert(QStringLiteral("erro"), t.erro);
        if (t.paginaCodigo) {
            j.insert(QStringLiteral("pagina_codigo"), t.paginaCodigo);
            j.insert(QStringLiteral("origem_pagina_codigo"), t.origemPagina);
            j.insert(QStringLiteral("criptografada"), t.criptografada);
        }
        j.insert(QStringLiteral("lidas"), t.lidas);
        j.insert(QStringLiteral("escritas"), t.escritas);
        j.insert(QStringLiteral("recusadas"), t.recusadas);
        j.insert(QStringLiteral("cortados"), t.cortados);
        j.insert(QStringLiteral("colunas_ausentes"), QJsonArray::fromStringList(t.colunasAusentes));
        j.insert(QStringLiteral("colunas_ignoradas"), QJsonArray::fromStringList(t.colunasIgnoradas));
        QJsonArray ocorrencias;
        for (const Ocorrencia &oc : t.ocorrencias)
            ocorrencias.append(QJsonObject{{QStringLiteral("registro"), oc.registro},
                                           {QStringLiteral("coluna"), oc.coluna},
                                           {QStringLiteral("recusado"), oc.recusada},
                                           {QStringLiteral("descricao"), oc.descricao}});
        j.insert(QStringLiteral("ocorrencias"), ocorrencias);
        j.insert(QStringLiteral("ocorrencias_omitidas"), t.ocorrenciasOmitidas);
        tabelas.append(j);
    }
    o.insert(QStringLiteral("tabelas"), tabelas);
    o.insert(QStringLiteral("nao_copiadas"), QJsonArray::fromStringList(r.foraDoCatalogo));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

} // namespace MigracaoErp
