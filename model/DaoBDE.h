#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "data/DataSetMemoria.h"
#include "erpdb/QueryErp.h"
#include "model/ClasseModelo.h"
#include "model/TextoComando.h"
#include "model/Tipos.h"

// The whole content of a dataset: its field definitions and its rows.
struct TPacoteDados {
    QList<TFieldDef> Campos;
    QList<QVariantList> Linhas;
};

// The data-access object of one ERP table. Constructing it reads the live structure of the table
// and builds the in-memory mirror `cdsTabela` (one field per column, named by the column-name rule).
// Statements (insert, update, delete, select) are built as SQL text of the system's dialect with
// named parameters, from the mirror's current row or from a model object; values are always bound.
// Structure reading failures (a table missing from the ERP, a lock) propagate to the creator.
class TDaoBDE {
public:
    // Reads the structure of `tabela` of `diretorio` on the data module's session.
    TDaoBDE(TDiretorios diretorio, TTabelas tabela);
    virtual ~TDaoBDE();
    TDaoBDE(const TDaoBDE &) = delete;
    TDaoBDE &operator=(const TDaoBDE &) = delete;

    TTabelas Tabela() const { return FTabela; }
    TDiretorios DataBase() const { return FDataBase; }
    // "Column=type code" per mirrored column ("Numero do Lancamento=S(6)", "Sequencia=I", "F", "D").
    const QStringList &LtEstruturaTabela() const { return FLtEstruturaTabela; }
    TDataSetMemoria &cdsTabela() { return *FcdsTabela; }
    TQueryErp &Query() { return *FQuery; }
    // The lines of the last statement's text.
    QStringList TextoQuery() const;

    // Extra fields of the mirror: not columns of the table, never part of a statement.
    void AddFieldString(const QString &FldName, int FieldSize);
    void AddFieldDate(const QString &FldName);
    void AddFieldInteger(const QString &FldName);
    void AddFieldFloat(const QString &FldName);
    void AddFieldCurrency(const QString &FldName);
    void AddFieldBoolean(const QString &FldName);
    // A lookup text field: LkpResultField of the row of LkpDataSet whose LkpKeyFields equal FldKey.
    void AddFieldLookup(const QString &FldName, int FldSize, const QString &FldKey, TDataSet *LkpDataSet,
                        const QString &LkpKeyFields, const QString &LkpResultField);
    // Appends a row to the mirror with the object's property values (fields of the same name).
    void Add(const TClasseBase &Obj);

    // Inserts the mirror's current row; false (and an error line in the log) when the engine refuses.
    bool Inserir();
    // Inserts a row made from the object's properties.
    bool Inserir(const TClasseBase &Obj);
    // Updates, from the object, the rows whose columns Campos equal Valores.
    bool Atualizar(const TClasseBase &Obj, const QStringList &Campos, const QVariantList &Valores);
    // Updates, from the mirror's current row, the rows whose columns Campos equal Valores.
    bool Atualizar(const QStringList &Campos, const QVariantList &Valores);
    // Deletes the rows whose columns Campos equal Valores (every row when Campos is empty).
    virtual bool Excluir(const QStringList &Campos, const QVariantList &Valores);
    // The first matching row as a new object of the table's model class (empty when no row);
    // nullptr when the table has no model class.
    virtual std::unique_ptr<TClasseBase> BuscaValor(const QStringList &Campos, const QVariantList &Valores);
    // Copies the matching rows into the mirror (adding missing fields first when CriaCampos) and
    // returns the mirror's whole content in Dados.
    void BuscaValores(const QStringList &Campos, const QVariantList &Valores, bool CriaCampos, TPacoteDados &Dados);

    // Replaces the query text by the one line aSQL and opens it.
    void FreeQuery(const QString &aSQL);
    // Adds to the mirror a field for every field of the open query not yet in it (except lookups).
    void SetClientDataSetFields();
    // Replaces the mirror's rows by the rows of the open query, then closes the query.
    void SetClientDataSetValues();

    // Greatest value of column Campo among the matching rows; 1 when there is none.
    QVariant GetMax(const QString &Campo, const QStringList &Campos, const QVariantList &Valores);
    // Greatest value of column FieldName in the whole table plus 1; 1 when there is none.
    int NextNum(const QString &FieldName);
    // Copies the value columns from the rows of Origem with the same key columns into the mirror.
    void MontaLookup(TDataSet &Origem, const QStringList &Chaves, bool Barra, const QStringList &Valores);

    // Executes the query's text: true on success; on failure an error line
    // "Executar comando: Tentativa 0 <message>" in the activity log, a one-second pause and false.
    bool ExecutaQuery();

    // The column whose staged name (column-name rule) is exactly `nome`; empty when none.
    QString NomeColuna(const QString &nome) const;
    // The type code of a column in the structure list ("S(6)", "I", "F", "D"); empty when absent.
    QString CodigoTipoColuna(const QString &coluna) const;

protected:
    // Reads the live structure into the list and the mirror's field definitions.
    void CarregaEstrutura();

private:
    void recriaDataSet();
    QList<ColunaComando> colunasDoDataSet() const;
    QList<ColunaComando> colunasDoObjeto(const TClasseBase &Obj) const;
    void ligaDoDataSet(TQueryErp &q, const QList<ColunaComando> &colunas);
    void ligaDoObjeto(TQueryErp &q, const TClasseBase &Obj, const QList<ColunaComando> &colunas);
    void montaWhere(TQueryErp &q, QStringList &linhas, const QStringList &Campos, const QVariantList &Valores);
    bool adicionaCampoEspelho(const TFieldDef &campo, const QString &nomeColuna);

    QStringList FLtEstruturaTabela;
    QStringList FNomesAjustados; // column-name rule of each entry's column, same order
    TTabelas FTabela;
    TDiretorios FDataBase;
    std::unique_ptr<TQueryErp> FQuery;
    std::unique_ptr<TDataSetMemoria> FcdsTabela;
};
