#include "nfe/NFeRTXT.h"

#include "core/Erro.h"
#include "core/PaginaCodigo.h"
#include "nfe/BuscaTexto.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace {

// A date or time part taken by position (1-based); nullopt when it is not a plain number.
std::optional<int> parte(const QString &s, int pos, int tam)
{
    const QStringView p = QStringView(s).mid(pos - 1, tam);
    if (p.size() != tam || !BuscaTexto::SoDigitos(p))
        return std::nullopt;
    return p.toInt();
}

// year-month-day with hyphens in characters 1 to 10.
std::optional<QDate> lerData(const QString &s)
{
    const auto a = parte(s, 1, 4), m = parte(s, 6, 2), d = parte(s, 9, 2);
    if (!a || !m || !d)
        return std::nullopt;
    const QDate data(*a, *m, *d);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

std::optional<QTime> lerHora(const QString &s, int pos)
{
    const auto h = parte(s, pos, 2), m = parte(s, pos + 3, 2), seg = parte(s, pos + 6, 2);
    if (!h || !m || !seg)
        return std::nullopt;
    const QTime t(*h, *m, *seg);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// The decimal rule of the XML reader on the trimmed text, in C form ("12.50", "1e2"); nullopt when it
// is not such a number.
std::optional<QString> textoDecimal(const QString &valor)
{
    QVarLengthArray<char, 64> c;
    if (!TLeitor::FormaCDecimal(QStringView(valor).trimmed(), c))
        return std::nullopt;
    return QString::fromLatin1(c.constData());
}

std::optional<Currency> lerMoeda(const QString &valor)
{
    const auto s = textoDecimal(valor);
    if (!s)
        return std::nullopt;
    if (!s->contains(u'e', Qt::CaseInsensitive))
        return Currency::parse(*s); // exact; nullopt beyond the money range
    bool ok = false;
    const double d = s->toDouble(&ok); // QString::toDouble always reads the C form
    if (!ok || !std::isfinite(d) || std::fabs(d) >= 9.0e14)
        return std::nullopt;
    return Currency::fromDouble(d);
}

std::optional<double> lerReal(const QString &valor)
{
    const auto s = textoDecimal(valor);
    if (!s)
        return std::nullopt;
    bool ok = false;
    const double d = s->toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString semBrancosIniciais(QStringView v)
{
    qsizetype i = 0;
    while (i < v.size() && v[i].unicode() <= 32)
        ++i;
    return v.mid(i).toString();
}

} // namespace

// ---------------------------------------------------------------------------------------------------

TNFeRTXT::TNFeRTXT(TNFe &nfe) : NFe(nfe) {}

QStringList TNFeRTXT::Linhas(const QByteArray &bytes)
{
    QByteArray dados = bytes;
    QString texto;
    if (dados.startsWith("\xEF\xBB\xBF")) {
        texto = QString::fromUtf8(dados.mid(3));
    } else {
        // Files are written either in UTF-8 or in the Windows code page; only valid UTF-8 is taken as such.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        texto = utf8.decode(dados);
        if (utf8.hasError())
            texto = PaginaCodigo::deAnsi(dados);
    }
    // CRLF, LF and a lone CR all end a line; one pass, so a large file costs what it weighs.
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c != u'\n' && c != u'\r')
            continue;
        linhas.append(texto.mid(inicio, i - inicio));
        if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    // The line break that ends the last line does not start another.
    if (inicio < n)
        linhas.append(texto.mid(inicio));
    return linhas;
}

bool TNFeRTXT::CarregarArquivo(const QString &CaminhoArquivo)
{
    ConteudoArquivo.clear();
    if (!QFileInfo(CaminhoArquivo).isFile())
        return false;
    QFile arquivo(CaminhoArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    ConteudoArquivo = Linhas(arquivo.readAll());
    return true;
}

void TNFeRTXT::CarregarConteudo(const QByteArray &bytes)
{
    ConteudoArquivo = Linhas(bytes);
}

bool TNFeRTXT::PareceTxt(const QStringList &linhas)
{
    if (linhas.isEmpty())
        return false;
    const QString &primeira = linhas.first();
    if (!primeira.startsWith(QLatin1StringView("NOTAFISCAL")) && !primeira.startsWith(QLatin1StringView("NOTA FISCAL"))
        && !primeira.contains(QLatin1StringView("NOTAFISCAL|")))
        return false;
    const QString versao = linhas.size() > 1 ? linhas[1].mid(2, 4) : QString();
    return TLayoutTXT::DaVersao(versao) != nullptr;
}

bool TNFeRTXT::PareceTxt(const QByteArray &bytes)
{
    // The first line decides most files without decoding anything: whether it is read as UTF-8 or in
    // the code page, its ASCII characters are its ASCII bytes, and no other byte becomes one. An XML
    // file written on one line would otherwise be decoded whole for each question.
    const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qsizetype fimPrimeira = bom;
    while (fimPrimeira < bytes.size() && bytes[fimPrimeira] != '\n' && bytes[fimPrimeira] != '\r')
        ++fimPrimeira;
    const QByteArray primeira = QByteArray::fromRawData(bytes.constData() + bom, fimPrimeira - bom);
    if (!primeira.startsWith("NOTAFISCAL") && !primeira.startsWith("NOTA FISCAL") && !primeira.contains("NOTAFISCAL|"))
        return false;
    // Only the first two lines matter; a large XML file need not be split whole.
    const qsizetype fim = bytes.indexOf('\n', bytes.indexOf('\n') + 1);
    return PareceTxt(Linhas(fim < 0 ? bytes : bytes.left(fim)));
}

bool TNFeRTXT::LerTxt()
{
    if (!PareceTxt(ConteudoArquivo))
        return false;
    const QString versao = ConteudoArquivo[1].mid(2, 4);
    const TLayoutTXT *layout = TLayoutTXT::DaVersao(versao);
    // The Id runs from the eighth character to the next "|": writers end the line with one or more
    // fields after it, which are not part of the key.
    QString id = ConteudoArquivo[1].mid(7);
    if (const qsizetype barra = id.indexOf(u'|'); barra >= 0)
        id.truncate(barra);

    if (versao != u"4.00") {
        lerTodos(NFe, layout, versao, id);
        return true;
    }

    // Version 4.00 is written in more than one way. The table of the version comes first; when it does
    // not fit the file (a field does not convert, or the items get no four-digit CFOP), the other
    // known ways are tried on a copy of the untouched document and the first that fits is kept.
    const TNFe inicial = NFe;
    std::exception_ptr falha;
    try {
        lerTodos(NFe, layout, versao, id);
        if (cfopsValidos(NFe))
            return true;
    } catch (const ELumexo &) {
        falha = std::current_exception();
    }
    for (const TLayoutTXT *dialeto : TLayoutTXT::Dialetos400()) {
        TNFe tentativa = inicial;
        try {
            lerTodos(tentativa, dialeto, versao, id);
        } catch (const ELumexo &) {
            continue;
        }
        if (!cfopsValidos(tentativa))
            continue;
        NFe = std::move(tentativa);
        m_doc = &NFe;
        return true;
    }
    m_layout = layout;
    m_doc = &NFe;
    if (falha)
        std::rethrow_exception(falha); // the document stays as the version's own table left it
    return true;
}

void TNFeRTXT::lerTodos(TNFe &doc, const TLayoutTXT *layout, const QString &versao, const QString &id)
{
    m_doc = &doc;
    m_layout = layout;
    doc.infNFe.ID = id;
    doc.infNFe.SetVersao(versao.toDouble()); // "1.10" .. "4.00": always the C form
    m_v = doc.infNFe.Versao();
    m_temYA01 = false;
    if (layout->PagamentoEmYA01())
        for (const QString &linha : std::as_const(ConteudoArquivo))
            if (linha.startsWith(QLatin1StringView("YA01|"), Qt::CaseInsensitive)) {
                m_temYA01 = true;
                break;
            }
    for (int i = 1; i < ConteudoArquivo.size(); ++i) {
        m_linha = i + 1;
        Registro = u'§' + ConteudoArquivo[i] + u'|';
        LerRegistro();
    }
}

bool TNFeRTXT::cfopsValidos(const TNFe &doc) const
{
    for (const TDetCollectionItem &item : doc.Det) {
        const QString &cfop = item.Prod.CFOP;
        if (cfop.size() != 4 || !BuscaTexto::SoDigitos(cfop))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Fields

QString TNFeRTXT::valor(QLatin1StringView nome) const
{
    if (!m_camposLayout)
        return QString();
    const int p = TLayoutTXT::PosicaoEm(*m_camposLayout, nome);
    if (p <= 0 || p >= m_partes.size())
        return QString();
    return semBrancosIniciais(m_partes[p]);
}

void TNFeRTXT::falhaCampo(QLatin1StringView nome, const QString &valor) const
{
    throw ELumexo(QStringLiteral("Erro ao ler o campo ") + nome + QStringLiteral(". Conteúdo inválido = ") + valor);
}

void TNFeRTXT::falhaRegistro(const QString &falta) const
{
    throw ELumexo(QStringLiteral("Erro ao ler o registro %1 (linha %2): %3").arg(ID).arg(m_linha).arg(falta));
}

QString TNFeRTXT::str(const char *nome) const
{
    const QLatin1StringView n(nome);
    const QString v = valor(n);
    try {
        return TLeitor::ResolveReferencias(v); // the same references as in the XML
    } catch (const ELumexo &) {
        falhaCampo(n, v);
    }
}

QString TNFeRTXT::esp(const char *nome) const
{
    return valor(QLatin1StringView(nome));
}

int TNFeRTXT::inteiro(const char *nome) const
{
    const QLatin1StringView n(nome);
    const QString v = valor(n);
    qint64 r = 0;
    for (QChar c : v) {
        if (c < u'0' || c > u'9')
            continue;
        r = r * 10 + (c.unicode() - u'0');
        if (r > std::numeric_limits<int>::max())
            falhaCampo(n, v);
    }
    return int(r);
}

Currency TNFeRTXT::dec(const char *nome) const
{
    const QLatin1StringView n(nome);
    const QString v = valor(n);
    // A leading "0" makes the empty value zero and a signed one invalid.
    const auto r = lerMoeda(u'0' + v);
    if (!r)
        falhaCampo(n, v);
    return *r;
}

double TNFeRTXT::real(const char *nome) const
{
    const QLatin1StringView n(nome);
    const QString v = valor(n);
    const auto r = lerReal(u'0' + v);
    if (!r)
        falhaCampo(n, v);
    return *r;
}

TDateTime TNFeRTXT::data(const char *nome) const
{
    const QLatin1StringView n(nome);
    const QString v = valor(n);
    if (v.isEmpty())
        return 0;
    const auto d = lerData(v);
    if (!d)
        falhaCampo(n, v);
    return DataHora::deData(*d);
}

TDateTime TNFeRTXT::dataHora(const char *nome) const
{
    const QLatin1StringView n(nome);
    const QString v = valor(n);
    if (v.isEmpty())
        return 0;
    const auto d = lerData(v);
    const auto h = lerHora(v, 12);
    if (!d || !h)
        falhaCampo(n, v);
    return DataHora::deDataHora(QDateTime(*d, *h));
}

TDateTime TNFeRTXT::hora(const char *nome) const
{
    const QLatin1StringView n(nome);
    const QString v = valor(n);
    if (v.isEmpty())
        return 0;
    const auto h = lerHora(v, 1);
    if (!h)
        falhaCampo(n, v);
    return DataHora::deHora(*h);
}

QVariant TNFeRTXT::LerCampo(const QString &nome, TpcnTipoCampo tipo)
{
    const QByteArray n = nome.toLatin1();
    switch (tipo) {
    case tcStr:
        return str(n.constData());
    case tcEsp:
        return esp(n.constData());
    case tcInt:
        return inteiro(n.constData());
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe10:
        return real(n.constData());
    case tcDat:
        return data(n.constData());
    case tcDatHor:
        return dataHora(n.constData());
    case tcHor:
        return hora(n.constData());
    default:
        falhaCampo(QLatin1StringView(n), valor(QLatin1StringView(n)));
    }
}

TDetCollectionItem &TNFeRTXT::ultimoItem() const
{
    if (m_doc->Det.Count() == 0)
        falhaRegistro(QStringLiteral("não há item antes dele (falta o registro H)."));
    return m_doc->Det[m_doc->Det.Count() - 1];
}
