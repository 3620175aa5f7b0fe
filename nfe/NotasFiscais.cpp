#include "nfe/NotasFiscais.h"

#include "core/Erro.h"
#include "nfe/BuscaTexto.h"
#include "nfe/TextoAnsi.h"

#include "nfe/Substitui.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <span>

namespace {

// Bytes decoded as UTF-8; taken in the system code page when they are not valid UTF-8 (or decode to
// nothing).
QString DecodificaBytes(const QByteArray &bytes)
{
    QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString r = decodificador.decode(bytes);
    if (decodificador.hasError() || r.isEmpty())
        return TextoAnsi::DeAnsi(bytes);
    return r;
}

// Text that arrived in the system code page, decoded as UTF-8 (see DecodificaBytes).
QString DecodificaUtf8(const QString &texto8bits) { return DecodificaBytes(TextoAnsi::ParaAnsi(texto8bits)); }

// The UTF-8 text without its XML declaration, in the system code page.
QString PreparaUtf8(QString texto)
{
    const qsizetype ini = texto.indexOf(QLatin1String("<?"));
    const qsizetype fim = ini < 0 ? -1 : texto.indexOf(QLatin1String("?>"), ini);
    if (fim >= 0)
        texto.remove(ini, fim + 2 - ini);
    return TextoAnsi::AjustaAnsi(texto);
}

// Named and numbered entities that the documents use, resolved before the reader sees the text.
const char *const Entidades[][2] = {
    {"&amp;", "&"},          {"&lt;", "<"},           {"&gt;", ">"},           {"&quot;", "\""},
    {"&#39;", "'"},          {"&aacute;", "\u00e1"},  {"&Aacute;", "\u00c1"},  {"&acirc;", "\u00e2"},
    {"&Acirc;", "\u00c2"},   {"&atilde;", "\u00e3"},  {"&Atilde;", "\u00c3"},  {"&agrave;", "\u00e0"},
    {"&Agrave;", "\u00c0"},  {"&eacute;", "\u00e9"},  {"&Eacute;", "\u00c9"},  {"&ecirc;", "\u00ea"},
    {"&Ecirc;", "\u00ca"},   {"&iacute;", "\u00ed"},  {"&Iacute;", "\u00cd"},  {"&oacute;", "\u00f3"},
    {"&Oacute;", "\u00d3"},  {"&otilde;", "\u00f5"},  {"&Otilde;", "\u00d5"},  {"&ocirc;", "\u00f4"},
    {"&Ocirc;", "\u00d4"},   {"&uacute;", "\u00fa"},  {"&Uacute;", "\u00da"},  {"&uuml;", "\u00fc"},
    {"&Uuml;", "\u00dc"},    {"&ccedil;", "\u00e7"},  {"&Ccedil;", "\u00c7"},  {"&apos;", "'"},
};

// Next position of a fixed text at or after `de`, remembered so that a text cut from the front many
// times is scanned only once.
struct Marcador {
    QStringView agulha;
    qsizetype pos = -2; // -2: not searched yet, -1: absent from here on
    qsizetype proxima(const QString &w, qsizetype de)
    {
        if (pos == -2 || (pos >= 0 && pos < de))
            pos = BuscaTexto::Acha(w, agulha, de);
        return pos;
    }
};

bool Branco(QChar c) { return c.unicode() <= 32; }

enum class Declaracao { Nenhuma, Utf8, Outra };

// The encoding the XML declaration at the start of the bytes names, however it is quoted or spaced.
Declaracao CodificacaoDeclarada(const QByteArray &bytes)
{
    const QByteArray inicio = bytes.left(256);
    const qsizetype ini = inicio.indexOf("<?xml");
    if (ini < 0 || ini > 4) // only a byte order mark may come before the declaration
        return Declaracao::Nenhuma;
    const qsizetype fim = inicio.indexOf("?>", ini);
    if (fim < 0)
        return Declaracao::Nenhuma;
    const QByteArray decl = inicio.mid(ini, fim - ini).toLower();
    qsizetype p = decl.indexOf("encoding");
    if (p < 0)
        return Declaracao::Nenhuma;
    p += 8;
    while (p < decl.size() && (decl[p] == ' ' || decl[p] == '=' || decl[p] == '"' || decl[p] == '\''))
        ++p;
    const QByteArray nome = decl.mid(p, 5);
    return nome == "utf-8" || nome.startsWith("utf8") ? Declaracao::Utf8 : Declaracao::Outra;
}

// Valid UTF-8 holding letters outside ASCII (pure ASCII reads the same either way); empty otherwise.
QString Utf8Valido(const QByteArray &bytes)
{
    bool ascii = true;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return {};
    QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString r = decodificador.decode(bytes);
    return decodificador.hasError() ? QString() : r;
}

} // namespace

void AbreParaLeitura(QFile &arquivo)
{
    if (arquivo.open(QIODevice::ReadOnly))
        return;
    const QFileInfo info(arquivo.fileName());
    const QString causa = !info.exists() ? QStringLiteral("o arquivo não existe.")
                          : info.isDir() ? QStringLiteral("é uma pasta, não um arquivo.")
                                         : QStringLiteral("sem permissão de leitura.");
    throw ELumexo(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(arquivo.fileName(), causa));
}

bool DeclaraUtf8(QStringView texto)
{
    return texto.left(50).contains(QLatin1String("encoding=\"utf-8\""), Qt::CaseInsensitive);
}

NotaFiscal::NotaFiscal(const TConfiguracaoNFe &config) : NFeR(NFe)
{
    NFe.Ide.tpNF = tnSaida;
    NFe.Ide.indPag = ipVista;
    NFe.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
    NFe.Ide.modelo = config.modelo;
    NFe.infNFe.SetVersao(config.versao);
    NFe.Ide.tpAmb = config.tpAmb;
    NFe.Ide.tpEmis = config.tpEmis;
    NFe.Ide.tpImp = config.tpImp;
}

bool NotaFiscal::LerXML(const QString &AXML)
{
    const bool utf8 = DeclaraUtf8(AXML);
    XMLOriginal = utf8 ? AXML : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + AXML;
    XMLAssinado = BuscaTexto::ContemSemCaixa(XMLOriginal, u"<signature") ? XMLOriginal : QString();

    QString texto = utf8 ? DecodificaUtf8(AXML) : AXML;
    // Each entity is replaced once over the whole text, "&amp;" first, so "&amp;lt;" ends as "<" and
    // "&amp;amp;" as "&amp;" (the field reader resolves one more level). Only the entities present
    // after the first pass need one.
    if (texto.contains(u'&')) {
        SubstituiTodos(texto, QLatin1StringView(Entidades[0][0]), u"&");
        QSet<QString> presentes;
        for (qsizetype p = texto.indexOf(u'&'); p >= 0; p = texto.indexOf(u'&', p + 1)) {
            const qsizetype pv = QStringView(texto).mid(p, 10).indexOf(u';');
            if (pv > 0)
                presentes.insert(texto.mid(p, pv + 1));
        }
        for (const auto &e : std::span(Entidades).subspan(1))
            if (presentes.contains(QLatin1String(e[0])))
                SubstituiTodos(texto, QLatin1StringView(e[0]), QString::fromUtf8(e[1]));
    }
    // The reader works on the 8-bit form of the document.
    NFeR.Leitor.SetArquivo(TextoAnsi::AjustaAnsi(texto));
    return NFeR.LerXml();
}

NotaFiscal &TNotasFiscais::Add()
{
    m_notas.push_back(std::make_unique<NotaFiscal>(Configuracao));
    return *m_notas.back();
}

NotaFiscal &TNotasFiscais::Items(int i)
{
    if (i < 0 || i >= Count())
        throw ELumexo(QStringLiteral("Índice %1 fora da lista de %2 notas.").arg(i).arg(Count()));
    return *m_notas[size_t(i)];
}

bool TNotasFiscais::LoadFromFile(const QString &CaminhoArquivo, bool)
{
    QFile arquivo(CaminhoArquivo);
    AbreParaLeitura(arquivo);
    const int antes = Count();
    const bool ok = carregaBytes(arquivo.readAll());
    if (ok)
        for (int i = antes; i < Count(); ++i)
            m_notas[size_t(i)]->NomeArq = CaminhoArquivo;
    return ok;
}

bool TNotasFiscais::LoadFromStream(QIODevice &AStream, bool)
{
    if (!AStream.isOpen() && !AStream.open(QIODevice::ReadOnly))
        throw ELumexo(QStringLiteral("Não foi possível ler o fluxo de dados: %1").arg(AStream.errorString()));
    AStream.seek(0);
    return carregaBytes(AStream.readAll());
}

bool TNotasFiscais::carregaBytes(const QByteArray &bytes)
{
    // The same as LoadFromString over the bytes taken in the system code page, without converting
    // the whole text there and back when it declares UTF-8.
    if (DeclaraUtf8(TextoAnsi::DeAnsi(bytes.left(50))))
        return separaELe(PreparaUtf8(DecodificaBytes(bytes)));
    // A file that names no encoding is UTF-8 by the XML rules, and some writers name UTF-8 with single
    // quotes or blanks. Taken byte by byte in the system code page, their accented names would reach
    // the ERP garbled ("Ã§"), so valid UTF-8 in such a file is read as UTF-8.
    const Declaracao declarada = CodificacaoDeclarada(bytes);
    if (declarada != Declaracao::Outra) {
        const QString texto = Utf8Valido(bytes);
        if (!texto.isEmpty())
            return separaELe(declarada == Declaracao::Utf8 ? PreparaUtf8(texto) : TextoAnsi::AjustaAnsi(texto));
    }
    return separaELe(TextoAnsi::AjustaAnsi(TextoAnsi::DeAnsi(bytes)));
}

bool TNotasFiscais::LoadFromString(const QString &AXMLString, bool)
{
    if (DeclaraUtf8(AXMLString))
        return separaELe(PreparaUtf8(DecodificaUtf8(AXMLString)));
    return separaELe(TextoAnsi::AjustaAnsi(AXMLString));
}

bool TNotasFiscais::separaELe(const QString &W)
{
    // W is cut from the front, document by document: [ini, fim) is what is left of it.
    qsizetype ini = 0, fim = W.size();
    Marcador nfe{u"</NFe>"};
    Marcador nfeProc{u"</nfeProc>"};
    Marcador procNFe{u"</procNFe>"};
    int lidos = 0;
    for (;;) {
        const qsizetype N = nfe.proxima(W, ini);
        if (N < 0 || N >= fim)
            break;
        qsizetype P = nfeProc.proxima(W, ini);
        if (P < 0 || P >= fim)
            P = procNFe.proxima(W, ini);
        // The document runs through its closing tag and one character more; the rest starts at that
        // character.
        qsizetype corte = (P < 0 || P >= fim) ? N + 6 : P + 10;
        if (++lidos > MaxDocumentos)
            throw ELumexo(QStringLiteral("O texto contém mais de %1 documentos NF-e. Arquivo recusado.").arg(MaxDocumentos));
        const QString documento = W.mid(ini, std::min(corte + 1, fim) - ini);
        ini = std::min(corte, fim);
        while (ini < fim && Branco(W[ini]))
            ++ini;
        while (fim > ini && Branco(W[fim - 1]))
            --fim;
        Add().LerXML(documento);
    }
    return Count() > 0;
}
