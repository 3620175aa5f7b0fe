#include "posting/ValoresPostagem.h"

#include <QDateTime>
#include <cmath>

#include "core/Erro.h"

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
    if (v.metaType() == QMetaType::fromType<Currency>())
        return int(v.value<Currency>().raw() / 10000);
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        if (!ok && !v.toString().trimmed().isEmpty())
            throw ELumexo(QStringLiteral("O valor \"%1\" não é um número inteiro.").arg(v.toString()));
        return n;
    }
    return int(std::llround(v.toDouble()));
}

QDate data(const QVariant &v)
{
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
    for (const TFieldDef &f : ds.FieldDefs())
        r.m_valores.insert(f.Name.toUpper(), ds.Value(f.Name));
    return r;
}

QVariant TRegistro::valor(const QString &campo) const
{
    const auto it = m_valores.constFind(campo.toUpper());
    if (it == m_valores.constEnd())
        throw ELumexo(QStringLiteral("Campo %1 não encontrado.").arg(campo));
    return *it;
}
