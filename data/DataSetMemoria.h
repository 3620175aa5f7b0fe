#pragma once
#include "data/DataSet.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVector>
#include <array>
#include <functional>

// One field of an in-memory dataset: its definition, how displays show it and, for a lookup
// field, where its value comes from.
struct TCampoMemoria {
    QString Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0; // characters of a text field; 0 = no limit
    QString DisplayLabel; // caption of grid columns; empty shows the name
    bool Visible = true; // false: grids leave the field out
    bool ReadOnly = false; // grids do not edit it; code still can
    // Lookup field: value = LookupResultField of the row of LookupDataSet whose LookupKeyFields
    // equal this dataset's KeyFields (';'-separated lists). Never stored, never set.
    bool Lookup = false;
    QString KeyFields;
    TDataSet *LookupDataSet = nullptr;
    QPointer<QObject> LookupGuard; // set when LookupDataSet is a QObject, to notice its end
    bool LookupGuarded = false;
    QString LookupKeyFields;
    QString LookupResultField;

    QString Caption() const { return DisplayLabel.isEmpty() ? Name : DisplayLabel; }
};

// The in-memory dataset: fields defined at run time (FieldDefs + CreateDataSet), rows kept in
// memory in insertion order, the Browse/Edit/Insert states with an edit buffer, Locate, lookup
// fields and suspendable display notifications.
//
// Field names are compared without regard to case. Moving to another row while editing or
// inserting first posts the pending row when a field was set, and cancels it otherwise (an
// appended row nobody filled disappears). Misuse throws ELumexo with a Portuguese message.
//
// Two kinds of notification:
// - events (BeforePost, AfterScroll, a field's OnChange, ...): plain callbacks, always called,
//   also while controls are disabled; a Before... callback may throw to stop the operation;
// - display signals (DadosAlterados, EstadoAlterado and the row signals item models follow):
//   suppressed while controls are disabled; EnableControls sends one refresh instead.
class TDataSetMemoria : public QObject, public TDataSet {
    Q_OBJECT
public:
    using TEvento = std::function<void(TDataSetMemoria &)>;
    using TEventoCampo = std::function<void(TDataSetMemoria &, const QString &campo)>;

    explicit TDataSetMemoria(QObject *parent = nullptr);
    // The name used in messages ("NotaI"); the object name.
    explicit TDataSetMemoria(const QString &nome, QObject *parent = nullptr);
    ~TDataSetMemoria() override;

    // --- definitions --------------------------------------------------------------------
    // Data field definitions the next CreateDataSet uses (lookup fields are not among them).
    QList<TFieldDef> FieldDefs() const override;
    // Adds a definition; a name already defined (any case) throws.
    void AddFieldDef(const QString &nome, TFieldType tipo, int tamanho = 0);
    // Adds a lookup text field of `tamanho` characters (longer results are cut). A data
    // definition of the same name is allowed and is shadowed by the lookup field when the dataset
    // is created. The lookup dataset must outlive this one unless it is a QObject (then the field
    // reads null once it is gone); a closed lookup dataset also reads null.
    void AddLookupFieldDef(const QString &nome, int tamanho, const QString &keyFields, TDataSet *lookupDataSet,
                           const QString &lookupKeyFields, const QString &lookupResultField);
    // Drops every definition, data and lookup; the fields of an open dataset stay until re-created.
    void ClearFieldDefs();

    // --- life cycle ---------------------------------------------------------------------
    // (Re)creates the dataset empty with the current definitions; a pending edit is discarded.
    void CreateDataSet();
    // Opens a closed dataset empty with the current definitions; nothing when already open.
    void Open();
    // Drops rows and pending edit; the fields stay known.
    void Close();
    // Removes every row, keeping the dataset open; a pending edit is discarded.
    void EmptyDataSet();
    // Back to what CreateDataSet leaves, without rebuilding the fields: open, no rows, no events or
    // OnChange handlers, controls enabled. For a dataset filled again and again with the same fields.
    void Recomeca();

    // --- fields -------------------------------------------------------------------------
    int FieldCount() const { return int(m_campos.size()); }
    const TCampoMemoria &Field(int indice) const { return m_campos.at(indice); }
    int FieldIndex(const QString &nome) const override;
    // Display attributes; kept with the definition, so they survive re-creation.
    void SetDisplayLabel(const QString &campo, const QString &rotulo);
    void SetVisible(const QString &campo, bool visivel);
    void SetReadOnly(const QString &campo, bool somenteLeitura);

    // --- values -------------------------------------------------------------------------
    TDataSetState State() const override { return m_estado; }
    // Null on an empty dataset. Unknown field or closed dataset throws.
    QVariant Value(const QString &campo) const override;
    // Converts the value to the field's type (text cut to its size); needs Edit or Insert.
    void SetValue(const QString &campo, const QVariant &valor) override;
    // Value of field `campo` in row `linha` (0-based) without moving; the pending edit for the
    // current row. Null outside the rows.
    QVariant ValorNaLinha(int linha, int campo) const;
    // True when a field was set since Edit/Append/Insert.
    bool Modified() const { return m_modificado; }

    // --- navigation ---------------------------------------------------------------------
    void First() override;
    void Next() override;
    void Prior() override;
    void Last() override;
    bool Eof() const override { return m_eof; }
    bool Bof() const override { return m_bof; }
    bool IsEmpty() const override { return m_linhas.isEmpty(); }
    // Rows, counting a row being inserted.
    int RecordCount() const { return int(m_linhas.size()); }
    // 1-based number of the current row; 0 when there is none.
    int RecNo() const { return m_atual + 1; }
    // Moves to row `recNo` (1-based); out of range throws.
    void SetRecNo(int recNo);
    bool Locate(const QString &campos, const QVariantList &valores, int opcoes = 0) override;
    // Searches without moving or posting.
    QVariant Lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultField) override;

    // --- editing ------------------------------------------------------------------------
    void Append() override;
    // Inserts a row before the current one.
    void Insert();
    // Edit on an empty dataset appends instead, as the platform's datasets do.
    void Edit() override;
    void Post() override;
    void Cancel() override;
    void Delete() override;
    // Posts a modified pending row, cancels an untouched one; nothing when browsing.
    void CheckBrowseMode();

    // --- display notifications ----------------------------------------------------------
    void DisableControls() override;
    void EnableControls() override;
    bool ControlsDisabled() const { return m_desabilitado > 0; }

    // --- events -------------------------------------------------------------------------
    TEvento BeforePost, AfterPost, AfterInsert, AfterEdit, AfterCancel, BeforeDelete, AfterDelete, AfterScroll;
    // Called after a value is stored into the field, by code or by a grid. Empty handler removes it.
    void SetOnChange(const QString &campo, TEventoCampo evento);
    TEventoCampo OnChange(const QString &campo) const;

signals:
    // A field of the current row was set (its index), or -1: the current row or the rows as a
    // whole changed (scroll, post, cancel, insert, delete, refresh).
    void DadosAlterados(int campo);
    void EstadoAlterado();
    // For item models, in begin/end pairs.
    void LinhaVaiSerInserida(int linha);
    void LinhaInserida(int linha);
    void LinhaVaiSerRemovida(int linha);
    void LinhaRemovida(int linha);
    void ValoresAlterados(int linha);
    void VaiSerReiniciado();
    void Reiniciado();

private:
    QString contexto() const;
    void exigeAtivo() const;
    int indiceOuErro(const QString &campo) const;
    int indicePorNome(const QString &nome) const;
    QList<int> listaDeCampos(const QString &campos) const;
    int procura(const QList<int> &campos, const QVariantList &valores, int opcoes) const;
    QVariant valorLookup(int linha, const TCampoMemoria &campo) const;
    void defineAtributo(const QString &campo, const std::function<void(TCampoMemoria &)> &altera);
    void descartaPendente();
    void moveParaLinha(int linha);
    void incluiEm(int posicao);
    void mudaEstado(TDataSetState estado);
    static void chama(const TEvento &evento, TDataSetMemoria &ds);
    bool notifica() const { return m_desabilitado == 0; }
    void reinicia(const std::function<void()> &mudanca);
    // No rows, no pending change, in `estado`; `antes` runs first inside the same reset.
    void esvazia(TDataSetState estado, const std::function<void()> &antes = {});

    QList<TCampoMemoria> m_defs;
    QList<TCampoMemoria> m_campos;
    mutable QHash<QString, int> m_porNome; // case-folded name -> field index, built on first need
    QHash<QString, int> m_porNomeExato; // name as defined -> field index
    mutable QHash<QString, int> m_porNomeVisto; // name asked for in another case -> field index
    struct Recente {
        const QChar *dados = nullptr; // characters of a name string recently asked for
        int indice = -1;
    };
    mutable std::array<Recente, 256> m_recentes{};
    QVector<int> m_posicao; // field index -> slot in the row; -1 for lookup fields
    int m_largura = 0; // slots per row
    QList<QVector<QVariant>> m_linhas;
    QVector<QVariant> m_buffer;
    int m_atual = -1;
    int m_antesDaInclusao = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_modificado = false;
    TDataSetState m_estado = TDataSetState::dsInactive;
    int m_desabilitado = 0;
    TDataSetState m_estadoAoDesabilitar = TDataSetState::dsInactive;
    QHash<QString, TEventoCampo> m_aoAlterar; // case-folded field name -> OnChange
};
