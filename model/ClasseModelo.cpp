/*
 * Builds, on first use, one registry of model classes from the generated class and column tables,
 * indexed by class name and by table, and creates TClasseBase objects that hold one QVariant per
 * property. Every value written through DefinePropriedade or DefineValor is converted to the
 * property's declared type, and null or invalid input becomes that type's empty value. A
 * TClasseBase keeps a pointer to its class, so the class must outlive it; classes from the
 * registry last for the whole run.
 */
#include "model/ClasseModelo.h"

#include <QHash>

#include "core/Currency.h"
#include "core/DataHora.h"
#include "core/Erro.h"
#include "model/ClassesGeradas.h"

QString NomeTipoPropriedade(TTipoPropriedade tipo)
{
    switch (tipo) {
    case TTipoPropriedade::String: return QStringLiteral("string");
    case TTipoPropriedade::Integer: return QStringLiteral("Integer");
    case TTipoPropriedade::Currency: return QStringLiteral("Currency");
    case TTipoPropriedade::DateTime: return QStringLiteral("TDateTime");
    case TTipoPropriedade::Boolean: return QStringLiteral("Boolean");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

namespace {

// Any letter other than I, C, D or B maps to String.
TTipoPropriedade tipoGerado(char c)
{
    switch (c) {
    case 'I': return TTipoPropriedade::Integer;
    case 'C': return TTipoPropriedade::Currency;
    case 'D': return TTipoPropriedade::DateTime;
    case 'B': return TTipoPropriedade::Boolean;
    default: return TTipoPropriedade::String;
    }
}

// The value every new object starts with, and what null or invalid input is converted to.
QVariant valorVazio(TTipoPropriedade tipo)
{
    switch (tipo) {
    case TTipoPropriedade::String: return QString();
    case TTipoPropriedade::Integer: return 0;
    case TTipoPropriedade::Currency: return QVariant::fromValue(Currency());
    case TTipoPropriedade::DateTime: return TDateTime(0);
    case TTipoPropriedade::Boolean: return false;
    }
    return {};
}

double comoDouble(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    return v.toDouble();
}

QVariant converte(TTipoPropriedade tipo, const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return valorVazio(tipo);
    switch (tipo) {
    case TTipoPropriedade::String: return v.toString();
    // Rounded to the nearest whole number and then narrowed to int; 2.6 becomes 3.
    case TTipoPropriedade::Integer: return int(qRound64(comoDouble(v)));
    case TTipoPropriedade::Currency:
        // A Currency is kept as it is, with no round trip through double.
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v;
        return QVariant::fromValue(Currency::fromDouble(comoDouble(v)));
    case TTipoPropriedade::DateTime:
        if (v.metaType().id() == QMetaType::QDate)
            return DataHora::deData(v.toDate());
        if (v.metaType().id() == QMetaType::QDateTime)
            return DataHora::deDataHora(v.toDateTime());
        // Any other value is stored as a plain double.
        return comoDouble(v);
    case TTipoPropriedade::Boolean: return v.toBool();
    }
    return v;
}

// Built once from the generated data; lives for the whole run like the platform's registry.
struct Registro {
    // porNome and porTabela map to positions in classes.
    QList<TClasseModelo> classes;
    QHash<QString, int> porNome;
    QHash<int, int> porTabela;

    Registro()
    {
        // Each generated class owns the column slice [primeira, primeira + quantidade) of
        // kColunasGeradas.
        classes.reserve(kQuantidadeClassesGeradas);
        for (int i = 0; i < kQuantidadeClassesGeradas; ++i) {
            const ClasseGerada &g = kClassesGeradas[i];
            TClasseModelo c;
            c.Nome = NomeClasseModelo(g.tabela);
            c.Tabela = g.tabela;
            c.Propriedades.reserve(g.quantidade);
            for (int p = g.primeira; p < g.primeira + g.quantidade; ++p) {
                const ColunaGerada &col = kColunasGeradas[p];
                TPropriedadeModelo prop;
                prop.Nome = QString::fromUtf8(col.propriedade);
                prop.Tipo = tipoGerado(col.tipo);
                // A previous attribute name is added first, with the name as its title, so the
                // current column is always the last entry in Atributos.
                if (col.atributoAnterior) {
                    const QString anterior = QString::fromUtf8(col.atributoAnterior);
                    prop.Atributos.append(TCampoModel(anterior, anterior, false));
                }
                const QString coluna = QString::fromUtf8(col.coluna);
                // A null title falls back to the column name.
                prop.Atributos.append(TCampoModel(coluna, col.titulo ? QString::fromUtf8(col.titulo) : coluna, false));
                c.Propriedades.append(prop);
            }
            // The size before the append is the position c will take. A repeated name or table
            // replaces the earlier entry in the hash, so lookups find the later class.
            porNome.insert(c.Nome, int(classes.size()));
            porTabela.insert(int(g.tabela), int(classes.size()));
            classes.append(c);
        }
    }
};

const Registro &registro()
{
    // Built on the first call and never modified afterwards, so pointers into classes stay valid
    // for the whole run.
    static const Registro r;
    return r;
}

} // namespace

// Exact, case-sensitive linear search; the first match wins.
int TClasseModelo::IndicePropriedade(const QString &nome) const
{
    for (int i = 0; i < Propriedades.size(); ++i)
        if (Propriedades.at(i).Nome == nome)
            return i;
    return -1;
}

std::unique_ptr<TClasseBase> TClasseModelo::Cria() const
{
    return std::make_unique<TClasseBase>(*this);
}

TClasseBase::TClasseBase(const TClasseModelo &classe) : m_classe(&classe)
{
    m_valores.reserve(classe.Propriedades.size());
    for (const TPropriedadeModelo &p : classe.Propriedades)
        m_valores.append(valorVazio(p.Tipo));
}

QVariant TClasseBase::Propriedade(const QString &nome) const
{
    const int i = m_classe->IndicePropriedade(nome);
    // An unknown name gives an invalid QVariant, whereas DefinePropriedade throws.
    return i < 0 ? QVariant() : m_valores.at(i);
}

void TClasseBase::DefinePropriedade(const QString &nome, const QVariant &valor)
{
    const int i = m_classe->IndicePropriedade(nome);
    if (i < 0)
        throw ELumexo(QStringLiteral("A classe %1 não tem a propriedade %2.").arg(m_classe->Nome, nome));
    DefineValor(i, valor);
}

void TClasseBase::DefineValor(int indice, const QVariant &valor)
{
    // indice must be a valid property position of the class.
    m_valores[indice] = converte(m_classe->Propriedades.at(indice).Tipo, valor);
}

const TClasseModelo *ProcuraClasseModelo(const QString &nomeClasse)
{
    const Registro &r = registro();
    const auto it = r.porNome.constFind(nomeClasse);
    return it == r.porNome.constEnd() ? nullptr : &r.classes.at(*it);
}

const TClasseModelo *ClasseModeloDaTabela(TTabelas tabela)
{
    const Registro &r = registro();
    const auto it = r.porTabela.constFind(int(tabela));
    return it == r.porTabela.constEnd() ? nullptr : &r.classes.at(*it);
}

QList<const TClasseModelo *> ClassesModelo()
{
    QList<const TClasseModelo *> todas;
    // Listed in the order of the generated table.
    for (const TClasseModelo &c : registro().classes)
        todas.append(&c);
    return todas;
}
