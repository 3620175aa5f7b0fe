/*
 * Checks an ERP after a batch posting against a dry-run report and a picture taken before. `Foto`
 * must run before the posting: it stores stock balances and account entries as compact JSON.
 * `Confere` takes that JSON, the report's "arquivos" array and a flag saying whether every
 * prepared invoice must be posted, and returns human-readable failures, empty when all agrees. It
 * checks posted headers against the report's rows, stock against posted items, account entries
 * against cash movements, gapless launch numbers in MOVCONT, DUPLIC and TITULOS, and, on a local
 * database, SQLite's integrity check.
 */
#include "ConferenciaErp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

#include "core/Currency.h"
#include "erpdb/QueryErp.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/TabelaErp.h"
#include "model/SequenciaCodigo.h"

namespace ConferenciaErp {

using Linha = QVariantMap;

// Opens a fresh cursor on the table, copies every field of every row by its definition name, and
// closes the cursor again. Rows come in cursor order and the session is left as it was.
QList<QVariantMap> Linhas(TSessaoErp &s, const QString &alias, const QString &tabela)
{
    TTabelaErp t(&s, QStringLiteral("Conferencia") + tabela, alias, tabela);
    t.Open();
    QList<Linha> lista;
    for (t.First(); !t.Eof(); t.Next()) {
        Linha l;
        for (const TFieldDef &f : t.FieldDefs())
            l.insert(f.Name, t.Value(f.Name));
        lista.append(l);
    }
    t.Close();
    return lista;
}

namespace {

QList<Linha> linhas(TSessaoErp &s, const QString &alias, const QString &tabela)
{
    return Linhas(s, alias, tabela);
}

// Money columns may come as `Currency` or as plain numbers, and both end up as `Currency`, so sums
// and comparisons stay exact to the cent.
Currency moeda(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return Currency::fromDouble(v.toDouble());
}

// Company, number and series joined by bars, e.g. 0001|000123|1, the same shape used for report
// entries and for table rows.
QString chaveNota(const QString &empresa, const QString &numero, const QString &serie)
{
    return empresa + u'|' + numero + u'|' + serie;
}

// Year and month joined by a bar, e.g. 15 May 2024 gives 2024|05. An invalid date gives a lone
// bar, so undated rows group together instead of failing.
QString mes(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy|MM")) : QStringLiteral("|");
}

} // namespace

// Stock is keyed company|item|year|month with the current balance as a number. Entries are keyed
// account|year|month and stored as `Currency` text, so exact cents survive the JSON round trip and
// are parsed back in `Confere`.
QByteArray Foto(TSessaoErp &s)
{
    QJsonObject estoque, entradas;
    for (const Linha &l : linhas(s, QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ")))
        estoque.insert(l["Codigo da Empresa"].toString() + u'|' + l["Codigo do Item"].toString() + u'|' + l["Ano Referencia"].toString() + u'|'
                           + l["Mes Referencia"].toString(),
                       l["Saldo Atual"].toDouble());
    for (const Linha &l : linhas(s, QStringLiteral("N_CTACOR"), QStringLiteral("SALDCONT")))
        entradas.insert(l["Codigo da Conta"].toString() + u'|' + l["Ano Referencia"].toString() + u'|' + l["Mes Referencia"].toString(),
                        moeda(l["Entradas"]).toString());
    return QJsonDocument(QJsonObject{{"estoque", estoque}, {"entradas", entradas}}).toJson(QJsonDocument::Compact);
}

QStringList Confere(TSessaoErp &s, const QByteArray &fotoJson, const QByteArray &relatorioSeco, bool todasPostadas)
{
    QStringList falhas;
    const QJsonObject foto = QJsonDocument::fromJson(fotoJson).object();
    const QJsonArray arquivos = QJsonDocument::fromJson(relatorioSeco).object().value("arquivos").toArray();

    // The invoices of the report by key.
    QMap<QString, QJsonObject> esperadas;
    // Only report entries in situation "preparado" are expected in the ERP. A repeated key keeps
    // the last entry.
    for (const QJsonValue &v : arquivos) {
        const QJsonObject a = v.toObject();
        if (a.value("situacao").toString() != QLatin1String("preparado"))
            continue;
        esperadas.insert(chaveNota(a.value("empresa").toString(), a.value("numero").toString(), a.value("serie").toString()), a);
    }

    // Headers and their rows.
    QMap<QString, int> itens, referenciados, parcelas;
    // Counts item, referenced and installment rows per invoice key, to compare with the rows each
    // report entry carries.
    for (const Linha &l : linhas(s, QStringLiteral("N_VENDAS"), QStringLiteral("NOTAI")))
        ++itens[chaveNota(l["Codigo da Empresa"].toString(), l["Numero do Documento"].toString(), l["Serie do Documento"].toString())];
    for (const Linha &l : linhas(s, QStringLiteral("N_VENDAS"), QStringLiteral("NOTAR")))
        ++referenciados[chaveNota(l["Codigo da Empresa"].toString(), l["Numero do Documento"].toString(), l["Serie do Documento"].toString())];
    for (const Linha &l : linhas(s, QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV")))
        ++parcelas[chaveNota(l["Codigo da Empresa"].toString(), l["Numero do Documento"].toString(), l["Serie do Documento"].toString())];
    QSet<QString> postadas, postadasPorNumero;
    for (const Linha &l : linhas(s, QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"))) {
        const QString chave = chaveNota(l["Codigo da Empresa"].toString(), l["Numero do Documento"].toString(), l["Serie do Documento"].toString());
        postadas.insert(chave);
        // Movements and receivables refer to their invoice only by company and number, so a second
        // set without series serves those lookups.
        postadasPorNumero.insert(l["Codigo da Empresa"].toString() + u'|' + l["Numero do Documento"].toString());
        // A header with no matching report entry is reported, and its row counts are not checked.
        if (!esperadas.contains(chave)) {
            falhas << QStringLiteral("NOTAC %1 não é nenhuma das notas do lote").arg(chave);
            continue;
        }
        const QJsonObject a = esperadas.value(chave);
        const struct {
            const char *tabela, *campo;
            int real;
        } contagens[] = {{"NOTAI", "notai", itens.value(chave)}, {"NOTAR", "notar", referenciados.value(chave)}, {"NOTAV", "notav", parcelas.value(chave)}};
        for (const auto &c : contagens)
            if (c.real != a.value(QLatin1String(c.campo)).toArray().size())
                falhas << QStringLiteral("nota %1: %2 linhas em %3, a nota tem %4").arg(chave).arg(c.real).arg(QLatin1String(c.tabela))
                              .arg(a.value(QLatin1String(c.campo)).toArray().size());
    }
    // Items whose key has no posted header are orphans left by the posting.
    for (auto it = itens.begin(); it != itens.end(); ++it)
        if (!postadas.contains(it.key()))
            falhas << QStringLiteral("NOTAI sem cabeçalho: %1").arg(it.key());
    // With `todasPostadas`, each prepared invoice missing from NOTAC is reported with its file
    // name.
    if (todasPostadas)
        for (auto it = esperadas.begin(); it != esperadas.end(); ++it)
            if (!postadas.contains(it.key()))
                falhas << QStringLiteral("nota %1 (%2) não foi postada").arg(it.key(), it->value("arquivo").toString());

    // Stock moved by exactly the posted items.
    static const QSet<QString> semEstoque = {"C", "D", "F", "G", "H", "I"};
    QMap<QString, double> movido;
    // Only invoices that update stock contribute, dated by exit or else emission; "E" adds and any
    // other type subtracts. Items with an empty code or a type in `semEstoque` are ignored. E.g. 2
    // units of 000001 sold by 0001 on 2024-05-15 subtract 2 from 0001|000001|2024|05.
    for (const QString &chave : postadas) {
        const QJsonObject a = esperadas.value(chave);
        const QJsonObject c = a.value("notac").toObject();
        if (c.value("Atualiza_Estoque").toString() != QLatin1String("S"))
            continue;
        QDate d = QDate::fromString(c.value("Data_de_Saida").toString(), Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(c.value("Data_de_Emissao").toString(), Qt::ISODate);
        const double sinal = c.value("Tipo_Movimento_Estoque").toString() == QLatin1String("E") ? 1.0 : -1.0;
        for (const QJsonValue &iv : a.value("notai").toArray()) {
            const QJsonObject i = iv.toObject();
            const QString codigo = i.value("Codigo_do_Item").toString();
            if (codigo.isEmpty() || semEstoque.contains(i.value("Tipo_do_Item").toString()))
                continue;
            movido[c.value("Codigo_da_Empresa").toString() + u'|' + codigo + u'|' + mes(d)] += sinal * i.value("Quantidade").toDouble();
        }
    }
    const QJsonObject estoqueAntes = foto.value("estoque").toObject();
    QSet<QString> vistos;
    // Each balance must equal the pictured balance plus what the posting moved, within 1e-6. A key
    // absent from the picture counts as zero before, so a month opened by the posting must hold
    // exactly the moved quantity.
    for (const Linha &l : linhas(s, QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ"))) {
        const QString k = l["Codigo da Empresa"].toString() + u'|' + l["Codigo do Item"].toString() + u'|' + l["Ano Referencia"].toString() + u'|'
            + l["Mes Referencia"].toString();
        vistos.insert(k);
        const double esperado = estoqueAntes.value(k).toDouble() + movido.value(k);
        if (std::abs(l["Saldo Atual"].toDouble() - esperado) > 1e-6)
            falhas << QStringLiteral("estoque %1: saldo %2, esperado %3").arg(k).arg(l["Saldo Atual"].toDouble()).arg(esperado);
    }
    // A nonzero movement whose month has no balance row means the posting moved stock without
    // updating its balance.
    for (auto it = movido.begin(); it != movido.end(); ++it)
        if (!vistos.contains(it.key()) && std::abs(it.value()) > 1e-9)
            falhas << QStringLiteral("estoque %1: itens postados sem saldo do mês").arg(it.key());

    // Cash movements, their balances and their invoices; launch numbers without gaps.
    QMap<QString, Currency> somaMes;
    QStringList numeros;
    // Type "A" movements count against entries and all others count for them, summed per account
    // and month. Movements generated as DI must belong to a posted invoice.
    for (const Linha &l : linhas(s, QStringLiteral("N_CTACOR"), QStringLiteral("MOVCONT"))) {
        numeros << l["Numero do Lancamento"].toString();
        const Currency v = moeda(l["Valor"]);
        somaMes[l["Codigo da Conta"].toString() + u'|' + mes(l["Data"].toDate())] += l["Tipo do Lancamento"].toString() == QLatin1String("A") ? -v : v;
        if (l["Sistema Gerador"].toString() == QLatin1String("DI")
            && !postadasPorNumero.contains(l["Empresa Gerador"].toString() + u'|' + l["Numero do Documento"].toString()))
            falhas << QStringLiteral("MOVCONT %1 sem a sua nota").arg(l["Numero do Lancamento"].toString());
    }
    const QJsonObject entradasAntes = foto.value("entradas").toObject();
    QSet<QString> contasVistas;
    for (const Linha &l : linhas(s, QStringLiteral("N_CTACOR"), QStringLiteral("SALDCONT"))) {
        const QString k = l["Codigo da Conta"].toString() + u'|' + l["Ano Referencia"].toString() + u'|' + l["Mes Referencia"].toString();
        contasVistas.insert(k);
        // An account month missing from the picture starts from zero.
        const Currency antes = Currency::parse(entradasAntes.value(k).toString()).value_or(Currency());
        if (moeda(l["Entradas"]) != antes + somaMes.value(k))
            falhas << QStringLiteral("saldo da conta %1: entradas %2, esperado %3").arg(k, moeda(l["Entradas"]).toString(2), (antes + somaMes.value(k)).toString(2));
    }
    // Nonzero movement sums in a month with no balance row are reported.
    for (auto it = somaMes.begin(); it != somaMes.end(); ++it)
        if (!contasVistas.contains(it.key()) && !it.value().isZero())
            falhas << QStringLiteral("movimentos de %1 sem saldo da conta").arg(it.key());

    // Sorts a copy of the numbers with `SequenciaCodigo::Compara` and walks from 000001, deriving
    // each next expected value with `Proximo`. Only the first mismatch is reported, since later
    // numbers would all be off. An empty list passes.
    auto semBuraco = [&](const QString &tabela, QStringList lista) {
        std::sort(lista.begin(), lista.end(), [](const QString &a, const QString &b) { return SequenciaCodigo::Compara(a, b) < 0; });
        QString esperado = QStringLiteral("000001");
        for (const QString &n : lista) {
            if (n != esperado) {
                falhas << QStringLiteral("%1: número %2 onde se esperava %3").arg(tabela, n, esperado);
                return;
            }
            esperado = SequenciaCodigo::Proximo(n, 6);
        }
    };
    semBuraco(QStringLiteral("MOVCONT"), numeros);

    numeros.clear();
    // Receivables point at their invoice through "Numero Docto Gerador", and titles further down
    // through "Lancamento Gerador". Both are matched by company and number only.
    for (const Linha &l : linhas(s, QStringLiteral("N_CTAREC"), QStringLiteral("DUPLIC"))) {
        numeros << l["Numero do Lancamento"].toString();
        if (!postadasPorNumero.contains(l["Codigo da Empresa"].toString() + u'|' + l["Numero Docto Gerador"].toString()))
            falhas << QStringLiteral("DUPLIC %1 sem a sua nota").arg(l["Numero do Lancamento"].toString());
    }
    semBuraco(QStringLiteral("DUPLIC"), numeros);
    numeros.clear();
    for (const Linha &l : linhas(s, QStringLiteral("N_CTAPAG"), QStringLiteral("TITULOS"))) {
        numeros << l["Numero do Lancamento"].toString();
        if (!postadasPorNumero.contains(l["Codigo da Empresa"].toString() + u'|' + l["Lancamento Gerador"].toString()))
            falhas << QStringLiteral("TITULOS %1 sem a sua nota").arg(l["Numero do Lancamento"].toString());
    }
    semBuraco(QStringLiteral("TITULOS"), numeros);

    if (s.ehServidor())
        return falhas; // the server keeps its own files sound
    TQueryErp integridade(&s, QStringLiteral("N_VENDAS"));
    integridade.SetSQL(QStringLiteral("PRAGMA integrity_check"));
    integridade.Open();
    for (integridade.First(); !integridade.Eof(); integridade.Next())
        if (integridade.ValueAt(0).toString() != QLatin1String("ok"))
            falhas << QStringLiteral("integridade: %1").arg(integridade.ValueAt(0).toString());
    return falhas;
}

}
