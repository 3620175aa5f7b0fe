#include "PostagemTeste.h"
#include "posting/DatasPagamento.h"

// The due-date shift of receivables and payables: a holiday row of FERIADOS moves the date by its
// own days in the column asked for (one day counts as much as two), else a Monday moves one day and
// a Sunday two.
TEST_F(PostagemTeste, DataDeVencimentoAcrescidaPorFeriadoOuDiaDaSemana)
{
    // 2024-05-15 and 2024-05-22 are Wednesdays, 2024-05-19 a Sunday, 2024-05-20 a Monday.
    insere(dm().Feriados, {{"Data do Feriado", QDate(2024, 5, 15)}, {"Dias a Receber", 1}, {"Dias a Pagar", 2}});
    insere(dm().Feriados, {{"Data do Feriado", QDate(2024, 5, 19)}, {"Dias a Receber", 1}, {"Dias a Pagar", 0}});
    insere(dm().Feriados, {{"Data do Feriado", QDate(2024, 5, 22)}, {"Dias a Receber", 0}, {"Dias a Pagar", 3}});
    dm().Feriados.Close();
    const struct {
        QDate data;
        const char *coluna;
        QDate esperada;
    } casos[] = {
        {QDate(2024, 5, 15), "Dias a Receber", QDate(2024, 5, 16)}, // a holiday worth one day
        {QDate(2024, 5, 15), "Dias a Pagar", QDate(2024, 5, 17)},
        {QDate(2024, 5, 19), "Dias a Receber", QDate(2024, 5, 20)}, // one holiday day instead of a Sunday's two
        {QDate(2024, 5, 19), "Dias a Pagar", QDate(2024, 5, 21)},   // zero days: the Sunday rule stands
        {QDate(2024, 5, 22), "Dias a Receber", QDate(2024, 5, 22)},
        {QDate(2024, 5, 22), "Dias a Pagar", QDate(2024, 5, 25)},
        {QDate(2024, 5, 20), "Dias a Receber", QDate(2024, 5, 21)}, // Monday, no holiday
        {QDate(2024, 5, 26), "Dias a Pagar", QDate(2024, 5, 28)},   // Sunday, no holiday
        {QDate(2024, 5, 18), "Dias a Receber", QDate(2024, 5, 18)}, // Saturday stays
        {QDate(), "Dias a Receber", QDate()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString() + " " + c.coluna);
        EXPECT_EQ(DatasPagamento::comAcrescimo(dm().Feriados, c.data, QString::fromLatin1(c.coluna)), c.esperada);
    }
}
