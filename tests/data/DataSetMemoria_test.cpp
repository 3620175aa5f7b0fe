/*
 * Exercises TDataSetMemoria, an in-memory table with a cursor: its states (inactive, browse, edit,
 * insert), navigation, posting and cancelling, value conversion, Locate and Lookup, added
 * definitions, and event callbacks. Most tests start from tresProdutos and are table-driven,
 * giving each case a fresh dataset. erroDe catches ELumexo so that an expected refusal is checked
 * by its message instead of ending the test. The cases pin down that moving the cursor posts a
 * changed row and drops an untouched appended one, that a failed post or search leaves the cursor
 * in place, and that field names match regardless of case.
 */
#include "DataSetTeste.h"

#include "core/Currency.h"
#include "core/Erro.h"
#include "data/AdicionaCampo.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Acao = std::function<void(TDataSetMemoria &)>;

// Rows A, B, C with the first one current.
std::unique_ptr<TDataSetMemoria> tresProdutos()
{
    auto ds = novoDataSetProdutos();
    incluiProduto(*ds, "A", "Arruela", 1);
    incluiProduto(*ds, "B", "Bucha", 2);
    incluiProduto(*ds, "C", "Cabo", 3);
    // The case tables assume row 1 (A) is current.
    ds->First();
    return ds;
}

// Message of the ELumexo thrown by `acao`; empty when nothing was thrown.
QString erroDe(const std::function<void()> &acao)
{
    // Only ELumexo is caught. Any other exception escapes and fails the test.
    try {
        acao();
    } catch (const ELumexo &e) {
        return e.Message();
    }
    return QString();
}

// Each case starts in browse on row A, runs preparo to reach a state, then checks operacao. It
// checks the state that follows, the codes of the rows in order, RecNo, and whether ELumexo was
// thrown.
TEST(DataSetMemoria, TransicoesDeEstado)
{
    struct Caso {
        const char *nome;
        Acao preparo;
        Acao operacao;
        TDataSetState estado;
        QStringList codigos;
        int recNo;
        bool erro;
    };
    const auto nada = [](TDataSetMemoria &) {};
    // editaNome leaves the dataset in edit with a changed Nome on row A. incluiD leaves an
    // appended row with code D that has not been posted.
    const auto editaNome = [](TDataSetMemoria &ds) { ds.Edit(); ds.SetValue("Nome", "Novo"); };
    const auto incluiD = [](TDataSetMemoria &ds) { ds.Append(); ds.SetValue("Codigo", "D"); };
    const QStringList abc = {"A", "B", "C"};
    // Per the cases, Append adds at the end (RecNo 4), while Insert opens a blank row before the
    // current one, so after Next it becomes row 2 and B moves to row 3. In browse, Post and
    // SetValue are refused while Cancel does nothing. Append in edit posts the edit first, and
    // Delete in insert only cancels the new row. Close gives RecNo 0 with no rows, Edit and Append
    // are then refused, and Open yields an empty dataset.
    const Caso casos[] = {
        {"browse edit", nada, [](TDataSetMemoria &ds) { ds.Edit(); }, TDataSetState::dsEdit, abc, 1, false},
        {"browse append", nada, [](TDataSetMemoria &ds) { ds.Append(); }, TDataSetState::dsInsert, {"A", "B", "C", ""}, 4, false},
        {"browse insert antes da atual", [](TDataSetMemoria &ds) { ds.Next(); }, [](TDataSetMemoria &ds) { ds.Insert(); },
         TDataSetState::dsInsert, {"A", "", "B", "C"}, 2, false},
        {"browse post recusa", nada, [](TDataSetMemoria &ds) { ds.Post(); }, TDataSetState::dsBrowse, abc, 1, true},
        {"browse cancel nada faz", nada, [](TDataSetMemoria &ds) { ds.Cancel(); }, TDataSetState::dsBrowse, abc, 1, false},
        {"browse set recusa", nada, [](TDataSetMemoria &ds) { ds.SetValue("Nome", "x"); }, TDataSetState::dsBrowse, abc, 1, true},
        {"edit edit continua", editaNome, [](TDataSetMemoria &ds) { ds.Edit(); }, TDataSetState::dsEdit, abc, 1, false},
        {"edit post", editaNome, [](TDataSetMemoria &ds) { ds.Post(); }, TDataSetState::dsBrowse, abc, 1, false},
        {"edit cancel", editaNome, [](TDataSetMemoria &ds) { ds.Cancel(); }, TDataSetState::dsBrowse, abc, 1, false},
        {"edit delete", editaNome, [](TDataSetMemoria &ds) { ds.Delete(); }, TDataSetState::dsBrowse, {"B", "C"}, 1, false},
        {"edit append grava antes", editaNome, [](TDataSetMemoria &ds) { ds.Append(); }, TDataSetState::dsInsert,
         {"A", "B", "C", ""}, 4, false},
        {"insert post", incluiD, [](TDataSetMemoria &ds) { ds.Post(); }, TDataSetState::dsBrowse, {"A", "B", "C", "D"}, 4, false},
        {"insert cancel remove e volta", incluiD, [](TDataSetMemoria &ds) { ds.Cancel(); }, TDataSetState::dsBrowse, abc, 1, false},
        {"insert delete cancela", incluiD, [](TDataSetMemoria &ds) { ds.Delete(); }, TDataSetState::dsBrowse, abc, 1, false},
        {"insert edit continua", incluiD, [](TDataSetMemoria &ds) { ds.Edit(); }, TDataSetState::dsInsert,
         {"A", "B", "C", "D"}, 4, false},
        {"close", editaNome, [](TDataSetMemoria &ds) { ds.Close(); }, TDataSetState::dsInactive, {}, 0, false},
        {"fechado edit recusa", [](TDataSetMemoria &ds) { ds.Close(); }, [](TDataSetMemoria &ds) { ds.Edit(); },
         TDataSetState::dsInactive, {}, 0, true},
        {"fechado append recusa", [](TDataSetMemoria &ds) { ds.Close(); }, [](TDataSetMemoria &ds) { ds.Append(); },
         TDataSetState::dsInactive, {}, 0, true},
        {"fechado open abre vazio", [](TDataSetMemoria &ds) { ds.Close(); }, [](TDataSetMemoria &ds) { ds.Open(); },
         TDataSetState::dsBrowse, {}, 0, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh dataset per case keeps one case's changes out of the next.
        auto ds = tresProdutos();
        caso.preparo(*ds);
        const QString erro = erroDe([&] { caso.operacao(*ds); });
        // The message is printed so an unexpected refusal shows its reason.
        EXPECT_EQ(caso.erro, !erro.isEmpty()) << erro.toStdString();
        EXPECT_EQ(caso.estado, ds->State());
        EXPECT_EQ(caso.codigos, codigos(*ds));
        EXPECT_EQ(caso.recNo, ds->RecNo());
    }
}

TEST(DataSetMemoria, EditCancelRestauraEPostGrava)
{
    auto ds = tresProdutos();
    ds->Edit();
    ds->SetValue("Nome", "Trocado");
    EXPECT_EQ("Trocado", ds->Value("Nome").toString()); // the pending value is what the row shows
    // Cancel discards the pending value and brings back the stored "Arruela".
    ds->Cancel();
    EXPECT_EQ("Arruela", ds->Value("Nome").toString());

    ds->Edit();
    ds->SetValue("Nome", "Trocado");
    ds->Post();
    // Moving away and back shows that Post stored the value in the row itself, not only in the
    // pending buffer.
    ds->Last();
    ds->First();
    EXPECT_EQ("Trocado", ds->Value("Nome").toString());
}

TEST(DataSetMemoria, CancelDeAppendRemoveALinhaEVoltaParaAAnterior)
{
    auto ds = tresProdutos();
    ds->Next(); // B
    ds->Append();
    ds->SetValue("Codigo", "Z");
    // Cancelling the append removes the new row and makes current the row that was current before
    // Append (B), not the last row.
    ds->Cancel();
    EXPECT_EQ(3, ds->RecordCount());
    EXPECT_EQ("B", ds->Value("Codigo").toString());

    auto vazio = novoDataSetProdutos();
    vazio->Append();
    // On an empty dataset the cancel leaves it empty, at Eof, and reading a field gives null
    // instead of throwing.
    vazio->Cancel();
    EXPECT_TRUE(vazio->IsEmpty());
    EXPECT_TRUE(vazio->Eof());
    EXPECT_TRUE(vazio->Value("Codigo").isNull());
}

TEST(DataSetMemoria, MoverGravaLinhaAlteradaEDescartaLinhaIntocada)
{
    struct Caso {
        const char *nome;
        Acao mover;
    };
    const Caso movimentos[] = {
        {"First", [](TDataSetMemoria &ds) { ds.First(); }},
        {"Next", [](TDataSetMemoria &ds) { ds.Next(); }},
        {"Prior", [](TDataSetMemoria &ds) { ds.Prior(); }},
        {"Last", [](TDataSetMemoria &ds) { ds.Last(); }},
        {"RecNo", [](TDataSetMemoria &ds) { ds.SetRecNo(1); }},
        {"Locate", [](TDataSetMemoria &ds) { ds.Locate("Codigo", {"A"}); }},
    };
    // Each move in the table is applied in three situations: after editing row 2, after filling an
    // appended row, and after an empty append.
    for (const Caso &caso : movimentos) {
        SCOPED_TRACE(caso.nome);
        auto ds = tresProdutos();
        ds->Next();
        ds->Edit();
        ds->SetValue("Nome", "Editado");
        // Every move here leaves row 2: SetRecNo(1) and Locate "A" both reach row 1.
        caso.mover(*ds);
        EXPECT_EQ(TDataSetState::dsBrowse, ds->State());
        // ValorNaLinha takes a zero-based row index, so index 1 is B, whose RecNo is 2. It reads
        // the stored row, which proves the move posted the edit.
        EXPECT_EQ("Editado", ds->ValorNaLinha(1, ds->FieldIndex("Nome")).toString());

        ds->Append();
        ds->SetValue("Codigo", "D");
        // The filled row D is posted even by Next and Last, which start on the last row.
        caso.mover(*ds);
        EXPECT_EQ(QStringList({"A", "B", "C", "D"}), codigos(*ds));

        ds->Append(); // nobody fills it: moving drops it
        caso.mover(*ds);
        EXPECT_EQ(TDataSetState::dsBrowse, ds->State());
        // The untouched append was dropped, so the count stays at A, B, C, D.
        EXPECT_EQ(4, ds->RecordCount());
    }
}

TEST(DataSetMemoria, BeforePostQueFalhaDeixaALinhaPendente)
{
    auto ds = tresProdutos();
    // BeforePost runs on the implicit post that a move triggers as well, not only on an explicit
    // Post.
    ds->BeforePost = [](TDataSetMemoria &d) {
        if (d.Value("Nome").isNull())
            throw ELumexo("Informe o nome");
    };
    ds->Edit();
    ds->SetValue("Nome", QVariant());
    // The throw aborts the move. The dataset stays in edit on row 1 with the null pending, until
    // Cancel restores "Arruela".
    EXPECT_EQ("Informe o nome", erroDe([&] { ds->Next(); }));
    EXPECT_EQ(TDataSetState::dsEdit, ds->State());
    EXPECT_EQ(1, ds->RecNo());
    ds->Cancel();
    EXPECT_EQ("Arruela", ds->Value("Nome").toString());
}

TEST(DataSetMemoria, NavegacaoEofBof)
{
    auto ds = tresProdutos();
    QStringList visitados;
    for (ds->First(); !ds->Eof(); ds->Next())
        visitados << ds->Value("Codigo").toString();
    EXPECT_EQ(QStringList({"A", "B", "C"}), visitados);
    // The loop ends because Next on the last row sets Eof without moving.
    EXPECT_EQ(3, ds->RecNo()); // Eof stays on the last row

    visitados.clear();
    // Prior on the first row sets Bof, so C, B, A are each visited once.
    for (ds->Last(); !ds->Bof(); ds->Prior())
        visitados << ds->Value("Codigo").toString();
    EXPECT_EQ(QStringList({"C", "B", "A"}), visitados);

    auto vazio = novoDataSetProdutos();
    // On an empty dataset, First sets both Eof and Bof, RecNo is 0, and reads give null without
    // throwing.
    vazio->First();
    EXPECT_TRUE(vazio->Eof());
    EXPECT_TRUE(vazio->Bof());
    EXPECT_TRUE(vazio->IsEmpty());
    EXPECT_EQ(0, vazio->RecNo());
    EXPECT_TRUE(vazio->Value("Nome").isNull());
    EXPECT_TRUE(vazio->IsNull("Qtde"));
    // SetRecNo(1) is out of range when there are no rows, so it is refused.
    EXPECT_FALSE(erroDe([&] { vazio->SetRecNo(1); }).isEmpty());
}

TEST(DataSetMemoria, DeleteMantemPosicaoEEsvaziaPeloLaco)
{
    auto ds = tresProdutos();
    ds->Next();
    // Delete keeps the position, so the next row (C) takes B's place.
    ds->Delete(); // B
    EXPECT_EQ("C", ds->Value("Codigo").toString());
    ds->Delete(); // C, the last: A becomes current
    EXPECT_EQ("A", ds->Value("Codigo").toString());

    auto todos = tresProdutos();
    todos->First();
    // The loop ends because deleting the only remaining row sets Eof.
    while (!todos->Eof())
        todos->Delete();
    EXPECT_TRUE(todos->IsEmpty());
    // Delete on an empty dataset throws, with "vazio" in the message.
    EXPECT_TRUE(erroDe([&] { todos->Delete(); }).contains(QString::fromUtf8("vazio")));
}

TEST(DataSetMemoria, EmptyDataSetEsvaziaEDescartaPendente)
{
    auto ds = tresProdutos();
    ds->Edit();
    ds->SetValue("Nome", "X");
    // EmptyDataSet drops the pending edit without posting it and leaves the dataset open in browse
    // with its 6 fields.
    ds->EmptyDataSet();
    EXPECT_EQ(TDataSetState::dsBrowse, ds->State());
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->Eof() && ds->Bof());
    EXPECT_EQ(6, ds->FieldCount());
    incluiProduto(*ds, "N", "Novo");
    EXPECT_EQ(QStringList({"N"}), codigos(*ds));
}

TEST(DataSetMemoria, NomesDeCampoSemDistinguirCaixa)
{
    auto ds = tresProdutos();
    EXPECT_EQ(ds->FieldIndex("Nome"), ds->FieldIndex("NOME"));
    // Field indexes are zero-based, so Nome is 1.
    EXPECT_EQ(1, ds->FieldIndex("nOmE"));
    ds->Edit();
    ds->SetValue("QTDE", 9);
    EXPECT_EQ(9, ds->Value("qtde").toInt());
    // Locate takes several field names separated by ";" with one value for each, and every name
    // matches regardless of case.
    EXPECT_TRUE(ds->Locate("CODIGO;nome", {"C", "Cabo"}));
    // A definition clashing only by case is refused.
    EXPECT_FALSE(erroDe([&] { ds->AddFieldDef("codigo", TFieldType::ftString, 2); }).isEmpty());
}

TEST(DataSetMemoria, MesmoObjetoDeNomeComOutroTextoOuOutrosCampos)
{
    // Field lookups remember the string objects code passes again and again: a string changed in
    // place, or the same string on a dataset re-created with other fields, must still find its field.
    auto ds = tresProdutos();
    QString nome = QStringLiteral("Nome");
    // detach gives nome its own buffer, so the in-place edits below keep its address and leave the
    // literal untouched.
    nome.detach();
    ASSERT_EQ(1, ds->FieldIndex(nome));
    const QChar *dados = nome.constData();
    nome[0] = u'Q';
    nome[1] = u't';
    nome[2] = u'd';
    nome[3] = u'e';
    // The edits kept the buffer address while changing the text to "Qtde", which is exactly the
    // case a cache keyed on the address would get wrong.
    ASSERT_EQ(dados, nome.constData()); // the same characters' address, other text
    EXPECT_EQ(2, ds->FieldIndex(nome));
    EXPECT_EQ(0, ds->FieldIndex(QStringLiteral("Codigo")));
    EXPECT_EQ(2, ds->FieldIndex(QStringLiteral("qtde")));

    // After the fields are redefined as Preco and Qtde, the same string object must find Qtde at
    // its new index 1, and the old Codigo must be gone.
    ds->ClearFieldDefs();
    ds->AddFieldDef("Preco", TFieldType::ftCurrency);
    ds->AddFieldDef("Qtde", TFieldType::ftInteger);
    ds->CreateDataSet();
    EXPECT_EQ(1, ds->FieldIndex(nome));
    EXPECT_EQ(-1, ds->FieldIndex(QStringLiteral("Codigo")));
    // Assigning new text of another case must still resolve through the case-insensitive match.
    nome = QStringLiteral("qtde"); // another case: still found
    EXPECT_EQ(1, ds->FieldIndex(nome));
}

TEST(DataSetMemoria, RecomecaVoltaAoEstadoDeUmDataSetNovo)
{
    auto ds = tresProdutos();
    int chamadas = 0;
    ds->SetOnChange("Nome", [&](TDataSetMemoria &, const QString &) { ++chamadas; });
    ds->BeforePost = [&](TDataSetMemoria &) { ++chamadas; };
    ds->AfterScroll = [&](TDataSetMemoria &) { ++chamadas; };
    // Two DisableControls calls check that Recomeca clears the whole count, not just one level.
    ds->DisableControls();
    ds->DisableControls();
    ds->Edit();
    ds->SetValue("Nome", "Pendente");
    // The counter is reset so that only calls made after Recomeca count. The include and First
    // below would fire the OnChange, BeforePost and AfterScroll handlers if they were still
    // attached.
    chamadas = 0;

    // Recomeca discards the pending edit and the rows but keeps the 6 definitions.
    ds->Recomeca();
    EXPECT_EQ(TDataSetState::dsBrowse, ds->State());
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_EQ(6, ds->FieldCount());
    incluiProduto(*ds, "N", "Novo");
    ds->First();
    EXPECT_EQ(0, chamadas) << "eventos do uso anterior continuaram ligados";
    EXPECT_EQ(QStringList({"N"}), codigos(*ds));

    // A closed dataset is opened with its definitions.
    ds->Close();
    ds->Recomeca();
    EXPECT_EQ(TDataSetState::dsBrowse, ds->State());
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_EQ(6, ds->FieldCount());
}

TEST(DataSetMemoria, CampoInexistenteDaErroComONome)
{
    auto ds = tresProdutos();
    // Edit comes before SetValue so the refusal is caused by the unknown name and not by the
    // browse state. The name has a space and non-ASCII letters to check that the message keeps it
    // intact.
    const std::function<void()> usos[] = {
        [&] { ds->Value("Preço Venda"); },
        [&] { ds->Edit(); ds->SetValue("Preço Venda", 1); },
        [&] { ds->Locate("Codigo;Preço Venda", {"A", 1}); },
        [&] { ds->Lookup("Codigo", {"A"}, "Preço Venda"); },
        [&] { ds->SetDisplayLabel("Preço Venda", "x"); },
    };
    for (const auto &uso : usos) {
        const QString erro = erroDe(uso);
        // Every path reports the quoted field name and the dataset's name, Produtos.
        EXPECT_TRUE(erro.contains(QString::fromUtf8("'Preço Venda' não encontrado"))) << erro.toStdString();
        EXPECT_TRUE(erro.contains("Produtos")) << erro.toStdString();
    }
}

TEST(DataSetMemoria, ValoresConvertidosParaOTipoDoCampo)
{
    struct Caso {
        const char *campo;
        QVariant entrada;
        QVariant esperado;
        bool recusa = false;
    };
    // moeda builds a Currency from a raw value with four decimals, so 105000 is 10.5.
    const auto moeda = [](qint64 raw) { return QVariant::fromValue(Currency::fromRaw(raw)); };
    // Per the table, strings are cut to the field size (Codigo holds 4), and empty text stores
    // null. Integers accept trimmed text, round halves to even (2.5 to 2, 3.5 to 4), and refuse a
    // comma decimal, letters and 3e10. Preco takes a comma or a dot as the decimal separator but
    // refuses thousands dots, and 1234.56789 rounds to raw 12345679. Data accepts dd/MM/yyyy, ISO
    // text, a day number and a date-time, whose time is dropped. A day number of 0.0 gives null,
    // and 31/02 is refused.
    const Caso casos[] = {
        {"Codigo", "ABCDEF", "ABCD"}, // cut to the size
        {"Codigo", "", QVariant()},
        {"Codigo", 12, "12"},
        {"Nome", QString::fromUtf8("Ação çé"), QString::fromUtf8("Ação çé")},
        {"Qtde", "12", 12},
        {"Qtde", " -7 ", -7},
        {"Qtde", 2.5, 2}, // halves to even
        {"Qtde", 3.5, 4},
        {"Qtde", "", QVariant()},
        {"Qtde", "1,5", {}, true},
        {"Qtde", "abc", {}, true},
        {"Qtde", 3e10, {}, true},
        {"Preco", "10,5", moeda(105000)},
        {"Preco", "1234.56789", moeda(12345679)},
        {"Preco", 0.1, moeda(1000)},
        {"Preco", "1.234,56", {}, true},
        {"Data", "25/12/2024", QDate(2024, 12, 25)},
        {"Data", "2024-12-25", QDate(2024, 12, 25)},
        {"Data", 45651.0, QDate(2024, 12, 25)}, // the system's day scale
        {"Data", 0.0, QVariant()},
        {"Data", QDateTime(QDate(2024, 1, 2), QTime(10, 0)), QDate(2024, 1, 2)},
        {"Data", "31/02/2024", {}, true},
        {"Ativo", "S", true},
        {"Ativo", QString::fromUtf8("Não"), false},
        {"Ativo", 0, false},
        {"Ativo", "talvez", {}, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.campo) + " <- " + caso.entrada.toString().toStdString());
        auto ds = novoDataSetProdutos();
        // Append puts the dataset in insert so that SetValue is allowed.
        ds->Append();
        const QString erro = erroDe([&] { ds->SetValue(caso.campo, caso.entrada); });
        if (caso.recusa) {
            EXPECT_TRUE(erro.contains(caso.campo)) << erro.toStdString();
            EXPECT_TRUE(erro.contains(QString::fromUtf8("inválido"))) << erro.toStdString();
            // A refused value leaves the field null on the fresh row.
            EXPECT_TRUE(ds->Value(caso.campo).isNull());
            continue;
        }
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        const QVariant lido = ds->Value(caso.campo);
        // Currency values are compared by their raw integers, so the check does not depend on how
        // QVariant compares the type.
        if (caso.esperado.metaType() == QMetaType::fromType<Currency>())
            EXPECT_EQ(caso.esperado.value<Currency>().raw(), lido.value<Currency>().raw());
        else
            EXPECT_EQ(caso.esperado, lido);
    }
}

TEST(DataSetMemoria, MemoNaoECortadoETextoSemTamanhoTambemNao)
{
    TDataSetMemoria ds;
    // ftMemo is never cut, and ftString with size 0 has no limit, so both keep all 500 characters
    // through Post.
    ds.AddFieldDef("Obs", TFieldType::ftMemo);
    ds.AddFieldDef("Livre", TFieldType::ftString, 0);
    ds.CreateDataSet();
    const QString longo(500, u'x');
    ds.Append();
    ds.SetValue("Obs", longo);
    ds.SetValue("Livre", longo);
    ds.Post();
    EXPECT_EQ(longo, ds.Value("Obs").toString());
    EXPECT_EQ(longo, ds.Value("Livre").toString());
}

TEST(DataSetMemoria, LocateComOpcoes)
{
    struct Caso {
        const char *nome;
        QString campos;
        QVariantList valores;
        int opcoes;
        int recNo; // 0 = not found
    };
    const int ci = int(TLocateOption::loCaseInsensitive);
    const int parcial = int(TLocateOption::loPartialKey);
    // The rows are: 1 "0001" Parafuso, Qtde 1; 2 "0002" "parafuso fino", Qtde 5, with a date; 3
    // "0010" Porca, Qtde 7; 4 "0011" with no name. Matching is exact and case-sensitive unless
    // options say otherwise, and the options combine as bit flags. A partial key matches a prefix
    // and fails when it is longer than the value. Search values are converted to the field type,
    // so "5" and 5.0 find Qtde 5, while an unconvertible value simply finds nothing. Null and ""
    // both match a null field.
    const Caso casos[] = {
        {"exato", "Codigo", {"0002"}, 0, 2},
        {"caixa conta", "Nome", {"parafuso"}, 0, 0},
        {"sem caixa", "Nome", {"parafuso"}, ci, 1},
        {"parcial", "Nome", {"para"}, parcial, 2},
        {"parcial sem caixa", "Nome", {"PARA"}, parcial | ci, 1},
        {"parcial mais longo", "Nome", {"Parafuso de rosca"}, parcial, 0},
        {"dois campos", "Codigo;Nome", {"0010", "Porca"}, 0, 3},
        {"dois campos um difere", "Codigo;Nome", {"0010", "Parafuso"}, 0, 0},
        {"inteiro como texto", "Qtde", {"5"}, 0, 2},
        {"inteiro de outro tipo", "Qtde", {5.0}, 0, 2},
        {"valor impossivel", "Qtde", {"muitos"}, 0, 0},
        {"nulo acha vazio", "Data", {QVariant()}, 0, 1},
        {"texto vazio acha nulo", "Nome", {""}, 0, 4},
        {"data", "Data", {QDate(2024, 3, 1)}, 0, 2},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto ds = novoDataSetProdutos();
        incluiProduto(*ds, "0001", "Parafuso", 1);
        incluiProduto(*ds, "0002", "parafuso fino", 5);
        // The Edit right after the second include lands on row 2, as the "data" case expects.
        ds->Edit();
        ds->SetValue("Data", QDate(2024, 3, 1));
        ds->Post();
        incluiProduto(*ds, "0010", "Porca", 7);
        ds->Append();
        ds->SetValue("Codigo", "0011");
        ds->Post();
        ds->Last();
        ds->Prior(); // current row 3: a failed search leaves it there
        const bool achou = ds->Locate(caso.campos, caso.valores, caso.opcoes);
        EXPECT_EQ(caso.recNo != 0, achou);
        // A failed search must leave row 3 current.
        EXPECT_EQ(caso.recNo != 0 ? caso.recNo : 3, ds->RecNo());
    }
}

TEST(DataSetMemoria, LocateComQuantidadeErradaDeValores)
{
    auto ds = tresProdutos();
    // The number of values must equal the number of fields, and an empty field list is refused
    // too.
    EXPECT_FALSE(erroDe([&] { ds->Locate("Codigo;Nome", {"A"}); }).isEmpty());
    EXPECT_FALSE(erroDe([&] { ds->Locate("", {}); }).isEmpty());
}

TEST(DataSetMemoria, LookupNaoMoveNemGrava)
{
    auto ds = tresProdutos();
    ds->Next();
    ds->Edit();
    ds->SetValue("Nome", "Pendente");
    // Lookup searches without moving the cursor or posting the pending edit on row 2. A missing
    // key gives null.
    EXPECT_EQ("Cabo", ds->Lookup("Codigo", {"C"}, "Nome").toString());
    EXPECT_TRUE(ds->Lookup("Codigo", {"Z"}, "Nome").isNull());
    EXPECT_EQ(2, ds->RecNo());
    EXPECT_EQ(TDataSetState::dsEdit, ds->State());
}

TEST(DataSetMemoria, AdicionaCampoSoExisteDepoisDeRecriar)
{
    auto ds = tresProdutos();
    // These helpers only add definitions. Fields and rows stay as they were until CreateDataSet,
    // which then empties the dataset.
    AdicionaCampoTexto(*ds, "Referencia", 5);
    AdicionaCampoData(*ds, "Entrega");
    AdicionaCampoInteiro(*ds, "Volumes");
    AdicionaCampoFloat(*ds, "Peso");
    AdicionaCampoBoolean(*ds, "Conferido");
    EXPECT_EQ(-1, ds->FieldIndex("Referencia"));
    EXPECT_EQ(3, ds->RecordCount()); // nothing changes until re-created

    ds->CreateDataSet();
    EXPECT_TRUE(ds->IsEmpty());
    const QList<TFieldDef> defs = ds->FieldDefs();
    // The count is 11: the 6 original definitions plus the 5 added.
    ASSERT_EQ(11, defs.size());
    struct Esperado {
        const char *nome;
        TFieldType tipo;
        int tamanho;
    };
    const Esperado esperados[] = {{"Referencia", TFieldType::ftString, 5}, {"Entrega", TFieldType::ftDate, 0},
                                  {"Volumes", TFieldType::ftInteger, 0}, {"Peso", TFieldType::ftFloat, 0},
                                  {"Conferido", TFieldType::ftBoolean, 0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(esperados[i].nome);
        // The added definitions follow the originals in call order. Text keeps its given size and
        // the other types have size 0.
        EXPECT_EQ(esperados[i].nome, defs.at(6 + i).Name);
        EXPECT_EQ(esperados[i].tipo, defs.at(6 + i).DataType);
        EXPECT_EQ(esperados[i].tamanho, defs.at(6 + i).Size);
        EXPECT_EQ(6 + i, ds->FieldIndex(esperados[i].nome));
    }
    ds->Append();
    ds->SetValue("Referencia", "REF-123");
    // Referencia has size 5, so "REF-123" is cut to "REF-1".
    EXPECT_EQ("REF-1", ds->Value("referencia").toString());
}

TEST(DataSetMemoria, OnChangeChamadoDepoisDeGravarOValor)
{
    auto ds = tresProdutos();
    QStringList chamadas;
    // Zero-fills the code and stores it back, detaching itself meanwhile as the item rule does.
    ds->SetOnChange("codigo", [&](TDataSetMemoria &d, const QString &campo) {
        chamadas << campo + "=" + d.Value(campo).toString();
        const auto eu = d.OnChange(campo);
        d.SetOnChange(campo, nullptr);
        d.SetValue(campo, d.Value(campo).toString().rightJustified(4, u'0'));
        d.SetOnChange(campo, eu);
    });
    ds->Edit();
    ds->SetValue("CODIGO", "7");
    // Nome has no handler, so this write adds nothing to the log.
    ds->SetValue("Nome", "sem evento");
    EXPECT_EQ(QStringList({"Codigo=7"}), chamadas);
    EXPECT_EQ("0007", ds->Value("Codigo").toString());
    ds->SetValue("Codigo", "8");
    // The handler was re-attached, so it fires again for "8".
    EXPECT_EQ(2, chamadas.size()); // re-attached
}

TEST(DataSetMemoria, EventosDeMovimentoEDeGravacao)
{
    auto ds = tresProdutos();
    QStringList log;
    // Per the expected log, an event that changes the row fires before the AfterScroll that
    // follows it.
    ds->AfterScroll = [&](TDataSetMemoria &d) { log << "scroll" + QString::number(d.RecNo()); };
    ds->AfterPost = [&](TDataSetMemoria &) { log << "post"; };
    ds->AfterInsert = [&](TDataSetMemoria &) { log << "insert"; };
    ds->AfterCancel = [&](TDataSetMemoria &) { log << "cancel"; };
    ds->AfterDelete = [&](TDataSetMemoria &) { log << "delete"; };
    ds->Next();
    ds->Next();
    // Next on the last row raises no scroll.
    ds->Next(); // already on the last row: no move
    ds->Append();
    ds->Cancel();
    ds->Edit();
    ds->SetValue("Nome", "x");
    ds->Post();
    ds->Delete();
    // Append logs insert and then scroll4, and Cancel logs cancel and then scroll3 on returning to
    // C. Post changes no position. Deleting C logs delete and then scroll2, since B becomes
    // current.
    EXPECT_EQ(QStringList({"scroll2", "scroll3", "insert", "scroll4", "cancel", "scroll3", "post", "delete", "scroll2"}),
              log);
}

} // namespace
