#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "lookup/TipoInformacao.h"

class TDataSet;
class TDataSetMemoria;
class TTabelaErp;

// Column configuration of one standard lookup: the dataset shown, its fields, captions and widths.
// The ";" lists are split strictly at ";" (blanks belong to the names); captions and widths must
// come in the same number as the fields.
class TConf {
public:
    // A lookup over an ERP table (UsaTabela true).
    TConf(const QString &aTituloFormulario, TDataSet *aDataSet, const QString &aCampos,
          const QString &aTitulosColunas, const QString &aLarguraColunas);
    // A lookup over a built-in code list with fields Codigo (5), Descricao (aTamanhoDescricao) and
    // Tipo (25); the list dataset is new and empty and replaces the previous one.
    TConf(const QString &aTituloFormulario, int aTamanhoDescricao);
    ~TConf();

    // The configuration of a kind the system opens, with its code list filled; null for the others.
    // The ERP table of the kind is opened when it is closed.
    static std::unique_ptr<TConf> ParaTipo(TTipoInformacao tipo);
    // The one code-list dataset (null before the first code-list configuration); it outlives the
    // dialog so the caller can read the chosen row.
    static TDataSetMemoria *ListaCodigos();
    // The ERP table a lookup of the kind shows (null for code lists and kinds never opened).
    static TTabelaErp *TabelaDoTipo(TTipoInformacao tipo);

    QString TituloFormulario;
    TDataSet *DataSet = nullptr;
    bool UsaTabela = true;

    void SetCampos(const QString &campos);
    // A count different from the fields' throws ELumexo.
    void SetTitulosColunas(const QString &titulos);
    void SetLarguraColunas(const QString &larguras);
    const QStringList &Campos() const { return m_campos; }
    const QStringList &TitulosColunas() const { return m_titulos; }
    const QList<int> &LarguraColunas() const { return m_larguras; }
    int QtdColunas() const { return int(m_campos.size()); }

private:
    QStringList m_campos;
    QStringList m_titulos;
    QList<int> m_larguras;
};
