#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Record layouts of the pipe-separated NF-e TXT file: for each record type, its field names in
// file order. A field's position in its row is its position in the file's line (first field = 1).
// Record types and field names are matched without regard to letter case.
class TLayoutTXT {
public:
    // The layout of a version ("1.10", "2.00", "3.10", "4.00"); nullptr for any other text.
    static const TLayoutTXT *DaVersao(QStringView versao);

    // Other ways of writing a version-4.00 file met in practice (the government's own TXT layout and
    // its later revisions), in the order the reader tries them when the 4.00 table does not fit.
    static const QList<const TLayoutTXT *> &Dialetos400();

    // "4.00", or the dialect's name.
    const QString &Nome() const { return m_nome; }
    // Field names of a record type, as the layout writes them; nullptr when the layout has no such record.
    const QStringList *Campos(QStringView registro) const;
    // Position (1-based) of a field in a record type; 0 when the record or the field is not in the layout.
    int Posicao(QStringView registro, QStringView campo) const;
    // Record types of the layout in upper case, sorted.
    QStringList Registros() const;
    // True when payments are written as YA01 records and YA holds only the change (vTroco).
    bool PagamentoEmYA01() const { return m_pagamentoEmYA01; }

    // Position of `campo` in a row of field names (case-insensitive); 0 when absent.
    static int PosicaoEm(const QStringList &campos, QStringView campo);
    static int PosicaoEm(const QStringList &campos, QLatin1StringView campo);

private:
    TLayoutTXT() = default;
    // Adds or replaces rows written as "TYPE|field|field|...".
    void aplica(std::initializer_list<const char *> linhas);
    void remove(std::initializer_list<const char *> registros);

    QString m_nome;
    QHash<QString, QStringList> m_registros; // upper-case type -> field names in file order
    bool m_pagamentoEmYA01 = false;

    friend struct ConstrutorLayouts;
};
