/*
 * Defines the ERP code order used by register and launch codes. posicao maps a code to a group and
 * a number. Compara orders codes by group first, then by number. Proximo steps to the next code at
 * a given width, carrying into the next letter when the digits are all nines. Malformed codes
 * raise ELumexo through formatoInvalido.
 */
#include "model/SequenciaCodigo.h"

#include "core/Erro.h"

namespace {

bool soDigitos(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

[[noreturn]] void formatoInvalido(const QString &codigo)
{
    throw ELumexo(QStringLiteral("O código \"%1\" não está no formato esperado (só dígitos, ou uma letra seguida de dígitos).")
                      .arg(codigo));
}

// Digits read as a number; codes are at most a few characters wide.
qint64 numero(QStringView digitos, const QString &codigo)
{
    // Up to 18 digits always fit in qint64, so toLongLong cannot overflow.
    if (!soDigitos(digitos) || digitos.size() > 18)
        formatoInvalido(codigo);
    return digitos.toLongLong();
}

QString zeros(qint64 n, int largura) { return QString::number(n).rightJustified(largura, u'0'); }

// Position in the order: group 0 for all-digit codes, the letter's code for letter codes.
struct Posicao {
    int grupo;
    qint64 valor;
};

Posicao posicao(const QString &codigo)
{
    if (SequenciaCodigo::EhNumero(codigo))
        return {0, numero(codigo, codigo)};
    if (!SequenciaCodigo::EhLetra(codigo))
        formatoInvalido(codigo);
    // The group is the letter's code point, so every letter code sorts after every all-digit code,
    // and lowercase letters sort after "Z".
    return {int(codigo.at(0).unicode()), numero(QStringView(codigo).mid(1), codigo)};
}

} // namespace

namespace SequenciaCodigo {

bool EhNumero(const QString &valor)
{
    return !valor.isEmpty() && valor.at(0) >= u'0' && valor.at(0) <= u'9';
}

bool EhLetra(const QString &valor)
{
    if (valor.isEmpty())
        return false;
    const QChar c = valor.at(0);
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString Proximo(const QString &codigo, int largura)
{
    const QString noves = QString(largura, u'9');
    // EhNumero checks only the first character; numero rejects any other non-digit, e.g. "12X4"
    // raises.
    if (EhNumero(codigo) && codigo != noves)
        return zeros(numero(codigo, codigo) + 1, largura);
    if (codigo.isEmpty() || (!EhNumero(codigo) && !EhLetra(codigo)))
        formatoInvalido(codigo);
    const QStringView cauda = QStringView(codigo).mid(1);
    // Width 4: "A041" gives "A042", and "A999" carries on below.
    if (cauda != QStringView(noves).left(largura - 1))
        return codigo.at(0) + zeros(numero(cauda, codigo) + 1, largura - 1);
    const QChar primeiro = codigo.at(0);
    // After the last all-digit code "9999" comes "A000".
    if (primeiro == u'9')
        return QStringLiteral("A") + QString(largura - 1, u'0');
    // "Z999" has no successor, so the result is empty.
    if (primeiro == u'Z')
        return {};
    return QChar(primeiro.unicode() + 1) + QString(largura - 1, u'0');
}

int Compara(const QString &valor1, const QString &valor2)
{
    const Posicao a = posicao(valor1);
    const Posicao b = posicao(valor2);
    if (a.grupo != b.grupo)
        return a.grupo < b.grupo ? -1 : 1;
    return a.valor < b.valor ? -1 : (a.valor > b.valor ? 1 : 0);
}

} // namespace SequenciaCodigo
