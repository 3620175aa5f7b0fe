/*
 * Serializes an NFe document tree to compact JSON bytes. Each group type has a const visita that
 * calls the visitor once per field with a name and a value. EscritorJson is that visitor: it picks
 * an overload by value type and recurses into nested groups and collections. One comma flag,
 * shared across nesting levels, decides whether a separator goes before the next key.
 */
#include "nfe/NFeJson.h"

#include <QLocale>

#include <cmath>

namespace {

// A type qualifies when its const visita accepts an int lvalue, so visita has to be generic over
// the visitor type.
template <class G>
concept Grupo = requires(const G &g, int &v) { g.visita(v); };

class EscritorJson {
public:
    explicit EscritorJson(QByteArray &saida) : m_saida(saida) {}

    // The flag is reset so the first key inside gets no comma, then cleared so the parent's next
    // key does.
    template <Grupo G> void objeto(const G &g)
    {
        m_saida += '{';
        m_primeiro = true;
        g.visita(*this);
        m_saida += '}';
        m_primeiro = false;
    }

    void operator()(const char *nome, const QString &v)
    {
        chave(nome);
        m_saida += TextoJson(v);
    }
    void operator()(const char *nome, int v)
    {
        chave(nome);
        m_saida += QByteArray::number(v);
    }
    void operator()(const char *nome, Currency v)
    {
        chave(nome);
        // The amount is written as a quoted string with four decimals, not as a JSON number.
        m_saida += '"' + v.toString(4).toLatin1() + '"';
    }
    void operator()(const char *nome, double v)
    {
        chave(nome);
        // NaN and infinities have no JSON form, so they become null; finite values use the
        // shortest round-tripping digits.
        m_saida += std::isfinite(v) ? QByteArray::number(v, 'g', QLocale::FloatingPointShortest) : QByteArray("null");
    }
    void data(const char *nome, TDateTime v)
    {
        chave(nome);
        const QDateTime dh = DataHora::paraDataHora(v);
        // A zero date counts as absent and is written as null.
        if (v == 0 || !dh.isValid())
            m_saida += "null";
        else
            m_saida += '"' + dh.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '"';
    }
    template <EnumNFe E> void operator()(const char *nome, E v)
    {
        chave(nome);
        m_saida += '"';
        m_saida += NomeEnum(v);
        m_saida += '"';
    }
    template <Grupo G> void operator()(const char *nome, const G &g)
    {
        chave(nome);
        objeto(g);
    }
    // Each item is written through objeto, so T must satisfy Grupo; an empty collection yields [].
    template <class T> void operator()(const char *nome, const TColecao<T> &c)
    {
        chave(nome);
        m_saida += '[';
        bool primeiro = true;
        for (const T &item : c) {
            if (!primeiro)
                m_saida += ',';
            primeiro = false;
            objeto(item);
        }
        m_saida += ']';
        m_primeiro = false;
    }

private:
    void chave(const char *nome)
    {
        if (!m_primeiro)
            m_saida += ',';
        m_primeiro = false;
        m_saida += '"';
        m_saida += nome;
        m_saida += "\":";
    }

    QByteArray &m_saida;
    bool m_primeiro = true;
};

} // namespace

QByteArray TextoJson(const QString &texto)
{
    QByteArray r;
    const QByteArray u = texto.toUtf8();
    r.reserve(u.size() + 2);
    r += '"';
    // The UTF-8 bytes are scanned one at a time, and multibyte sequences pass through unchanged.
    for (char c : u) {
        switch (c) {
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                r += buf;
            } else {
                r += c;
            }
        }
    }
    r += '"';
    return r;
}

QByteArray NFeParaJson(const TNFe &nfe)
{
    QByteArray saida;
    EscritorJson escritor(saida);
    escritor.objeto(nfe);
    return saida;
}
