/*
 * Tests the PostgreSQL command helpers. PreparadosPostgres::numeraMarcas rewrites "?" marks into
 * numbered parameters and counts them. ComandoPostgres::texto and ComandoPostgres::valor turn
 * values into the server's text form and back. Each test is a table of cases run under
 * SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "erpdb/ComandoPostgres.h"

// "?" marks become the server's numbered parameters, except inside quoted texts and names.
TEST(ComandoPostgres, NumeraSoAsMarcasForaDeAspas)
{
    struct Caso {
        const char *nome;
        const char *entrada;
        const char *saida;
        int parametros;
    } casos[] = {
        {"sem marcas", "SELECT 1", "SELECT 1", 0},
        {"em ordem", "UPDATE t SET a = ? WHERE b = ? AND c = ?", "UPDATE t SET a = $1 WHERE b = $2 AND c = $3", 3},
        {"dentro de texto", "SELECT '?' , ? FROM t", "SELECT '?' , $1 FROM t", 1},
        {"aspas dobradas no texto", "SELECT 'a''?' || ? FROM t", "SELECT 'a''?' || $1 FROM t", 1},
        {"dentro de nome de coluna", "SELECT \"Quem?\" FROM t WHERE \"x?\" = ?", "SELECT \"Quem?\" FROM t WHERE \"x?\" = $1", 1},
        {"mais de nove", "VALUES (?,?,?,?,?,?,?,?,?,?)", "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10)", 10},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // n starts at -1, so a call that never sets it fails the count check.
        int n = -1;
        // Marks inside single-quoted texts (doubled quotes included) and inside double-quoted
        // names stay as they are. Numbering goes past nine with no padding.
        EXPECT_EQ(PreparadosPostgres::numeraMarcas(QString::fromUtf8(c.entrada), n), QByteArray(c.saida));
        EXPECT_EQ(n, c.parametros);
    }
}

// Values go to the server as its text input and come back in the stored form the cursor reads:
// nothing is rounded, and a null stays null.
TEST(ComandoPostgres, ValoresIdaEVoltaEmTexto)
{
    struct Ida {
        const char *nome;
        QVariant valor;
        const char *texto; // nullptr: null
    } idas[] = {
        {"nulo", QVariant(), nullptr},
        {"texto vazio", QVariant(QStringLiteral("")), ""},
        {"texto", QVariant(QStringLiteral("Açúcar 'A'")), "Açúcar 'A'"},
        {"inteiro grande", QVariant(qint64(9007199254740993LL)), "9007199254740993"},
        {"real sem perda", QVariant(0.1), "0.1"},
        {"real inteiro", QVariant(5.0), "5"},
        {"real de quatro casas", QVariant(1234.5678), "1234.5678"},
        {"lógico", QVariant(true), "1"},
        {"data", QVariant(QDate(2025, 5, 31)), "2025-05-31"},
        {"data e hora", QVariant(QDateTime(QDate(2025, 5, 31), QTime(23, 59, 58, 7))), "2025-05-31T23:59:58.007"},
    };
    for (const Ida &c : idas) {
        SCOPED_TRACE(c.nome);
        bool nulo = false;
        // Null is reported apart from the text: the empty-text case gives nulo false and an empty
        // array.
        const QByteArray t = ComandoPostgres::texto(c.valor, nulo);
        EXPECT_EQ(nulo, c.texto == nullptr);
        if (c.texto)
            EXPECT_EQ(t, QByteArray(c.texto));
    }

    struct Volta {
        const char *nome;
        const char *texto;
        // The type id the server gives for the column, which decides how the text is read back.
        unsigned oid;
        QVariant esperado;
    } voltas[] = {
        {"smallint", "-7", 21, QVariant(qint64(-7))},
        {"bigint", "9007199254740993", 20, QVariant(qint64(9007199254740993LL))},
        {"double", "0.1", 701, QVariant(0.1)},
        {"numeric", "1234.5678", 1700, QVariant(1234.5678)},
        {"boolean", "t", 16, QVariant(true)},
        {"timestamp no formato gravado", "2025-05-31 23:59:58.007", 1114, QVariant(QStringLiteral("2025-05-31T23:59:58.007"))},
        {"data", "2025-05-31", 1082, QVariant(QStringLiteral("2025-05-31"))},
        {"texto UTF-8", "São Paulo", 1043, QVariant(QStringLiteral("São Paulo"))},
    };
    for (const Volta &c : voltas) {
        SCOPED_TRACE(c.nome);
        const QByteArray t(c.texto);
        // Integers come back as qint64, numbers as double, and "t" as true. Dates and timestamps
        // come back as text in the stored form, with the timestamp's space turned into T.
        EXPECT_EQ(ComandoPostgres::valor(t.constData(), int(t.size()), c.oid), c.esperado);
    }
}
