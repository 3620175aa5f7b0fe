/*
 * Exercises the TTabelaErp cursor against a throwaway ERP store provided by the ErpComSessao
 * fixture. Each test opens a table by component name, module and table, writes through Append,
 * SetValue and Post, then reads back, navigates or searches, checking values, state and
 * EDBEngineError codes and messages. The Cursor fixture adds two helpers: one posts a NOTAV
 * installment, and the other walks a table into "numero/sequencia" strings so that row order can
 * be compared as a list. Some tests damage the store (dropped table or column, overwritten or
 * removed file, query_only, page limit), then call esqueceEstruturas or reopen the session; those
 * tied to the embedded file return or skip when noServidor() is true. The last two tests nest
 * TTransacaoErp levels and check what commit and rollback leave visible.
 */
#include <QDate>
#include <QFile>
#include <QSqlQuery>

#include "ErpTemporario.h"
#include "core/Currency.h"
#include "core/Erro.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/TabelaErp.h"
#include "erpdb/TransacaoErp.h"

namespace {

// Holds no members of its own: sessao, m_pasta, noServidor() and arquivoDados() come from
// ErpComSessao, and each test builds its own cursors on that session.
class Cursor : public ErpComSessao {
protected:
    // Appends one NOTAV installment.
    void parcela(TTabelaErp &t, const QString &numero, const QString &seq, const QVariant &valor)
    {
        // Company is fixed to "0001" and series to "1", so only the document number and sequence
        // vary between calls; a repeated pair makes Post throw KeyViol and leaves the row pending.
        t.Append();
        t.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
        t.SetValue(QStringLiteral("Numero do Documento"), numero);
        t.SetValue(QStringLiteral("Serie do Documento"), QStringLiteral("1"));
        t.SetValue(QStringLiteral("Sequencia"), seq);
        // valor is passed as a plain QVariant, usually an int; the tests read it back as Currency.
        t.SetValue(QStringLiteral("Valor"), valor);
        t.Post();
    }
    // Leaves the cursor at Eof, so a caller that needs a current row afterwards must reposition
    // it; an empty table gives an empty list because First already sets Eof there.
    QStringList percorre(TTabelaErp &t)
    {
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            r << t.Value(QStringLiteral("Numero do Documento")).toString() + QLatin1Char('/') + t.Value(QStringLiteral("Sequencia")).toString();
        return r;
    }
};

} // namespace

TEST_F(Cursor, ValoresVoltamExatamenteComoGravados)
{
    // Arguments are component name, module and table, in the same order used by every cursor in
    // this file.
    TTabelaErp notaC(&sessao, QStringLiteral("NotaC"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"));
    notaC.Open();
    notaC.Append();
    notaC.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
    notaC.SetValue(QStringLiteral("Numero do Documento"), QStringLiteral("000123"));
    // Series is given as the int 1 but read back below as the text "1", so SetValue converts to
    // the column's type.
    notaC.SetValue(QStringLiteral("Serie do Documento"), 1);
    // Currency raw values carry four decimal places: raw 1234567890123 is 123456789.0123, and it
    // must come back as the same raw value.
    notaC.SetValue(QStringLiteral("Valor Nota Fiscal"), QVariant::fromValue(Currency::fromRaw(1234567890123))); // 123456789.0123
    // The double 0.1 + 0.2 is not exactly 0.3; the read-back expects raw 3000, which is 0.3000
    // after rounding to four places.
    notaC.SetValue(QStringLiteral("Valor ICMS"), 0.1 + 0.2);
    // Text is parsed into the money column; "-0.0001" is one raw step, so it reads back as raw -1.
    notaC.SetValue(QStringLiteral("Valor IPI"), QStringLiteral("-0.0001"));
    notaC.SetValue(QStringLiteral("Peso Bruto"), 1.23456);
    notaC.SetValue(QStringLiteral("Data de Emissao"), QDate(2019, 5, 10));
    // A date given as dd/MM/yyyy text is read back as the QDate for 11 May 2019.
    notaC.SetValue(QStringLiteral("Data de Saida"), QStringLiteral("11/05/2019"));
    notaC.SetValue(QStringLiteral("Numero de Parcelas"), QStringLiteral("3"));
    // All 300 characters are stored and read back, unlike Bairro below.
    notaC.SetValue(QStringLiteral("Observacao na Nota Fiscal"), QString(300, QLatin1Char('x')));
    notaC.SetValue(QStringLiteral("Razao Social"), QStringLiteral("CONFECÇÕES ÁGUA"));
    notaC.SetValue(QStringLiteral("Bairro"), QStringLiteral("JARDIM DAS FLORES DO CAMPO")); // 20 wide: cut
    // The cut is visible on the pending row before Post: the 26-character value keeps its first 20
    // characters.
    EXPECT_EQ(notaC.Value(QStringLiteral("Bairro")).toString(), QStringLiteral("JARDIM DAS FLORES DO"));
    notaC.Post();
    // Closing and reopening makes the checks read what was stored rather than the row still held
    // by the cursor; Open lands on the only row.
    notaC.Close();

    notaC.Open();
    ASSERT_FALSE(notaC.IsEmpty());
    EXPECT_EQ(notaC.Value(QStringLiteral("Numero do Documento")).toString(), QStringLiteral("000123"));
    EXPECT_EQ(notaC.Value(QStringLiteral("Serie do Documento")).toString(), QStringLiteral("1"));
    EXPECT_EQ(notaC.Value(QStringLiteral("Valor Nota Fiscal")).value<Currency>().raw(), 1234567890123);
    EXPECT_EQ(notaC.Value(QStringLiteral("Valor ICMS")).value<Currency>().raw(), 3000);
    EXPECT_EQ(notaC.Value(QStringLiteral("Valor IPI")).value<Currency>().raw(), -1);
    EXPECT_DOUBLE_EQ(notaC.Value(QStringLiteral("Peso Bruto")).toDouble(), 1.23456);
    EXPECT_EQ(notaC.Value(QStringLiteral("Data de Emissao")).toDate(), QDate(2019, 5, 10));
    EXPECT_EQ(notaC.Value(QStringLiteral("Data de Saida")).toDate(), QDate(2019, 5, 11));
    EXPECT_EQ(notaC.Value(QStringLiteral("Numero de Parcelas")).toInt(), 3);
    EXPECT_EQ(notaC.Value(QStringLiteral("Observacao na Nota Fiscal")).toString().size(), 300);
    EXPECT_EQ(notaC.Value(QStringLiteral("Razao Social")).toString(), QStringLiteral("CONFECÇÕES ÁGUA"));
    // Columns that were never set come back null, not as an empty string, zero or a blank date.
    EXPECT_TRUE(notaC.Value(QStringLiteral("Data de Acerto")).isNull());
    EXPECT_TRUE(notaC.Value(QStringLiteral("Hora de Saida")).isNull());
    EXPECT_EQ(notaC.Value(QStringLiteral("Bairro")).toString(), QStringLiteral("JARDIM DAS FLORES DO"));
    // Column names match without regard to case, as the engine's field names do.
    EXPECT_EQ(notaC.Value(QStringLiteral("numero do documento")).toString(), QStringLiteral("000123"));
}

// Cutting a key would make two invoices share it ("123456789" and "123456000" both "123456"):
// a key value longer than its column is refused, and never finds the row of its first characters.
TEST_F(Cursor, ChaveMaiorQueACasaERecusadaEnquantoTextoComumECortado)
{
    TTabelaErp notaC(&sessao, QStringLiteral("NotaC"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"));
    notaC.Open();
    notaC.Append();
    notaC.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
    notaC.SetValue(QStringLiteral("Numero do Documento"), QStringLiteral("123456"));
    notaC.SetValue(QStringLiteral("Serie do Documento"), QStringLiteral("1"));
    notaC.Post();

    notaC.Append();
    notaC.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
    try {
        // The accepted "123456" shows this column's width; nine characters are refused here rather
        // than cut, as Bairro was.
        notaC.SetValue(QStringLiteral("Numero do Documento"), QStringLiteral("123456789"));
        FAIL() << "a key longer than its column was accepted";
    } catch (const EDBEngineError &e) {
        // ChaveLonga is not a lock conflict, and the message names both the value and the column,
        // so the user can see which field was too long.
        EXPECT_EQ(e.ErrorCode(), CodigoErroBanco::ChaveLonga);
        EXPECT_FALSE(e.EhConflitoDeTrava());
        EXPECT_TRUE(e.Message().contains(QStringLiteral("123456789"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Numero do Documento"))) << e.what();
    }
    EXPECT_TRUE(notaC.Value(QStringLiteral("Numero do Documento")).isNull()); // nothing half-set
    // Cancel drops the half-filled second row, so only the first invoice is counted.
    notaC.Cancel();
    EXPECT_EQ(notaC.RecordCount(), 1);
    // Neither FindKey nor Locate matches by the truncated prefix: the long value finds nothing
    // even though "123456" is stored.
    EXPECT_FALSE(notaC.FindKey({QStringLiteral("0001"), QStringLiteral("123456789"), QStringLiteral("1")}));
    EXPECT_FALSE(notaC.Locate(QStringLiteral("Numero do Documento"), {QStringLiteral("123456789")}));
    EXPECT_TRUE(notaC.FindKey({QStringLiteral("0001"), QStringLiteral("123456"), QStringLiteral("1")}));
}

TEST_F(Cursor, CampoForaDaListaEValorInvalidoSaoErros)
{
    TTabelaErp notaV(&sessao, QStringLiteral("NotaV"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    notaV.Open();
    notaV.Append();
    // The underscored spelling is not a column name, even though case is ignored; FieldIndex below
    // returns -1 for it instead of throwing.
    EXPECT_THROW(notaV.SetValue(QStringLiteral("Codigo_da_Empresa"), QStringLiteral("1")), ELumexo);
    EXPECT_THROW(notaV.Value(QStringLiteral("Comissao do Representante")), ELumexo);
    // Text that does not parse as the column's number, or as a real calendar date (31 February),
    // throws instead of being stored as null.
    EXPECT_THROW(notaV.SetValue(QStringLiteral("Numero de Dias"), QStringLiteral("trinta")), ELumexo);
    EXPECT_THROW(notaV.SetValue(QStringLiteral("Data"), QStringLiteral("31/02/2019")), ELumexo);
    notaV.Cancel();
    // After Cancel the cursor is browsing, and SetValue is refused until Edit, Append or SetKey.
    EXPECT_THROW(notaV.SetValue(QStringLiteral("Valor"), 1), ELumexo); // browsing
    EXPECT_EQ(notaV.FieldIndex(QStringLiteral("Codigo_da_Empresa")), -1);
}

TEST_F(Cursor, NavegaNaOrdemDaChave)
{
    TTabelaErp notaV(&sessao, QStringLiteral("NotaV"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    notaV.Open();
    // A freshly opened empty table is at both ends at once.
    EXPECT_TRUE(notaV.IsEmpty());
    EXPECT_TRUE(notaV.Eof());
    EXPECT_TRUE(notaV.Bof());
    // Rows are posted out of key order, so the walk below shows that order comes from the key
    // (number, then sequence) and not from insertion.
    parcela(notaV, QStringLiteral("000002"), QStringLiteral("1"), 10);
    parcela(notaV, QStringLiteral("000001"), QStringLiteral("2"), 20);
    parcela(notaV, QStringLiteral("000001"), QStringLiteral("1"), 30);
    EXPECT_EQ(percorre(notaV), (QStringList{QStringLiteral("000001/1"), QStringLiteral("000001/2"), QStringLiteral("000002/1")}));
    // Next at the last row sets Eof and stays on it; Prior at the first sets Bof.
    notaV.Last();
    EXPECT_TRUE(notaV.Eof());
    // Last already reports Eof, and this Next stays on the same row, 000002.
    notaV.Next();
    EXPECT_EQ(notaV.Value(QStringLiteral("Numero do Documento")).toString(), QStringLiteral("000002"));
    // Trace: from 000002/1 this Prior reaches 000001/2 and clears Bof; the next Prior lands on
    // 000001/1, and the one after it, already at the first row, sets Bof without moving.
    notaV.Prior();
    EXPECT_FALSE(notaV.Bof());
    EXPECT_EQ(notaV.Value(QStringLiteral("Sequencia")).toString(), QStringLiteral("2"));
    notaV.Prior();
    notaV.Prior();
    EXPECT_TRUE(notaV.Bof());
    EXPECT_EQ(notaV.Value(QStringLiteral("Sequencia")).toString(), QStringLiteral("1"));
    // RecordCount does not depend on the cursor position.
    EXPECT_EQ(notaV.RecordCount(), 3);
}

TEST_F(Cursor, BuscaPelaChaveEPorOutrasColunas)
{
    TTabelaErp notaV(&sessao, QStringLiteral("NotaV"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    notaV.Open();
    // The values 30, 20 and 10 make Valor unique per row, so Locate by Valor identifies 000001/2.
    parcela(notaV, QStringLiteral("000001"), QStringLiteral("1"), 30);
    parcela(notaV, QStringLiteral("000001"), QStringLiteral("2"), 20);
    // The row just posted, 000001/2, stays current after Post, so it is the only row given an
    // Observacao; the others stay blank.
    notaV.Edit();
    notaV.SetValue(QStringLiteral("Observacao"), QStringLiteral("Pago em Cheque"));
    notaV.Post();
    parcela(notaV, QStringLiteral("000002"), QStringLiteral("1"), 10);

    // The cases run in order, and each starts where the previous one left the cursor, so a failed
    // search is checked by the position staying put.
    struct Caso {
        const char *nome;
        std::function<bool()> busca;
        bool acha;
        const char *posicao; // numero/sequencia after the call
    } casos[] = {
        {"chave completa", [&] { return notaV.FindKey({QStringLiteral("0001"), QStringLiteral("000001"), QStringLiteral("1"), QStringLiteral("2")}); }, true, "000001/2"},
        {"prefixo da chave", [&] { return notaV.FindKey({QStringLiteral("0001"), QStringLiteral("000002")}); }, true, "000002/1"},
        {"chave ausente mantém a linha", [&] { return notaV.FindKey({QStringLiteral("0001"), QStringLiteral("000009")}); }, false, "000002/1"},
        {"locate por coluna comum", [&] { return notaV.Locate(QStringLiteral("Valor"), {20}); }, true, "000001/2"},
        {"locate sem caixa", [&] { return notaV.Locate(QStringLiteral("Observacao"), {QStringLiteral("PAGO EM CHEQUE")}, int(TLocateOption::loCaseInsensitive)); }, true, "000001/2"},
        {"locate parcial", [&] { return notaV.Locate(QStringLiteral("Observacao"), {QStringLiteral("Pago")}, int(TLocateOption::loPartialKey)); }, true, "000001/2"},
        {"locate com caixa diferente falha", [&] { return notaV.Locate(QStringLiteral("Observacao"), {QStringLiteral("PAGO EM CHEQUE")}); }, false, "000001/2"},
        {"locate vazio acha coluna em branco", [&] { return notaV.Locate(QStringLiteral("Numero do Documento;Observacao"), {QStringLiteral("000002"), QString()}); }, true, "000002/1"},
        {"locate em duas colunas", [&] { return notaV.Locate(QStringLiteral("Numero do Documento;Sequencia"), {QStringLiteral("000001"), QStringLiteral("1")}); }, true, "000001/1"},
    };
    // Trace: the full key (company, number, series, sequence) reaches 000001/2; the two-part
    // prefix reaches 000002/1; the missing 000009 returns false and stays there; case-insensitive
    // and partial Locates match "Pago em Cheque"; exact case fails without moving; an empty
    // QString matches the blank Observacao of 000002/1.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.busca(), c.acha);
        EXPECT_EQ(notaV.Value(QStringLiteral("Numero do Documento")).toString() + QLatin1Char('/') + notaV.Value(QStringLiteral("Sequencia")).toString(),
                  QString::fromLatin1(c.posicao));
    }
    // SetKey turns the following SetValue calls into filling a search key; GotoKey then seeks with
    // the two given parts as a prefix and lands on 000002/1, whose Valor is 10.
    notaV.SetKey();
    notaV.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
    notaV.SetValue(QStringLiteral("Numero do Documento"), QStringLiteral("000002"));
    EXPECT_TRUE(notaV.GotoKey());
    EXPECT_EQ(notaV.Value(QStringLiteral("Valor")).value<Currency>(), Currency::fromInt(10));
    // Two column names with a single value is a mismatch and throws instead of searching.
    EXPECT_THROW(notaV.Locate(QStringLiteral("Valor;Data"), {1}), ELumexo);

    // Lookup answers without moving and without saving what is being edited.
    notaV.Edit();
    notaV.SetValue(QStringLiteral("Observacao"), QStringLiteral("em edição"));
    // Lookup accepts key columns in any order, here sequence before number, and reads the stored
    // Observacao of 000001/2, not the edit pending on the current row 000002/1.
    EXPECT_EQ(notaV.Lookup(QStringLiteral("Sequencia;Numero do Documento"), {QStringLiteral("2"), QStringLiteral("000001")}, QStringLiteral("Observacao")).toString(),
              QStringLiteral("Pago em Cheque"));
    // No match gives a null QVariant, not an exception.
    EXPECT_TRUE(notaV.Lookup(QStringLiteral("Numero do Documento"), {QStringLiteral("000009")}, QStringLiteral("Valor")).isNull());
    EXPECT_EQ(notaV.State(), TDataSetState::dsEdit);
    EXPECT_EQ(notaV.Value(QStringLiteral("Observacao")).toString(), QStringLiteral("em edição"));
    EXPECT_EQ(notaV.Value(QStringLiteral("Numero do Documento")).toString(), QStringLiteral("000002"));
    // Cancel throws away "em edição", which Lookup never wrote.
    notaV.Cancel();
}

TEST_F(Cursor, ChaveDuplicadaRecusadaComOCodigoDoMotor)
{
    TTabelaErp notaV(&sessao, QStringLiteral("NotaV"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    notaV.Open();
    parcela(notaV, QStringLiteral("000001"), QStringLiteral("1"), 30);
    try {
        // Same company, number, series and sequence as the row above: Post throws KeyViol, with
        // the table name in the message.
        parcela(notaV, QStringLiteral("000001"), QStringLiteral("1"), 40);
        FAIL() << "duplicate key accepted";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.ErrorCode(), CodigoErroBanco::KeyViol);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("NOTAV"))) << e.what();
    }
    EXPECT_EQ(notaV.State(), TDataSetState::dsInsert); // the failed row stays pending
    notaV.Cancel();
    // Cancel drops the rejected row, and the cursor lands back on the stored row with its 30.
    EXPECT_EQ(notaV.RecordCount(), 1);
    EXPECT_EQ(notaV.Value(QStringLiteral("Valor")).value<Currency>(), Currency::fromInt(30));
}

TEST_F(Cursor, EditarCancelarExcluir)
{
    TTabelaErp notaV(&sessao, QStringLiteral("NotaV"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    notaV.Open();
    for (const char *seq : {"1", "2", "3"})
        parcela(notaV, QStringLiteral("000001"), QLatin1String(seq), 5);
    // Four-part key: company, number, series "1", sequence "2".
    ASSERT_TRUE(notaV.FindKey({QStringLiteral("0001"), QStringLiteral("000001"), QStringLiteral("1"), QStringLiteral("2")}));
    notaV.Edit();
    // Edit takes a record lock and Cancel releases it; nothing is written, so Valor is still 5
    // both on the cursor and after Refresh reads it again.
    EXPECT_TRUE(notaV.TemTrava());
    notaV.SetValue(QStringLiteral("Valor"), 99);
    notaV.Cancel();
    EXPECT_FALSE(notaV.TemTrava());
    EXPECT_EQ(notaV.Value(QStringLiteral("Valor")).value<Currency>(), Currency::fromInt(5));
    notaV.Refresh();
    EXPECT_EQ(notaV.Value(QStringLiteral("Valor")).value<Currency>(), Currency::fromInt(5));

    // Trace over sequences 1, 2, 3: deleting 2 lands on 3, deleting 3 lands on 1, and deleting 1
    // empties the table.
    notaV.Delete(); // the next row becomes current
    EXPECT_EQ(notaV.Value(QStringLiteral("Sequencia")).toString(), QStringLiteral("3"));
    notaV.Delete(); // the last row: the one before becomes current
    EXPECT_EQ(notaV.Value(QStringLiteral("Sequencia")).toString(), QStringLiteral("1"));
    notaV.Delete();
    EXPECT_TRUE(notaV.IsEmpty());
    // Delete with no current row throws ELumexo instead of doing nothing.
    EXPECT_THROW(notaV.Delete(), ELumexo);
    // Edit on an empty table starts an insertion, as the engine does.
    notaV.Edit();
    EXPECT_EQ(notaV.State(), TDataSetState::dsInsert);
}

TEST_F(Cursor, MoverComRegistroPendenteGravaPrimeiro)
{
    TTabelaErp notaV(&sessao, QStringLiteral("NotaV"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    notaV.Open();
    parcela(notaV, QStringLiteral("000001"), QStringLiteral("1"), 5);
    notaV.Edit();
    notaV.SetValue(QStringLiteral("Valor"), 7);
    // Moving with a pending edit posts it first: First leaves the cursor browsing, and the 7
    // survives Close and Open.
    notaV.First();
    EXPECT_EQ(notaV.State(), TDataSetState::dsBrowse);
    notaV.Close();
    notaV.Open();
    EXPECT_EQ(notaV.Value(QStringLiteral("Valor")).value<Currency>(), Currency::fromInt(7));
    // Closing discards a pending change.
    notaV.Edit();
    notaV.SetValue(QStringLiteral("Valor"), 8);
    // The 8 is never posted, so after reopening the row still holds 7.
    notaV.Close();
    notaV.Open();
    EXPECT_EQ(notaV.Value(QStringLiteral("Valor")).value<Currency>(), Currency::fromInt(7));
}

TEST_F(Cursor, TabelaSemChaveSegueAOrdemDeInclusao)
{
    // P_DEST.DB is opened as a keyless table: rows come back in append order, 0200 before 0100,
    // and FindKey throws because there is no key to search.
    TTabelaErp pDest(&sessao, QStringLiteral("P_Dest"), QStringLiteral("N_CADASTRO"), QStringLiteral("P_DEST.DB"));
    pDest.Open();
    for (const char *v : {"0200", "0100"}) {
        pDest.Append();
        pDest.SetValue(QStringLiteral("Cliente_Inicial"), QLatin1String(v));
        pDest.Post();
    }
    pDest.First();
    EXPECT_EQ(pDest.Value(QStringLiteral("Cliente_Inicial")).toString(), QStringLiteral("0200"));
    pDest.Next();
    EXPECT_EQ(pDest.Value(QStringLiteral("Cliente_Inicial")).toString(), QStringLiteral("0100"));
    EXPECT_THROW(pDest.FindKey({QStringLiteral("0100")}), ELumexo);
}

// A cursor keeps its prepared statements across Close and Open: what it reads after reopening is
// what is stored then, and an installed table that lost a declared column is still refused once
// the session forgot the layouts it had read.
TEST_F(Cursor, ReabertoLeOQueOutraEstacaoGravouEConfereAEstruturaDeNovo)
{
    // Full key of the row this cursor posts; both sessions search by it.
    const QVariantList primeira = {QStringLiteral("0001"), QStringLiteral("000001"), QStringLiteral("1"), QStringLiteral("1")};
    TTabelaErp notaV(&sessao, QStringLiteral("NotaV"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    notaV.Open();
    parcela(notaV, QStringLiteral("000001"), QStringLiteral("1"), 10);
    ASSERT_TRUE(notaV.FindKey(primeira));
    // The cursor is closed while the second session writes, so reopening must show both the new
    // row and the changed Valor.
    notaV.Close();
    {
        // A second TSessaoErp on the same folder plays the other station; it is closed with fecha
        // before this cursor reopens.
        TSessaoErp outra;
        outra.abreConfigurado(m_pasta);
        TTabelaErp dela(&outra, QStringLiteral("NotaV"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
        dela.Open();
        parcela(dela, QStringLiteral("000002"), QStringLiteral("1"), 20);
        ASSERT_TRUE(dela.FindKey(primeira));
        dela.Edit();
        dela.SetValue(QStringLiteral("Valor"), 15);
        dela.Post();
        dela.Close();
        outra.fecha();
    }
    notaV.Open();
    ASSERT_TRUE(notaV.FindKey(primeira));
    // 15 is the other session's value, not the 10 this cursor posted.
    EXPECT_EQ(notaV.Value(QStringLiteral("Valor")).value<Currency>(), Currency::fromInt(15));
    EXPECT_EQ(percorre(notaV), (QStringList{QStringLiteral("000001/1"), QStringLiteral("000002/1")}));
    notaV.Close();
    if (noServidor())
        return; // dropping a column is about the embedded file
    {
        QSqlQuery q(sessao.bd());
        // Valor is dropped straight through SQL, bypassing the ERP layer.
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN \"Valor\"")
                               .arg(sessao.tabelaQualificada(QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV")))));
    }
    // Clearing the session's stored layouts makes the next Open read the table structure again,
    // where the missing declared column is refused by name.
    sessao.esqueceEstruturas();
    try {
        notaV.Open();
        FAIL() << "aberta sem a coluna Valor";
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("não tem o campo \"Valor\""))) << e.what();
    }
}

TEST_F(Cursor, TabelaOuArquivoAusenteDizOQueFalta)
{
    {
        QSqlQuery q(sessao.bd());
        // The NCM table is dropped through SQL, and the layouts are cleared so Open has to look
        // for it again.
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE %1").arg(sessao.tabelaQualificada(QStringLiteral("N_ESTOQUE"), QStringLiteral("NCM")))));
    }
    sessao.esqueceEstruturas();
    TTabelaErp ncm(&sessao, QStringLiteral("NCM"), QStringLiteral("N_ESTOQUE"), QStringLiteral("NCM"));
    try {
        ncm.Open();
        FAIL();
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.ErrorCode(), CodigoErroBanco::NoSuchTable);
        // The message names the table and its module, shown without the N_ prefix (ESTOQUE).
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Tabela NCM não encontrada no módulo ESTOQUE"))) << e.what();
    }
    if (noServidor())
        return; // the rest is about the embedded file
    // The session is closed before the data file is removed, and reopened on the same folder with
    // no file there.
    sessao.fecha();
    ASSERT_TRUE(QFile::remove(arquivoDados()));
    sessao.abreConfigurado(m_pasta);
    TTabelaErp titulos(&sessao, QStringLiteral("Titulos"), QStringLiteral("N_CTAPAG"), QStringLiteral("TITULOS.DB"));
    try {
        titulos.Open();
        FAIL();
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("arquivo de dados do ERP não encontrado"))) << e.what();
    }
    // The failed Open must not create an empty data file in its place.
    EXPECT_FALSE(QFile::exists(arquivoDados())); // never created behind the user's back
}

TEST_F(Cursor, ArquivoDanificadoDizQueEstaDanificado)
{
    if (noServidor())
        GTEST_SKIP() << "arquivo do banco embutido";
    // The session is closed so the data file can be rewritten.
    sessao.fecha();
    {
        // The SQLite -wal and -shm side files are removed as well, so only the overwritten main
        // file remains.
        QFile::remove(arquivoDados() + QStringLiteral("-wal"));
        QFile::remove(arquivoDados() + QStringLiteral("-shm"));
        QFile f(arquivoDados());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 bytes of 'Z' replace the contents, so the file no longer starts with an SQLite
        // header.
        f.write(QByteArray(4096, 'Z'));
    }
    sessao.abreConfigurado(m_pasta); // the program still starts, and says why the tables are missing
    TTabelaErp movCont(&sessao, QStringLiteral("MovCont"), QStringLiteral("N_CTACOR"), QStringLiteral("MOVCONT"));
    try {
        movCont.Open();
        FAIL();
    } catch (const EDBEngineError &e) {
        // NotOpen, with a message that says the file is damaged and names dados_erp.db.
        EXPECT_EQ(e.ErrorCode(), CodigoErroBanco::NotOpen);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("danificado"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("dados_erp.db"))) << e.what();
    }
}

TEST_F(Cursor, ArquivoSomenteLeituraRecusaGravarComMensagemClara)
{
    if (noServidor())
        GTEST_SKIP() << "arquivo do banco embutido";
    // Read-only through the backend: the same refusal a write-protected file gives.
    {
        QSqlQuery q(sessao.bd());
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA query_only = 1")));
    }
    TTabelaErp notaV(&sessao, QStringLiteral("NotaV"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    notaV.Open();
    try {
        parcela(notaV, QStringLiteral("000001"), QStringLiteral("1"), 5);
        FAIL();
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.ErrorCode(), CodigoErroBanco::ReadOnly);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("somente leitura"))) << e.what();
    }
    // The refused row stays pending, so the user can retry or cancel it.
    EXPECT_EQ(notaV.State(), TDataSetState::dsInsert); // nothing lost: the row is still pending
}

TEST_F(Cursor, DiscoCheioDizQueODiscoEstaCheioENadaGravadoSePerde)
{
    if (noServidor())
        GTEST_SKIP() << "arquivo do banco embutido";
    TTabelaErp notaV(&sessao, QStringLiteral("NotaV"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    notaV.Open();
    parcela(notaV, QStringLiteral("000001"), QStringLiteral("1"), 5);
    {
        // The store may not grow any more: the same refusal a full disk gives.
        QSqlQuery q(sessao.bd());
        // max_page_count is set to the current page count, so the file cannot grow; the loop below
        // appends rows until one needs a new page.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_count")));
        ASSERT_TRUE(q.next());
        const int paginas = q.value(0).toInt();
        q.finish();
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas)));
    }
    bool cheio = false;
    // Numbers start at 2 because 000001 already exists, and the 70-character Observacao fills
    // pages quickly; the loop stops at the first refusal or after 4998 tries.
    for (int i = 2; i < 5000 && !cheio; ++i) {
        try {
            notaV.Append();
            notaV.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
            notaV.SetValue(QStringLiteral("Numero do Documento"), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
            notaV.SetValue(QStringLiteral("Serie do Documento"), QStringLiteral("1"));
            notaV.SetValue(QStringLiteral("Sequencia"), QStringLiteral("1"));
            notaV.SetValue(QStringLiteral("Observacao"), QString(70, QLatin1Char('x')));
            notaV.Post();
        } catch (const EDBEngineError &e) {
            cheio = true;
            EXPECT_EQ(e.ErrorCode(), CodigoErroBanco::DiskFull);
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Disco cheio"))) << e.what();
            EXPECT_EQ(notaV.State(), TDataSetState::dsInsert); // the refused row is still pending
            // Cancel clears the pending row, and cheio ends the loop.
            notaV.Cancel();
        }
    }
    EXPECT_TRUE(cheio);
    // The row posted before the limit is still there with its 5, so the refused insert lost
    // nothing already saved.
    EXPECT_TRUE(notaV.FindKey({QStringLiteral("0001"), QStringLiteral("000001"), QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(notaV.Value(QStringLiteral("Valor")).value<Currency>(), Currency::fromInt(5));
}

// Inside a write transaction a cursor reuses the row it read (no re-read at Edit, no query for a
// FindKey of the same key) only while nothing wrote to the table since: a second cursor's save,
// or an undone level, makes it read the row again.
TEST_F(Cursor, DentroDaTransacaoUmCursorVeOQueOutroGravouEOQueFoiDesfeito)
{
    // Two cursors on one table in the same session: A reads, B writes, and A has to notice.
    TTabelaErp a(&sessao, QStringLiteral("A"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    TTabelaErp b(&sessao, QStringLiteral("B"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    a.Open();
    b.Open();
    parcela(a, QStringLiteral("000001"), QStringLiteral("1"), 10);
    const QVariantList chave = {QStringLiteral("0001"), QStringLiteral("000001"), QStringLiteral("1"), QStringLiteral("1")};
    const auto valor = [](TTabelaErp &t) { return t.Value(QStringLiteral("Valor")).value<Currency>(); };
    const auto grava = [](TTabelaErp &t, int v) {
        t.Edit();
        t.SetValue(QStringLiteral("Valor"), v);
        t.Post();
    };
    {
        // Every FindKey below repeats the same key, which is exactly where A might answer from the
        // row it already holds.
        TTransacaoErp transacao(sessao);
        ASSERT_TRUE(a.FindKey(chave));
        EXPECT_EQ(valor(a), Currency::fromInt(10));
        ASSERT_TRUE(b.FindKey(chave));
        grava(b, 20);
        ASSERT_TRUE(a.FindKey(chave));
        EXPECT_EQ(valor(a), Currency::fromInt(20)) << "FindKey after another cursor saved the row";
        ASSERT_TRUE(b.FindKey(chave));
        grava(b, 25);
        // A has not moved since B saved 25, yet Edit must pick up 25 and not the 20 it last read.
        a.Edit(); // still positioned on the row read before B's save
        EXPECT_EQ(valor(a), Currency::fromInt(25)) << "Edit after another cursor saved the row";
        a.SetValue(QStringLiteral("Valor"), 26);
        a.Post();
        {
            // A nested level: its rollback undoes only the 99, and the 26 posted in the outer
            // level stays.
            TTransacaoErp nivel(sessao);
            ASSERT_TRUE(a.FindKey(chave));
            grava(a, 99);
            nivel.rollback();
        }
        ASSERT_TRUE(a.FindKey(chave));
        EXPECT_EQ(valor(a), Currency::fromInt(26)) << "FindKey after an undone level";
        transacao.commit();
    }
    // A new cursor opened after the outer commit reads 26, so the committed value is stored.
    TTabelaErp c(&sessao, QStringLiteral("C"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
    c.Open();
    ASSERT_TRUE(c.FindKey(chave));
    EXPECT_EQ(valor(c), Currency::fromInt(26));
}

// The savepoint of an inner level is made when its first write comes: undoing a level undoes
// exactly what was written under it, whichever levels wrote before.
TEST_F(Cursor, DesfazerUmNivelDesfazSoOQueFoiGravadoNele)
{
    struct Caso {
        const char *nome;
        bool externoAntes;   // the outer level writes before the inner one begins
        bool interno;        // the inner level writes
        bool desfazInterno;  // the inner level is undone (else committed)
        bool desfazExterno;  // the outer level is undone (else committed)
        QStringList esperado;
    };
    const Caso casos[] = {
        {"inner undone, outer wrote nothing before", false, true, true, false, {QStringLiteral("000003/1")}},
        {"inner kept, outer undone", false, true, false, true, {}},
        {"inner wrote nothing, undone", true, false, true, false, {QStringLiteral("000001/1"), QStringLiteral("000003/1")}},
        {"both wrote, inner undone", true, true, true, false, {QStringLiteral("000001/1"), QStringLiteral("000003/1")}},
        {"both wrote, both kept", true, true, false, false,
         {QStringLiteral("000001/1"), QStringLiteral("000002/1"), QStringLiteral("000003/1")}},
    };
    // rodada becomes each row's Valor, so every case writes different values.
    int rodada = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TTabelaErp t(&sessao, QStringLiteral("T"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV"));
        t.Open();
        // Empties the table before each case; Delete keeps a current row while any remain, so the
        // loop only checks IsEmpty.
        for (t.First(); !t.IsEmpty();)
            t.Delete();
        ++rodada;
        {
            TTransacaoErp externo(sessao);
            // Trace for "both wrote, inner undone": 000001 is posted in the outer level and 000002
            // in the inner one; the inner rollback removes only 000002, then 000003 is posted and
            // the outer commit keeps 000001 and 000003.
            if (c.externoAntes)
                parcela(t, QStringLiteral("000001"), QStringLiteral("1"), rodada);
            {
                TTransacaoErp interno(sessao);
                if (c.interno)
                    parcela(t, QStringLiteral("000002"), QStringLiteral("1"), rodada);
                if (c.desfazInterno)
                    interno.rollback();
                else
                    interno.commit();
            }
            // 000003 is always written in the outer level after the inner one ends, so it is kept
            // or undone together with the outer level.
            parcela(t, QStringLiteral("000003"), QStringLiteral("1"), rodada);
            if (c.desfazExterno)
                externo.rollback();
            else
                externo.commit();
        }
        // The walk runs after both levels have ended, so it shows only what was committed.
        EXPECT_EQ(percorre(t), c.esperado);
    }
}
