/*
 * Writes a legacy table as JSON built by hand as bytes. valor encodes one value, registro one
 * record as an object keyed by field name, and cabecalho the table header as an object. escreve
 * streams that header object with a "registros" array of every record and a final count, while
 * resumo gives a readable text summary instead. Every string goes through texto for JSON escaping.
 */
#include "migracao/JsonParadox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

namespace JsonParadox {

namespace {

QByteArray texto(const QString &s)
{
    // Escaping comes from QJsonDocument: the string is wrapped in a one-element array and the
    // brackets are cut, so a"b comes out as "a\"b" with its quotes.
    QByteArray b = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return b.mid(1, b.size() - 2); // the array's brackets
}

} // namespace

QByteArray valor(const ValorParadox &v)
{
    using T = ValorParadox::Tipo;
    switch (v.tipo) {
    case T::Nulo: return QByteArrayLiteral("null");
    case T::Texto: return texto(v.texto);
    case T::Inteiro: return QByteArray::number(v.inteiro);
    case T::Real:
        // JSON has no form for an infinite or NaN number, so these are written as a string.
        if (!std::isfinite(v.real))
            return texto(ValoresParadox::numero(v.real));
        return ValoresParadox::numero(v.real).toLatin1();
    // Decimal text is written unquoted, as a JSON number exactly as stored.
    case T::Decimal: return v.texto.toLatin1();
    case T::Logico: return v.inteiro ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case T::Data: {
        const QString d = ValoresParadox::dataIso(v.inteiro);
        // A day number with no ISO form is written as a bare number.
        return d.isEmpty() ? QByteArray::number(v.inteiro) : texto(d);
    }
    case T::Hora: {
        const QString h = ValoresParadox::horaIso(v.inteiro);
        return h.isEmpty() ? QByteArray::number(v.inteiro) : texto(h);
    }
    case T::DataHora: {
        const QString dh = ValoresParadox::dataHoraIso(v.real);
        return dh.isEmpty() ? texto(ValoresParadox::numero(v.real)) : texto(dh);
    }
    case T::Bytes:
        // The binary contents are not written, only their size and their SHA-256 in hex.
        return QByteArrayLiteral("{\"tamanho\":") + QByteArray::number(v.bytes.size()) + QByteArrayLiteral(",\"sha256\":\"")
            + QCryptographicHash::hash(v.bytes, QCryptographicHash::Sha256).toHex() + QByteArrayLiteral("\"}");
    }
    return QByteArrayLiteral("null");
}

QByteArray registro(const CabecalhoParadox &cab, const QList<ValorParadox> &valores)
{
    QByteArray b;
    b.reserve(64 * valores.size());
    b += '{';
    for (int i = 0; i < valores.size(); ++i) {
        if (i)
            b += ',';
        // valores[i] pairs with cab.campos[i], so valores must not be longer than the header's
        // field list.
        b += texto(cab.campos[i].nome);
        b += ':';
        b += valor(valores[i]);
    }
    b += '}';
    return b;
}

QByteArray cabecalho(const CabecalhoParadox &cab, const QString &arquivo, bool temMemo)
{
    QByteArray b = "{\"arquivo\":" + texto(QDir::toNativeSeparators(arquivo));
    b += ",\"versao\":" + texto(cab.versao);
    b += ",\"com_chave\":" + QByteArray(cab.comChave() ? "true" : "false");
    b += ",\"campos_chave\":" + QByteArray::number(cab.camposChave);
    b += ",\"criptografada\":" + QByteArray(cab.criptografada ? "true" : "false");
    b += ",\"pagina_codigo\":" + QByteArray::number(cab.paginaCodigo);
    b += ",\"origem_pagina_codigo\":" + texto(cab.origemPagina);
    b += ",\"nome_interno\":" + texto(cab.nomeInterno);
    b += ",\"arquivo_memos\":" + QByteArray(temMemo ? "true" : "false");
    b += ",\"registros_no_cabecalho\":" + QByteArray::number(cab.registros);
    b += ",\"tamanho_registro\":" + QByteArray::number(cab.tamanhoRegistro);
    b += ",\"tamanho_bloco\":" + QByteArray::number(cab.tamanhoBloco);
    b += ",\"campos\":[";
    for (int i = 0; i < cab.campos.size(); ++i) {
        const CampoParadox &c = cab.campos[i];
        if (i)
            b += ',';
        b += "{\"nome\":" + texto(c.nome) + ",\"tipo\":" + texto(c.letra()) + ",\"descricao\":" + texto(c.nomeTipo())
            + ",\"tamanho\":" + QByteArray::number(c.tipo == 0x17 ? c.decimais : c.tamanho);
        // The first camposChave fields form the key.
        if (i < cab.camposChave)
            b += ",\"chave\":true";
        b += '}';
    }
    b += "]}";
    return b;
}

qint64 escreve(TabelaParadox &tabela, QIODevice &saida)
{
    QByteArray cab = cabecalho(tabela.cabecalho(), tabela.arquivo(), tabela.temMemo());
    // The header's closing brace is chopped so the records array and the count go inside the same
    // object.
    cab.chop(1);
    saida.write(cab + ",\"registros\":[\n");
    qint64 n = 0;
    // Each record is written as it is read, one per line, with ",\n" before every record after the
    // first.
    tabela.percorre([&](qint64, const QList<ValorParadox> &valores) {
        QByteArray linha = registro(tabela.cabecalho(), valores);
        saida.write(n ? ",\n" : "");
        saida.write(linha);
        ++n;
        return true;
    });
    // lidos counts the records actually read, which can differ from registros_no_cabecalho.
    saida.write("\n],\"lidos\":" + QByteArray::number(n) + "}\n");
    return n;
}

QString resumo(const TabelaParadox &tabela)
{
    const CabecalhoParadox &c = tabela.cabecalho();
    QString s = QStringLiteral("Tabela %1\n").arg(QDir::toNativeSeparators(tabela.arquivo()));
    s += QStringLiteral("  versão %1, %2, %3, %4 registros no cabeçalho\n")
             .arg(c.versao, c.comChave() ? QStringLiteral("com chave (%1 campos)").arg(c.camposChave) : QStringLiteral("sem chave"),
                  c.criptografada ? QStringLiteral("protegida por senha") : QStringLiteral("sem senha"))
             .arg(c.registros);
    s += QStringLiteral("  página de código %1 (%2)\n").arg(c.paginaCodigo).arg(c.origemPagina);
    s += QStringLiteral("  arquivo de memos: %1\n").arg(tabela.temMemo() ? QStringLiteral("sim") : QStringLiteral("não"));
    s += QStringLiteral("  campos:\n");
    for (int i = 0; i < c.campos.size(); ++i) {
        const CampoParadox &f = c.campos[i];
        // The size is shown only for some field types and left empty for the others; key fields
        // are marked " chave".
        s += QStringLiteral("    %1 %2%3 (%4)%5\n")
                 .arg(f.nome, f.letra(), f.tipo == 0x17 ? QString::number(f.decimais) : (f.tipo == 0x01 || f.ehBlob() || f.tipo == 0x18) ? QString::number(f.tamanho) : QString(), f.nomeTipo(),
                      i < c.camposChave ? QStringLiteral(" chave") : QString());
    }
    return s;
}

} // namespace JsonParadox
