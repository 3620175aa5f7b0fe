/*
 * Converts QVariant field values into the text, money, numbers and dates the posting works with,
 * and provides TRegistro, a copy of one dataset row. Each converter maps a null variant to an
 * empty or zero result and reads a Currency variant through Currency itself. TRegistro::Le copies
 * the current row's values and keeps a name-to-index map. valor looks a name up as given, then
 * upper-cased, and throws when it is absent.
 */
#include "posting/ValoresPostagem.h"

#include <QDateTime>
#include <cmath>

#include "core/Erro.h"
#include "erpdb/TabelaErp.h"

namespace ValoresPostagem {

QString texto(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toString();
    return v.toString();
}

Currency moeda(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return Currency::fromDouble(v.toDouble());
}

double numero(const QVariant &v)
{
    if (v.isNull())
        return 0.0;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    return v.toDouble();
}

int inteiro(const QVariant &v)
{
    if (v.isNull())
        return 0;
    // Dividing raw() by 10000 drops the four decimals, truncating toward zero; for example, a raw
    // value of 123456 (12.3456) gives 12.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return int(v.value<Currency>().raw() / 10000);
    // Text is trimmed and parsed strictly. Blank text gives 0, and anything else that is not an
    // integer, such as "12.5" or "12a", throws.
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        if (!ok && !v.toString().trimmed().isEmpty())
            throw ELumexo(QStringLiteral("O valor \"%1\" não é um número inteiro.").arg(v.toString()));
        return n;
    }
    // Other kinds round half away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::llround(v.toDouble()));
}

QDate data(const QVariant &v)
{
    // There is no conversion from text, so a date held as a string gives a null date.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return {};
}

double quatroDecimais(double v)
{
    return Currency::fromDouble(v).toDouble();
}

QVariant colunaData(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// contemAlgum matches substrings and umDe needs exact equality; both compare case-sensitively.
bool contemAlgum(const QString &texto, std::initializer_list<const char *> palavras)
{
    for (const char *p : palavras)
        if (texto.contains(QString::fromUtf8(p)))
            return true;
    return false;
}

bool umDe(const QString &texto, std::initializer_list<const char *> codigos)
{
    for (const char *c : codigos)
        if (texto == QString::fromUtf8(c))
            return true;
    return false;
}

} // namespace ValoresPostagem

TRegistro TRegistro::Le(const TDataSet &ds)
{
    TRegistro r;
    // A TTabelaErp takes the fast path: one index map per schema, cached for each thread by the
    // schema's address, with the values copied in one call.
    const auto *tabela = dynamic_cast<const TTabelaErp *>(&ds);
    // A table's layout is fixed: its names are indexed once per thread, not for every row read.
    thread_local QHash<const void *, std::shared_ptr<const QHash<QString, int>>> layouts;
    if (tabela) {
        auto &guardado = layouts[&tabela->Esquema()];
        if (!guardado) {
            auto indices = std::make_shared<QHash<QString, int>>();
            const auto &colunas = tabela->Esquema().colunas;
            for (int i = 0; i < colunas.size(); ++i) {
                // Both the upper-cased and the declared name point to the column, so a lookup such
                // as "codigo_item" still finds "Codigo_Item" through its upper-case key.
                indices->insert(colunas[i].nome.toUpper(), i);
                indices->insert(colunas[i].nome, i);
            }
            guardado = std::move(indices);
        }
        r.m_indices = guardado;
        r.m_valores = tabela->ValoresAtuais();
        return r;
    }
    // Any other dataset gets a map of its own for this row, built from FieldDefs, with each value
    // read by name.
    auto indices = std::make_shared<QHash<QString, int>>();
    const QList<TFieldDef> defs = ds.FieldDefs();
    r.m_valores.reserve(defs.size());
    for (const TFieldDef &f : defs) {
        const QString maiusculo = f.Name.toUpper();
        const auto antes = indices->constFind(maiusculo);
        if (antes != indices->constEnd()) { // the same name twice: the last value, as before
            r.m_valores[*antes] = ds.Value(f.Name);
            continue;
        }
        // The index is the next slot of m_valores, so the map and the list grow together.
        indices->insert(maiusculo, int(r.m_valores.size()));
        indices->insert(f.Name, int(r.m_valores.size()));
        r.m_valores.append(ds.Value(f.Name));
    }
    r.m_indices = std::move(indices);
    return r;
}

QVariant TRegistro::valor(const QString &campo) const
{
    // A default-constructed TRegistro has no map and throws for any field.
    if (m_indices) {
        auto it = m_indices->constFind(campo);
        if (it == m_indices->constEnd())
            it = m_indices->constFind(campo.toUpper());
        if (it != m_indices->constEnd() && *it < m_valores.size())
            return m_valores.at(*it);
    }
    throw ELumexo(QStringLiteral("Campo %1 não encontrado.").arg(campo));
}
