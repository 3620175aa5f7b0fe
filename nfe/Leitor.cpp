#include "nfe/Leitor.h"

#include "core/Erro.h"
#include "nfe/BuscaTexto.h"
#include "nfe/IndiceTags.h"
#include "nfe/Substitui.h"

#include <QDate>
#include <QVarLengthArray>
#include <QTime>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

struct TLeitor::Texto {
    QString original;
    QString maiusculas; // filled on first use
    bool temMaiusculas = false;
    std::unique_ptr<TIndiceTags> indice; // built on first use

    // A field name read before in this text: its closing word "/NAME" in upper case and the index's
    // lists of "<NAME>" and "</NAME>" (any letter case). The items of a document read the same names
    // over and over: the names are looked up in the index once, not once per item.
    struct Campo {
        static constexpr qsizetype Max = 31;
        const char16_t *origem = nullptr; // where the name was read from (a literal, mostly): the slot
        qsizetype n = 0;
        char16_t fecha[Max + 1];
        int32_t abre = -1, fechaLista = -1;
    };
    std::unique_ptr<std::array<Campo, 128>> campos; // made on first use

    explicit Texto(QString t) : original(std::move(t)) {}
    const TIndiceTags &indiceTags()
    {
        if (!indice)
            indice = std::make_unique<TIndiceTags>(original);
        return *indice;
    }
    const QString &emMaiusculas()
    {
        if (!temMaiusculas) {
            maiusculas = BuscaTexto::MaiusculasAscii(original);
            temMaiusculas = true;
        }
        return maiusculas;
    }
};

namespace {

// 1-based position of `agulha` in `texto`, 0 when absent (the convention of the algorithms).
qsizetype Pos(QStringView agulha, QStringView texto, qsizetype de = 1)
{
    if (de < 1)
        de = 1;
    if (de > texto.size())
        return 0;
    const qsizetype p = BuscaTexto::Acha(texto, agulha, de - 1);
    return p < 0 ? 0 : p + 1;
}

// A part of a date or time: a number, strictly.
int Parte(QStringView conteudo, qsizetype p, qsizetype n, bool &ok)
{
    const QStringView s = BuscaTexto::Copia(conteudo, p, n);
    if (!BuscaTexto::SoDigitos(s)) {
        ok = false;
        return 0;
    }
    return s.toInt();
}

[[noreturn]] void FalhaData(QStringView conteudo, const char *oque)
{
    throw ELumexo(QStringLiteral("'%1' não é %2 válida.").arg(conteudo.toString(), QString::fromUtf8(oque)));
}

TDateTime Data(QStringView c, qsizetype pa, qsizetype pm, qsizetype pd, qsizetype na = 4)
{
    bool ok = true;
    const int a = Parte(c, pa, na, ok), m = Parte(c, pm, 2, ok), d = Parte(c, pd, 2, ok);
    const QDate data(a, m, d);
    if (!ok || !data.isValid() || a < 1)
        FalhaData(c, "uma data");
    return DataHora::deData(data);
}

TDateTime Hora(QStringView c, qsizetype ph, qsizetype pm, qsizetype ps)
{
    bool ok = true;
    const int h = Parte(c, ph, 2, ok), m = Parte(c, pm, 2, ok), s = Parte(c, ps, 2, ok);
    if (!ok || !QTime::isValid(h, m, s, 0))
        FalhaData(c, "uma hora");
    return DataHora::deHora(QTime(h, m, s));
}

TDateTime DataMaisHora(TDateTime data, TDateTime hora)
{
    return data >= 0 ? data + hora : data - hora;
}

} // namespace

QStringView TLeitor::Trecho::vista() const
{
    return texto ? QStringView(texto->original).mid(ini, tam) : QStringView();
}

QStringView TLeitor::Trecho::maiusculas() const
{
    return texto ? QStringView(texto->emMaiusculas()).mid(ini, tam) : QStringView();
}

TLeitor::TLeitor() : m_base(std::make_shared<Texto>(QString()))
{
    m_arquivo = Trecho{m_base, 0, 0};
}

QString TLeitor::Arquivo() const
{
    if (m_arquivo.ini == 0 && m_arquivo.tam == m_arquivo.texto->original.size())
        return m_arquivo.texto->original;
    return m_arquivo.vista().toString();
}

void TLeitor::SetArquivo(const QString &texto)
{
    // The document comes back after its items were read: keep its text, index and upper-case form.
    if (!texto.isSharedWith(m_base->original)) {
        if (m_reserva && texto.isSharedWith(m_reserva->original)) {
            std::swap(m_base, m_reserva);
        } else {
            if (!m_reserva || m_base->original.size() >= m_reserva->original.size())
                m_reserva = m_base;
            m_base = std::make_shared<Texto>(texto);
        }
    }
    m_arquivo = Trecho{m_base, 0, m_base->original.size()};
}

void TLeitor::SetArquivoParte(qsizetype ini, qsizetype tam)
{
    const qsizetype n = m_base->original.size();
    ini = std::clamp<qsizetype>(ini, 0, n);
    m_arquivo = Trecho{m_base, ini, std::clamp<qsizetype>(tam, 0, n - ini)};
}

QStringView TLeitor::TextoBase() const { return m_base->original; }

QString TLeitor::Grupo() const { return m_grupo.vista().toString(); }

void TLeitor::SetGrupo(const QString &texto)
{
    // The whole document is stored often: share its text, index and upper-case form.
    if (texto.isSharedWith(m_base->original))
        m_grupo = Trecho{m_base, 0, texto.size()};
    else
        m_grupo = Trecho{std::make_shared<Texto>(texto), 0, texto.size()};
}

qsizetype TLeitor::PosTag(const Trecho &t, bool dobrado, QStringView palavra, QChar delimitador)
{
    if (!t.texto || t.tam == 0)
        return 0;
    if (t.tam <= JanelaCurta) {
        // Reading a short window (a group whose closing tag is missing leaves one) costs less than
        // hashing the word; it gives the index's answer, as the index holds every '<' + word + delimiter.
        const char16_t *d = QStringView(t.texto->original).utf16() + t.ini;
        const char16_t *p = palavra.utf16();
        const qsizetype m = palavra.size();
        const char16_t dl = delimitador.unicode();
        auto dobra = [dobrado](char16_t c) { return dobrado ? BuscaTexto::MaiusculaAscii(c) : c; };
        for (qsizetype k = 0; k + m + 2 <= t.tam; ++k) {
            if (d[k] != u'<')
                continue;
            qsizetype i = 0;
            while (i < m && dobra(d[k + 1 + i]) == p[i])
                ++i;
            if (i == m && dobra(d[k + 1 + m]) == dl)
                return k + 1;
        }
        return 0;
    }
    const qsizetype k = t.texto->indiceTags().Primeira(dobrado, palavra, delimitador, t.ini, t.ini + t.tam);
    if (k >= 0)
        return k - t.ini + 1;
    if (k == -1)
        return 0;
    // Not a piece the index knows: scan for it.
    QString agulha;
    agulha.reserve(palavra.size() + 2);
    agulha.append(u'<').append(palavra).append(delimitador);
    return Pos(agulha, dobrado ? t.maiusculas() : t.vista());
}

QString TLeitor::Nivel(int n) const
{
    return n >= 0 && n <= 10 ? m_niveis[size_t(n)].vista().toString() : QString();
}

QString TLeitor::rExtrai(int nivel, QStringView tagAbre, QStringView tagFecha, int ocorrencia)
{
    return Extrai(nivel, tagAbre, tagFecha, ocorrencia) ? Grupo() : QString();
}

bool TLeitor::Extrai(int nivel, QStringView tagAbre, QStringView tagFecha, int ocorrencia)
{
    if (nivel < 1 || nivel > 10)
        throw ELumexo(QStringLiteral("Nível de grupo inválido: %1 (use de 1 a 10).").arg(nivel));
    m_niveis[0] = m_arquivo;
    const QStringView O = Apara(tagAbre);
    const QStringView C = Apara(tagFecha).isEmpty() ? O : Apara(tagFecha);
    const qsizetype L = C.size();
    // "</C>" is '<' + "/C" + '>' for the tag index.
    QVarLengthArray<char16_t, 80> bufC(C.size() + 1);
    bufC[0] = u'/';
    std::copy(C.utf16(), C.utf16() + C.size(), bufC.data() + 1);
    const QStringView barraC(bufC.data(), bufC.size());

    Trecho t = m_niveis[size_t(nivel - 1)];
    m_grupo = Trecho{};

    // Skip the earlier occurrences: keep what follows each first closing tag. Resume where the
    // previous call on the same text and tag stopped when it asked for an earlier occurrence.
    const int pular = ocorrencia - 1;
    Salto &salto = m_saltos[size_t(nivel)];
    int pulados = 0;
    if (pular > 0 && salto.texto == t.texto && salto.ini == t.ini && salto.tam == t.tam && salto.fecha == barraC
        && salto.pulados <= pular) {
        pulados = salto.pulados;
        const qsizetype avanco = salto.posicao - t.ini;
        t.ini += avanco;
        t.tam -= avanco;
    } else {
        if (pular > 0)
            salto = Salto{t.texto, t.ini, t.tam, barraC.toString(), 0, t.ini};
    }
    for (; pulados < pular; ++pulados) {
        if (t.tam == 0) {
            pulados = pular; // nothing is left to cut
            break;
        }
        const qsizetype avanco = std::min(PosTag(t, false, barraC, u'>') + L + 2, t.tam);
        t.ini += avanco;
        t.tam -= avanco;
    }
    if (pular > 0) {
        salto.pulados = pulados;
        salto.posicao = t.ini;
    }

    // Cut after the first closing tag ("</C>", else "</C:").
    qsizetype p = PosTag(t, false, barraC, u'>');
    if (p == 0)
        p = PosTag(t, false, barraC, u':');
    t.tam = std::min(t.tam, p + L + 3);

    // Find the opening tag: plain, with attributes, or with a namespace suffix.
    qsizetype q = PosTag(t, false, O, u'>');
    if (q == 0)
        q = PosTag(t, false, O, u' ');
    if (q == 0)
        q = PosTag(t, false, O, u':');
    if (q == 0)
        return false;
    // The window now starts at the opening tag, inside the piece already searched for the closing
    // one: when the opening comes first, the first closing in the window is the one found above.
    if (p == 0 || q <= p) {
        p = p == 0 ? 0 : p - (q - 1);
        t.ini += q - 1;
        t.tam -= q - 1;
    } else {
        t.ini += q - 1;
        t.tam -= q - 1;
        p = PosTag(t, false, barraC, u'>');
        if (p == 0)
            p = PosTag(t, false, barraC, u':');
    }
    t.tam = std::min(t.tam, p + L + 2);
    while (t.tam > 0 && t.vista().back().unicode() <= 32)
        --t.tam;
    m_niveis[size_t(nivel)] = t;
    m_grupo = t;
    return t.tam > 0;
}

QStringView TLeitor::conteudo(QStringView tag, QStringView tagParar)
{
    if (m_grupo.tam == 0)
        return {};
    const QStringView nome = Apara(tag);
    if (m_grupo.tam > JanelaCurta && tagParar.isEmpty() && nome.size() > 0 && nome.size() <= Texto::Campo::Max) {
        // The same lookups as below, with the lists of the name kept from its earlier readings.
        Texto &texto = *m_grupo.texto;
        const TIndiceTags &indice = texto.indiceTags();
        if (!texto.campos)
            texto.campos = std::make_unique<std::array<Texto::Campo, 128>>();
        const qsizetype m = nome.size();
        const char16_t *d = nome.utf16();
        const auto endereco = reinterpret_cast<uintptr_t>(d);
        Texto::Campo &c = (*texto.campos)[((endereco >> 1) ^ (endereco >> 8)) & 127];
        bool mesmo = c.origem == d && c.n == m;
        for (qsizetype k = 0; mesmo && k < m; ++k)
            mesmo = c.fecha[k + 1] == BuscaTexto::MaiusculaAscii(d[k]);
        if (!mesmo) {
            c.origem = d;
            c.n = m;
            c.fecha[0] = u'/';
            for (qsizetype k = 0; k < m; ++k)
                c.fecha[k + 1] = BuscaTexto::MaiusculaAscii(d[k]);
            c.abre = indice.Lista(QStringView(c.fecha + 1, m), u'>');
            c.fechaLista = c.abre < 0 ? c.abre : indice.Lista(QStringView(c.fecha, m + 1), u'>');
        }
        if (c.abre >= 0 && c.fechaLista >= 0) {
            const qsizetype g0 = m_grupo.ini, g1 = m_grupo.ini + m_grupo.tam;
            const qsizetype i = indice.PrimeiraNaLista(c.abre, true, QStringView(c.fecha + 1, m), u'>', g0, g1);
            if (i < 0)
                return {};
            const qsizetype e = indice.PrimeiraNaLista(c.fechaLista, true, QStringView(c.fecha, m + 1), u'>', g0, g1);
            // 1-based positions in the group, 0 when absent, as PosTag gives them.
            const qsizetype s = i - g0 + 1 + m + 2;
            const qsizetype fim = e < 0 ? 0 : e - g0 + 1;
            return Apara(BuscaTexto::Copia(m_grupo.vista(), s, fim - s));
        }
        if (c.abre == -1)
            return {};
        // Not a name the index holds: the general way below.
    }
    // "/" followed by the tag in upper case: the closing tag's word, and after its slash the opening one.
    QVarLengthArray<char16_t, 80> buf(nome.size() + 1);
    buf[0] = u'/';
    for (qsizetype k = 0; k < nome.size(); ++k)
        buf[k + 1] = BuscaTexto::MaiusculaAscii(nome[k].unicode());
    const QStringView T(buf.data() + 1, nome.size());
    const qsizetype i = PosTag(m_grupo, true, T, u'>');
    qsizetype j = i;
    if (!Apara(tagParar).isEmpty()) {
        j = PosTag(m_grupo, true, BuscaTexto::MaiusculasAscii(Apara(tagParar)), u'>');
        if (j == 0)
            j = i;
    }
    if (i > 0 && j >= i) {
        const qsizetype s = i + T.size() + 2;
        const qsizetype e = PosTag(m_grupo, true, QStringView(buf.data(), buf.size()), u'>');
        return Apara(BuscaTexto::Copia(m_grupo.vista(), s, e - s));
    }
    return {};
}

QString TLeitor::Conteudo(QStringView tag, QStringView tagParar) { return conteudo(tag, tagParar).toString(); }

QString TLeitor::rTexto(TpcnTipoCampo tipo, QStringView tag, QStringView tagParar)
{
    const QStringView c = conteudo(tag, tagParar);
    switch (tipo) {
    case tcStr:
        return ResolveReferencias(c);
    case tcEsp:
        return c.toString();
    default:
        return rCampo(tipo, tag, tagParar).toString();
    }
}

int TLeitor::rInteiro(QStringView tag, QStringView tagParar)
{
    const QStringView c = conteudo(tag, tagParar);
    // The digits alone make the number, whatever else the text holds.
    constexpr uint64_t Maximo = uint64_t(std::numeric_limits<int>::max());
    uint64_t v = 0;
    for (QChar ch : c)
        if (ch >= u'0' && ch <= u'9' && v <= Maximo)
            v = v * 10 + (ch.unicode() - u'0');
    // A number too large for the field is an impossible value, never a zero.
    if (v > Maximo)
        throw ELumexo(QStringLiteral("Tag <%1> com número inteiro fora da faixa: %2").arg(tag.toString(), Apara(c).toString()));
    return int(v);
}

double TLeitor::rDecimal(QStringView tag, QStringView tagParar)
{
    const QStringView c = conteudo(tag, tagParar);
    // Most decimal fields read are absent: the content is already trimmed.
    if (c.isEmpty())
        return 0.0;
    double v = 0;
    if (ConverteDecimal(c, v))
        return v;
    // Blanks alone are an empty element; anything else that is not a finite number ("abc",
    // "Infinity", "nan", "1e999") is refused rather than read as zero.
    if (Apara(c).isEmpty())
        return 0.0;
    throw ELumexo(QStringLiteral("Tag <%1> com valor que não é um número: %2").arg(tag.toString(), Apara(c).toString()));
}

TDateTime TLeitor::rData(TpcnTipoCampo tipo, QStringView tag, QStringView tagParar)
{
    const QStringView c = conteudo(tag, tagParar);
    if (c.isEmpty())
        return 0;
    switch (tipo) {
    case tcDat:
        return Data(c, 1, 6, 9);
    case tcDatHor:
        return DataMaisHora(Data(c, 1, 6, 9), Hora(c, 12, 15, 18));
    case tcHor:
        return Hora(c, 1, 4, 7);
    case tcDatCFe:
        return Data(c, 1, 5, 7);
    case tcHorCFe:
        return Hora(c, 1, 3, 5);
    case tcDatVcto:
        return Data(c, 7, 4, 1);
    case tcDatHorCFe:
        return DataMaisHora(Data(c, 1, 5, 7), Hora(c, 9, 11, 13));
    default:
        return rCampo(tipo, tag, tagParar).toDouble();
    }
}

QVariant TLeitor::rCampo(TpcnTipoCampo tipo, QStringView tag, QStringView tagParar)
{
    switch (tipo) {
    case tcStr:
    case tcEsp:
        return rTexto(tipo, tag, tagParar);
    case tcInt:
        return rInteiro(tag, tagParar);
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe10:
        return rDecimal(tag, tagParar);
    case tcDat:
    case tcDatHor:
    case tcHor:
    case tcDatCFe:
    case tcHorCFe:
    case tcDatVcto:
    case tcDatHorCFe:
        return rData(tipo, tag, tagParar);
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
        break;
    }
    throw ELumexo(QStringLiteral("Tag <%1> com conteúdo inválido. %2")
                      .arg(BuscaTexto::MaiusculasAscii(Apara(tag)), conteudo(tag, tagParar).toString()));
}

QString TLeitor::rCampoCNPJCPF(QStringView tagParar)
{
    QString r = rTexto(tcStr, u"CNPJ", tagParar);
    if (Apara(r).isEmpty())
        r = rTexto(tcStr, u"CPF", tagParar);
    return r;
}

QString TLeitor::rAtributo(QStringView atributo, QStringView tag)
{
    const QStringView nome = Apara(atributo);
    const QStringView t = Apara(tag);
    const QStringView g = m_grupo.vista();
    if (nome.isEmpty())
        return {};
    const qsizetype o = t.isEmpty() ? 0 : Pos(t, g);
    qsizetype a = Pos(nome, g);
    if (o > 0 && a < o)
        a = Pos(nome, g, o);
    if (a == 0)
        return {};
    QStringView s = Apara(g.mid(a - 1 + nome.size()));
    const qsizetype aspasDuplas = s.indexOf(u'"');
    QChar aspa;
    if (aspasDuplas >= 0)
        aspa = u'"';
    const qsizetype aspaSimples = aspasDuplas >= 0 ? s.left(aspasDuplas).indexOf(u'\'') : s.indexOf(u'\'');
    if (aspaSimples >= 0)
        aspa = u'\'';
    if (aspa.isNull())
        return {};
    s = Apara(s.mid(s.indexOf(aspa) + 1));
    const qsizetype fim = s.indexOf(aspa);
    if (fim <= 0)
        return {};
    return ResolveReferencias(s.left(fim));
}

QString TLeitor::ResolveReferencias(QStringView texto)
{
    // Most fields have no reference: a plain loop finds that for less than a library search call.
    bool temReferencia = false;
    const char16_t *d = texto.utf16();
    for (qsizetype i = 0, n = texto.size(); i < n; ++i)
        temReferencia |= d[i] == u'&';
    if (!temReferencia)
        return Apara(texto).toString();
    QString r = texto.toString();
    if (r.contains(u'&')) {
        SubstituiTodos(r, QLatin1StringView("&amp;"), u"&");
        SubstituiTodos(r, QLatin1StringView("&lt;"), u"<");
        SubstituiTodos(r, QLatin1StringView("&gt;"), u">");
        SubstituiTodos(r, QLatin1StringView("&quot;"), u"\"");
        SubstituiTodos(r, QLatin1StringView("&#39;"), u"'");
    }
    // Hexadecimal references, two digits per character, decoded in one pass over the text: the
    // buffer holds [0, w) already decoded and [rd, n) still to read. A decoded character can start a
    // new reference with what follows (a decoded '&' before "#x41;"), so the last characters written
    // go back in front of what is left to read.
    if (!r.contains(QLatin1String("&#x")))
        return Apara(r).toString();
    QChar *b = r.data();
    qsizetype w = 0, rd = 0;
    const qsizetype n = r.size();
    for (;;) {
        const qsizetype p = r.indexOf(QLatin1String("&#x"), rd);
        if (p < 0)
            break;
        const qsizetype pv = r.indexOf(u';', p);
        const qsizetype fim = pv < 0 ? n : pv + 1;
        const QString peca(b + p, fim - p);
        QString hex = peca;
        hex.remove(QLatin1String("&#x"));
        hex.remove(u';');
        QString chars;
        for (qsizetype i = 0; i < hex.size(); i += 2) {
            const QStringView par = QStringView(hex).mid(i, 2);
            bool ok = false;
            const uint codigo = par.toUInt(&ok, 16);
            if (!ok || par.startsWith(u'+') || par.startsWith(u'-') || par.front().isSpace())
                throw ELumexo(QStringLiteral("Referência de caractere inválida: \"%1\" (\"%2\" não é hexadecimal).")
                                  .arg(peca, par.toString()));
            chars += QChar(char16_t(codigo));
        }
        std::copy(b + rd, b + p, b + w);
        w += p - rd;
        std::copy(chars.cbegin(), chars.cend(), b + w);
        w += chars.size();
        const qsizetype volta = std::min<qsizetype>(w, 2 + chars.size());
        std::copy_backward(b + w - volta, b + w, b + fim);
        w -= volta;
        rd = fim - volta;
    }
    std::copy(b + rd, b + n, b + w);
    w += n - rd;
    r.truncate(w);
    return Apara(r).toString();
}

bool TLeitor::FormaCDecimal(QStringView s, QVarLengthArray<char, 64> &numero)
{
    numero.clear();
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        numero.append(char(s[i++].unicode()));
    int digitos = 0;
    while (i < n && s[i] >= u'0' && s[i] <= u'9') {
        numero.append(char(s[i++].unicode()));
        ++digitos;
    }
    if (i < n && (s[i] == u'.' || s[i] == u',')) {
        numero.append('.');
        ++i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            numero.append(char(s[i++].unicode()));
            ++digitos;
        }
    }
    if (digitos == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        numero.append('e');
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            numero.append(char(s[i++].unicode()));
        int exp = 0;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            numero.append(char(s[i++].unicode()));
            ++exp;
        }
        if (exp == 0)
            return false;
    }
    if (i != n)
        return false;
    numero.append('\0');
    return true;
}

bool TLeitor::ConverteDecimal(QStringView texto, double &valor)
{
    const QStringView s = Apara(texto);
    {
        // Common case without strtod: [sign] digits [sep digits] whose digits fit a double exactly;
        // dividing by an exact power of ten rounds once, as strtod does.
        static constexpr double Potencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const char16_t *d = s.utf16();
        const qsizetype n = s.size();
        qsizetype i = 0;
        const bool negativo = i < n && d[i] == u'-';
        if (i < n && (d[i] == u'+' || d[i] == u'-'))
            ++i;
        uint64_t mantissa = 0;
        int digitos = 0, casas = 0;
        for (; i < n && d[i] >= u'0' && d[i] <= u'9' && digitos < 16; ++i, ++digitos)
            mantissa = mantissa * 10 + (d[i] - u'0');
        if (i < n && (d[i] == u'.' || d[i] == u',')) {
            for (++i; i < n && d[i] >= u'0' && d[i] <= u'9' && digitos < 16; ++i, ++digitos, ++casas)
                mantissa = mantissa * 10 + (d[i] - u'0');
        }
        if (i == n && digitos > 0 && mantissa <= (uint64_t(1) << 53) && casas <= 22) {
            const double v = double(mantissa) / Potencias[casas];
            valor = negativo ? -v : v;
            return true;
        }
    }
    QVarLengthArray<char, 64> numero;
    if (!FormaCDecimal(s, numero))
        return false;
    const double v = std::strtod(numero.constData(), nullptr);
    if (!std::isfinite(v))
        return false;
    valor = v;
    return true;
}
