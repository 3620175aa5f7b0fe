/*
 * Implements the shared helpers. Alignment and registry-number formatting are done with plain
 * character loops. Mode "M" relies on an exact decimal-to-cents parser. Weekend dates are shifted
 * to Monday for both QDate and the TDateTime day scale. The program's path and version are looked
 * up, and the database engine's temporary files are removed at start-up. Thin wrappers send INI
 * reads and writes through ArquivoIni with default paths.
 */
#include "core/Bibliot.h"
#include "core/IniPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "core/ArquivoIni.h"
#include "core/Erro.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifndef LUMEXO_VERSAO
#define LUMEXO_VERSAO "0.0.0.0"
#endif

namespace {

// Inserts before the 1-based position, clamped to the text.
void insere(QString &texto, const QString &marca, int posicao)
{
    // Position 3 inserts at index 2: insere("12345678", ".", 3) gives "12.345678". Positions past
    // the end append.
    const qsizetype i = std::clamp<qsizetype>(posicao - 1, 0, texto.size());
    texto.insert(i, marca);
}

bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString erroValor(const QString &texto)
{
    return QStringLiteral("Não foi possível converter \"%1\" em valor: use o formato 1.234,56.").arg(texto);
}

// Brazilian decimal text ("-1.234,565") to whole cents, halves to even, exactly (no binary
// floating point on the way).
qint64 centavos(const QString &original)
{
    const QString texto = original.trimmed();
    qsizetype i = 0;
    const qsizetype n = texto.size();
    bool negativo = false;
    if (i < n && (texto[i] == u'-' || texto[i] == u'+')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    // Checking before each digit keeps inteiro below max/100 once the digit is added, so
    // inteiro*100 + fracao + 1 cannot overflow.
    constexpr qint64 kLimite = std::numeric_limits<qint64>::max() / 1000 - 1;
    qint64 inteiro = 0;
    int digitos = 0;
    for (; i < n; ++i) {
        if (ehDigito(texto[i])) {
            if (inteiro > kLimite)
                throw ELumexo(erroValor(original));
            inteiro = inteiro * 10 + (texto[i].unicode() - '0');
            ++digitos;
        } else if (texto[i] == u'.' && digitos > 0 && i + 1 < n && ehDigito(texto[i + 1])) {
            continue; // thousands separator
        } else {
            break;
        }
    }
    int fracao = 0;   // first two decimals
    // Rounding example: "2,345" gives 234 (a half, even), "2,355" gives 236 (a half, odd), and
    // "2,3451" gives 235 (above a half).
    int resto = 0;    // 0: nothing after them, 1: below a half, 2: exactly a half, 3: above
    if (i < n && texto[i] == u',') {
        ++i;
        int casas = 0;
        for (; i < n && ehDigito(texto[i]); ++i, ++casas, ++digitos) {
            const int d = texto[i].unicode() - '0';
            if (casas < 2)
                fracao = fracao * 10 + d;
            else if (casas == 2)
                resto = d == 0 ? 0 : d < 5 ? 1 : d == 5 ? 2 : 3;
            else if (d != 0 && resto == 0)
                resto = 1;
            else if (d != 0 && resto == 2)
                resto = 3;
        }
        // Fewer than two decimals are scaled, so "1,5" becomes 150 cents.
        for (; casas < 2; ++casas)
            fracao *= 10;
    }
    // digitos counts both integer and decimal digits, so ",5" is 50 cents, while "-" or "," alone
    // throws.
    if (i != n || digitos == 0)
        throw ELumexo(erroValor(original));
    qint64 valor = inteiro * 100 + fracao;
    if (resto == 3 || (resto == 2 && valor % 2 != 0))
        ++valor;
    // The sign is applied after rounding, so "-2,355" gives -236.
    return negativo ? -valor : valor;
}

} // namespace

QString AlinhaTexto(const QString &Texto, int Largura, const QString &Modo)
{
    const qsizetype falta = std::max<qsizetype>(0, Largura - Texto.size());
    if (Modo == u"S")
        return Texto + QString(falta, u' ');
    if (Modo == u"P")
        return QString(falta, u' ') + Texto;
    if (Modo == u"N")
        return QString(falta, u'0') + Texto;
    if (Modo == u"C") {
        // falta / 2 rounded half to even
        qsizetype esquerda = falta / 2;
        if (falta % 2 != 0 && esquerda % 2 != 0)
            ++esquerda;
        return QString(esquerda, u' ') + Texto + QString(falta - esquerda, u' ');
    }
    if (Modo == u"M") {
        const qint64 valor = centavos(Texto);
        // Only the digits are padded to Largura and the minus sign goes in front, outside the
        // width: -150 with Largura 5 gives "-00150".
        const QString digitos = QString::number(valor < 0 ? -static_cast<quint64>(valor) : quint64(valor));
        return (valor < 0 ? QStringLiteral("-") : QString()) + digitos.rightJustified(Largura, u'0');
    }
    return {};
}

QString AjustaNomeCampo(const QString &NomeCampo)
{
    QString r;
    r.reserve(NomeCampo.size());
    // "Data Emis./Hora" becomes "Data_Emis_Hora".
    for (const QChar c : NomeCampo) {
        if (c == u' ' || c == u'/' || c == u'-')
            r += u'_';
        else if (c != u'.')
            r += c;
    }
    return r;
}

QString SoNumeros(const QString &Texto)
{
    QString r;
    r.reserve(Texto.size());
    for (const QChar c : Texto)
        if (ehDigito(c))
            r += c;
    return r;
}

namespace {

// An alphanumeric CNPJ (12 letters or digits, at least one letter, then two check digits), upper
// case and without its punctuation; empty for any other text.
QString CnpjAlfanumerico(const QString &Texto)
{
    QString r;
    // Any character other than ASCII letters, digits, '.', '/', '-' and blank rejects the text. An
    // all-digit result also returns empty, so FormataCNPJCPF falls back to the digits.
    for (const QChar c : Texto) {
        if (ehDigito(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            r += c.toUpper();
        else if (c != u'.' && c != u'/' && c != u'-' && c != u' ')
            return {};
    }
    if (r.size() != 14 || !ehDigito(r[12]) || !ehDigito(r[13]))
        return {};
    for (int i = 0; i < 12; ++i)
        if (!ehDigito(r[i]))
            return r;
    return {};
}

} // namespace

QString FormataCNPJCPF(const QString &Texto)
{
    QString r = CnpjAlfanumerico(Texto);
    if (r.isEmpty())
        r = SoNumeros(Texto);
    // Marks are inserted from right to left so the earlier positions stay valid: "12345678000195"
    // becomes "12.345.678/0001-95".
    if (r.size() > 13) {
        insere(r, QStringLiteral("-"), 13);
        insere(r, QStringLiteral("/"), 9);
        insere(r, QStringLiteral("."), 6);
        insere(r, QStringLiteral("."), 3);
    }
    // "12345678901" becomes "123.456.789-01".
    if (r.size() <= 11) {
        insere(r, QStringLiteral("-"), 10);
        insere(r, QStringLiteral("."), 7);
        insere(r, QStringLiteral("."), 4);
    }
    return r;
}

QString FormataCEP(const QString &Texto)
{
    // CEPs stored as integers lost their leading zeros: those are the ones put back.
    QString r = SoNumeros(Texto).left(8).rightJustified(8, u'0');
    insere(r, QStringLiteral("."), 3);
    insere(r, QStringLiteral("-"), 7);
    return r;
}

QDate ProximoDiaUtil(const QDate &Data)
{
    if (!Data.isValid())
        return Data;
    switch (Data.dayOfWeek()) {
    case Qt::Saturday: return Data.addDays(2);
    case Qt::Sunday: return Data.addDays(1);
    default: return Data;
    }
}

TDateTime ProximoDiaUtil(TDateTime Data)
{
    const QDate dia = DataHora::paraData(Data);
    if (!dia.isValid())
        return Data;
    const QDate util = ProximoDiaUtil(dia);
    if (util == dia)
        return Data;
    // Before the epoch the fraction counts the other way; rebuild instead of adding days.
    const double hora = std::fabs(Data - std::trunc(Data));
    const double novo = DataHora::deData(util);
    return novo >= 0 ? novo + hora : novo - hora;
}

QString ArquivoPrograma()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    wchar_t caminho[32768];
    const DWORD n = GetModuleFileNameW(nullptr, caminho, DWORD(std::size(caminho)));
    return QDir::fromNativeSeparators(QString::fromWCharArray(caminho, int(n)));
#else
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#endif
}

QString PastaPrograma()
{
    QString pasta = QDir::toNativeSeparators(QFileInfo(ArquivoPrograma()).absolutePath());
    if (!pasta.endsWith(QDir::separator()))
        pasta += QDir::separator();
    return pasta;
}

QString VersaoPrograma()
{
    return QStringLiteral(LUMEXO_VERSAO);
}

void LimpaTemporarios(const QString &Pasta)
{
    QString pasta = Pasta;
    // A folder already ending in '/' or the native separator is used as it is; an empty folder
    // yields names relative to the current directory.
    if (!pasta.isEmpty() && !pasta.endsWith(u'/') && !pasta.endsWith(QDir::separator()))
        pasta += QDir::separator();
    // Every n is checked even across gaps, which makes 20,000 existence checks on each call.
    for (int n = 1; n <= 10000; ++n) {
        const QString base = pasta + QStringLiteral("_QSQ") + QString::number(n);
        for (const char *extensao : {".DB", ".MB"}) {
            const QString arquivo = base + QLatin1String(extensao);
            if (QFile::exists(arquivo))
                QFile::remove(arquivo); // a file still in use stays; the next start tries again
        }
    }
}

QString ArquivoIniPrograma()
{
    // A non-empty ArquivoIniProgramaDefinido() takes the place of the derived path.
    if (!ArquivoIniProgramaDefinido().isEmpty())
        return ArquivoIniProgramaDefinido();
    const QFileInfo programa(ArquivoPrograma());
    const QString nome = programa.fileName();
    // Only the last extension is replaced: "lumexo.exe" gives "lumexo.ini", and "lumexo" or
    // ".lumexo" just gain ".ini".
    const qsizetype ponto = nome.lastIndexOf(u'.');
    const QString base = ponto > 0 ? nome.left(ponto) : nome;
    return QDir::toNativeSeparators(programa.absolutePath() + u'/' + base + QStringLiteral(".ini"));
}

QString LeIni(const QString &Secao, const QString &Chave, const QString &Padrao, const QString &Arquivo)
{
    return ArquivoIni::Le(Arquivo, Secao, Chave, Padrao);
}

void GravaIni(const QString &Secao, const QString &Chave, const QString &Valor, const QString &Arquivo)
{
    ArquivoIni::Grava(Arquivo, Secao, Chave, Valor);
}

namespace {
// Adds the separator on the same rule as LimpaTemporarios; an empty folder gives the bare file
// name.
QString arquivoConfiguracao(const QString &pasta)
{
    QString p = pasta;
    if (!p.isEmpty() && !p.endsWith(u'/') && !p.endsWith(QDir::separator()))
        p += QDir::separator();
    return p + ArquivoConfiguracao;
}
}

QString LeConfiguracao(const QString &Secao, const QString &Chave, const QString &Padrao, const QString &Pasta)
{
    return ArquivoIni::Le(arquivoConfiguracao(Pasta), Secao, Chave, Padrao);
}

void GravaConfiguracao(const QString &Secao, const QString &Chave, const QString &Valor, const QString &Pasta)
{
    ArquivoIni::Grava(arquivoConfiguracao(Pasta), Secao, Chave, Valor);
}
