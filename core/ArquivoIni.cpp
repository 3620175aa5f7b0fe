/*
 * Reads and rewrites single INI values straight from the file bytes, without building any
 * in-memory structure. The bytes are decoded through the code page and split into Linha offset
 * records. Every lookup walks those records from the matching section header up to the next
 * header. comValor splices the encoded new text into the original byte array between two offsets,
 * so every byte outside that range is kept. Le and Grava wrap valor and comValor with file
 * reading; Grava validates the names and value first and writes through QSaveFile only when the
 * bytes change.
 */
#include "core/ArquivoIni.h"

#include <QFile>
#include <QSaveFile>

#include <QList>

#include "core/Erro.h"
#include "core/PaginaCodigo.h"

namespace {

// One line of the file. Offsets are the same in the bytes and in the decoded text, because the
// code page maps every byte to exactly one character.
struct Linha {
    qsizetype inicio;   // first character
    qsizetype fimTexto; // after the last character before the line end
    qsizetype fim;      // after the line end
};

// Splits at '\n' and keeps a preceding '\r' out of fimTexto. For "a\r\nb" the records are {0,1,3}
// and {3,4,4}. A last line without a break has fim == fimTexto, and comValor uses that to tell
// that the file has no final line end. A text ending in '\n' gives no empty trailing record, and
// an empty text gives no records.
QList<Linha> linhas(const QString &texto)
{
    QList<Linha> r;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    while (inicio < n) {
        qsizetype quebra = texto.indexOf(u'\n', inicio);
        if (quebra < 0) {
            r.append({inicio, n, n});
            break;
        }
        // The quebra > inicio test keeps an empty line from looking one character before its own
        // start.
        const qsizetype fimTexto = quebra > inicio && texto[quebra - 1] == u'\r' ? quebra - 1 : quebra;
        r.append({inicio, fimTexto, quebra + 1});
        inicio = quebra + 1;
    }
    return r;
}

bool ehBranco(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The section name when the line is a section header.
std::optional<QString> nomeSecao(QStringView linha)
{
    // A line is a header whenever its trimmed text starts with '['. Without a ']' the rest of the
    // line is the name, so "[Geral" and "[Geral] ; x" both give "Geral".
    const QStringView t = linha.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype fecha = t.indexOf(u']');
    return (fecha < 0 ? t.mid(1) : t.mid(1, fecha - 1)).trimmed().toString();
}

// Where the key and its value sit in a "key=value" line.
struct Par {
    QStringView chave;
    qsizetype inicioValor; // offset in the file
};

std::optional<Par> par(const QString &texto, const Linha &l)
{
    const QStringView linha = QStringView(texto).mid(l.inicio, l.fimTexto - l.inicio);
    const QStringView t = linha.trimmed();
    // Blank lines and ';' comment lines never count as pairs, even when they contain '='.
    if (t.isEmpty() || t.startsWith(u';'))
        return std::nullopt;
    // The key ends at the first '=', so a value may itself contain '='. Leading blanks are
    // skipped, so for "A = b" the value starts at 'b' and a rewrite keeps the " = " spacing.
    const qsizetype igual = linha.indexOf(u'=');
    if (igual < 0)
        return std::nullopt;
    qsizetype inicioValor = l.inicio + igual + 1;
    while (inicioValor < l.fimTexto && ehBranco(texto[inicioValor]))
        ++inicioValor;
    return Par{linha.left(igual).trimmed(), inicioValor};
}

// Index of the first header line of the section, or -1.
qsizetype achaSecao(const QString &texto, const QList<Linha> &ls, const QString &secao)
{
    // Only the first matching header is returned, so the keys of a repeated section later in the
    // file are never read or written.
    for (qsizetype i = 0; i < ls.size(); ++i) {
        const auto nome = nomeSecao(QStringView(texto).mid(ls[i].inicio, ls[i].fimTexto - ls[i].inicio));
        if (nome && nome->compare(secao.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool ehCabecalho(const QString &texto, const Linha &l)
{
    return nomeSecao(QStringView(texto).mid(l.inicio, l.fimTexto - l.inicio)).has_value();
}

QString tiraAspas(QString v)
{
    // Quotes come off only when both ends hold the same quote character; a lone '"' is returned as
    // it is.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

QString quebraDoArquivo(const QByteArray &conteudo)
{
    // The first line end decides the style: '\n' after anything other than '\r' gives LF. CRLF is
    // used for a file with no '\n', for one starting with '\n', and for an empty file.
    const qsizetype n = conteudo.indexOf('\n');
    if (n > 0 && conteudo[n - 1] != '\r')
        return QStringLiteral("\n");
    return QStringLiteral("\r\n");
}

bool temQuebra(const QString &s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

void validaNomes(const QString &secao, const QString &chave, const QString &valor)
{
    // Refuses text the reader could not find again: a section containing ']' would be cut short, a
    // key with '=' would split early, a key starting with '[' or ';' would read as a header or
    // comment, and a line break would split the line. Any text that PaginaCodigo::ajustaAnsi
    // alters is refused as well.
    const QString chaveLimpa = chave.trimmed();
    if (secao.trimmed().isEmpty() || secao.contains(u']') || temQuebra(secao))
        throw ELumexo(QStringLiteral("Não foi possível gravar a configuração: a seção \"%1\" não é válida.").arg(secao));
    if (chaveLimpa.isEmpty() || chave.contains(u'=') || chaveLimpa.startsWith(u'[') || chaveLimpa.startsWith(u';')
        || temQuebra(chave))
        throw ELumexo(QStringLiteral("Não foi possível gravar a configuração: a chave \"%1\" não é válida.").arg(chave));
    if (temQuebra(valor))
        throw ELumexo(QStringLiteral("Não foi possível gravar a configuração %1: o valor tem quebra de linha.")
                          .arg(chaveLimpa));
    for (const QString *s : {&secao, &chave, &valor})
        if (PaginaCodigo::ajustaAnsi(*s) != *s)
            throw ELumexo(QStringLiteral("Não foi possível gravar a configuração %1: o valor \"%2\" tem caracteres "
                                         "que o arquivo não comporta.").arg(chaveLimpa, *s));
}

} // namespace

std::optional<QString> ArquivoIni::valor(const QByteArray &conteudo, const QString &Secao, const QString &Chave)
{
    const QString texto = PaginaCodigo::deAnsi(conteudo);
    const QList<Linha> ls = linhas(texto);
    const qsizetype s = achaSecao(texto, ls, Secao);
    if (s < 0)
        return std::nullopt;
    // The scan stops at the next header line. Chave is compared trimmed and without case, and the
    // value is trimmed before its quotes are removed.
    for (qsizetype i = s + 1; i < ls.size() && !ehCabecalho(texto, ls[i]); ++i) {
        const auto p = par(texto, ls[i]);
        if (p && p->chave.compare(QStringView(Chave).trimmed(), Qt::CaseInsensitive) == 0)
            return tiraAspas(texto.mid(p->inicioValor, ls[i].fimTexto - p->inicioValor).trimmed());
    }
    return std::nullopt;
}

QByteArray ArquivoIni::comValor(const QByteArray &conteudo, const QString &Secao, const QString &Chave,
                                const QString &Valor)
{
    validaNomes(Secao, Chave, Valor);
    const QString texto = PaginaCodigo::deAnsi(conteudo);
    const QList<Linha> ls = linhas(texto);
    const QString quebra = quebraDoArquivo(conteudo);
    // The new line has no blanks around '=' and stores Valor exactly as given, without quotes.
    const QString linhaNova = Chave.trimmed() + u'=' + Valor;

    // Replaces only the byte range [de, ate) of the original contents and encodes just the new
    // text.
    auto troca = [&](qsizetype de, qsizetype ate, const QString &novo) {
        return conteudo.left(de) + PaginaCodigo::paraAnsi(novo) + conteudo.mid(ate);
    };

    const qsizetype s = achaSecao(texto, ls, Secao);
    // A missing section is appended at the end of the file, after a line end if there is none and
    // a blank line if the last line has text. For "[A]\r\nx=1" and section B the result is
    // "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n".
    if (s < 0) {
        QString fim;
        if (!texto.isEmpty()) {
            if (!texto.endsWith(u'\n'))
                fim += quebra;
            if (!ls.isEmpty() && !QStringView(texto).mid(ls.back().inicio).trimmed().isEmpty())
                fim += quebra; // one blank line between sections
        }
        fim += u'[' + Secao.trimmed() + u']' + quebra + linhaNova + quebra;
        return troca(conteudo.size(), conteudo.size(), fim);
    }

    // Starting at the header puts a key of an empty section right after it. Trailing blank lines
    // stay after the inserted key.
    qsizetype ultima = s; // last non-blank line of the section
    for (qsizetype i = s + 1; i < ls.size() && !ehCabecalho(texto, ls[i]); ++i) {
        const auto p = par(texto, ls[i]);
        if (p && p->chave.compare(QStringView(Chave).trimmed(), Qt::CaseInsensitive) == 0)
            return troca(p->inicioValor, ls[i].fimTexto, Valor);
        if (!QStringView(texto).mid(ls[i].inicio, ls[i].fimTexto - ls[i].inicio).trimmed().isEmpty())
            ultima = i;
    }
    const Linha &l = ls[ultima];
    // Without this break the new pair would be glued onto the last line of a file that has no
    // final line end.
    const QString antes = l.fim == l.fimTexto ? quebra : QString(); // last line of a file without an end
    return troca(l.fim, l.fim, antes + linhaNova + quebra);
}

QString ArquivoIni::Le(const QString &Arquivo, const QString &Secao, const QString &Chave, const QString &Padrao)
{
    QFile f(Arquivo);
    // A file that cannot be opened gives Padrao, the same as a missing key.
    if (!f.open(QIODevice::ReadOnly))
        return Padrao;
    return valor(f.readAll(), Secao, Chave).value_or(Padrao);
}

void ArquivoIni::Grava(const QString &Arquivo, const QString &Secao, const QString &Chave, const QString &Valor)
{
    QByteArray antigo;
    QFile f(Arquivo);
    // A missing file starts from empty contents, so Grava creates it holding one section.
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw ELumexo(QStringLiteral("Não foi possível ler o arquivo de configuração \"%1\": %2")
                              .arg(Arquivo, f.errorString()));
        antigo = f.readAll();
        f.close();
    }
    const QByteArray novo = comValor(antigo, Secao, Chave, Valor);
    // An existing file whose bytes would not change is left untouched.
    if (f.exists() && novo == antigo)
        return;
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file in
    // place.
    QSaveFile saida(Arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(novo) != novo.size() || !saida.commit())
        throw ELumexo(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": %2")
                          .arg(Arquivo, saida.errorString()));
}
