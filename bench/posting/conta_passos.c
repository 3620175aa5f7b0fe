/* Statement counter for the posting benchmarks: preloaded into a process (LD_PRELOAD), it counts
 * every sqlite3_step by data file and by the statement's first word, and writes the counts to the
 * file named by CONTA_PASSOS_SAIDA when the process ends.
 *   cc -shared -fPIC -O2 -o conta_passos.so conta_passos.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Opaque declarations, so no SQLite header is needed; only pointers to these types are passed
   around. */
typedef struct sqlite3_stmt sqlite3_stmt;
typedef struct sqlite3 sqlite3;

#define MAX_TIPOS 64
/* A fixed table of at most 64 distinct (file, first word) pairs. snprintf truncates names to 23
   and 15 characters. */
static struct {
    char arquivo[24];
    char palavra[16];
    long n;
} g_tipos[MAX_TIPOS];
static int g_ntipos;

/* Linear search for the pair. Once 64 pairs exist, new pairs are dropped, but existing ones keep
   counting. */
static void conta(const char *arquivo, const char *palavra)
{
    for (int i = 0; i < g_ntipos; ++i)
        if (!strcmp(g_tipos[i].arquivo, arquivo) && !strcmp(g_tipos[i].palavra, palavra)) {
            ++g_tipos[i].n;
            return;
        }
    if (g_ntipos == MAX_TIPOS)
        return;
    snprintf(g_tipos[g_ntipos].arquivo, sizeof g_tipos[0].arquivo, "%s", arquivo);
    snprintf(g_tipos[g_ntipos].palavra, sizeof g_tipos[0].palavra, "%s", palavra);
    g_tipos[g_ntipos++].n = 1;
}

int sqlite3_step(sqlite3_stmt *s)
{
    static int (*real)(sqlite3_stmt *);
    static const char *(*sql)(sqlite3_stmt *);
    static sqlite3 *(*handle)(sqlite3_stmt *);
    static const char *(*nome)(sqlite3 *, const char *);
    /* On the first call, resolves the next definitions in library lookup order (RTLD_NEXT), which
       is the real SQLite. */
    if (!real) {
        real = (int (*)(sqlite3_stmt *))dlsym(RTLD_NEXT, "sqlite3_step");
        sql = (const char *(*)(sqlite3_stmt *))dlsym(RTLD_NEXT, "sqlite3_sql");
        handle = (sqlite3 * (*)(sqlite3_stmt *)) dlsym(RTLD_NEXT, "sqlite3_db_handle");
        nome = (const char *(*)(sqlite3 *, const char *))dlsym(RTLD_NEXT, "sqlite3_db_filename");
    }
    const char *texto = sql ? sql(s) : NULL;
    char palavra[16] = "?";
    if (texto) {
        while (*texto && isspace((unsigned char)*texto))
            ++texto;
        int i = 0;
        /* Skips leading blanks and takes up to 15 letters in upper case: "  insert into" gives
           "INSERT". With no leading letter, index 1 is cut and "?" stays. */
        while (i < 15 && isalpha((unsigned char)texto[i])) {
            palavra[i] = (char)toupper((unsigned char)texto[i]);
            ++i;
        }
        palavra[i ? i : 1] = 0;
    }
    const char *arquivo = "?";
    if (handle && nome) {
        const char *f = nome(handle(s), "main");
        /* The basename of the main database file. A database with an empty file name is counted
           under "?". */
        if (f && *f) {
            const char *barra = strrchr(f, '/');
            arquivo = barra ? barra + 1 : f;
        }
    }
    conta(arquivo, palavra);
    /* Every step is counted before it is passed on, and its result is returned unchanged. */
    return real(s);
}

/* Runs at process exit. It appends one "file word count" line per pair, and nothing is written if
   CONTA_PASSOS_SAIDA is unset. */
__attribute__((destructor)) static void grava(void)
{
    const char *saida = getenv("CONTA_PASSOS_SAIDA");
    if (!saida)
        return;
    FILE *f = fopen(saida, "a");
    if (!f)
        return;
    for (int i = 0; i < g_ntipos; ++i)
        fprintf(f, "%s %s %ld\n", g_tipos[i].arquivo, g_tipos[i].palavra, g_tipos[i].n);
    fclose(f);
}
