// Migration speed: N rows of a product-like legacy table (default 1,000,000) migrated into a new
// embedded store, against reading the same table with pxlib alone (every record and field).
// Goal: at least 100,000 rows/s for the migration. Prints both rates and their ratio.
// Use: bench_migracao [ROWS] [REPETITIONS] [FOLDER]  (FOLDER keeps the written table for the next run)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <paradox.h>
}

#include "migracao/MigracaoErp.h"

namespace {

// One legacy column: name, pxlib field type and width in bytes.
struct CampoBench {
    const char *nome;
    int tipo;
    int tamanho;
};

// Eight columns whose widths add to 82 bytes, the record written below, well within the 256-byte
// buffer.
const CampoBench kCampos[] = {
    {"Codigo do Item", pxfAlpha, 10}, {"Descricao do Item", pxfAlpha, 30}, {"Unidade Fiscal", pxfAlpha, 4},
    {"NCM", pxfAlpha, 8},             {"Codigo de Barras", pxfAlpha, 13},  {"PIS_Aliquota", pxfNumber, 8},
    {"COFINS_Aliquota", pxfNumber, 8}, {"Inativo", pxfAlpha, 1},
};
constexpr int kNumCampos = int(sizeof kCampos / sizeof kCampos[0]);

void escreveTabela(const QString &arquivo, int linhas)
{
    pxdoc_t *d = PX_new();
    auto *f = static_cast<pxfield_t *>(malloc(sizeof(pxfield_t) * kNumCampos));
    for (int i = 0; i < kNumCampos; ++i)
        f[i] = {strdup(kCampos[i].nome), char(kCampos[i].tipo), kCampos[i].tamanho, 0};
    if (PX_create_file(d, f, kNumCampos, QFile::encodeName(arquivo).constData(), pxfFileTypNonIndexDB) < 0) {
        std::fprintf(stderr, "pxlib não criou a tabela\n");
        std::exit(1);
    }
    // Code page 850 is set on the new table.
    PX_set_value(d, "codepage", 850);
    char registro[256] = {};
    char texto[64];
    for (int n = 0; n < linhas; ++n) {
        // The buffer is cleared for each row so no byte of the previous one remains; o advances
        // through the fields in kCampos order.
        std::memset(registro, 0, sizeof registro);
        int o = 0;
        // Row 5 gets code "0000000005" and, below, bar code "7890000000005".
        std::snprintf(texto, sizeof texto, "%010d", n);
        PX_put_data_alpha(d, registro + o, 10, texto), o += 10;
        std::snprintf(texto, sizeof texto, "PRODUTO DE TESTE NUMERO %d", n);
        PX_put_data_alpha(d, registro + o, 30, texto), o += 30;
        PX_put_data_alpha(d, registro + o, 4, const_cast<char *>("UN")), o += 4;
        PX_put_data_alpha(d, registro + o, 8, const_cast<char *>("84713012")), o += 8;
        std::snprintf(texto, sizeof texto, "789%010d", n);
        PX_put_data_alpha(d, registro + o, 13, texto), o += 13;
        PX_put_data_double(d, registro + o, 8, 1.65), o += 8;
        PX_put_data_double(d, registro + o, 8, 7.6), o += 8;
        // Every tenth row, starting with row 0, is marked "S"; the others "N".
        PX_put_data_alpha(d, registro + o, 1, const_cast<char *>(n % 10 ? "N" : "S"));
        PX_put_record(d, registro);
    }
    PX_close(d);
    PX_delete(d);
}

// Every record and field read through pxlib's own record reading.
qint64 lePxlib(const QString &arquivo)
{
    // Reads every record with PX_retrieve_record and frees each returned string, value and array
    // through the document's free function. The sum adds string lengths of alpha fields and 1 for
    // each other non-null field, so it depends on every field read; records that come back null
    // are skipped.
    pxdoc_t *d = PX_new();
    if (PX_open_file(d, QFile::encodeName(arquivo).constData()) < 0)
        std::exit(1);
    const int n = PX_get_num_records(d);
    qint64 soma = 0;
    for (int i = 0; i < n; ++i) {
        pxval_t **v = PX_retrieve_record(d, i);
        if (!v)
            continue;
        for (int c = 0; c < kNumCampos; ++c) {
            if (!v[c]->isnull)
                soma += v[c]->type == pxfAlpha ? v[c]->value.str.len : 1;
            if (v[c]->type == pxfAlpha && v[c]->value.str.val)
                d->free(d, v[c]->value.str.val);
            d->free(d, v[c]);
        }
        d->free(d, v);
    }
    PX_close(d);
    PX_delete(d);
    return soma;
}

// CPU seconds (user + system) of this process so far: the machine is shared, so wall time
// alone says more about the neighbours than about the code.
double cpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are added separately: 1 s 400,000 µs user plus 0 s 700,000 µs
    // system gives 1 + 1.1 = 2.1 s.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Arguments are read with atoi; missing ones default to 1,000,000 rows and 3 repetitions.
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int repeticoes = argc > 2 ? std::atoi(argv[2]) : 3;
    PX_boot();
    QTemporaryDir dir;
    // With a folder given, the table goes to FOLDER/legadoN, one per row count, so a run with
    // another count never reuses it; otherwise it lives in the temporary directory and is written
    // on every run.
    const QString origem = argc > 3 ? QString::fromLocal8Bit(argv[3]) + QStringLiteral("/legado%1").arg(linhas) : dir.filePath(QStringLiteral("legado"));
    QDir().mkpath(origem + QStringLiteral("/Sistemas/ESTOQUE"));
    const QString tabela = origem + QStringLiteral("/Sistemas/ESTOQUE/ITENS.DB");
    QElapsedTimer t;
    t.start();
    // An existing table is reused. A new one is written under a .tmp name and renamed when done,
    // so an interrupted write never leaves a partial ITENS.DB for the next run to take.
    if (!QFileInfo::exists(tabela)) {
        escreveTabela(tabela + QStringLiteral(".tmp"), linhas);
        QFile::rename(tabela + QStringLiteral(".tmp"), tabela);
        std::printf("tabela de %d linhas escrita em %.1f s (%.1f MB)\n", linhas, t.elapsed() / 1000.0, QFileInfo(tabela).size() / 1e6);
    }

    // The smallest wall and CPU times over all repetitions are kept, starting from 1e300 so the
    // first measurement always replaces them.
    double melhorPx = 1e300, melhorMig = 1e300, cpuPx = 1e300, cpuMig = 1e300;
    for (int r = 0; r < repeticoes; ++r) {
        t.restart();
        double c0 = cpu();
        lePxlib(tabela);
        melhorPx = std::min(melhorPx, t.nsecsElapsed() / 1e9);
        cpuPx = std::min(cpuPx, cpu() - c0);

        MigracaoErp::Opcoes o;
        o.origem = origem;
        // Each repetition migrates into its own new folder, removed afterwards so the next one
        // starts empty.
        o.destino = dir.filePath(QStringLiteral("destino%1").arg(r));
        t.restart();
        c0 = cpu();
        const MigracaoErp::Relatorio rel = MigracaoErp::migra(o);
        melhorMig = std::min(melhorMig, t.nsecsElapsed() / 1e9);
        cpuMig = std::min(cpuMig, cpu() - c0);
        // A migration that wrote a different row count ends the program with status 1 before any
        // rate is printed.
        if (rel.escritas() != linhas) {
            std::fprintf(stderr, "migração escreveu %lld de %d linhas\n", static_cast<long long>(rel.escritas()), linhas);
            return 1;
        }
        QDir(o.destino).removeRecursively();
    }
    // Rates come from the best times: 1,000,000 rows in a best 4 s is 250,000 rows/s. The goal
    // check uses the wall rate only.
    const double taxaPx = linhas / melhorPx, taxaMig = linhas / melhorMig;
    std::printf("leitura só com pxlib:   %8.3f s  %10.0f linhas/s   (CPU %.3f s: %10.0f linhas/s)\n", melhorPx, taxaPx, cpuPx, linhas / cpuPx);
    std::printf("migração (ler+gravar):  %8.3f s  %10.0f linhas/s   (CPU %.3f s: %10.0f linhas/s)  meta: 100000 linhas/s %s\n", melhorMig,
                taxaMig, cpuMig, linhas / cpuMig, taxaMig >= 100000 ? "atingida" : "NÃO atingida no relógio");
    std::printf("razão migração/pxlib:   %.2fx o tempo da leitura pura (CPU: %.2fx)\n", melhorMig / melhorPx, cpuMig / cpuPx);
    return 0;
}
