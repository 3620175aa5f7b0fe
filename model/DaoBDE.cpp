/*
 * Keeps one table of a directory's alias in step with an in-memory mirror, and runs the table's
 * commands through one shared query. Construction reads the table's structure and builds the
 * mirror's fields. For each supported column it records the adjusted field name and a
 * "column=code" entry, in two parallel lists. NomeColuna and CodigoTipoColuna read those lists to
 * turn mirror or property names back into columns and type codes. Insert, update, delete and
 * search close FQuery before giving it new text; GetMax and NextNum use a query of their own.
 */
#include "model/DaoBDE.h"

#include <cmath>

#include "core/Bibliot.h"
#include "core/DataHora.h"
#include "core/Erro.h"
#include "core/Log.h"
#include "core/UiPort.h"
#include "erpdb/DM_BDE.h"
#include "model/Espera.h"
#include "model/LigacaoParametros.h"

namespace {

// The session of the data module, or nullptr while DM_BDE is null.
TSessaoErp *sessaoAtual()
{
    return DM_BDE ? &DM_BDE->Sessao() : nullptr;
}

// The mirror field of a query field, and its code in the structure list; false for other types.
bool campoEspelho(const TFieldDef &origem, TFieldDef &campo, QString &codigo)
{
    switch (origem.DataType) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        // A memo keeps its whole text: cutting it to an in-record size would lose the observation.
        campo.DataType = TFieldType::ftString;
        // Example: a 40-character string gives Size 40 and code "S(40)"; any memo gives Size 0 and
        // "S(0)".
        campo.Size = origem.DataType == TFieldType::ftMemo ? 0 : origem.Size;
        codigo = QStringLiteral("S(%1)").arg(campo.Size);
        return true;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
        campo.DataType = TFieldType::ftInteger;
        codigo = QStringLiteral("I");
        return true;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
        campo.DataType = TFieldType::ftFloat;
        codigo = QStringLiteral("F");
        return true;
    case TFieldType::ftDate:
        campo.DataType = TFieldType::ftDate;
        codigo = QStringLiteral("D");
        return true;
    // Booleans and any type not listed get neither a mirror field nor a structure entry, so they
    // never reach the commands.
    default:
        return false;
    }
}

// A property value as the mirror field stores it (day numbers become dates).
QVariant valorParaCampo(const TPropriedadeModelo &p, const QVariant &v)
{
    if (p.Tipo != TTipoPropriedade::DateTime)
        return v;
    const double dia = v.toDouble();
    // A zero day number is the empty date and goes in as null. A whole number such as 45000
    // becomes a date, and a fractional one such as 45000.25 a date and time.
    if (dia == 0)
        return QVariant();
    return dia == std::floor(dia) ? QVariant(DataHora::paraData(dia)) : QVariant(DataHora::paraDataHora(dia));
}

// Closes the query when the scope ends, also on failure.
struct FechaAoSair {
    TQueryErp &q;
    ~FechaAoSair() { q.Close(); }
};

} // namespace

TDaoBDE::TDaoBDE(TDiretorios diretorio, TTabelas tabela) : FTabela(tabela), FDataBase(diretorio)
{
    // The query is bound to the alias before CarregaEstrutura, which needs it to read the column
    // list.
    FQuery = std::make_unique<TQueryErp>(sessaoAtual(), NomeAlias(FDataBase));
    CarregaEstrutura();
}

TDaoBDE::~TDaoBDE()
{
    if (FQuery)
        FQuery->Close();
    if (FcdsTabela) {
        if (FcdsTabela->Active())
            FcdsTabela->EmptyDataSet();
        FcdsTabela->Close();
    }
}

void TDaoBDE::CarregaEstrutura()
{
    FechaAoSair fecha{*FQuery};
    FQuery->Close();
    const QString alias = NomeAlias(FDataBase);
    const QString sql = TextoComando::Estrutura(alias, NomeTabela(FTabela));
    FQuery->SetSQL(sql);
    // The session keeps what the structure query gave, as it keeps the tables' layouts.
    TSessaoErp *sessao = sessaoAtual();
    QList<TFieldDef> campos;
    // A cached list skips the database round trip. The cache key is the alias with the exact
    // structure SQL, so with a session each table's layout is read once.
    if (const QList<TFieldDef> *guardados = sessao ? sessao->camposGuardados(alias, sql) : nullptr) {
        campos = *guardados;
    } else {
        FQuery->Open();
        campos = FQuery->FieldDefs();
        if (sessao)
            sessao->guardaCampos(alias, sql, campos);
    }
    // A fresh mirror replaces any earlier one and both name lists are cleared, keeping the rule
    // that index i of FLtEstruturaTabela and FNomesAjustados describes the same column.
    FcdsTabela = std::make_unique<TDataSetMemoria>(NomeTabela(FTabela));
    FLtEstruturaTabela.clear();
    FNomesAjustados.clear();
    for (const TFieldDef &f : campos)
        adicionaCampoEspelho(f, f.Name);
    FcdsTabela->CreateDataSet();
}

bool TDaoBDE::adicionaCampoEspelho(const TFieldDef &origem, const QString &nomeColuna)
{
    TFieldDef campo;
    QString codigo;
    if (!campoEspelho(origem, campo, codigo))
        return false;
    // The mirror field uses the adjusted name, while the structure entry keeps the real column
    // name, e.g. "Numero do Lancamento=S(6)".
    const QString nome = AjustaNomeCampo(nomeColuna);
    FcdsTabela->AddFieldDef(nome, campo.DataType, campo.Size);
    FLtEstruturaTabela.append(nomeColuna + u'=' + codigo);
    FNomesAjustados.append(nome);
    return true;
}

QStringList TDaoBDE::TextoQuery() const
{
    return FQuery->SQL().split(u'\n');
}

QString TDaoBDE::NomeColuna(const QString &nome) const
{
    // Linear search over the adjusted names; the index of the match picks the entry whose text
    // before the first '=' is the column. The result is empty when the name was never mirrored,
    // which callers read as "no column".
    for (qsizetype i = 0; i < FNomesAjustados.size(); ++i)
        if (FNomesAjustados.at(i) == nome)
            return FLtEstruturaTabela.at(i).section(u'=', 0, 0);
    return {};
}

QString TDaoBDE::CodigoTipoColuna(const QString &coluna) const
{
    for (const QString &entrada : FLtEstruturaTabela) {
        // The code follows the last '=', e.g. "Valor=F" gives "F"; an unknown column gives empty
        // text.
        const qsizetype igual = entrada.lastIndexOf(u'=');
        if (entrada.left(igual) == coluna)
            return entrada.mid(igual + 1);
    }
    return {};
}

void TDaoBDE::recriaDataSet()
{
    // Field definitions take effect only when the mirror is re-created; if that fails, the mirror
    // is emptied and reopened instead.
    try {
        FcdsTabela->Close();
        FcdsTabela->CreateDataSet();
    } catch (const ELumexo &) {
        FcdsTabela->EmptyDataSet();
        FcdsTabela->Open();
    }
}

void TDaoBDE::AddFieldString(const QString &FldName, int FieldSize)
{
    // Fields added by the AddField methods get no structure entry, so NomeColuna gives empty text
    // for them and no insert or update sends them. Each call re-creates the mirror.
    FcdsTabela->AddFieldDef(FldName, TFieldType::ftString, FieldSize);
    recriaDataSet();
}

void TDaoBDE::AddFieldDate(const QString &FldName)
{
    FcdsTabela->AddFieldDef(FldName, TFieldType::ftDate);
    recriaDataSet();
}

void TDaoBDE::AddFieldInteger(const QString &FldName)
{
    FcdsTabela->AddFieldDef(FldName, TFieldType::ftInteger);
    recriaDataSet();
}

void TDaoBDE::AddFieldFloat(const QString &FldName)
{
    FcdsTabela->AddFieldDef(FldName, TFieldType::ftFloat);
    recriaDataSet();
}

void TDaoBDE::AddFieldCurrency(const QString &FldName)
{
    FcdsTabela->AddFieldDef(FldName, TFieldType::ftCurrency);
    recriaDataSet();
}

void TDaoBDE::AddFieldBoolean(const QString &FldName)
{
    FcdsTabela->AddFieldDef(FldName, TFieldType::ftBoolean);
    recriaDataSet();
}

void TDaoBDE::AddFieldLookup(const QString &FldName, int FldSize, const QString &FldKey, TDataSet *LkpDataSet,
                             const QString &LkpKeyFields, const QString &LkpResultField)
{
    // A lookup definition and a 200-character text field are both declared under FldName, with the
    // name as its display label.
    FcdsTabela->AddLookupFieldDef(FldName, FldSize, FldKey, LkpDataSet, LkpKeyFields, LkpResultField);
    FcdsTabela->AddFieldDef(FldName, TFieldType::ftString, 200);
    FcdsTabela->SetDisplayLabel(FldName, FldName);
    recriaDataSet();
}

void TDaoBDE::Add(const TClasseBase &Obj)
{
    TDataSetMemoria &cds = *FcdsTabela;
    cds.Append();
    const QList<TPropriedadeModelo> &props = Obj.Classe().Propriedades;
    // Properties are matched to mirror fields by name; a property with no such field is skipped,
    // and date values go through valorParaCampo.
    for (int i = 0; i < props.size(); ++i)
        if (cds.HasField(props.at(i).Nome))
            cds.SetValue(props.at(i).Nome, valorParaCampo(props.at(i), Obj.Valor(i)));
    cds.Post();
}

QList<ColunaComando> TDaoBDE::colunasDoDataSet() const
{
    QList<ColunaComando> colunas;
    // Mirror fields are taken in mirror order, keeping only those with a structure entry.
    for (const TFieldDef &f : FcdsTabela->FieldDefs()) {
        const QString coluna = NomeColuna(f.Name);
        if (!coluna.isEmpty())
            colunas.append({coluna, f.Name});
    }
    return colunas;
}

QList<ColunaComando> TDaoBDE::colunasDoObjeto(const TClasseBase &Obj) const
{
    QList<ColunaComando> colunas;
    // A property's name must equal an adjusted field name to find its column; properties that
    // don't are left out of the command.
    for (const TPropriedadeModelo &p : Obj.Classe().Propriedades) {
        const QString coluna = NomeColuna(p.Nome);
        if (!coluna.isEmpty())
            colunas.append({coluna, p.Nome});
    }
    return colunas;
}

void TDaoBDE::ligaDoDataSet(TQueryErp &q, const QList<ColunaComando> &colunas)
{
    QHash<QString, TFieldType> tipos;
    for (const TFieldDef &f : FcdsTabela->FieldDefs())
        tipos.insert(f.Name, f.DataType);
    // With no current record every parameter is offered a null value, and ValorDoCampo decides
    // whether it is bound at all.
    const bool temLinha = FcdsTabela->Active() && !FcdsTabela->IsEmpty();
    for (const ColunaComando &c : colunas) {
        // Parameter names are "a" plus the field's parameter form, keeping them apart from the "p"
        // parameters of the filter.
        const QString parametro = QStringLiteral("a") + TextoComando::NomeParametro(c.nomeCampo);
        const QVariant valor = temLinha ? FcdsTabela->Value(c.nomeCampo) : QVariant();
        const ValorParametro v = ValorDoCampo(tipos.value(c.nomeCampo), valor, parametro);
        if (v.ligar)
            q.SetParam(parametro, AjustaAColuna(CodigoTipoColuna(c.coluna), v.valor));
    }
}

void TDaoBDE::ligaDoObjeto(TQueryErp &q, const TClasseBase &Obj, const QList<ColunaComando> &colunas)
{
    const TClasseModelo &classe = Obj.Classe();
    for (const ColunaComando &c : colunas) {
        // Callers pass colunasDoObjeto of this same object, so every name here has a property and
        // the index is valid.
        const int i = classe.IndicePropriedade(c.nomeCampo);
        const QString parametro = QStringLiteral("a") + TextoComando::NomeParametro(c.nomeCampo);
        const ValorParametro v = ValorDaPropriedade(classe.Propriedades.at(i).NomeTipo(), Obj.Valor(i), parametro);
        // The same shape the table cursor stores: a date column gets the day, text its width.
        if (v.ligar)
            q.SetParam(parametro, AjustaAColuna(CodigoTipoColuna(c.coluna), v.valor));
    }
}

void TDaoBDE::montaWhere(TQueryErp &q, QStringList &linhas, const QStringList &Campos, const QVariantList &Valores)
{
    QList<ColunaComando> colunas;
    // Campos are column names; each is paired with its adjusted name, so the parameter name
    // matches the one the mirror uses.
    for (const QString &c : Campos)
        colunas.append({c, AjustaNomeCampo(c)});
    const QStringList where = TextoComando::Where(NomeTabela(FTabela), colunas);
    // With no filter text the statement is set as it stands and Valores are ignored.
    if (where.isEmpty()) {
        q.SetSQL(linhas.join(u'\n'));
        return;
    }
    // Values pair with fields by position; extra values are ignored and too few raise ELumexo.
    // Example: Campos {"Codigo", "Data"} with one value gives "2 campos e só 1 valores".
    if (Valores.size() < colunas.size())
        throw ELumexo(QStringLiteral("Filtro da tabela %1: %2 campos e só %3 valores.").arg(NomeTabela(FTabela)).arg(colunas.size()).arg(Valores.size()));
    linhas += where;
    // The complete text is set here before the filter values are bound. Callers bind their own "a"
    // values only after montaWhere returns, so both sets of parameters are set on the final text.
    q.SetSQL(linhas.join(u'\n'));
    // Each filter value is converted by ValorDoFiltro to the column's type code; a column with no
    // structure entry passes an empty code.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        q.SetParam(QStringLiteral("p") + TextoComando::NomeParametro(colunas.at(i).nomeCampo),
                   ValorDoFiltro(CodigoTipoColuna(colunas.at(i).coluna), Valores.at(i), colunas.at(i).coluna));
}

bool TDaoBDE::Inserir()
{
    FQuery->Close();
    // Values come from the mirror's current record, so the caller positions or fills that record
    // first.
    const QList<ColunaComando> colunas = colunasDoDataSet();
    FQuery->SetSQL(TextoComando::Insercao(NomeAlias(FDataBase), NomeTabela(FTabela), colunas).join(u'\n'));
    ligaDoDataSet(*FQuery, colunas);
    return ExecutaQuery();
}

bool TDaoBDE::Inserir(const TClasseBase &Obj)
{
    FQuery->Close();
    const QList<ColunaComando> colunas = colunasDoObjeto(Obj);
    FQuery->SetSQL(TextoComando::Insercao(NomeAlias(FDataBase), NomeTabela(FTabela), colunas).join(u'\n'));
    ligaDoObjeto(*FQuery, Obj, colunas);
    return ExecutaQuery();
}

bool TDaoBDE::Atualizar(const TClasseBase &Obj, const QStringList &Campos, const QVariantList &Valores)
{
    FQuery->Close();
    const QList<ColunaComando> colunas = colunasDoObjeto(Obj);
    QStringList linhas = TextoComando::Atualizacao(NomeAlias(FDataBase), NomeTabela(FTabela), colunas);
    montaWhere(*FQuery, linhas, Campos, Valores);
    ligaDoObjeto(*FQuery, Obj, colunas);
    return ExecutaQuery();
}

bool TDaoBDE::Atualizar(const QStringList &Campos, const QVariantList &Valores)
{
    FQuery->Close();
    const QList<ColunaComando> colunas = colunasDoDataSet();
    QStringList linhas = TextoComando::Atualizacao(NomeAlias(FDataBase), NomeTabela(FTabela), colunas);
    montaWhere(*FQuery, linhas, Campos, Valores);
    ligaDoDataSet(*FQuery, colunas);
    return ExecutaQuery();
}

bool TDaoBDE::Excluir(const QStringList &Campos, const QVariantList &Valores)
{
    FQuery->Close();
    QStringList linhas = TextoComando::Exclusao(NomeAlias(FDataBase), NomeTabela(FTabela));
    // When Campos give no filter text, the delete runs without a filter.
    montaWhere(*FQuery, linhas, Campos, Valores);
    return ExecutaQuery();
}

std::unique_ptr<TClasseBase> TDaoBDE::BuscaValor(const QStringList &Campos, const QVariantList &Valores)
{
    const TClasseModelo *classe = ClasseModeloDaTabela(FTabela);
    // A table without a registered model class gives nullptr instead of an object.
    if (!classe)
        return nullptr;
    FechaAoSair fecha{*FQuery};
    FQuery->Close();
    QStringList linhas = TextoComando::Selecao(NomeAlias(FDataBase), NomeTabela(FTabela));
    montaWhere(*FQuery, linhas, Campos, Valores);
    FQuery->Open();
    std::unique_ptr<TClasseBase> obj = classe->Cria();
    // No matching row still yields a new object with every property empty; nullptr means only that
    // the table has no class.
    if (FQuery->IsEmpty())
        return obj;
    // Only the first row is read. A property is filled when its column exists both in the
    // structure and in the result.
    for (int i = 0; i < classe->Propriedades.size(); ++i) {
        const QString coluna = NomeColuna(classe->Propriedades.at(i).Nome);
        if (!coluna.isEmpty() && FQuery->HasField(coluna))
            obj->DefineValor(i, FQuery->Value(coluna));
    }
    return obj;
}

void TDaoBDE::BuscaValores(const QStringList &Campos, const QVariantList &Valores, bool CriaCampos, TPacoteDados &Dados)
{
    FQuery->Close();
    QStringList linhas = TextoComando::Selecao(NomeAlias(FDataBase), NomeTabela(FTabela));
    montaWhere(*FQuery, linhas, Campos, Valores);
    {
        FechaAoSair fecha{*FQuery};
        FQuery->Open();
        if (CriaCampos)
            SetClientDataSetFields();
        SetClientDataSetValues();
    }
    TDataSetMemoria &cds = *FcdsTabela;
    // The package gets the mirror's fields and a copy of every row, each row a list of values in
    // field order.
    Dados.Campos = cds.FieldDefs();
    Dados.Linhas.clear();
    for (int l = 0; l < cds.RecordCount(); ++l) {
        QVariantList linha;
        for (int c = 0; c < cds.FieldCount(); ++c)
            linha.append(cds.ValorNaLinha(l, c));
        Dados.Linhas.append(linha);
    }
}

void TDaoBDE::FreeQuery(const QString &aSQL)
{
    FQuery->Close();
    // The query stays open with this text; the next command method closes it before using FQuery
    // again.
    FQuery->SetSQL(aSQL);
    FQuery->Open();
}

void TDaoBDE::SetClientDataSetFields()
{
    if (!FcdsTabela)
        FcdsTabela = std::make_unique<TDataSetMemoria>(NomeTabela(FTabela));
    for (const TFieldDef &f : FQuery->FieldDefs()) {
        // Query fields whose name contains LOOKUP, in any case, are never mirrored.
        if (f.Name.toUpper().contains(QLatin1String("LOOKUP")))
            continue;
        // A field already in the mirror is kept, matched first by exact name and then
        // case-insensitively, e.g. query field "valor" against mirror field "VALOR".
        if (FcdsTabela->HasField(AjustaNomeCampo(f.Name)))
            continue;
        bool definido = false;
        for (const TFieldDef &d : FcdsTabela->FieldDefs())
            definido = definido || d.Name.compare(AjustaNomeCampo(f.Name), Qt::CaseInsensitive) == 0;
        if (!definido)
            adicionaCampoEspelho(f, f.Name);
    }
    recriaDataSet();
}

void TDaoBDE::SetClientDataSetValues()
{
    TDataSetMemoria &cds = *FcdsTabela;
    cds.DisableControls();
    // Retoma closes the query and re-enables the mirror's controls when the method ends, also on
    // failure.
    struct Retoma {
        TDataSetMemoria &cds;
        TQueryErp &q;
        ~Retoma()
        {
            q.Close();
            cds.EnableControls();
        }
    } retoma{cds, *FQuery};

    if (!cds.Active())
        cds.Open();
    // The mirror ends with the query's rows only; any earlier rows are removed first.
    if (!cds.IsEmpty())
        cds.EmptyDataSet();
    // Which query field goes into which mirror field, decided once.
    QList<QPair<int, QString>> copias;
    const QList<TFieldDef> campos = FQuery->FieldDefs();
    // Query fields with no mirror field of the same adjusted name are dropped.
    for (int i = 0; i < campos.size(); ++i) {
        const QString nome = AjustaNomeCampo(campos.at(i).Name);
        if (cds.HasField(nome))
            copias.append({i, nome});
    }
    FQuery->First();
    while (!FQuery->Eof()) {
        cds.Append();
        for (const auto &[indice, nome] : copias)
            cds.SetValue(nome, FQuery->ValueAt(indice));
        cds.Post();
        FQuery->Next();
    }
}

QVariant TDaoBDE::GetMax(const QString &Campo, const QStringList &Campos, const QVariantList &Valores)
{
    // This method uses a query of its own, so FQuery and its current text are left untouched.
    TQueryErp q(sessaoAtual(), NomeAlias(FDataBase));
    try {
        QStringList linhas{TextoComando::Maximo(NomeAlias(FDataBase), NomeTabela(FTabela), Campo, true)};
        montaWhere(q, linhas, Campos, Valores);
        q.Open();
    } catch (const ELumexo &e) {
        // Failures while building the filter or opening the query are rethrown with the prefix
        // "Falha na função GetMax" and the engine's message.
        throw ELumexo(QStringLiteral("Falha na função GetMax \nMensagem original: ") + e.Message());
    }
    const QVariant v = q.IsEmpty() ? QVariant() : q.ValueAt(0);
    // Unlike NextNum, this returns the greatest value itself, not plus one; only a missing value
    // gives 1. Example: a greatest value of 41 returns 41.
    return v.isNull() ? QVariant(1) : v;
}

int TDaoBDE::NextNum(const QString &FieldName)
{
    TQueryErp q(sessaoAtual(), NomeAlias(FDataBase));
    QVariant v;
    try {
        q.SetSQL(TextoComando::Maximo(NomeAlias(FDataBase), NomeTabela(FTabela), FieldName, false));
        q.Open();
        v = q.IsEmpty() ? QVariant() : q.ValueAt(0);
    } catch (const ELumexo &e) {
        throw ELumexo(QStringLiteral("Falha gerar próximo ID\nMensagem original: ") + e.Message());
    }
    // A null maximum starts at 1. Otherwise the text must be an integer, so " 41 " gives 42, while
    // an empty or non-numeric text raises ELumexo.
    if (v.isNull())
        return 1;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw ELumexo(QStringLiteral("Falha gerar próximo ID\nMensagem original: \"%1\" não é um número.").arg(v.toString()));
    return int(n + 1);
}

void TDaoBDE::MontaLookup(TDataSet &Origem, const QStringList &Chaves, bool Barra, const QStringList &Valores)
{
    TDataSetMemoria &cds = *FcdsTabela;
    UiPort &ui = UiPort::atual();
    ui.ocupado(true);
    cds.DisableControls();
    Origem.DisableControls();
    struct Restaura {
        TDataSetMemoria &cds;
        TDataSet &origem;
        UiPort &ui;
        ~Restaura()
        {
            origem.EnableControls();
            cds.EnableControls();
            ui.ocupado(false);
        }
    } restaura{cds, Origem, ui};

    // Locate takes the key field names joined by ';' and the key values in the same order.
    const QString listaChaves = Chaves.join(u';');
    // The progress maximum is the mirror's row count, and the position is its current record
    // number.
    if (Barra)
        ui.progressoMaximo(cds.RecordCount());
    cds.First();
    while (!cds.Eof()) {
        QVariantList chave;
        for (const QString &c : Chaves)
            chave.append(cds.Value(c));
        // Mirror rows with no match in Origem are left as they are.
        if (Origem.Locate(listaChaves, chave)) {
            for (const QString &campo : Valores) {
                const QVariant novo = Origem.Value(campo);
                if (cds.Value(campo) != novo) {
                    // The record is put in edit only for the first field that differs, and posted
                    // only when some field changed.
                    if (cds.State() == TDataSetState::dsBrowse)
                        cds.Edit();
                    cds.SetValue(campo, novo);
                }
            }
            if (cds.State() != TDataSetState::dsBrowse)
                cds.Post();
        }
        if (Barra)
            ui.progressoPosicao(cds.RecNo());
        ui.processaMensagens();
        cds.Next();
    }
}

bool TDaoBDE::ExecutaQuery()
{
    TSessaoErp *sessao = sessaoAtual();
    const bool emTransacao = sessao && sessao->ativa() && sessao->profundidadeTransacao() > 0;
    try {
        // With an active session the command runs inside protegido, in or out of a transaction;
        // without one it runs directly.
        if (sessao && sessao->ativa())
            sessao->protegido([&] { FQuery->ExecSQL(); });
        else
            FQuery->ExecSQL();
        return true;
    } catch (const ELumexo &e) {
        // The failure is logged and reported as false, not rethrown.
        Log().Texto().Erro(QStringLiteral("Executar comando: Tentativa ") + QString::number(0) + u' ' + e.Message());
        // No pause while a transaction holds the store: every other station would wait for it.
        if (!emTransacao)
            Espera::Pausa(1000);
        return false;
    }
}
