#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>

#include "core/Currency.h"
#include "data/DataSet.h"

// Values of staged fields and ERP columns as the posting reads them: empty text, zero and no date
// for an empty field, money at four decimals whatever kind the field holds it in.
namespace ValoresPostagem {
QString texto(const QVariant &v);
Currency moeda(const QVariant &v);
double numero(const QVariant &v);
int inteiro(const QVariant &v);
// The date part of a date or date-time; a null date for anything else.
QDate data(const QVariant &v);
// A float rounded to four decimals ("taken at currency precision").
double quatroDecimais(double v);
// A date for a date column: null when there is no date, so the column stays empty.
QVariant colunaData(const QDate &d);
// True when the text contains any of the words.
bool contemAlgum(const QString &texto, std::initializer_list<const char *> palavras);
// True when the text is one of the codes.
bool umDe(const QString &texto, std::initializer_list<const char *> codigos);
}

// One row read at once, field name (any case) → value. It outlives moves of the cursor it came
// from, including the resets of a rolled-back savepoint.
class TRegistro {
public:
    TRegistro() = default;
    // Every field of the dataset's current row.
    static TRegistro Le(const TDataSet &ds);

    bool vazio() const { return !m_indices || m_valores.isEmpty(); }
    QVariant valor(const QString &campo) const;
    QString texto(const QString &campo) const { return ValoresPostagem::texto(valor(campo)); }
    Currency moeda(const QString &campo) const { return ValoresPostagem::moeda(valor(campo)); }
    double numero(const QString &campo) const { return ValoresPostagem::numero(valor(campo)); }
    QDate data(const QString &campo) const { return ValoresPostagem::data(valor(campo)); }

private:
    // Field name as the dataset declares it, and upper-cased, -> index in m_valores; shared by
    // every row read from the same layout.
    std::shared_ptr<const QHash<QString, int>> m_indices;
    QVariantList m_valores;
};
