#pragma once
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "data/DataSet.h"
#include "erpdb/BackendErp.h"
#include "erpdb/Catalogo.h"

class TSessaoErp;

// An SQL query on one alias, in the system's SQL dialect (tables as ":ALIAS:TABLE" in double
// quotes, or bare on the query's alias; column names with blanks in double quotes; ":name"
// parameters). Values always travel as bound parameters. The result is a read-only dataset:
// fields carry the types of the ERP columns they come from. Engine failures raise EDBEngineError.
class TQueryErp : public TDataSet {
public:
    // Without a session the query runs on the data module's (DM_BDE) when it executes.
    explicit TQueryErp(TSessaoErp *sessao = nullptr, QString databaseName = {});
    ~TQueryErp() override;

    void SetSessao(TSessaoErp *sessao) { Close(); m_sessao = sessao; }
    // The alias the text runs on ("N_VENDAS").
    void SetDatabaseName(const QString &alias) { Close(); m_alias = alias; }
    const QString &DatabaseName() const { return m_alias; }

    // The text: a list of lines joined by line breaks. Changing it closes the query and
    // clears the parameter values.
    void SetSQL(const QString &texto);
    void AddSQL(const QString &linha);
    void ClearSQL() { SetSQL(QString()); }
    QString SQL() const { return m_linhas.join(QLatin1Char('\n')); }

    // Parameter names of the text, in order of first occurrence.
    QStringList Params() const;
    // Sets a parameter by name (case-insensitive); a null QVariant binds NULL.
    // A name the text does not hold throws ELumexo.
    void SetParam(const QString &nome, const QVariant &valor);
    QVariant Param(const QString &nome) const;

    // Runs a text that returns rows; the dataset stands on the first row. Rows stream from the
    // store as the dataset moves (a whole register is never held in memory); moving back runs
    // the text again.
    void Open();
    // Runs a text that returns no rows; returns the number of rows changed.
    int ExecSQL();
    void Close();
    // Rows of the open result (walks the result once, then remembers).
    int RecordCount();
    // The backend text the last Open/ExecSQL ran (for diagnostics; values are never in it).
    const QString &SqlTraduzido() const { return m_sqlTraduzido; }

    TDataSetState State() const override { return m_aberta ? TDataSetState::dsBrowse : TDataSetState::dsInactive; }
    QList<TFieldDef> FieldDefs() const override { return m_campos; }
    int FieldIndex(const QString &name) const override;
    QVariant Value(const QString &field) const override;
    // Value of the field at a position (0-based).
    QVariant ValueAt(int indice) const;
    void SetValue(const QString &field, const QVariant &value) override;

    void First() override;
    void Next() override;
    void Prior() override;
    void Last() override;
    bool Eof() const override { return m_eof; }
    bool Bof() const override { return m_bof; }
    bool IsEmpty() const override { return !m_aberta || m_vazia; }

    void Append() override;
    void Edit() override;
    void Post() override;
    void Cancel() override;
    void Delete() override;
    bool Locate(const QString &fields, const QVariantList &values, int options = 0) override;

private:
    [[noreturn]] void somenteLeitura() const;
    void executa(bool comResultado);
    bool buscaProxima();
    void recomeca();
    void vaiPara(int posicao);
    void montaCampos(const QList<QPair<QString, QString>> &tabelas);

    TSessaoErp *m_sessao;
    QString m_alias;
    QStringList m_linhas;
    QHash<QString, QVariant> m_params; // by upper-cased name
    QStringList m_nomesParams;
    std::unique_ptr<QSqlQuery> m_q;
    QString m_sqlTraduzido;
    bool m_aberta = false, m_vazia = true, m_eof = true, m_bof = true;
    QList<TFieldDef> m_campos;
    QList<ColunaEsquema> m_colunas; // conversion of each result field
    QList<bool> m_tipado;          // field type known from an ERP column
    QList<int> m_indices;          // result column of each field
    QVariantList m_linha;          // the current row, as stored
    int m_pos = -1;                // index of the current row
    int m_total = -1;              // rows of the result, once known
    ConexaoErp m_conexao = ConexaoErp::Dados;
};
