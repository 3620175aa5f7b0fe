#include "nfe/ValidaNFe.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <vector>

#include "nfe/NFe.h"
#include "nfe/TextoAnsi.h"

namespace ValidaNFe {

namespace {

// What a valid NF-e allows, by the first letter of a value's element name followed by a capital:
// money (vProd, vNF, vDup ...: 13 integer digits), quantities (qCom, qTrib ...) and rates (pICMS,
// pMVAST ...). None of them is ever negative.
struct Faixa {
    char16_t inicial;
    double limite;
    const char *oque;
};
constexpr Faixa kFaixas[] = {
    {u'v', 1e13, "valor"},
    {u'q', 1e12, "quantidade"},
    {u'p', 1e6, "percentual"},
};
// Quantity times unit price of an item: its total must fit the money range of vProd.
constexpr double kMaiorTotalItem = 1e13;

const Faixa *faixaDe(const char *nome)
{
    // The second letter a capital: the ASCII test of the names the document model uses.
    if (!nome[0] || !(nome[1] >= 'A' && nome[1] <= 'Z'))
        return nullptr;
    for (const Faixa &f : kFaixas)
        if (char16_t(nome[0]) == f.inicial)
            return &f;
    return nullptr;
}

QString numeroTexto(double v)
{
    return std::isfinite(v) && std::fabs(v) < 1e15 ? QString::number(v, 'f', 4) : QString::number(v, 'g', 6);
}

// Walks the document model (see NFe.h) checking every number it holds.
class Verificador {
public:
    QStringList problemas;

    template <class G> void grupo(const G &g) { g.visita(*this); }

    void operator()(const char *, const QString &) {}
    void operator()(const char *, int) {}
    void data(const char *, double) {}
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char *, E)
    {
    }
    void operator()(const char *nome, Currency v) { confere(nome, v.toDouble()); }
    void operator()(const char *nome, double v) { confere(nome, v); }
    template <class G>
        requires requires(const G &g, Verificador &v) { g.visita(v); }
    void operator()(const char *nome, const G &g)
    {
        m_caminho.push_back({nome, 0});
        g.visita(*this);
        m_caminho.pop_back();
    }
    template <class T> void operator()(const char *nome, const TColecao<T> &c)
    {
        for (int i = 0; i < c.Count(); ++i) {
            m_caminho.push_back({nome, i + 1});
            c[i].visita(*this);
            m_caminho.pop_back();
        }
    }

private:
    // A step of the path: a group's name, with its 1-based position when it is an item of a list.
    struct Passo {
        const char *nome;
        int indice;
    };

    // Every number of every item passes here: the path is spelled out only for a problem.
    void confere(const char *nome, double v)
    {
        if (!std::isfinite(v)) {
            problemas.append(QStringLiteral("%1 não é um número finito: %2.").arg(onde(nome), numeroTexto(v)));
            return;
        }
        const Faixa *f = faixaDe(nome);
        if (!f)
            return;
        if (v < 0)
            problemas.append(QStringLiteral("Número negativo em %1 (%2): %3.").arg(onde(nome), QString::fromUtf8(f->oque), numeroTexto(v)));
        else if (v >= f->limite)
            problemas.append(QStringLiteral("Número fora da faixa de uma NF-e em %1 (%2): %3.").arg(onde(nome), QString::fromUtf8(f->oque), numeroTexto(v)));
    }

    // "det[2]/imposto/ICMS/vBC": where a field is.
    QString onde(const char *nome) const
    {
        QString r;
        for (const Passo &p : m_caminho) {
            r += QString::fromLatin1(p.nome);
            if (p.indice > 0)
                r += u'[' + QString::number(p.indice) + u']';
            r += u'/';
        }
        return r + QString::fromLatin1(nome);
    }

    std::vector<Passo> m_caminho;
};

// Check digit of modulo 11 over the characters' codes minus 48, weights 2 to `maiorPeso` repeated
// from the right; remainders 0 and 1 give 0.
int digitoModulo11(QStringView base, int maiorPeso)
{
    int soma = 0, peso = 2;
    for (qsizetype i = base.size() - 1; i >= 0; --i) {
        soma += (base[i].unicode() - 48) * peso;
        peso = peso == maiorPeso ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool soDigitos(QStringView s)
{
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

// A CNPJ or CPF as the document writes it, marks and blanks dropped.
QString semMarcas(const QString &documento)
{
    QString r;
    for (const QChar c : documento)
        if (c.isLetterOrNumber())
            r += c;
    return r;
}

void confereDocumento(QStringList &problemas, const char *quem, const QString &documento)
{
    const QString d = semMarcas(documento);
    const bool valido = d.size() == 14 ? CNPJValido(d) : d.size() == 11 && CPFValido(d);
    if (!valido)
        problemas.append(QStringLiteral("CNPJ/CPF do %1 inválido (%2): dígitos verificadores ou tamanho não conferem.")
                             .arg(QString::fromUtf8(quem), documento));
}

// Undeclared entities (&aacute;) are left to the loader: as "&amp;" they cannot stop the check.
QString semEntidadesNaoDeclaradas(const QString &texto)
{
    static const QStringList predefinidas = {QStringLiteral("amp"), QStringLiteral("lt"), QStringLiteral("gt"),
                                            QStringLiteral("quot"), QStringLiteral("apos")};
    QString r;
    r.reserve(texto.size() + 64);
    qsizetype de = 0;
    for (qsizetype p = texto.indexOf(u'&'); p >= 0; p = texto.indexOf(u'&', p + 1)) {
        qsizetype f = p + 1;
        while (f < texto.size() && f - p < 40 && (texto[f].isLetterOrNumber() || texto[f] == u'_' || texto[f] == u'.' || texto[f] == u'-'))
            ++f;
        if (f == p + 1 || f >= texto.size() || texto[f] != u';' || !texto[p + 1].isLetter())
            continue;
        if (predefinidas.contains(texto.mid(p + 1, f - p - 1)))
            continue;
        r += QStringView(texto).mid(de, p + 1 - de);
        r += QStringLiteral("amp;");
        de = p + 1;
    }
    r += QStringView(texto).mid(de);
    return r;
}

} // namespace

QString ErroDeXml(const QByteArray &bytes)
{
    // The text as the loader takes it: UTF-8 when it is valid UTF-8, else the system code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        texto = TextoAnsi::DeAnsi(bytes);
    if (texto.startsWith(QChar(0xFEFF)))
        texto[0] = u' ';
    // The declaration names an encoding the text no longer has: blanked, lines kept.
    const qsizetype ini = texto.indexOf(QLatin1String("<?xml"));
    if (ini >= 0 && QStringView(texto).left(ini).trimmed().isEmpty()) {
        const qsizetype fim = texto.indexOf(QLatin1String("?>"), ini);
        if (fim > 0)
            for (qsizetype i = ini; i < fim + 2; ++i)
                if (texto[i] != u'\n')
                    texto[i] = u' ';
    }
    // One root around everything, on the first line, so that documents one after another pass.
    const QString documento = semEntidadesNaoDeclaradas(texto);
    QXmlStreamReader leitor(QStringLiteral("<r>") + documento + QStringLiteral("</r>"));
    int profundidade = 0;
    QString causa;
    while (!leitor.atEnd() && causa.isEmpty()) {
        switch (leitor.readNext()) {
        case QXmlStreamReader::StartElement:
            ++profundidade;
            break;
        case QXmlStreamReader::EndElement:
            --profundidade;
            break;
        case QXmlStreamReader::Characters:
            // Only blanks may stand between documents.
            if (profundidade == 1 && !leitor.isWhitespace())
                causa = QStringLiteral("texto fora de qualquer tag");
            break;
        default:
            break;
        }
    }
    if (causa.isEmpty() && !leitor.hasError())
        return {};
    const qint64 coluna = leitor.lineNumber() == 1 ? qMax<qint64>(1, leitor.columnNumber() - 3) : leitor.columnNumber();
    if (causa.isEmpty())
        causa = leitor.error() == QXmlStreamReader::PrematureEndOfDocumentError || leitor.characterOffset() > 3 + documento.size()
            ? QStringLiteral("o arquivo termina antes de fechar suas tags")
            : QStringLiteral("marcação inválida: %1").arg(leitor.errorString());
    return QStringLiteral("O arquivo não é um XML bem formado: erro na linha %1, coluna %2 (%3).")
        .arg(leitor.lineNumber())
        .arg(coluna)
        .arg(causa);
}

bool CNPJValido(QStringView cnpj)
{
    if (cnpj.size() != 14 || !soDigitos(cnpj.mid(12)))
        return false;
    for (const QChar c : cnpj.left(12))
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')))
            return false;
    const int d1 = digitoModulo11(cnpj.left(12), 9);
    const QString base13 = cnpj.left(12).toString() + QString::number(d1);
    const int d2 = digitoModulo11(base13, 9);
    return cnpj[12].unicode() - u'0' == d1 && cnpj[13].unicode() - u'0' == d2;
}

bool CPFValido(QStringView cpf)
{
    if (cpf.size() != 11 || !soDigitos(cpf))
        return false;
    const int d1 = digitoModulo11(cpf.left(9), 11);
    const int d2 = digitoModulo11(cpf.left(9).toString() + QString::number(d1), 11);
    return cpf[9].unicode() - u'0' == d1 && cpf[10].unicode() - u'0' == d2;
}

QStringList Problemas(const TNFe &nfe)
{
    Verificador v;
    v.grupo(nfe);
    QStringList problemas = v.problemas;
    // Letters alone read as no number: an invoice numbered 0 does not exist.
    if (nfe.Ide.nNF <= 0)
        problemas.append(QStringLiteral("Número da nota (nNF) ausente ou inválido."));
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TProd &p = nfe.Det[i].Prod;
        const double total = p.qCom.toDouble() * p.vUnCom;
        if (std::isfinite(total) && total >= kMaiorTotalItem)
            problemas.append(QStringLiteral("Det[%1]/Prod: quantidade vezes valor unitário fora da faixa de uma NF-e (%2 x %3).")
                                 .arg(i + 1)
                                 .arg(p.qCom.toString(4), numeroTexto(p.vUnCom)));
    }
    if (!nfe.Emit.CNPJCPF.trimmed().isEmpty())
        confereDocumento(problemas, "emitente", nfe.Emit.CNPJCPF.trimmed());
    const TDest &d = nfe.Dest;
    const bool temDestinatario = !d.xNome.trimmed().isEmpty() || !d.EnderDest.xLgr.trimmed().isEmpty() || !d.EnderDest.xMun.trimmed().isEmpty();
    const bool estrangeiro = d.EnderDest.UF.trimmed().compare(QLatin1String("EX"), Qt::CaseInsensitive) == 0
        || (d.EnderDest.cPais != 0 && d.EnderDest.cPais != 1058) || !d.idEstrangeiro.trimmed().isEmpty();
    if (!d.CNPJCPF.trimmed().isEmpty())
        confereDocumento(problemas, "destinatário", d.CNPJCPF.trimmed());
    else if (temDestinatario && !estrangeiro)
        problemas.append(QStringLiteral("Destinatário sem CNPJ nem CPF e sem endereço no exterior."));
    return problemas;
}

} // namespace ValidaNFe
